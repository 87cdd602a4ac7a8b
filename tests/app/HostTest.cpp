/*
 * GUI tests of the program's host. They start it on the staged installation folder and check its
 * start-up, rules database, user folders, File and Window menus, generators, document windows,
 * exports, exit and shut-down. Each test slot builds its own ValtorHost and ReportRecorder and
 * runs StartUp with "--app-dir". It drives the windows with clicks and key presses and ends with
 * ShutDown. init and cleanup give every slot a fresh temporary user folder through
 * VALTOR_USER_DIR. Dialogs that open modally are handled by WhenModal, which must be armed before
 * the action that opens the dialog, because that action blocks in the dialog's own event loop.
 * Documents are marked unchanged before ShutDown or exit unless a test wants the save question.
 */
#include "tests/common/ClickRow.h"
#include "tests/common/Settle.h"
#include "tests/common/Shot.h"
#include "tests/common/FactsTable.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/database/DUserDatabase.h"
#include "System/DOptions.h"
#include "System/FCFile.h"
#include "generator/GeneratedDocuments.h"
#include "app/host/MainWindow.h"
#include "System/MyProgressBar.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIFileDialog.h"
#include "System/Style.h"
#include "System/UIDocFrame.h"
#include "System/UIDocWindow.h"
#include "System/UIListItems.h"
#include "System/UISpinBoxFloat.h"
#include "app/host/ValtorHost.h"
#include "editor/character/CharHeader.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharWindow.h"
#include "editor/character/CharWindowFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QAbstractTextDocumentLayout>
#include <QDirIterator>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Runs the check on the next modal dialog once it is open; the check closes it.
void WhenModal(std::function<void(QWidget*)> check)
{
    // The timer has no parent and is deleted by deleteLater from its own handler. It polls from
    // inside whatever event loop is running, including the nested loop of a dialog's exec, so it
    // sees the dialog the caller's next action opens.
    auto* timer = new QTimer;
    // The lambda is not mutable, so a plain captured int could not be counted up. The shared
    // counter lets every tick add to the same count.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, check, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer keeps waiting while no modal widget is up, for at most 1000 ticks. On the
        // thousandth empty tick it calls the check with null, so the check's QVERIFY on the modal
        // fails instead of the test hanging.
        if (modal == nullptr && ++*tries < 1000)
            return;
        // The timer is stopped before the check runs. The check's clicks process events, and a
        // running timer would call this handler again on the same dialog.
        timer->stop();
        timer->deleteLater();
        check(modal);
        // A failed check leaves the dialog open: close it, so the test goes on to report.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog != nullptr && dialog == modal)
            dialog->done(QDialog::Rejected);
    });
    // At 5 ms per tick, 1000 tries give the dialog about five seconds to appear.
    timer->start(5);
}

// The staged installation folder: skins, document folders and the bundled rules database.
QString shareDir() { return qEnvironmentVariable("VALTOR_STAGE_DIR"); }

// A character page with the widgets the editors are made of.
class SampleFrame : public UIDocFrame
{
public:
    // Builds a page with a group of labels and a float spin box, a two-column tree of four feat
    // rows, a progress bar, a disabled line edit, a check box and a button. It gives the skin's
    // styles and the list items something to draw in the screenshots.
    explicit SampleFrame(QWidget* parent) : UIDocFrame(parent, "SampleFrame")
    {
        setStyle(GetStyle(2));
        auto* layout = new QVBoxLayout(this);
        auto* abilities = new QGroupBox(QStringLiteral("Abilities"), this);
        auto* grid = new QHBoxLayout(abilities);
        auto* name = new QLabel(QStringLiteral("Strength"), abilities);
        auto* score = new QLabel(QStringLiteral("16"), abilities);
        score->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* total = new QLabel(QStringLiteral("+3"), abilities);
        total->setFrameStyle(QFrame::Box | QFrame::Sunken);
        auto* weight = new UISpinBoxFloat(0, 999900, 5, abilities, "mWeight");
        weight->setFloatValue(12.5f);
        grid->addWidget(name);
        grid->addWidget(score);
        grid->addWidget(total);
        grid->addWidget(weight);
        layout->addWidget(abilities);

        auto* feats = new QTreeWidget(this);
        feats->setObjectName(QStringLiteral("mFeats"));
        feats->setHeaderLabels({QStringLiteral("Feat"), QStringLiteral("Source")});
        // Each row gives a feat's name, the state passed to SetItemState and the flags passed to
        // AddItemFlag. The loop turns each row into one UIListViewItem of the tree.
        const struct
        {
            const char* name;
            int state;
            unsigned flags;
        } rows[] = {{"Alertness", 0, 0}, {"Cleave", 1, 0}, {"Power Attack", 0, 1}, {"Whirlwind", 2, 0}};
        for (const auto& row : rows) {
            auto* item = new UIListViewItem(feats);
            item->setText(0, QString::fromLatin1(row.name));
            item->setText(1, QStringLiteral("Core"));
            item->SetItemState(row.state);
            item->AddItemFlag(row.flags);
        }
        layout->addWidget(feats);

        auto* bottom = new QHBoxLayout;
        auto* progress = new MyProgressBar(0, 100, 65, MyProgressBar::Horizontal, this, "mProgress");
        bottom->addWidget(progress);
        auto* disabled = new QLineEdit(QStringLiteral("Disabled"), this);
        disabled->setEnabled(false);
        bottom->addWidget(disabled);
        bottom->addWidget(new QCheckBox(QStringLiteral("Favoured"), this));
        bottom->addWidget(new QPushButton(QStringLiteral("Roll"), this));
        layout->addLayout(bottom);
    }
    // The "chr" extension makes the sample count as a character document wherever the host asks a
    // window for its default extension.
    QString getDefaultExtension() override { return QStringLiteral("chr"); }
};

class SampleWindow : public UIDocWindow
{
public:
    // A document window with a menu, the title "New Character" and a SampleFrame as both its doc
    // frame and central widget. Tests register it with the host through windowOpened to fill the
    // Window menu. The tests expect a new one to report a change, which marks its Window menu
    // entry with "*".
    SampleWindow() : UIDocWindow(nullptr, "SampleWindow")
    {
        createMenu(0x1B, 1);
        setFileName(QStringLiteral("New Character"));
        auto* frame = new SampleFrame(this);
        setDocFrame(frame);
        setCentralWidget(frame);
        setStyle(GetStyle(1));
        resize(520, 380);
        // The caption is set after setFileName so it shows the file name given just before.
        setCaptionWithFileName();
    }
};

// The row of a tree reached through the texts of column 0, level by level.
QTreeWidgetItem* treePath(QTreeWidget* tree, const QStringList& path) { return TreeRow(tree, path); }

// File > New Monster..., the monster's row double-clicked: its window.
CharWindow* newMonster(ValtorHost& host, const QStringList& path)
{
    // Armed before the New Monster action fires, the check opens every parent of the wanted leaf
    // and scrolls it into view. It then clicks and double-clicks its centre, which picks the
    // monster and accepts the dialog. A path that leads to a group row, or to nothing, fails with
    // the path joined by slashes.
    WhenModal([&path](QWidget* modal) {
        QVERIFY(modal != nullptr);
        auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("mRaceList"));
        QVERIFY(list != nullptr);
        QTreeWidgetItem* leaf = treePath(list, path);
        QVERIFY2(leaf != nullptr && leaf->childCount() == 0, qPrintable(path.join(QLatin1Char('/'))));
        // A collapsed parent gives its children no visible rectangle, so the parents are expanded
        // before the item's centre is taken for the click.
        for (QTreeWidgetItem* parent = leaf->parent(); parent != nullptr; parent = parent->parent())
            parent->setExpanded(true);
        list->scrollToItem(leaf);
        const QPoint at = list->visualItemRect(leaf).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    // The window count taken before the action tells a newly opened window apart from those
    // already open. Exactly one more must appear, and it is the last in openWindows.
    const qsizetype before = host.openWindows().size();
    host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewMonsterAction"))->trigger();
    if (host.openWindows().size() != before + 1)
        return nullptr;
    // Null when the new window is not a CharWindow, as when the count did not grow.
    return dynamic_cast<CharWindow*>(host.openWindows().last());
}

// The page's entry of the window's page list, clicked.
void showPage(CharWindowFrame* frame, int page)
{
    // The page list's entries carry their page number through GetData. The loop clicks the first
    // entry whose number matches and checks that the frame then shows that page. A QVERIFY or
    // QFAIL here returns from this helper only, but the failure is still recorded for the calling
    // test.
    auto* list = frame->findChild<QListWidget*>(QStringLiteral("mCategoryList"));
    QVERIFY(list != nullptr);
    for (int row = 0; row < list->count(); ++row) {
        const auto* entry = dynamic_cast<const UIItemBase*>(list->item(row));
        // Rows that are not UIItemBase entries are skipped, as are those of another page.
        if (entry == nullptr || entry->GetData() != page)
            continue;
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(frame->GetCurrentPage(), page);
        return;
    }
    QFAIL("the page is not listed");
}

// Advance, and OK on the hit dice the dialog offers: one more.
void advanceOnce(CharMonsterHeader* header)
{
    // The OK check is armed before Advance is clicked, because the click opens the hit dice dialog
    // modally. OK must be enabled, so the dialog has to offer a value without input. Clicking it
    // is expected to add one hit die.
    WhenModal([](QWidget* modal) {
        QVERIFY(modal != nullptr);
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("mOkButton"));
        QVERIFY(ok != nullptr && ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::mouseClick(header->mAdvanceButton, Qt::LeftButton);
}

// Everything a page shows in text: labels, fields, boxes, lists and text panes.
QStringList pageTexts(QWidget* page)
{
    // Texts are gathered in the order findChildren returns the widgets. Two calls on the same
    // unchanged page give equal lists, which is what lets a live page be compared with the same
    // page shown anew.
    QStringList texts;
    const QList<QWidget*> widgets = page->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Widgets hidden within the page are left out, so the list holds only what the page shows.
        if (!widget->isVisibleTo(page))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts << label->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            texts << edit->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            texts << combo->currentText();
        } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
            texts << text->toPlainText();
        } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
            // Tree rows are walked depth first by the item iterator, and each row contributes its
            // text in every column, empty ones included.
            for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
                for (int column = 0; column < tree->columnCount(); ++column)
                    texts << (*it)->text(column);
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int row = 0; row < list->count(); ++row)
                texts << list->item(row)->text();
        }
    }
    return texts;
}

// The text of the first element of that name in the file.
QString xmlText(const QString& path, const QString& element, const QString& within)
{
    // The two fallback texts are not valid element texts, so a comparison against the expected
    // value fails and shows which case it was.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no file)");
    QXmlStreamReader xml(&file);
    // An empty "within" means every element of the file counts. Otherwise only elements met after
    // the first start tag of "within" count, whether or not they are inside it.
    bool inside = within.isEmpty();
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == within)
            inside = true;
        else if (inside && xml.name() == element)
            return xml.readElementText();
    }
    return QStringLiteral("(none)");
}

// The words a print of the page breaks between two lines, and its column headers that take
// more than one line: the page laid out on the printer as QTextDocument::print lays it out
// (its page, its 2 cm margins).
QStringList brokenWords(const QString& html)
{
    // Returns entries of two kinds. The first is a whole header text, found from the page's th
    // cells, whose block is laid out in more than one line. The second is a text cut between two
    // letters or digits, written with a bar at the cut; for example "Strength" broken after
    // "Stren" is recorded as "Stren|gth". An empty list means the page reads without such breaks.
    QSet<QString> headers;
    const QRegularExpression header(QStringLiteral("<th>([^<]+)</th>"));
    for (auto it = header.globalMatch(html); it.hasNext();)
        headers.insert(it.next().captured(1));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    // Margins are set only when the printer reports none.
    if (margins.isNull())
        printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    QTextDocument document;
    document.setHtml(html);
    document.documentLayout()->setPaintDevice(&printer);
    // Without a screen, 96 dots per inch are used.
    const qreal dpi = QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96;
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    // Two centimetres in pixels at that resolution: at 96 dpi, 2 / 2.54 * 96 is 75.59, truncated
    // to 75 on each side of the root frame.
    const int margin = int(2 / 2.54 * dpi);
    frame.setLeftMargin(margin);
    frame.setRightMargin(margin);
    frame.setTopMargin(margin);
    frame.setBottomMargin(margin);
    document.rootFrame()->setFrameFormat(frame);
    document.setPageSize(QSizeF(printer.width(), printer.height()));
    // Asking for the document size forces the layout, so every block has its lines before they are
    // counted.
    document.documentLayout()->documentSize();
    QStringList broken;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        if (layout != nullptr && layout->lineCount() > 1 && headers.contains(text))
            broken << text;
        // A block of n lines has n - 1 breaks. Each break is at the end of line i, its start plus
        // its length.
        for (int i = 0; layout != nullptr && i + 1 < layout->lineCount(); ++i) {
            const int end = layout->lineAt(i).textStart() + layout->lineAt(i).textLength();
            // A break only counts as a broken word when the characters on both sides of it are
            // letters or digits. A break at a space or hyphen, or at either end of the text, is
            // not reported.
            if (end > 0 && end < text.size() && text.at(end - 1).isLetterOrNumber() && text.at(end).isLetterOrNumber())
                broken << text.left(end) + QLatin1Char('|') + text.mid(end);
        }
    }
    return broken;
}

// The first page of a sheet as the printer lays it out, drawn at screen resolution.
QImage sheetPicture(const QString& html)
{
    // The page is the printer's full page at 96 pixels per inch, with the same 75-pixel margins as
    // brokenWords. The drawing is clipped to one page rectangle, so only the first page shows on
    // the white image.
    QTextDocument document;
    document.setHtml(html);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QRectF paper = printer.pageLayout().fullRectPixels(96);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    const int margin = int(2 / 2.54 * 96);
    frame.setLeftMargin(margin);
    frame.setRightMargin(margin);
    frame.setTopMargin(margin);
    frame.setBottomMargin(margin);
    document.rootFrame()->setFrameFormat(frame);
    document.setPageSize(paper.size());
    QImage image(paper.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter, QRectF(QPointF(0, 0), paper.size()));
    return image;
}

// A document of the staged installation folder, found by its file name.
QString stagedDocument(const QString& fileName)
{
    // Searches every folder under Core of the staged folder for the file name. The result is
    // whichever match the iterator yields first, or an empty string when there is none.
    QDirIterator it(shareDir() + QStringLiteral("/Core"), {fileName}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// The menu's action texts in order; a separator has an empty text.
QStringList actionTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// The Character Generator of a started host on the bundled rules, generating one human of a
// chosen class, alignment and level at a time.
class HumanGenerator
{
public:
    // Why the host or the generator did not open as it should; empty when they did.
    QString open()
    {
        // Each step returns a reason as soon as it fails, so statBlock and jump are only
        // meaningful after open returned an empty string. The generator is sized, shown and waited
        // on so clicks land on laid-out widgets.
        if (!host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}))
            return QStringLiteral("the host did not start");
        panel = host.mainWindow()->openCharacterGenerator();
        if (panel == nullptr)
            return QStringLiteral("no Character Generator");
        panel->resize(900, 560);
        panel->show();
        if (!QTest::qWaitForWindowExposed(panel))
            return QStringLiteral("the Character Generator is not shown");
        // Each box is looked up by object name. qobject_cast gives null both when the name is
        // missing and when the widget is of another type.
        classes = qobject_cast<QComboBox*>(child("mClassCombo"));
        races = qobject_cast<QComboBox*>(child("mRaceCombo"));
        alignments = qobject_cast<QComboBox*>(child("mAlignmentCombo"));
        level = qobject_cast<QSpinBox*>(child("mLevel"));
        rows = qobject_cast<QTreeWidget*>(child("mList"));
        block = qobject_cast<QTextBrowser*>(child("mBlock"));
        tabs = qobject_cast<QTabWidget*>(child("mMainTabs"));
        if (classes == nullptr || races == nullptr || alignments == nullptr || level == nullptr || rows == nullptr ||
            block == nullptr || tabs == nullptr)
            return QStringLiteral("the Character Generator lacks a box");
        for (const char* box : {"mRandomClass", "mRandomRace", "mRandomAlignment"}) {
            auto* random = qobject_cast<QCheckBox*>(child(box));
            if (random == nullptr)
                return QString::fromLatin1(box) + QStringLiteral(" is missing");
            // Clicked near the left edge, at 6 pixels from it, so the click lands on the
            // indicator. Clicking only a checked box unchecks it, because a second click would
            // check it again.
            if (random->isChecked())
                QTest::mouseClick(random, Qt::LeftButton, {}, QPoint(6, random->height() / 2));
            // A box still checked after the click means the click did not toggle it.
            if (random->isChecked())
                return QString::fromLatin1(box) + QStringLiteral(" stays checked");
        }
        return QString();
    }

    // The stat block of a human of that class, alignment and level, generated and clicked;
    // empty when none was generated.
    QString statBlock(const QString& className, const QString& alignment, int levels)
    {
        // An entry that findText misses gives index -1, which clears the box's choice. The race is
        // always Human.
        classes->setCurrentIndex(classes->findText(className));
        races->setCurrentIndex(races->findText(QStringLiteral("Human")));
        alignments->setCurrentIndex(alignments->findText(alignment));
        // Selecting all first makes the typed digits replace the level instead of adding to it.
        // For example, typing "3" into a box showing "1" gives 3, not 13.
        level->selectAll();
        QTest::keyClicks(level, QString::number(levels));
        tabs->setCurrentIndex(0);
        QTest::mouseClick(child("mGenerateButton"), Qt::LeftButton);
        // Exactly one generated row is required, and clicking it must succeed. Any other count
        // returns an empty string, so a test's contains checks fail.
        if (rows->topLevelItemCount() != 1 || !ClickRow(rows, rows->topLevelItem(0)))
            return QString();
        // Tab 1 holds the stat block of the clicked row.
        tabs->setCurrentIndex(1);
        return block->toPlainText();
    }

    // The character generated last, opened by Jump in a window of its own; null when none opened.
    CharWindow* jump()
    {
        // Jump is on tab 0, so the tab is switched back before the click. Only a window count
        // grown by exactly one is taken as the jump's window.
        const qsizetype before = host.openWindows().size();
        tabs->setCurrentIndex(0);
        QTest::mouseClick(child("mJumpButton"), Qt::LeftButton);
        if (host.openWindows().size() != before + 1)
            return nullptr;
        return dynamic_cast<CharWindow*>(host.openWindows().last());
    }

    // The generator's picture when a folder for them is given.
    void shot(const QString& name) const
    {
        // Nothing is saved when VALTOR_SCREENSHOT_DIR is unset or empty.
        if (const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(panel->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // True while the recorder holds no "Query failed" report, at any point since it was made.
    bool queriesHeld() const { return !reports.saw(QStringLiteral("Query failed")); }

    // Members are built in declaration order and destroyed in reverse. The recorder is therefore
    // made before the host and outlives it, so it records the host's reports from start-up to its
    // destruction.
    ReportRecorder reports;
    ValtorHost host;

private:
    QWidget* child(const char* name) const { return panel->findChild<QWidget*>(QLatin1String(name)); }

    // A QPointer, so it reads null once the generator window is deleted.
    QPointer<QWidget> panel;
    QComboBox* classes = nullptr;
    QComboBox* races = nullptr;
    QComboBox* alignments = nullptr;
    QSpinBox* level = nullptr;
    QTreeWidget* rows = nullptr;
    QTextBrowser* block = nullptr;
    QTabWidget* tabs = nullptr;
};

// The alignment each spell of the facts names (spells.csv's descriptors), by name.
QHash<QString, QString> SpellAlignments()
{
    // Maps each spell name to the alignment among its semicolon-separated descriptors, trimmed. A
    // spell with no alignment descriptor is absent, and value() then gives an empty string.
    const FactsTable spells(FactsFile(QStringLiteral("spells.csv")));
    QHash<QString, QString> alignmentOf;
    for (int row = 0; row < spells.RowCount(); ++row)
        for (const QString& descriptor : spells.Cell(row, QStringLiteral("descriptors")).split(QLatin1Char(';')))
            if (QStringList{"Lawful", "Chaotic", "Good", "Evil"}.contains(descriptor.trimmed()))
                alignmentOf.insert(spells.Cell(row, QStringLiteral("name")), descriptor.trimmed());
    return alignmentOf;
}

// A block's day of cleric spells: each spell prepared ("Aid (d)" a domain spell, "Bless (2)"
// twice) with how often; empty without the line.
QList<QPair<QString, int>> ClericDay(const QString& block, const QString& counts)
{
    QList<QPair<QString, int>> spells;
    // The counts string is part of the searched header, so only a day with exactly those counts is
    // read. An empty list results when the block lacks that line.
    const qsizetype start = block.indexOf(QStringLiteral("Spells (Clr %1): ").arg(counts));
    if (start < 0)
        return spells;
    // The entries start just after the first ": " at or past the header.
    const qsizetype from = block.indexOf(QStringLiteral(": "), start) + 2;
    // The text runs up to the next newline and loses its last character. Without a newline,
    // indexOf gives -1, the length turns negative and mid returns the rest of the block.
    const QString line = block.mid(from, block.indexOf(QLatin1Char('\n'), from) - from).chopped(1);
    // A lazy name, then an optional " (d)", then an optional count in parentheses, in that order.
    // For example "Aid (d)" gives name "Aid", and "Bless (2)" gives "Bless" with count "2".
    static const QRegularExpression entry(QStringLiteral("^(.*?)( \\(d\\))?( \\((\\d+)\\))?$"));
    for (const QString& text : line.split(QStringLiteral(", "))) {
        const QRegularExpressionMatch match = entry.match(text);
        // An entry without a count counts once; "Bless (2)" adds ("Bless", 2) and "Aid (d)" adds
        // ("Aid", 1).
        spells.append({match.captured(1), match.captured(4).isEmpty() ? 1 : match.captured(4).toInt()});
    }
    return spells;
}

// Sum of the counts: [("Bless", 2), ("Aid", 1)] gives 3.
int SpellCount(const QList<QPair<QString, int>>& spells)
{
    int total = 0;
    for (const auto& spell : spells)
        total += spell.second;
    return total;
}
}

// Test slots in QTest's private slots. init and cleanup run around each slot, and the *_data slots
// feed the slot of the same name without the suffix.
class HostTest : public QObject
{
    Q_OBJECT

    // Each test's user folder, never the real one.
    std::unique_ptr<QTemporaryDir> mUserDir;

private slots:
    // A fresh temporary folder per test, named through VALTOR_USER_DIR, so every start works on
    // empty user data. The folder's path is kept alive by the member until cleanup.
    void init()
    {
        mUserDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mUserDir->isValid());
        qputenv("VALTOR_USER_DIR", mUserDir->path().toLocal8Bit());
    }

    // The variable is unset before the folder is removed, so later code never sees a path to a
    // deleted folder.
    void cleanup()
    {
        qunsetenv("VALTOR_USER_DIR");
        mUserDir.reset();
    }

    // Covers both argument forms, a flag with no value, and no flag at all. The joined form's path
    // is expected cleaned, so "/opt/v/../valtor" gives "/opt/valtor".
    void appDirFromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::newRow("separate") << QStringList{"valtor", "--app-dir", "/opt/valtor"} << "/opt/valtor";
        QTest::newRow("joined") << QStringList{"valtor", "--app-dir=/opt/v/../valtor"} << "/opt/valtor";
        // A flag with no value falls back to the directory of the running executable, the same as
        // no flag.
        QTest::newRow("missing value") << QStringList{"valtor", "--app-dir"} << QCoreApplication::applicationDirPath();
        QTest::newRow("none") << QStringList{"valtor"} << QCoreApplication::applicationDirPath();
    }

    void appDirFromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QCOMPARE(ValtorHost::AppDirFromArguments(arguments), folder);
    }

    void userDirFromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("folder");
        // The argument wins over the environment. A flag without a value falls back to the
        // environment. With neither, the folder is the platform's writable application data
        // location.
        QTest::newRow("separate") << QStringList{"valtor", "--user-dir", "/tmp/me"} << "/tmp/env"
                                  << "/tmp/me";
        QTest::newRow("joined") << QStringList{"valtor", "--user-dir=/tmp/a/../me"} << ""
                                << "/tmp/me";
        QTest::newRow("environment") << QStringList{"valtor", "--user-dir"} << "/tmp/env"
                                     << "/tmp/env";
        QTest::newRow("none") << QStringList{"valtor", "--app-dir", "/opt/valtor"} << ""
                              << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }

    void userDirFromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, folder);
        // An empty environment column means the variable is absent, not set to an empty string.
        if (environment.isEmpty())
            qunsetenv("VALTOR_USER_DIR");
        else
            qputenv("VALTOR_USER_DIR", environment.toLocal8Bit());
        QCOMPARE(ValtorHost::UserDirFromArguments(arguments), folder);
    }

    void startUpShowsTheSkinnedMainWindow()
    {
        ReportRecorder reports;
        ValtorHost host;
        // StartUp must install the skin's style and the shared printer, show the main window and
        // build its menus. ShutDown must remove the main window and the printer again.
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        MainWindow* main = host.mainWindow();
        QVERIFY(main != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(qobject_cast<StyleMain*>(QApplication::style()) != nullptr);
        QVERIFY(UIDocWindow::printer() != nullptr);
        QCOMPARE(UIDocWindow::printer(), host.printer());

        // The generic skin colours the application.
        auto* generic = qobject_cast<StyleInstance*>(GetStyle(15));
        // The application's window colour must be the background trait of GetStyle(15), read with
        // the second argument false.
        QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Window),
                 generic->findTrait(StyleTrait::Background, false)->color());

        // The empty string in the expected list is the separator before Exit.
        QCOMPARE(actionTexts(main->menuBar()->findChild<QMenu*>(QStringLiteral("mFileMenu"))),
                 (QStringList{QStringLiteral("New &Character..."), QStringLiteral("New &Monster..."),
                              QStringLiteral("New &Race..."), QStringLiteral("New &Treasure..."), QStringLiteral("New T&able..."),
                              QStringLiteral("&Open..."), QString(), QStringLiteral("E&xit")}));
        // With no document windows the Window menu has no entries and is disabled.
        QVERIFY(main->windowMenu()->actions().isEmpty());
        QVERIFY(!main->windowMenu()->isEnabled());
        QCOMPARE(actionTexts(main->menuBar()->findChild<QMenu*>(QStringLiteral("mHelpMenu"))),
                 QStringList{QStringLiteral("&About Valtor...")});

        // About must produce exactly one report, titled "About Valtor".
        main->findChild<QAction*>(QStringLiteral("mAboutAction"))->trigger();
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.messages.first().title, QStringLiteral("About Valtor"));

        // Only when a screenshot folder is given, a sample document window is placed over the main
        // window. The main window, the document window and its opened File menu are saved as
        // pictures.
        if (const QString dir = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR"); !dir.isEmpty()) {
            SampleWindow sample;
            host.windowOpened(&sample);
            sample.move(main->pos() + QPoint(120, 90));
            sample.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sample));
            QVERIFY(Settled(main));
            QVERIFY(main->grab().save(dir + QStringLiteral("/main-window.png")));
            QVERIFY(sample.grab().save(dir + QStringLiteral("/document-window.png")));
            QMenu* file = sample.fileMenu();
            file->popup(sample.mapToGlobal(QPoint(0, 20)));
            QVERIFY(QTest::qWaitForWindowExposed(file));
            QVERIFY(file->grab().save(dir + QStringLiteral("/file-menu.png")));
            file->hide();
            // The sample is marked unchanged before it goes out of scope, so nothing asks to save
            // it.
            sample.setHasChanged(false);
        }

        host.ShutDown();
        QVERIFY(host.mainWindow() == nullptr);
        QVERIFY(UIDocWindow::printer() == nullptr);
    }

    void startUpConnectsAndPreloadsTheRulesDatabase()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        // A clean start on the staged folder reports nothing.
        QCOMPARE(reports.count(), 0);
        QVERIFY(DDatabase::GetConnection() != nullptr);
        const QUuid coreSet = QUuid::fromString(QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));
        // The set of that id must be known to the database after the start.
        QVERIFY(DDatabase::GetSetInfo(coreSet) != nullptr);
        // One call before the maps, then one per row read: more than the four source sets.
        QVERIFY(host.recordsPreloaded() > 5);
        // The folders made in the user's folder are his alone.
        for (const char* folder : {"User", "User/Characters", "Portraits/User", "Database"}) {
            const QFileInfo made(mUserDir->filePath(QLatin1String(folder)));
            QVERIFY2(made.isDir(), folder);
            // Only the owner may have rights: any group or other bit in the permissions makes the
            // masked value non-empty and fails the check.
            QCOMPARE(made.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::WriteOther | QFile::ExeOther),
                     QFile::Permissions());
        }
        host.ShutDown();
        // ShutDown drops the database connection.
        QVERIFY(DDatabase::GetConnection() == nullptr);
    }

    void startUpClearsTheGeneratedDocumentsAnEndedSessionLeft()
    {
        QTemporaryDir cache;
        // The cache location is pointed at a temporary folder for this test only. The scope guard
        // restores the previous value, or unsets it if there was none, on every return, including
        // one from a failed check.
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        const auto restore = qScopeGuard([&] {
            if (oldCache.isEmpty())
                qunsetenv("XDG_CACHE_HOME");
            else
                qputenv("XDG_CACHE_HOME", oldCache);
        });
        const QString monsters = mUserDir->path() + QStringLiteral("/User/Monsters/");
        QVERIFY(QDir().mkpath(monsters));
        // Two files written with the same 12 bytes; one is changed afterwards and the other is
        // left as it was.
        const QString left = monsters + QStringLiteral("Generated Monster 100.mon");
        const QString changed = monsters + QStringLiteral("Generated Monster 101.mon");
        for (const QString& path : {left, changed}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("as generated") == 12);
        }
        // What a session that ended without closing its table generator leaves: its record.
        const QDir records(GeneratedDocuments::Folder());
        {
            // A GeneratedDocuments that adds both files must have exactly one record in its
            // folder. That record is copied to "ended.record" while the object still exists, so a
            // record stays behind as an ended session would leave it.
            GeneratedDocuments ended;
            ended.Add(left);
            ended.Add(changed);
            const QStringList held = records.entryList({QStringLiteral("*.record")}, QDir::Files);
            QCOMPARE(held.size(), 1);
            QVERIFY(QFile::copy(records.filePath(held.first()), records.filePath(QStringLiteral("ended.record"))));
        }
        {
            QFile file(changed);
            // Ten more bytes make this file differ from what was generated, so the next start has
            // to keep it.
            QVERIFY(file.open(QIODevice::Append) && file.write(" and saved") == 10);
        }
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        // The next StartUp must remove the unchanged generated file, keep the changed one and
        // leave no record in the folder.
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(QFileInfo::exists(changed));
        QVERIFY(records.entryList({QStringLiteral("*.record")}, QDir::Files).isEmpty());
        host.ShutDown();
    }

    // A live copy of the program holds the lock on the user's copy of the rules database: the
    // start says in its loading window, while it waits, that it waits for another copy of the
    // program, and, the copy being up to date, says nothing afterwards.
    void startUpSaysItWaitsForAnotherCopyOfTheProgram()
    {
        QString copy;
        {
            // A first start and shut-down create the user's copy of the rules database, whose path
            // is taken from the options and the active game mode.
            ValtorHost first;
            QVERIFY(first.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
            copy = DOptions::GetUserDatabasePath() + QLatin1Char('/') + DDatabase::ActiveGameModeDbName();
            first.ShutDown();
        }
        QVERIFY(QFileInfo::exists(copy));
        // The lock is taken on a separate descriptor. flock locks belong to an open file
        // description, so the host's own open of the same lock file in this process conflicts with
        // it like another program's would.
        const int held = ::open(QFile::encodeName(copy + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(held >= 0);
        const auto unlock = qScopeGuard([held] { ::close(held); });
        // LOCK_NB makes a failure to lock return at once instead of blocking the test.
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        // SetLockWait returns the previous wait, which the guard restores. The 400 keeps this
        // test's wait short.
        const int before = DUserDatabase::SetLockWait(400);
        const auto restore = qScopeGuard([before] { DUserDatabase::SetLockWait(before); });
        // What the loading window says while the start runs.
        QStringList shown;
        QTimer look;
        look.setInterval(5);
        // Every 5 ms, while StartUp runs its event loop, the visible loading window's first label
        // is read. Each text is kept once in order of appearance, and a picture is saved the first
        // time a "Waiting" text shows, if a screenshot folder is set.
        QObject::connect(&look, &QTimer::timeout, [&shown] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String("mLoadingWindow") && window->isVisible())
                    if (auto* label = window->findChild<QLabel*>(); label != nullptr && !shown.contains(label->text())) {
                        shown.append(label->text());
                        if (const QString dir = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
                            !dir.isEmpty() && label->text().startsWith(QStringLiteral("Waiting")))
                            window->grab().save(dir + QStringLiteral("/loading-waiting.png"));
                    }
        });
        look.start();
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        look.stop();
        const auto waiting = std::find_if(shown.begin(), shown.end(), [](const QString& text) {
            return text.startsWith(QStringLiteral("Waiting for another copy of the program"));
        });
        // The shown texts are joined with bars in the failure message, so a failed check names
        // what the loading window did say.
        QVERIFY2(waiting != shown.end(), qPrintable(shown.join(QLatin1Char('|'))));
        // The message must contain the copy's path in the platform's separators.
        QVERIFY2(waiting->contains(QDir::toNativeSeparators(copy)), qPrintable(*waiting));
        // The copy being up to date, the start ends without any report and with a connection.
        QCOMPARE(reports.count(), 0);
        QVERIFY(DDatabase::GetConnection() != nullptr);
        host.ShutDown();
    }

    void startUpWithoutADatabaseGoesOn()
    {
        QTemporaryDir empty;
        ReportRecorder reports;
        ValtorHost host;
        // An empty app folder holds no database. The start must still succeed and make the main
        // window, with one "Connect failed." report and no connection.
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), empty.path()}));
        QVERIFY(reports.saw(QStringLiteral("Connect failed.")));
        QVERIFY(DDatabase::GetConnection() == nullptr);
        QVERIFY(host.mainWindow() != nullptr);
        host.ShutDown();
    }

    void missingGameModeDatabaseIsNamedInTheFailedConnect()
    {
        // The only mode's database is missing: the message names that file, not the default.
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkpath(QStringLiteral("Database")));
        QFile modes(app.filePath(QStringLiteral("Database/GameModes.txt")));
        QVERIFY(modes.open(QIODevice::WriteOnly));
        // One tab-separated game mode line that names "gone.sqlite", a file that does not exist in
        // the Database folder.
        modes.write("*\tgone.sqlite\tGone\n");
        modes.close();
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), app.path()}));
        QVERIFY(reports.saw(QStringLiteral("Connect failed.")));
        // The first report with that title is read, and its text must name the missing file and
        // not "Database.mdb".
        const auto failed = std::find_if(reports.messages.begin(), reports.messages.end(),
                                         [](const FCReport::Message& m) { return m.title == QStringLiteral("Connect failed."); });
        QVERIFY(failed != reports.messages.end());
        QVERIFY2(failed->text.contains(QStringLiteral("gone.sqlite")), qPrintable(failed->text));
        QVERIFY2(!failed->text.contains(QStringLiteral("Database.mdb")), qPrintable(failed->text));
        host.ShutDown();
    }

    void fileSizeLimitFailsTheWriteInsteadOfEndingTheProgram()
    {
        // The system ends a process that writes past its file-size limit, unless it ignores
        // the signal: then the write fails with the system's text and the session goes on.
        std::signal(SIGXFSZ, SIG_DFL);
        QTemporaryDir empty;
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), empty.path()}));
        struct sigaction current
        {
        };
        QCOMPARE(sigaction(SIGXFSZ, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_IGN);

        struct rlimit old
        {
        };
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit tiny = old;
        // A 1024-byte limit makes the 5000-byte write exceed it.
        tiny.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        FCFile file(FCString(empty.filePath(QStringLiteral("big.bin"))));
        const bool opened = file.open(QIODevice::WriteOnly);
        file.write(QByteArray(5000, 'x'));
        file.close();
        // The old limit is restored before any check, so a failing check cannot leave the process
        // limited for the following tests.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(opened);
        QVERIFY(file.hasFailed());
        // The write must fail with "File too large" as the file's error text, and the process must
        // go on.
        QCOMPARE(file.errorString(), QStringLiteral("File too large"));
        host.ShutDown();
    }

    void newCharacterAndMonsterFromTheFileMenu()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");

        // A human fighter by clicks on the bundled rules.
        QStringList races;
        // Armed before New Character: the dialog's race list is recorded and Human is chosen. OK
        // must be disabled until Fighter and Wizard are added from the class tree, and enabled
        // after; then OK is clicked.
        WhenModal([&](QWidget* modal) {
            QVERIFY(modal != nullptr);
            auto* filter = modal->findChild<QComboBox*>(QStringLiteral("mRaceFilter"));
            auto* race = modal->findChild<QComboBox*>(QStringLiteral("mRaceCombo"));
            auto* from = modal->findChild<QTreeWidget*>(QStringLiteral("mFromList"));
            auto* add = modal->findChild<QPushButton*>(QStringLiteral("mAddButton"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("mOkButton"));
            QVERIFY(filter != nullptr && race != nullptr && from != nullptr && add != nullptr && ok != nullptr);
            for (int i = 0; i < race->count(); ++i)
                races << race->itemText(i);
            const int human = race->findText(QStringLiteral("Human"));
            QVERIFY(human >= 0);
            race->setCurrentIndex(human);
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it
            // is emitted by hand to run what a real pick runs.
            emit race->activated(human);
            QVERIFY(!ok->isEnabled());
            for (const char* name : {"Fighter", "Wizard"}) {
                const QList<QTreeWidgetItem*> rows =
                    from->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
                QVERIFY(!rows.isEmpty());
                // The row is made current and selected before Add is clicked, since Add works on
                // the tree's selection.
                from->setCurrentItem(rows.constFirst());
                rows.constFirst()->setSelected(true);
                add->click();
            }
            QVERIFY(ok->isEnabled());
            if (!shots.isEmpty())
                QVERIFY(modal->grab().save(shots + QStringLiteral("/new-character.png")));
            ok->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewCharacterAction"))->trigger();
        // The races are checked after the trigger returns, because the dialog ran modally inside
        // it.
        QVERIFY(races.contains(QStringLiteral("Elf")) && races.contains(QStringLiteral("Dwarf")));
        QCOMPARE(host.openWindows().size(), 1);
        UIDocWindowBase* character = host.openWindows().constFirst();
        QVERIFY(character->getHasChanged());
        QCOMPARE(character->getDefaultExtension(), QStringLiteral("chr"));

        // A monster from the race list, grouped by name.
        int groups = 0;
        // Counts the top-level rows that have children. In the first such row whose first child is
        // a leaf, it opens the row and makes that child current, which must enable OK.
        WhenModal([&](QWidget* modal) {
            QVERIFY(modal != nullptr);
            auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("mRaceList"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("mOkButton"));
            QVERIFY(list != nullptr && ok != nullptr);
            QTreeWidgetItem* leaf = nullptr;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = list->topLevelItem(i);
                if (row->childCount() > 0) {
                    ++groups;
                    if (leaf == nullptr && row->child(0)->childCount() == 0) {
                        row->setExpanded(true);
                        leaf = row->child(0);
                    }
                }
            }
            QVERIFY(leaf != nullptr);
            list->setCurrentItem(leaf);
            QVERIFY(ok->isEnabled());
            if (!shots.isEmpty())
                QVERIFY(modal->grab().save(shots + QStringLiteral("/new-monster.png")));
            ok->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewMonsterAction"))->trigger();
        QVERIFY(groups > 0);
        QCOMPARE(host.openWindows().size(), 2);
        UIDocWindowBase* monster = host.openWindows().at(1);
        QVERIFY(monster->getHasChanged());
        QCOMPARE(monster->getDefaultExtension(), QStringLiteral("mon"));
        if (!shots.isEmpty())
            QVERIFY(monster->getWidget()->grab().save(shots + QStringLiteral("/new-monster-window.png")));

        // Cancel opens nothing.
        WhenModal([](QWidget* modal) {
            QVERIFY(modal != nullptr);
            modal->findChild<QPushButton*>(QStringLiteral("mCancelButton"))->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewMonsterAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 2);
        // Both windows are marked unchanged so ShutDown asks no save question.
        character->setHasChanged(false);
        monster->setHasChanged(false);
        host.ShutDown();
    }

    // The bundled red dragon's ages, youngest first, in File > New Monster's list and in the
    // Monster Generator's.
    void dragonAgesByAgeOnTheBundledRules()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
        const QStringList ages{QStringLiteral("Wyrmling"),     QStringLiteral("Very Young"),  QStringLiteral("Young"),
                               QStringLiteral("Juvenile"),     QStringLiteral("Young Adult"), QStringLiteral("Adult"),
                               QStringLiteral("Mature Adult"), QStringLiteral("Old"),         QStringLiteral("Very Old"),
                               QStringLiteral("Ancient"),      QStringLiteral("Wyrm"),        QStringLiteral("Great Wyrm")};
        // Collects the children of every "Red" row whose parent is "Dragon", in the tree's order.
        // Rows are expanded and scrolled to the top so screenshots show them. A tree without such
        // a row gives an empty list.
        const auto redAges = [](QTreeWidget* tree) {
            QStringList shown;
            for (QTreeWidgetItem* row : tree->findItems(QStringLiteral("Red"), Qt::MatchExactly | Qt::MatchRecursive)) {
                if (row->parent() == nullptr || row->parent()->text(0) != QStringLiteral("Dragon"))
                    continue;
                row->parent()->setExpanded(true);
                row->setExpanded(true);
                tree->scrollToItem(row, QAbstractItemView::PositionAtTop);
                for (int i = 0; i < row->childCount(); ++i)
                    shown << row->child(i)->text(0);
            }
            return shown;
        };
        QStringList listed;
        WhenModal([&](QWidget* modal) {
            QVERIFY(modal != nullptr);
            auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("mRaceList"));
            QVERIFY(list != nullptr);
            listed = redAges(list);
            if (!shots.isEmpty())
                QVERIFY(modal->grab().save(shots + QStringLiteral("/new-monster-dragon-ages.png")));
            modal->findChild<QPushButton*>(QStringLiteral("mCancelButton"))->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewMonsterAction"))->trigger();
        // The ages must be listed youngest first, exactly in the order of the list above.
        QCOMPARE(listed, ages);

        QPointer<QWidget> monsters = host.mainWindow()->openMonsterGenerator();
        QVERIFY(monsters != nullptr);
        auto* tree = monsters->findChild<QTreeWidget*>(QStringLiteral("mList"));
        QVERIFY(tree != nullptr);
        QCOMPARE(redAges(tree), ages);
        if (!shots.isEmpty())
            QVERIFY(monsters->grab().save(shots + QStringLiteral("/monster-generator-dragon-ages.png")));
        // The generator is deleted here, not left for ShutDown.
        delete monsters.data();
        host.ShutDown();
    }

    void generatorsOnTheBundledRules()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");

        // Two 10th-level fighters of the bundled tables: the pre-built humans and a random race.
        QPointer<QWidget> characters = host.mainWindow()->openCharacterGenerator();
        QVERIFY(characters != nullptr);
        auto* randomClass = characters->findChild<QCheckBox*>(QStringLiteral("mRandomClass"));
        auto* classes = characters->findChild<QComboBox*>(QStringLiteral("mClassCombo"));
        auto* level = characters->findChild<QSpinBox*>(QStringLiteral("mLevel"));
        auto* generate = characters->findChild<QPushButton*>(QStringLiteral("mGenerateButton"));
        auto* rows = characters->findChild<QTreeWidget*>(QStringLiteral("mList"));
        auto* block = characters->findChild<QTextBrowser*>(QStringLiteral("mBlock"));
        auto* tabs = characters->findChild<QTabWidget*>(QStringLiteral("mMainTabs"));
        QVERIFY(randomClass != nullptr && classes != nullptr && level != nullptr && generate != nullptr);
        QVERIFY(rows != nullptr && block != nullptr && tabs != nullptr);
        // Random class is turned off so the chosen Fighter is used. setChecked is used here, while
        // HumanGenerator clicks.
        randomClass->setChecked(false);
        const int fighter = classes->findText(QStringLiteral("Fighter"));
        QVERIFY(fighter >= 0);
        classes->setCurrentIndex(fighter);
        level->setValue(10);
        generate->click();
        // At least one row must be generated. The first is made current and its stat block must
        // contain "Ftr10".
        QVERIFY(rows->topLevelItemCount() >= 1);
        rows->setCurrentItem(rows->topLevelItem(0));
        tabs->setCurrentIndex(1);
        QVERIFY(block->toPlainText().contains(QStringLiteral("Ftr10")));
        if (!shots.isEmpty()) {
            characters->resize(760, 460);
            QVERIFY(Settled(characters));
            QVERIFY(characters->grab().save(shots + QStringLiteral("/character-generator-bundled.png")));
        }

        // The bestiary's tree and an adult red dragon's stat block.
        QPointer<QWidget> monsters = host.mainWindow()->openMonsterGenerator();
        QVERIFY(monsters != nullptr);
        auto* tree = monsters->findChild<QTreeWidget*>(QStringLiteral("mList"));
        QVERIFY(tree != nullptr);
        QTreeWidgetItem* dragon = nullptr;
        // Of all "Adult" rows, the last one under a "Red" row is kept.
        const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("Adult"), Qt::MatchExactly | Qt::MatchRecursive);
        for (QTreeWidgetItem* item : found)
            if (item->parent() != nullptr && item->parent()->text(0) == QStringLiteral("Red"))
                dragon = item;
        QVERIFY(dragon != nullptr);
        tree->setCurrentItem(dragon);
        auto* monsterTabs = monsters->findChild<QTabWidget*>(QStringLiteral("mMainTabs"));
        auto* monsterBlock = monsters->findChild<QTextBrowser*>(QStringLiteral("mBlock"));
        QVERIFY(monsterTabs != nullptr && monsterBlock != nullptr);
        // Advanced by two hit dice, its breath is one harder to resist.
        auto* advance = monsters->findChild<QSpinBox*>(QStringLiteral("mAdvance"));
        // The adult red dragon starts at 22 hit dice. Two more are typed over the selected text
        // and must read 24.
        QVERIFY(advance != nullptr && advance->value() == 22);
        advance->selectAll();
        QTest::keyClicks(advance, QStringLiteral("24"));
        QCOMPARE(advance->value(), 24);
        monsterTabs->setCurrentIndex(1);
        QVERIFY(monsterBlock->toPlainText().contains(QStringLiteral("Dragon")));
        QVERIFY2(monsterBlock->toPlainText().contains(QStringLiteral("(DC 27)")), qPrintable(monsterBlock->toPlainText()));
        if (!shots.isEmpty()) {
            monsters->resize(760, 460);
            QVERIFY(Settled(monsters));
            QVERIFY(monsters->grab().save(shots + QStringLiteral("/monster-generator-bundled.png")));
        }
        QVERIFY(!reports.saw(QStringLiteral("Query failed")));
        host.ShutDown();
        // Both QPointers read null after ShutDown, so ShutDown deletes the generator windows it
        // opened.
        QVERIFY(characters == nullptr && monsters == nullptr);
    }

    // Generated characters are the pre-built humans as the rules give them. A 10th-level fighter:
    // base attack 10, Strength 17 and +2 of the gauntlets of ogre power his gear of 16,000 gp
    // holds (npc_gear_value.csv), Weapon Focus and Specialization, Improved Critical, and the +1
    // longsword of that gear; opened, he has the experience of his level.
    void generatedFighterAttacksWithHisGear()
    {
        HumanGenerator generator;
        const QString failed = generator.open();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // A lawful good human fighter of 10th level, generated and clicked. Both the single attack
        // and the full attack must show the expected bonus, damage and critical range.
        const QString text = generator.statBlock(QStringLiteral("Fighter"), QStringLiteral("Lawful Good"), 10);
        QVERIFY2(text.contains(QStringLiteral("Atk +1 Longsword +16 melee (1d8+7, 17-20/x2)")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Full Atk +1 Longsword +16/+11 melee (1d8+7, 17-20/x2)")), qPrintable(text));
        // The revised rules' grapple (base attack 10, Strength 19) and a Medium creature's space and reach.
        QVERIFY2(text.contains(QStringLiteral("Base Atk +10; Grp +14; Atk")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("; Space/Reach 5 ft./5 ft.;")), qPrintable(text));
        generator.shot(QStringLiteral("generated-fighter-block"));
        // The unique_ptr owns the jumped window and deletes it at the end of the test.
        std::unique_ptr<CharWindow> fighter(generator.jump());
        QVERIFY(fighter != nullptr && fighter->GetCharacter() != nullptr);
        // xp_levels.csv: 10th level needs 45,000.
        QCOMPARE(fighter->GetCharacter()->GetCharacterStat(kStatExperience), 45000);
        QVERIFY(generator.queriesHeld());
    }

    // A 3rd-level neutral good cleric: he turns (a good cleric never rebukes), a deity and domains; class levels 4/2/1 and Wisdom 15's 0/1/1,
    // and a domain spell of each level from 1st: he prepares a full day of them, none of an
    // alignment opposed to his (evil), their names with apostrophes, not the database's backticks.
    void generatedClericPreparesAFullDayOfHisAlignment()
    {
        HumanGenerator generator;
        const QString failed = generator.open();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QHash<QString, QString> alignmentOf = SpellAlignments();
        QVERIFY2(!alignmentOf.isEmpty(), "no database/facts/spells.csv");
        // A neutral good human cleric of 3rd level.
        const QString text = generator.statBlock(QStringLiteral("Cleric"), QStringLiteral("Neutral Good"), 3);
        QVERIFY2(!text.contains(QStringLiteral("Rebuke")), qPrintable(text));
        for (const char* part : {"Turn Undead", "Deity: Mirethe of the Open Hand.", "Domains: Good, Healing."})
            QVERIFY2(text.contains(QLatin1String(part)), qPrintable(part + QStringLiteral(" in ") + text));
        // The day is read from the line with counts "4/3+1/2+1". Its entries must add up to 4 + 3
        // + 1 + 2 + 1 = 11 prepared spells, and none may be Evil by spells.csv.
        const QList<QPair<QString, int>> prepared = ClericDay(text, QStringLiteral("4/3+1/2+1"));
        QVERIFY2(SpellCount(prepared) == 4 + 3 + 1 + 2 + 1, qPrintable(text));
        for (const auto& spell : prepared)
            QVERIFY2(alignmentOf.value(spell.first) != QLatin1String("Evil"), qPrintable(spell.first));
        // No backtick may appear anywhere in the block.
        QVERIFY2(!text.contains(QLatin1Char('`')), qPrintable(text));
        generator.shot(QStringLiteral("generated-cleric-block"));
        QVERIFY(generator.queriesHeld());
    }

    // A chaotic evil cleric can worship neither a neutral good deity nor the Good domain; he
    // prepares a full day still, none of it good or lawful: what the pre-built cleric had of
    // those gave way (spells.csv's descriptors).
    void generatedEvilClericTakesADeityAndDomainsHisAlignmentAllows()
    {
        HumanGenerator generator;
        const QString failed = generator.open();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QHash<QString, QString> alignmentOf = SpellAlignments();
        QVERIFY2(!alignmentOf.isEmpty(), "no database/facts/spells.csv");
        // A chaotic evil human cleric of 3rd level.
        const QString text = generator.statBlock(QStringLiteral("Cleric"), QStringLiteral("Chaotic Evil"), 3);
        QVERIFY2(text.contains(QStringLiteral("Deity: Khargath the Ruin.")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Domains: Chaos, Evil.")), qPrintable(text));
        // The block must contain "Good and Lawful Spells".
        QVERIFY2(text.contains(QStringLiteral("Good and Lawful Spells")), qPrintable(text));
        const QList<QPair<QString, int>> prepared = ClericDay(text, QStringLiteral("4/3+1/2+1"));
        QVERIFY2(SpellCount(prepared) == 4 + 3 + 1 + 2 + 1, qPrintable(text));
        // No prepared spell may be Good or Lawful by spells.csv. A spell without an alignment
        // descriptor passes.
        for (const auto& spell : prepared)
            QVERIFY2(alignmentOf.value(spell.first) != QLatin1String("Good") &&
                         alignmentOf.value(spell.first) != QLatin1String("Lawful"),
                     qPrintable(spell.first + QStringLiteral(" in ") + text));
        generator.shot(QStringLiteral("generated-evil-cleric-block"));
        QVERIFY(generator.queriesHeld());
    }

    // The Spells Prepared page of the chaotic evil cleric Jump opens offers him no good or lawful
    // spell (a click leaves such a row unselected and Add disabled) and the others; his day is
    // the page's list of prepared spells.
    void generatedEvilClericsSpellsPreparedPage()
    {
        HumanGenerator generator;
        const QString failed = generator.open();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(!generator.statBlock(QStringLiteral("Cleric"), QStringLiteral("Chaotic Evil"), 3).isEmpty());
        std::unique_ptr<CharWindow> evil(generator.jump());
        // The window opened by Jump must have a frame, and it is owned by the unique_ptr.
        QVERIFY(evil != nullptr && evil->GetFrame() != nullptr);
        evil->resize(900, 640);
        QVERIFY(QTest::qWaitForWindowExposed(evil.get()));
        showPage(evil->GetFrame(), CharPages::kSpellsPrepared);
        QWidget* page = evil->GetFrame()->GetPage(CharPages::kSpellsPrepared);
        QVERIFY(page != nullptr);
        auto* from = page->findChild<QTreeWidget*>(QStringLiteral("mFromList"));
        auto* add = page->findChild<QPushButton*>(QStringLiteral("mAddButton"));
        auto* chosen = page->findChild<QTreeWidget*>(QStringLiteral("mToList"));
        QVERIFY(from != nullptr && add != nullptr && chosen != nullptr && from->isVisible());
        // Each spell must be a single row of the page's list. A click must select it and enable
        // Add only when it is offered, true for the evil and chaotic spells and false for the good
        // and lawful ones.
        for (const auto& [name, offered] :
             {std::pair{"Protection from Chaos", false}, std::pair{"Protection from Evil", false},
              std::pair{"Bless Water", false}, std::pair{"Consecrate", false}, std::pair{"Protection from Law", true},
              std::pair{"Protection from Good", true}, std::pair{"Curse Water", true}, std::pair{"Desecrate", true}}) {
            const QList<QTreeWidgetItem*> rows = from->findItems(QLatin1String(name), Qt::MatchExactly);
            QVERIFY2(rows.size() == 1, name);
            QVERIFY2(ClickRow(from, rows.constFirst()), name);
            QVERIFY2(rows.constFirst()->isSelected() == offered && add->isEnabled() == offered, name);
        }
        int listed = 0;
        // The chosen list's column 2 holds each prepared spell's count as a number. Their sum must
        // be the day of 11 spells.
        for (int i = 0; i < chosen->topLevelItemCount(); ++i)
            listed += chosen->topLevelItem(i)->text(2).toInt();
        QCOMPARE(listed, 4 + 3 + 1 + 2 + 1);
        if (const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(evil->grab().save(shots + QStringLiteral("/generated-evil-cleric-prepared.png")));
        QVERIFY(generator.queriesHeld());
    }

    // A 5th-level wizard: class levels 4/3/2/1 and Intelligence 16's 0/1/1/1, each a wizard
    // spell of its level (spells.csv), from his spellbook.
    void generatedWizardPreparesFromHisSpellbook()
    {
        HumanGenerator generator;
        const QString failed = generator.open();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const FactsTable spells(FactsFile(QStringLiteral("spells.csv")));
        QVERIFY2(!spells.IsEmpty(), "no database/facts/spells.csv");
        const QString text = generator.statBlock(QStringLiteral("Wizard"), QStringLiteral("Neutral Evil"), 5);
        // The wizard line is found by its exact header with counts 4/4/3/2.
        const qsizetype wizardLine = text.indexOf(QStringLiteral("Spells (Wiz 4/4/3/2): "));
        QVERIFY2(wizardLine >= 0, qPrintable(text));
        const qsizetype wizardFrom = wizardLine + QStringLiteral("Spells (Wiz 4/4/3/2): ").size();
        int wizardSpells = 0;
        // A lazy name and an optional count in parentheses; "Sleep (2)" gives name "Sleep" with
        // count 2.
        static const QRegularExpression wizardEntry(QStringLiteral("^(.*?)( \\((\\d+)\\))?$"));
        // The line's text up to the next newline, less its last character, split on ", ".
        for (const QString& entry : text.mid(wizardFrom, text.indexOf(QLatin1Char('\n'), wizardFrom) - wizardFrom)
                                        .chopped(1)
                                        .split(QStringLiteral(", "))) {
            const QRegularExpressionMatch match = wizardEntry.match(entry);
            // Each name must be a row of spells.csv whose levels cell contains "Wizard " followed
            // by a space. The failure message names the entry.
            const int row = int(spells.Column(QStringLiteral("name")).indexOf(match.captured(1)));
            QVERIFY2(row >= 0 && spells.Cell(row, QStringLiteral("levels")).contains(QStringLiteral("Wizard ")),
                     qPrintable(entry));
            wizardSpells += match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
        }
        // The entries' counts must add up to 4 + 4 + 3 + 2 = 13.
        QCOMPARE(wizardSpells, 4 + 4 + 3 + 2);
        generator.shot(QStringLiteral("generated-wizard-block"));
        QVERIFY(generator.queriesHeld());
    }

    void newRaceAndRaceFilesFromTheFileMenu()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");

        // A Large dragon with the fire sub type, by clicks on the bundled rules.
        WhenModal([&](QWidget* modal) {
            QVERIFY(modal != nullptr);
            auto* type = modal->findChild<QComboBox*>(QStringLiteral("mClass"));
            auto* die = modal->findChild<QComboBox*>(QStringLiteral("mHitDieType"));
            auto* size = modal->findChild<QComboBox*>(QStringLiteral("mSize"));
            auto* direction = modal->findChild<QComboBox*>(QStringLiteral("mLongTall"));
            auto* from = modal->findChild<QTreeWidget*>(QStringLiteral("mFromList"));
            auto* add = modal->findChild<QPushButton*>(QStringLiteral("mAddButton"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("mOkButton"));
            QVERIFY(type && die && size && direction && from && add && ok);
            const int dragon = type->findText(QStringLiteral("Dragon"));
            QVERIFY(dragon >= 0);
            QVERIFY(type->findText(QStringLiteral("Humanoid")) >= 0);
            type->setCurrentIndex(dragon);
            emit type->activated(dragon);
            QVERIFY(die->count() >= 1);
            const int large = size->findText(QStringLiteral("Large"));
            QVERIFY(large >= 0 && direction->count() >= 2);
            size->setCurrentIndex(large);
            emit size->activated(large);
            QVERIFY(direction->isEnabled());
            const QList<QTreeWidgetItem*> fire = from->findItems(QStringLiteral("Fire"), Qt::MatchExactly);
            QVERIFY(!fire.isEmpty());
            from->setCurrentItem(fire.constFirst());
            fire.constFirst()->setSelected(true);
            add->click();
            if (!shots.isEmpty())
                QVERIFY(modal->grab().save(shots + QStringLiteral("/new-race.png")));
            ok->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewRaceAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 1);
        UIDocWindowBase* race = host.openWindows().constFirst();
        QVERIFY(race->getHasChanged());
        QCOMPARE(race->getDefaultExtension(), QStringLiteral("rac"));
        auto* header = race->getWidget()->findChild<QLabel*>(QStringLiteral("mSizeTypeLabel"));
        QVERIFY(header != nullptr);
        // The header label must show size, type and sub type as "Large Dragon (Fire)".
        QCOMPARE(header->text(), QStringLiteral("Large Dragon (Fire)"));
        // The stats page offers the bundled bonus types and favoured classes.
        auto* bonusTypes = race->getWidget()->findChild<QComboBox*>(QStringLiteral("mAcBonusTypes"));
        auto* favored = race->getWidget()->findChild<QComboBox*>(QStringLiteral("mFavoredClass"));
        QVERIFY(bonusTypes != nullptr && favored != nullptr);
        QVERIFY(bonusTypes->findText(QStringLiteral("Natural Armor")) >= 0);
        // The first favoured class entry must be "Any".
        QVERIFY(favored->findText(QStringLiteral("Wizard")) >= 0 && favored->itemText(0) == QStringLiteral("Any"));
        if (!shots.isEmpty())
            QVERIFY(race->getWidget()->grab().save(shots + QStringLiteral("/race-stats.png")));

        // Saved, it opens again through File > Open.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Fire Dragon.rac"));
        // The saved file is opened again through the host. It must make a second window, not
        // changed, with the same header.
        QVERIFY(race->getDocFrame()->saveToFile(path));
        // Marked unchanged so the window asks nothing at shut-down.
        race->setHasChanged(false);
        UIDocWindowBase* opened = host.openDocument(path);
        QVERIFY(opened != nullptr);
        QCOMPARE(host.openWindows().size(), 2);
        QVERIFY(!opened->getHasChanged());
        QCOMPARE(opened->getWidget()->findChild<QLabel*>(QStringLiteral("mSizeTypeLabel"))->text(),
                 QStringLiteral("Large Dragon (Fire)"));

        // Cancel opens nothing.
        WhenModal([](QWidget* modal) {
            QVERIFY(modal != nullptr);
            modal->findChild<QPushButton*>(QStringLiteral("mCancelButton"))->click();
        });
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewRaceAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 2);
        host.ShutDown();
    }

    // File > New Table: the window may be made larger, and its lists grow with it.
    void tableWindowResizesAndItsListsGrow()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewTableAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 1);
        QWidget* window = host.openWindows().constFirst()->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(Settled(window));
        // Unequal minimum and maximum sizes mean the window can be resized.
        QVERIFY(window->minimumSize() != window->maximumSize());
        auto* names = window->findChild<QTreeWidget*>(QStringLiteral("mGenerateList"));
        QVERIFY(names != nullptr && names->isVisible());
        // The results tree is looked up only among the direct children of the names tree's parent,
        // so a deeper widget of the same name is not found.
        auto* results = names->parentWidget()->findChild<QTreeWidget*>(QStringLiteral("mList"), Qt::FindDirectChildrenOnly);
        QVERIFY(results != nullptr);
        const int namesHeight = names->height();
        const int resultsHeight = results->height();
        window->resize(window->width() + 200, window->height() + 300);
        // QTRY_VERIFY waits for the layout to take the new size. Growing by 300 pixels in height,
        // each list must grow by more than 60.
        QTRY_VERIFY(names->height() > namesHeight + 60);
        QVERIFY(Settled(window));
        SaveShot(window, QStringLiteral("table-window-larger"));
        QVERIFY(results->height() > resultsHeight + 60);
        host.openWindows().constFirst()->setHasChanged(false);
        host.ShutDown();
    }

    void tableFromTheFileMenu()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewTableAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 1);
        UIDocWindowBase* table = host.openWindows().constFirst();
        QCOMPARE(table->getFileName(), QStringLiteral("New Table"));
        QCOMPARE(table->getDefaultExtension(), QStringLiteral("tbl"));
        // Saved, it opens again through File > Open.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Encounters.tbl"));
        QVERIFY(table->getDocFrame()->saveToFile(path));
        UIDocWindowBase* opened = host.openDocument(path);
        QVERIFY(opened != nullptr);
        QCOMPARE(host.openWindows().size(), 2);
        QVERIFY(!opened->getHasChanged());
        QCOMPARE(opened->getDefaultExtension(), QStringLiteral("tbl"));

        // Save As "Encounters.v2" writes a table File > Open knows; a file of another name is
        // not opened, and the user is told so.
        const QString typed = folder.filePath(QStringLiteral("Encounters.v2"));
        // The file dialog hook answers every request with "Encounters.v2". Save As must succeed,
        // add ".tbl" to a name lacking it, and write no file under the typed name.
        UIFileDialog::SetHook([typed](const UIFileDialog::Request&) { return typed; });
        QCOMPARE(table->saveAs(), FCResultSuccess);
        QCOMPARE(table->getFileName(), typed + QStringLiteral(".tbl"));
        QVERIFY(!QFile::exists(typed));
        // The table is copied to the typed name. File > Open, still answered with that name, must
        // open nothing and add one "Open" report starting with that path and " cannot be opened".
        QVERIFY(QFile::copy(path, typed));
        const int reportsBefore = reports.count();
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mOpenAction"))->trigger();
        // The hook is reset to answer with an empty string for the following dialogs.
        UIFileDialog::SetHook([](const UIFileDialog::Request&) { return QString(); });
        QCOMPARE(host.openWindows().size(), 2);
        QCOMPARE(reports.count(), reportsBefore + 1);
        QCOMPARE(reports.messages.last().title, QStringLiteral("Open"));
        QVERIFY2(reports.messages.last().text.startsWith(typed + QStringLiteral(" cannot be opened")),
                 qPrintable(reports.messages.last().text));
        host.ShutDown();
    }

    void treasureFromTheFileAndGeneratorsMenus()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        host.mainWindow()->findChild<QAction*>(QStringLiteral("mNewTreasureAction"))->trigger();
        QCOMPARE(host.openWindows().size(), 1);
        UIDocWindowBase* treasure = host.openWindows().constFirst();
        QCOMPARE(treasure->getFileName(), QStringLiteral("New Treasure"));
        QCOMPARE(treasure->getDefaultExtension(), QStringLiteral("trs"));
        QVERIFY(treasure->getWidget()->findChild<QTreeWidget*>(QStringLiteral("mList"))->isVisible());

        // Saved, it opens again through File > Open.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Hoard.trs"));
        QVERIFY(treasure->getDocFrame()->saveToFile(path));
        UIDocWindowBase* opened = host.openDocument(path);
        QVERIFY(opened != nullptr);
        QCOMPARE(host.openWindows().size(), 2);
        QVERIFY(!opened->getHasChanged());
        QCOMPARE(opened->getDefaultExtension(), QStringLiteral("trs"));

        QStringList generators;
        // The Generators menu must list the Treasure Generator and the Die Roller, each with an
        // ellipsis character.
        for (QAction* action : host.mainWindow()->generatorsMenu()->actions())
            generators << action->text();
        QVERIFY(generators.contains(QStringLiteral("&Treasure Generator\u2026")));
        QVERIFY(generators.contains(QStringLiteral("&Die Roller\u2026")));
        QPointer<QWidget> panel = host.mainWindow()->openTreasureGenerator();
        QCOMPARE(panel->windowTitle(), QStringLiteral("Treasure Generator"));
        QPointer<QWidget> dice = host.mainWindow()->openDieRoller();
        QCOMPARE(dice->windowTitle(), QStringLiteral("Die Roller"));
        // The two panels are closed before ShutDown, and the whole test must end without a report.
        for (QWidget* widget : {panel.data(), dice.data()})
            widget->close();
        host.ShutDown();
        QCOMPARE(reports.count(), 0);
    }

    void windowMenuFollowsTheDocumentWindows()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        QMenu* menu = host.mainWindow()->windowMenu();

        auto* first = new SampleWindow;
        auto* second = new SampleWindow;
        second->setFileName(QStringLiteral("/tmp/Seoni.chr"));
        second->setHasChanged(false);
        // The second window is registered twice but must appear once. Entries are numbered with
        // accelerators, and the changed window is marked with " *".
        host.windowOpened(first);
        host.windowOpened(second);
        host.windowOpened(second);
        QCOMPARE(actionTexts(menu), (QStringList{QStringLiteral("&1 New Character *"), QStringLiteral("&2 Seoni.chr")}));
        QVERIFY(menu->isEnabled());

        // Choosing an entry brings that window up.
        menu->actions().at(1)->trigger();
        QVERIFY(second->isVisible());

        // A new file name shows at once.
        second->setFileName(QStringLiteral("/tmp/Ezren.chr"));
        second->setCaptionWithFileName();
        // After documentFileChanged, the entry must show the new file name.
        host.documentFileChanged(second);
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&2 Ezren.chr"));

        // Closing asks the question and takes the entry away.
        reports.answerNext(QMessageBox::No);
        first->show();
        QVERIFY(first->close());
        QCOMPARE(actionTexts(menu), QStringList{QStringLiteral("&1 Ezren.chr")});

        // A window deleted behind the host's back leaves no dangling entry.
        delete second;
        QVERIFY(menu->actions().isEmpty());
        QVERIFY(host.openWindows().isEmpty());
        delete first;
        host.ShutDown();
    }

    // A kind's forms named before it ("Adult Arrowhawk") are listed with the kind in the Monster
    // Generator; a monster's Notes page shows what its block says of it, each text chosen in its
    // box.
    void bundledMonstersListWithTheirKindAndShowTheirNotes()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        QPointer<QWidget> monsters = host.mainWindow()->openMonsterGenerator();
        QVERIFY(monsters != nullptr);
        auto* tree = monsters->findChild<QTreeWidget*>(QStringLiteral("mList"));
        QVERIFY(tree != nullptr);
        // Forms named before their kind, such as an adult arrowhawk, must be rows under the kind.
        // No top-level row may carry the joined name.
        for (const QStringList& path : {QStringList{QStringLiteral("Arrowhawk"), QStringLiteral("Adult")},
                                        QStringList{QStringLiteral("Arrowhawk"), QStringLiteral("Juvenile")},
                                        QStringList{QStringLiteral("Xorn"), QStringLiteral("Average")}})
            QVERIFY2(TreeRow(tree, path) != nullptr, qPrintable(path.join(QLatin1Char('/'))));
        QVERIFY(TreeRow(tree, {QStringLiteral("Adult Arrowhawk")}) == nullptr);
        QVERIFY(TreeRow(tree, {QStringLiteral("Average Xorn")}) == nullptr);
        delete monsters.data();

        // Two tables of monsters.csv: one for the names, to find the Troll's row, and one for its
        // cells.
        const QStringList facts = FactsTable(FactsFile(QStringLiteral("monsters.csv"))).Column(QStringLiteral("name"));
        const FactsTable blocks(FactsFile(QStringLiteral("monsters.csv")));
        const int troll = int(facts.indexOf(QStringLiteral("Troll")));
        QVERIFY(troll >= 0);
        auto* window = dynamic_cast<CharWindow*>(host.openDocument(stagedDocument(QStringLiteral("Troll.mon"))));
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        showPage(window->GetFrame(), CharPages::kNotes);
        QWidget* notes = window->GetFrame()->GetPage(CharPages::kNotes);
        auto* kind = notes->findChild<QComboBox*>(QStringLiteral("mDescType"));
        auto* text = notes->findChild<QTextEdit*>(QStringLiteral("mDescText"));
        QVERIFY(kind != nullptr && text != nullptr);
        QVERIFY(ClickComboEntry(kind, QStringLiteral("Special Qualities")));
        // The Special Qualities text must hold one line per semicolon-separated part of the row's
        // special_qualities cell, in the same order.
        QCOMPARE(text->toPlainText().split(QLatin1Char('\n')),
                 blocks.Cell(troll, QStringLiteral("special_qualities")).split(QLatin1Char(';')));
        QVERIFY(ClickComboEntry(kind, QStringLiteral("Habitat/Society")));
        // The Habitat/Society text must contain "Organization: " followed by the row's
        // organization cell.
        QVERIFY(
            text->toPlainText().contains(QStringLiteral("Organization: ") + blocks.Cell(troll, QStringLiteral("organization"))));
        SaveShot(window, QStringLiteral("troll-notes"));
        window->setHasChanged(false);
        host.ShutDown();
    }

    void advancingAMonsterShowsAtOnce()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));

        // A great wyrm is as old as its kind grows: no Advance at all.
        CharWindow* wyrm = newMonster(host, {QStringLiteral("Dragon"), QStringLiteral("Red"), QStringLiteral("Great Wyrm")});
        QVERIFY(wyrm != nullptr && wyrm->GetFrame()->GetMonsterHeader() != nullptr);
        QVERIFY(wyrm->GetFrame()->GetMonsterHeader()->mAdvanceButton->isHidden());

        // A tiger of 6 hit dice, advanced one die at a time with another page on screen: the
        // page shows at once what it shows when it is shown anew.
        CharWindow* tiger = newMonster(host, {QStringLiteral("Tiger")});
        QVERIFY(tiger != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(tiger));
        CharWindowFrame* frame = tiger->GetFrame();
        CharMonsterHeader* header = frame->GetMonsterHeader();
        QVERIFY(header != nullptr && !header->mAdvanceButton->isHidden());
        QCOMPARE(header->mMonsterHD->text(), QStringLiteral("6"));
        // For each page, the tiger is advanced by one hit die while that page is shown. The live
        // texts must equal those of the page shown anew. Pages marked true must also differ from
        // before the advance.
        const struct
        {
            int page;
            bool changes;
        } pages[] = {{CharPages::kSkills, true},    {CharPages::kStats, true},  {CharPages::kStatBlock, true},
                     {CharPages::kFeatures, false}, {CharPages::kFeats, false}, {CharPages::kBio, false}};
        int hitDice = 6;
        for (const auto& step : pages) {
            showPage(frame, step.page);
            const QStringList before = pageTexts(frame->GetPage(step.page));
            advanceOnce(header);
            ++hitDice;
            QCOMPARE(header->mMonsterHD->text(), QString::number(hitDice));
            const QStringList shown = pageTexts(frame->GetPage(step.page));
            // Switching away and back makes the page be shown anew: to Stats, or to Bio when the
            // page is Stats itself.
            showPage(frame, step.page == CharPages::kStats ? CharPages::kBio : CharPages::kStats);
            showPage(frame, step.page);
            QCOMPARE(shown, pageTexts(frame->GetPage(step.page)));
            if (step.changes)
                QVERIFY2(shown != before, qPrintable(QString::number(step.page)));
        }

        // An adult red dragon's breath and frightful presence grow harder to resist with its
        // hit dice: 10 + half its hit dice + its Constitution or Charisma modifier.
        CharWindow* red = newMonster(host, {QStringLiteral("Dragon"), QStringLiteral("Red"), QStringLiteral("Adult")});
        QVERIFY(red != nullptr);
        showPage(red->GetFrame(), CharPages::kStatBlock);
        auto* block = red->GetFrame()->GetPage(CharPages::kStatBlock)->findChild<QTextBrowser*>();
        QVERIFY(block != nullptr);
        const QRegularExpression breath(QStringLiteral("Breath weapon [^,;\\n]*\\(DC (\\d+)\\)"));
        const QRegularExpression fear(QStringLiteral("Frightful presence \\(DC (\\d+)\\)"));
        // The adult red dragon's breath DC must read 26 and its frightful presence DC 24.
        QCOMPARE(breath.match(block->toPlainText()).captured(1), QStringLiteral("26"));
        QCOMPARE(fear.match(block->toPlainText()).captured(1), QStringLiteral("24"));
        // Two advances add two hit dice, 22 to 24, which raise half the hit dice by one. Each DC
        // then rises by exactly one, 26 to 27 and 24 to 25.
        advanceOnce(red->GetFrame()->GetMonsterHeader());
        advanceOnce(red->GetFrame()->GetMonsterHeader());
        const QString advanced = block->toPlainText();
        QVERIFY2(advanced.contains(QStringLiteral("HD 24d12")), qPrintable(advanced));
        QCOMPARE(breath.match(advanced).captured(1), QStringLiteral("27"));
        QCOMPARE(fear.match(advanced).captured(1), QStringLiteral("25"));
        // The Features page lists them the same.
        showPage(red->GetFrame(), CharPages::kFeatures);
        const QString features = pageTexts(red->GetFrame()->GetPage(CharPages::kFeatures)).join(QLatin1Char('\n'));
        QCOMPARE(breath.match(features).captured(1), QStringLiteral("27"));
        QCOMPARE(fear.match(features).captured(1), QStringLiteral("25"));
        if (const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR"); !shots.isEmpty()) {
            showPage(frame, CharPages::kSkills);
            QVERIFY(tiger->grab().save(shots + QStringLiteral("/advanced-tiger-skills.png")));
            QVERIFY(red->grab().save(shots + QStringLiteral("/advanced-dragon-features.png")));
            showPage(red->GetFrame(), CharPages::kStatBlock);
            QVERIFY(red->grab().save(shots + QStringLiteral("/advanced-dragon-block.png")));
            QVERIFY(wyrm->grab().save(shots + QStringLiteral("/great-wyrm-header.png")));
        }

        // Every window is marked unchanged so ShutDown asks no save question.
        for (UIDocWindowBase* window : host.openWindows())
            window->setHasChanged(false);
        QVERIFY(!reports.saw(QStringLiteral("Query failed")));
        host.ShutDown();
    }

    void exitClosesEveryWindowAndEndsTheProgram()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        MainWindow* main = host.mainWindow();
        // The generators, the die roller, the customization window and a changed document are
        // open, so Exit has something to close and one document to ask about.
        const QList<QPointer<QWidget>> tools{main->openCharacterGenerator(), main->openMonsterGenerator(), main->openDieRoller(),
                                             main->openCustomization()};
        QPointer<SampleWindow> document = new SampleWindow;
        host.windowOpened(document);
        document->show();
        QVERIFY(document->getHasChanged());

        // File > Exit by the mouse; the program's event loop ends by itself, or is ended after a while.
        reports.answerNext(QMessageBox::No);
        // The clicks are queued to run once exec has started the event loop. Exit is reached by
        // clicking File on the menu bar, then Exit in the opened menu.
        QTimer::singleShot(0, main, [main] {
            QMenuBar* bar = main->menuBar();
            QMenu* file = main->fileMenu();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
            QAction* exit = main->findChild<QAction*>(QStringLiteral("mExitAction"));
            QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(exit).center());
        });
        // After ten seconds this timer ends the loop with 1, so a hang shows as a failed
        // comparison instead of a stuck test.
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stuck.start(10000);
        // Exec must return 0, the end Exit brings about, with exactly one "Save" question answered
        // No. No window may be left visible.
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.messages.first().title, QStringLiteral("Save"));
        QVERIFY(!main->isVisible());
        QVERIFY(document.isNull() || !document->isVisible());
        for (const QPointer<QWidget>& tool : tools)
            QVERIFY(tool.isNull() || !tool->isVisible());
        host.ShutDown();
    }

    void exportsNameTheGameModeAsItsMenuShowsIt()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        // The bundled mode's name escapes its ampersand for menus.
        QCOMPARE(QString(DDatabase::GetGameModeName(DDatabase::GetActiveGameMode())), QStringLiteral("R&&V 3e"));
        CharWindow* tiger = newMonster(host, {QStringLiteral("Tiger")});
        QVERIFY(tiger != nullptr);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Tiger.xml"));
        UIFileDialog::SetHook([&path](const UIFileDialog::Request&) { return path; });
        tiger->findChild<QAction*>(QStringLiteral("mExportXmlAction"))->trigger();
        UIFileDialog::SetHook({});
        QCOMPARE(xmlText(path, QStringLiteral("name"), QStringLiteral("gamemode")), QStringLiteral("R&V 3e"));
        tiger->setHasChanged(false);
        host.ShutDown();
    }

    void printedSheetsAndStatBlocksReadCleanly()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        QTemporaryDir folder;

        // A pre-built rogue's character sheet, exported as the print lays it out.
        const QString rogue = stagedDocument(QStringLiteral("Human, Rogue, 10th Level.chr"));
        QVERIFY(!rogue.isEmpty());
        UIDocWindowBase* window = host.openDocument(rogue);
        QVERIFY(window != nullptr);
        // The export's style dialog: the first style starting with "Character Sheet" is chosen
        // before its "PushButton3" is clicked.
        WhenModal([](QWidget* modal) {
            QVERIFY(modal != nullptr);
            auto* styles = modal->findChild<QComboBox*>(QStringLiteral("mStyles"));
            QVERIFY(styles != nullptr);
            const int sheet = styles->findText(QStringLiteral("Character Sheet"), Qt::MatchStartsWith);
            QVERIFY(sheet >= 0);
            styles->setCurrentIndex(sheet);
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("PushButton3")), Qt::LeftButton);
        });
        const QString html = folder.filePath(QStringLiteral("Rogue.html"));
        // The file dialog hook answers with the HTML path, and it is reset as soon as the export
        // has run.
        UIFileDialog::SetHook([&html](const UIFileDialog::Request&) { return html; });
        window->getWidget()->findChild<QAction*>(QStringLiteral("mExportHtmlAction"))->trigger();
        UIFileDialog::SetHook({});
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        // No column header or value is broken inside a word.
        const QStringList broken = brokenWords(page);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(" / "))));
        // The skills by name.
        const QString skillsTable = page.section(QStringLiteral("<h2>Skills</h2>"), 1).section(QStringLiteral("</table>"), 0, 0);
        QStringList skills;
        // Each row's first cell up to a '<' or '*', so a marked skill is read without its mark. At
        // least six names must be read, in sorted order.
        const QRegularExpression row(QStringLiteral("<tr><td>([^<*]+)"));
        for (auto it = row.globalMatch(skillsTable); it.hasNext();)
            skills << it.next().captured(1).trimmed();
        QVERIFY2(skills.size() > 5, qPrintable(skills.join(QStringLiteral(", "))));
        QStringList sorted = skills;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(skills, sorted);
        if (const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR"); !shots.isEmpty())
            QVERIFY(sheetPicture(page).save(shots + QStringLiteral("/character-sheet-page1.png")));

        // A pre-built wizard's stat block lists his spells lowest level first, by name within a level.
        const QString wizardFile = stagedDocument(QStringLiteral("Human, Wizard, 5th Level.chr"));
        QVERIFY(!wizardFile.isEmpty());
        auto* wizard = dynamic_cast<CharWindow*>(host.openDocument(wizardFile));
        QVERIFY(wizard != nullptr);
        const QString xml = folder.filePath(QStringLiteral("Wizard.xml"));
        UIFileDialog::SetHook([&xml](const UIFileDialog::Request&) { return xml; });
        wizard->findChild<QAction*>(QStringLiteral("mExportXmlAction"))->trigger();
        UIFileDialog::SetHook({});
        // Each spell's level by name, read from the exported XML.
        QMap<QString, int> levels;
        {
            QFile exported(xml);
            QVERIFY(exported.open(QIODevice::ReadOnly));
            QXmlStreamReader reader(&exported);
            QString name;
            bool inSpell = false;
            while (!reader.atEnd()) {
                const QXmlStreamReader::TokenType token = reader.readNext();
                // The end of a spell element resets the flag, so name and level elements outside a
                // spell are ignored.
                if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("spell"))
                    inSpell = false;
                if (token != QXmlStreamReader::StartElement)
                    continue;
                if (reader.name() == QLatin1String("spell")) {
                    inSpell = true;
                    name.clear();
                } else if (inSpell && reader.name() == QLatin1String("name")) {
                    name = reader.readElementText();
                } else if (inSpell && reader.name() == QLatin1String("level") && !name.isEmpty()) {
                    levels.insert(name, reader.readElementText().toInt());
                }
            }
        }
        showPage(wizard->GetFrame(), CharPages::kStatBlock);
        // The text after the first "Spells ", after its first ':', and up to the first '.'. Each
        // comma-separated entry is taken up to " (".
        const QString spellsLine = wizard->GetFrame()
                                       ->GetPage(CharPages::kStatBlock)
                                       ->findChild<QTextBrowser*>()
                                       ->toPlainText()
                                       .section(QStringLiteral("Spells "), 1)
                                       .section(QLatin1Char(':'), 1)
                                       .section(QLatin1Char('.'), 0, 0);
        QStringList spells;
        for (const QString& entry : spellsLine.split(QLatin1Char(',')))
            spells << entry.section(QStringLiteral(" ("), 0, 0).trimmed();
        QVERIFY2(spells.size() > 3, qPrintable(spellsLine));
        QStringList ordered = spells;
        // Spells of lower level come first, by name within a level. A spell missing from the XML
        // counts as level 0.
        std::stable_sort(ordered.begin(), ordered.end(), [&levels](const QString& a, const QString& b) {
            return levels.value(a) != levels.value(b) ? levels.value(a) < levels.value(b) : a < b;
        });
        QCOMPARE(spells, ordered);
        for (UIDocWindowBase* open : host.openWindows())
            open->setHasChanged(false);
        host.ShutDown();
    }

    void exitAsksEveryDocument()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        QPointer<SampleWindow> document = new SampleWindow;
        host.windowOpened(document);
        document->show();
        QAction* exit = host.mainWindow()->findChild<QAction*>(QStringLiteral("mExitAction"));

        // Cancel to the save question must keep both windows open. No must then close both, with
        // two questions asked in all.
        reports.answerNext(QMessageBox::Cancel);
        exit->trigger();
        QVERIFY(host.mainWindow()->isVisible());
        QVERIFY(document->isVisible());

        reports.answerNext(QMessageBox::No);
        exit->trigger();
        QVERIFY(!host.mainWindow()->isVisible());
        QVERIFY(!document->isVisible());
        QCOMPARE(reports.count(), 2);
        host.ShutDown();
    }

    void shutDownRemovesOpenWindows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }

    void shutDownRemovesOpenWindows()
    {
        QFETCH(int, count);
        ValtorHost host;
        QVERIFY(host.StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
        QList<QPointer<SampleWindow>> documents;
        for (int i = 0; i < count; ++i) {
            // Each window is only registered, not shown. Every QPointer must read null after
            // ShutDown, so ShutDown deletes the windows it holds.
            documents.append(new SampleWindow);
            host.windowOpened(documents.last());
        }
        host.ShutDown();
        for (const QPointer<SampleWindow>& document : documents)
            QVERIFY(document.isNull());
    }

    void saveFailedClearsBusyCursors()
    {
        ValtorHost host;
        // Two wait cursors are pushed. saveFailed must return 2 and leave no override cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCOMPARE(host.saveFailed(), 2);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

// Makes the QApplication these GUI tests need and runs every slot of HostTest.
QTEST_MAIN(HostTest)
#include "HostTest.moc"
