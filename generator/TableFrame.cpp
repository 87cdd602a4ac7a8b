/*
 * Lists every table document as a tree grouped by the comma-separated parts of its name, with its
 * dice, and rolls the chosen table into a results tree grouped by kind (Monster, Character, Text,
 * Treasure). Generate hands the table to a DTableRoller, whose progress and hoard callbacks come
 * back to this panel, then merges each rolled entry into a row of its group. Monster and character
 * results are copied, and treasure results saved, into new documents in the user set; mDocuments
 * tracks them so that clean-up deletes only those still as written. Jump opens such a document in
 * a modal editor, and the rename button moves it to a new name; a renamed document, or one saved
 * in its editor, is dropped from clean-up. mGenerating and mEditing keep a refill of the table
 * list, a second Generate and closing the panel from cutting into a running roll or an open
 * editor.
 */
#include "generator/TableFrame.h"

#include "System/DOptions.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/WrappedTexts.h"
#include "System/FCFile.h"
#include "System/FCFileManager.h"
#include "System/FCRandom.h"
#include "System/FCReport.h"
#include "System/FCReportStyled.h"
#include "generator/GeneratorPanel.h"
#include "System/Style.h"
#include "editor/character/CharWindow.h"
#include "core/character/DCharacter.h"
#include "core/character/DDieRoller.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTreasure.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"
#include "editor/treasure/TreasureWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QBitmap>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Columns of the results tree: the name, the count rolled, and the Extra text (hit dice, level,
// race, alignment or encounter level).
enum TableColumn { kColumnName = 0, kTableColumnNumber = 1, kColumnExtra = 2 };

// Sets the wait cursor for one scope and restores it on every way out, early returns included.
// Copying is deleted so each push is popped exactly once.
class TableWaitCursor
{
public:
    TableWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TableWaitCursor() { QApplication::restoreOverrideCursor(); }
    TableWaitCursor(const TableWaitCursor&) = delete;
    TableWaitCursor& operator=(const TableWaitCursor&) = delete;
};


// Clamps a 64-bit sum into the int the row can show: INT_MAX + 5 shows as INT_MAX, and a negative
// sum as 0.
int ShownCount(qint64 count) { return int(qBound(qint64(0), count, qint64(INT_MAX))); }

// Gives the word used in generated file names and the file extension for the three document kinds.
// For any other type it returns false, and createTemporaryFile then makes no file.
bool KindOfType(DObjectType type, QString& word, QString& extension)
{
    switch (type) {
    case kObjectTypeTreasure:
        word = QStringLiteral("Treasure");
        extension = QStringLiteral("trs");
        return true;
    case kObjectTypeCharacter:
        word = QStringLiteral("Character");
        extension = QStringLiteral("chr");
        return true;
    case kObjectTypeMonster:
        word = QStringLiteral("Monster");
        extension = QStringLiteral("mon");
        return true;
    default: return false;
    }
}

// A copy that reports any failure with the system's reason: a half-written document is
// worse than none, so the target is replaced only when all was written.
bool CopyDocument(const QString& source, const QString& target, QString& why)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        why = in.errorString();
        return false;
    }
    // A read can fail partway without failing open, so the device error is checked before anything
    // is saved.
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        why = in.errorString();
        return false;
    }
    return FCFileManager::SaveFile(target, data, &why);
}

// A Jump's editor window that tells whether it saved its document.
template <class Window> class WatchedWindow : public Window
{
public:
    // Any arguments after the flag go unchanged to the editor window's own constructor. The flag
    // lives in RunEditor's frame, which outlasts the modal exec.
    template <class... Args>
    explicit WatchedWindow(bool* saved, Args&&... args) : Window(std::forward<Args>(args)...), mSaved(saved)
    {
    }

protected:
    bool saveToFile(const QString& path) override
    {
        // Only a save that succeeded sets the flag, so after a failed save Jump leaves the
        // document in the clean-up.
        if (!Window::saveToFile(path))
            return false;
        *mSaved = true;
        return true;
    }

private:
    bool* mSaved;
};

// Lists at most a few lines, then how many more there are.
QString ShortList(const QStringList& lines)
{
    // With 13 lines this gives the first 10 and then "(and 3 more)"; with no lines it gives an
    // empty string.
    constexpr int kShown = 10;
    QStringList shown = lines.mid(0, kShown);
    if (lines.size() > kShown)
        shown << QStringLiteral("(and %1 more)").arg(lines.size() - kShown);
    return shown.join(QLatin1Char('\n'));
}

// Looks up the name of an alignment by its id. It gives an empty string when there is no
// connection, no matching row, or the query throws (the failure is reported), and callers then
// leave the alignment out.
QString AlignmentName(int id)
{
    try {
        if (odbc::Connection* connection = DDatabase::GetConnection()) {
            std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
                QStringLiteral("SELECT Name FROM %1 WHERE (Id=?)").arg(DDatabase::GetTableName(kTableInfoAlignment))));
            statement->setInt(1, id);
            odbc::ResultSet* rows = statement->executeQuery();
            if (rows->next())
                return rows->getString(QStringLiteral("Name"));
        }
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
    return QString();
}

} // namespace

TableFrame::TableFrame(QWidget* parent, const char* name, bool, Qt::WindowFlags flags) : TableFrameBase(parent, name, flags)
{
    // When the panel is top-level, it takes the default size, shrunk to the screen's free area,
    // but never smaller than the form already is. If that changes the size, the panel is centred
    // again.
    centerInParent();
    if (parentWidget() == nullptr && screen() != nullptr) {
        // Wider than the form's own hint, as far as the screen has room.
        const QRect area = screen()->availableGeometry();
        const QSize wanted = QSize(kDefaultWidth, kDefaultHeight).boundedTo(area.size()).expandedTo(size());
        if (wanted != size()) {
            resize(wanted);
            // frameGeometry counts the title bar in the centring. The max(0, ...) keeps a window
            // larger than the area at the area's top-left corner instead of off screen.
            move(area.x() + std::max(0, area.width() - frameGeometry().width()) / 2,
                 area.y() + std::max(0, area.height() - frameGeometry().height()) / 2);
        }
    }
    connect(mCloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(mJumpButton, &QPushButton::clicked, this, &TableFrame::Jump);
    connect(mGenerateButton, &QPushButton::clicked, this, qOverload<>(&TableFrame::Generate));
    // The tab signal gives an index, and tabSelected wants the page widget.
    connect(mMainTabs, &QTabWidget::currentChanged, this, [this](int index) { tabSelected(mMainTabs->widget(index)); });
    // The buttons follow the selection, which Qt moves after the current item.
    connect(mList, &QTreeWidget::itemSelectionChanged, this, [this] { tableSelected(Selected(mList)); });
    connect(mGenerateList, &QTreeWidget::itemSelectionChanged, this, [this] { itemSelected(Selected(mGenerateList)); });
    connect(mPrintButton, &QPushButton::clicked, this, &TableFrame::slotPrintButton);
    // Generate checks the button's own enabled state, so a double click on a group node, which
    // leaves the button disabled, rolls nothing.
    connect(mList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { Generate(); });
    connect(mGenerateList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { Jump(); });
    connect(mChangeName, &QPushButton::clicked, this, &TableFrame::slotChangeName);
    // A resize of the results viewport refits the columns (see eventFilter).
    mGenerateList->viewport()->installEventFilter(this);
    // A text rolled on a table is a sentence: read whole on as many lines as it needs.
    WrapLongTexts(mGenerateList, {kColumnName, kColumnExtra});
    mPrintButton->setEnabled(false);
    if (QStyle* style = GetStyle(13))
        setStyle(style);
    if (QStyle* style = GetStyle(14))
        mMainTabs->setStyle(style);
    FillList();
    // The first entry is current but not selected: Generate waits until a table is chosen,
    // and a click on that first entry chooses it.
    if (mList->topLevelItemCount() > 0)
        mList->setCurrentItem(mList->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    // No table is selected yet, so Generate starts disabled. mGenerating must be false before any
    // click can reach Generate.
    mGenerateButton->setEnabled(false);
    NoJump();
    mGenerating = false;
}

void TableFrame::NoJump()
{
    // The button stays in its place, as on the other generators, until a result opens.
    mJumpButton->setText(tr("&Jump to Editor"));
    mJumpButton->setEnabled(false);
}

// Deletes the results' documents that nobody changed, so they do not outlive the panel.
TableFrame::~TableFrame() { ClearResults(); }

QTreeWidgetItem* TableFrame::Selected(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // Gives the first selected item, or null when nothing is selected.
    return selected.isEmpty() ? nullptr : selected.first();
}

void TableFrame::ClearResults()
{
    {
        // Signals are blocked so that removing the rows does not call itemSelected for each one,
        // which also matters while the panel is being destroyed.
        const QSignalBlocker blocker(mGenerateList);
        mGenerateList->clear();
    }
    // The rows point at the kept table items, so the tree is emptied before those items are
    // released.
    cleanUpFiles();
    mResultItems.clear();
}

// Keeps the table item alive for as long as the result row that points at it, by retaining it and
// holding it in mResultItems. It returns the same pointer.
DTableItem* TableFrame::KeepRow(DTableItem* row)
{
    row->Retain();
    mResultItems.emplace_back(row);
    return row;
}

void TableFrame::changeEvent(QEvent* event)
{
    TableFrameBase::changeEvent(event);
    // A refill happens only when the window becomes active and some document changed since the
    // last fill. Not while a roll runs or an editor is open, because the results and the disabled
    // panel are still in use then.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || mGenerating || mEditing ||
        mListedAt == DObjectManager::GetChangeCount())
        return;
    // The chosen table stays chosen by its name.
    QTreeWidgetItem* chosen = Selected(mList);
    const QString name = chosen != nullptr ? chosen->text(0) : QString();
    FillList();
    if (!name.isEmpty()) {
        // The first exact match in column 0, at any depth, is the one chosen again.
        const QList<QTreeWidgetItem*> found = mList->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty()) {
            mList->setCurrentItem(found.first());
            found.first()->setSelected(true);
        }
    }
}

void TableFrame::FillList()
{
    // The change count is taken before the walk, so a change made during it still triggers a
    // refill on the next activation.
    mListedAt = DObjectManager::GetChangeCount();
    mList->clear();
    mList->setRootIsDecorated(true);
    DObjectManager::Cursor cursor;
    DObjectManager::InitializeIterator(kObjectSetTables, cursor);
    FCObject* object = nullptr;
    QStringList unreadable;
    while (DObjectManager::NextObject(kObjectSetTables, object, cursor)) {
        auto* entry = dynamic_cast<DTableFileObject*>(object);
        if (entry == nullptr)
            continue;
        SortListItem* leaf = insertName(entry->GetBaseFileName());
        leaf->SetFileObject(entry);
        // Dice found once are cached on the file object, so each table is read only the first time
        // it is listed.
        if (entry->GetCount() == DTableFileObject::kUnknown) {
            // Only a table this walk loaded is unloaded again.
            const bool wasLoaded = entry->GetCoreObjectRaw() != nullptr;
            auto* table = dynamic_cast<DTable*>(entry->GetCoreObject(0));
            if (table == nullptr) {
                if (!wasLoaded)
                    entry->PurgeCoreObject();
                // An unreadable table is still listed, but gets no dice text.
                unreadable << entry->GetAccessFilePath();
                continue;
            }
            entry->SetCount(table->Count());
            entry->SetModifier(table->Modifier());
            entry->SetDie(table->Die());
            if (!wasLoaded)
                entry->PurgeCoreObject();
        }
        // A count of 2, a die of 6 and a modifier of 3 give "2d6+3"; with modifier 0 the text is
        // "2d6".
        QString roll = QString::number(entry->GetCount()) + QLatin1Char('d') + QString::number(entry->GetDie());
        if (entry->GetModifier() != 0)
            roll += QLatin1Char('+') + QString::number(entry->GetModifier());
        // The sort key puts the die first: 2d6 sorts as 602 and 1d20 as 2001, so the count decides
        // only among equal dice.
        leaf->setText(1, roll, entry->GetDie() * 100 + entry->GetCount());
    }
    // One message for them all, the whole list behind its details.
    if (!unreadable.isEmpty())
        FCReportStyled::Ask(
            this, QMessageBox::Warning, tr("Tables not read"),
            (unreadable.size() == 1
                 ? tr("A table could not be read; it is listed without its dice:")
                 : tr("%1 tables could not be read; they are listed without their dice:").arg(unreadable.size())) +
                QLatin1Char('\n') + ShortList(unreadable),
            QMessageBox::Ok, QMessageBox::Ok,
            [&unreadable](QMessageBox& box) { box.setDetailedText(unreadable.join(QLatin1Char('\n'))); });
}

// Walks the name part by part and descends or builds one node per part, returning the new leaf for
// the table. "Dragon, Red, Adult" gives node Dragon, node Red under it, and leaf Adult. If
// "Dragon, Red" is listed before "Dragon", the second finds node Dragon, descends, and on the
// empty remainder adds a leaf Dragon beside Red.
SortListItem* TableFrame::insertName(const QString& name)
{
    QTreeWidgetItem* parent = nullptr;
    QString rest = name;
    for (;;) {
        QString part;
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            part = rest.left(comma).trimmed();
            // The blank after the comma goes with it.
            rest = rest.mid(comma + 2).trimmed();
        } else {
            part = rest.trimmed();
            rest.clear();
        }

        // The last, empty part of a name already listed is a leaf of its own.
        const bool leafOnly = part.isEmpty() && rest.isEmpty() && parent != nullptr;
        const int count = parent != nullptr ? parent->childCount() : mList->topLevelItemCount();
        QTreeWidgetItem* found = nullptr;
        int index = 0;
        // The loop breaks before ++index, so on a match index still holds the matched item's
        // position for takeChild.
        for (; !leafOnly && index < count; ++index) {
            QTreeWidgetItem* item = parent != nullptr ? parent->child(index) : mList->topLevelItem(index);
            if (item->text(0) == part) {
                found = item;
                break;
            }
        }
        if (found != nullptr) {
            if (found->childCount() == 0) {
                // A table of this very name: it moves under a node of the name.
                QTreeWidgetItem* leaf = parent != nullptr ? parent->takeChild(index) : mList->takeTopLevelItem(index);
                SortListItem* node = parent != nullptr ? new SortListItem(parent) : new SortListItem(mList);
                node->setText(0, part);
                node->addChild(leaf);
                found = node;
            }
            parent = found;
            continue;
        }

        SortListItem* item = parent != nullptr ? new SortListItem(parent) : new SortListItem(mList);
        // An empty last part under a node takes the node's own text, so the table shows under its
        // own name.
        item->setText(0, part.isEmpty() && parent != nullptr ? parent->text(0) : part);
        if (rest.isEmpty())
            return item;
        parent = item;
    }
}

// Only a leaf is a table; a node with children enables nothing.
void TableFrame::tableSelected(QTreeWidgetItem* item) { mGenerateButton->setEnabled(item != nullptr && item->childCount() == 0); }

void TableFrame::itemSelected(QTreeWidgetItem* item)
{
    // Jump and rename are enabled only for a result row whose document has one of the three kinds.
    // Group rows, text rows, and rows whose document could not be made leave both disabled.
    NoJump();
    mChangeName->setEnabled(false);
    auto* row = dynamic_cast<SortCountListItem*>(item);
    if (row == nullptr || row->childCount() > 0 || row->GetFileObject() == nullptr)
        return;
    switch (row->GetFileObject()->GetObjectType()) {
    case kObjectTypeTreasure: mJumpButton->setText(tr("&Jump to Treasure Editor")); break;
    case kObjectTypeCharacter: mJumpButton->setText(tr("&Jump to Character Editor")); break;
    case kObjectTypeMonster: mJumpButton->setText(tr("&Jump to Monster Editor")); break;
    default: return;
    }
    mJumpButton->setEnabled(true);
    mChangeName->setEnabled(true);
}

void TableFrame::Generate()
{
    // ShowProgress runs the event loop, so a click or double click could reach Generate again
    // while a roll is running.
    if (mGenerating || !mGenerateButton->isEnabled())
        return;
    mGenerateButton->setEnabled(false);
    mGenerating = true;
    // Without Append, the earlier results and their unchanged documents go before the new roll.
    if (!mAppendBox->isChecked())
        ClearResults();

    auto* leaf = dynamic_cast<SortListItem*>(Selected(mList));
    DFileObject* entry = leaf != nullptr && leaf->childCount() == 0 ? leaf->GetFileObject() : nullptr;
    if (entry != nullptr) {
        TableWaitCursor wait;
        // The state of each run is reset here; the clock starts the delay before the progress
        // dialog appears.
        mLastProgress = 0;
        mFailedNames.clear();
        mFailureReasons.clear();
        mMissing.clear();
        mClock.start();
        DTableRoller roller;
        // The roller stops when the callback returns false, which happens when the user cancels.
        roller.SetProgress([this](const DTableRollResult& sofar) { return ShowProgress(sofar); });
        // Each roll starts its treasure from StartHoard, so an appended roll adds to the hoard of
        // the earlier one.
        roller.SetHoardSource([this](const DTableItem&) { return StartHoard(); });
        DTableRollResult result;
        roller.Roll(dynamic_cast<DTable*>(entry->GetCoreObject(0)), result);
        // The rows are sorted once, when all are in.
        mGenerateList->setSortingEnabled(false);
        for (const DTableRollResult::Entry& rolled : result.Entries())
            if (rolled.kind == kTableGenerateTreasure)
                AddTreasure(result);
            else
                GeneratedItem(rolled);
        mGenerateList->setSortingEnabled(true);
        // ShowProgress pushed an arrow cursor together with the dialog, and that cursor is popped
        // here; the wait cursor pops at the end of the block.
        if (mProgress != nullptr) {
            delete mProgress;
            QApplication::restoreOverrideCursor();
        }
        ReportProblems();
    }

    // The columns are refitted and the selection cleared even when no table was rolled, so Jump
    // and rename stay disabled until a result is chosen.
    FitNameColumn();
    mGenerateList->clearSelection();
    NoJump();
    mChangeName->setEnabled(false);
    mGenerateButton->setEnabled(true);
    mGenerating = false;
}

bool TableFrame::ShowProgress(const DTableRollResult& sofar)
{
    const qint64 now = mClock.elapsed();
    // The dialog appears only after mProgressDelay ms, and after that updates at most every 100
    // ms. A call that only skips an update still lets the roll go on.
    if (mProgress == nullptr ? now < mProgressDelay : now - mLastProgress < 100)
        return true;
    mLastProgress = now;
    // Treasure runs weigh as much as table rolls in the bar.
    constexpr int kRunWeight = kMaxTableRolls / kMaxTreasureRuns;
    if (mProgress == nullptr) {
        mProgress = new QProgressDialog(tr("Rolling the tables..."), tr("Cancel"), 0, 2 * kMaxTableRolls, this);
        mProgress->setWindowTitle(windowTitle());
        // Window-modal blocks this panel only.
        mProgress->setWindowModality(Qt::WindowModal);
        // With neither auto reset nor auto close, reaching the maximum does not hide the dialog or
        // clear its canceled state.
        mProgress->setAutoReset(false);
        mProgress->setAutoClose(false);
        mProgress->show();
        // Cancel is to be clicked.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    mProgress->setValue(sofar.TableRolls() + sofar.TreasureRuns() * kRunWeight);
    // The events processed here are what let a click on Cancel be seen during the roll.
    QCoreApplication::processEvents();
    return mProgress != nullptr && !mProgress->wasCanceled();
}

void TableFrame::NoteFailure(const QString& name, const QString& why)
{
    // Names and reasons are each kept once: three rows failing for the same cause give three names
    // and one reason. An empty reason counts as "Unknown error".
    if (!mFailedNames.contains(name))
        mFailedNames << name;
    const QString reason = why.isEmpty() ? tr("Unknown error") : why;
    if (!mFailureReasons.contains(reason))
        mFailureReasons << reason;
}

void TableFrame::ReportProblems()
{
    // One message for each kind of problem, however many results met it.
    if (!mMissing.isEmpty())
        FCReport::Warning(this, QStringLiteral("File not found, possibly because set not loaded"), ShortList(mMissing));
    if (!mFailedNames.isEmpty())
        FCReport::Warning(this, QStringLiteral("File Error"),
                          QStringLiteral("Couldn't make a document for the result:\n") + ShortList(mFailedNames) +
                              QStringLiteral("\n\n") + mFailureReasons.join(QLatin1Char('\n')));
    // The lists are emptied so the next roll reports only its own problems.
    mMissing.clear();
    mFailedNames.clear();
    mFailureReasons.clear();
}

void TableFrame::FitNameColumn()
{
    // The names of the documents rolled (monsters, characters, treasure) whole on one line
    // beside the number and the Extra heading; the Extra texts (a level, a race, an alignment) on
    // one line where there is room left; a rolled text, a sentence, in what the others leave,
    // on further lines where it is longer. An Extra text without room goes on further lines too.
    const QAbstractItemView* view = mGenerateList;
    // Worked example: viewport 600, number 40, least 50, Extra hint 200, name hint 500, documents
    // 300. Extra is bounded to 150 and the name column gets min(500, 410) = 410 (assuming
    // kNameColumnWidth is below that). Documents 300 do not widen it, and Extra gets 150. With
    // documents 480 the name column becomes 480 and Extra 80.
    const int viewport = mGenerateList->viewport()->width();
    const int number = mGenerateList->columnWidth(kTableColumnNumber);
    const int least = mGenerateList->header()->sectionSizeHint(kColumnExtra);
    const QAbstractItemModel* model = view->model();
    int documents = 0;
    for (int g = 0; g < mGenerateList->topLevelItemCount(); ++g) {
        // Text rows are left out of the documents' width; they wrap instead.
        if (mGenerateList->topLevelItem(g)->text(kColumnName) == QLatin1String("Text"))
            continue;
        const QModelIndex group = model->index(g, kColumnName);
        for (int i = 0; i < model->rowCount(group); ++i)
            documents = qMax(documents, view->sizeHintForIndex(model->index(i, kColumnName, group)).width() +
                                            2 * mGenerateList->indentation());
    }
    const int extra = qBound(least, view->sizeHintForColumn(kColumnExtra), 150);
    int name = qMax(kNameColumnWidth, qMin(view->sizeHintForColumn(kColumnName), viewport - number - extra));
    name = qMax(name, qMin(documents, viewport - number - least));
    // The last column stretches over what is left, but never below the width it was given.
    mGenerateList->setColumnWidth(kColumnName, name);
    mGenerateList->setColumnWidth(kColumnExtra, qMax(least, qMin(extra, viewport - number - name)));
}

bool TableFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the results viewport refit the columns; every event still goes on to the
    // base filter.
    if (event->type() == QEvent::Resize && watched == mGenerateList->viewport())
        FitNameColumn();
    return TableFrameBase::eventFilter(watched, event);
}

// Finds the group row of the given kind. A group without children is not reused, and a new group
// is made expanded instead.
SortCountListItem* TableFrame::GroupRow(const QString& word)
{
    for (int i = 0; i < mGenerateList->topLevelItemCount(); ++i) {
        auto* group = dynamic_cast<SortCountListItem*>(mGenerateList->topLevelItem(i));
        if (group != nullptr && group->text(kColumnName) == word && group->childCount() > 0)
            return group;
    }
    auto* group = new SortCountListItem(mGenerateList);
    group->setText(kColumnName, word);
    group->setExpanded(true);
    return group;
}

// Builds an entry from what the row shows (its item's kind, its name, its item, count 0) and lets
// DTableRollResult::Merges decide whether the new result joins it. It returns the first such row,
// or null.
SortCountListItem* TableFrame::MergeRow(const QTreeWidgetItem* group, const QString& name, const DTableItem* item) const
{
    for (int i = 0; i < group->childCount(); ++i) {
        auto* child = dynamic_cast<SortCountListItem*>(group->child(i));
        if (child == nullptr || child->getItem() == nullptr)
            continue;
        const DTableRollResult::Entry shown{child->getItem()->Generate(), FCString(child->text(kColumnName)), child->getItem(),
                                            0};
        if (DTableRollResult::Merges(shown, *item, FCString(name)))
            return child;
    }
    return nullptr;
}

void TableFrame::GeneratedItem(const DTableRollResult::Entry& entry)
{
    QString word;
    DObjectType type = kObjectTypeMonster;
    switch (entry.kind) {
    case kTableGenerateMonster:
        word = QStringLiteral("Monster");
        type = kObjectTypeMonster;
        break;
    case kTableGenerateCharacter:
        word = QStringLiteral("Character");
        type = kObjectTypeCharacter;
        break;
    case kTableGenerateText: word = QStringLiteral("Text"); break;
    default: return;
    }
    SortCountListItem* group = GroupRow(word);
    DTableItem* item = entry.row;
    const bool document = entry.kind != kTableGenerateText;
    // The document the table row names; it is looked up first in its own set and then in any set.
    DFileObject* named = document ? item->getFileObject() : nullptr;
    const QString name = entry.name;
    // A result that merges into a row of its kind only counts up: the row keeps its document.
    SortCountListItem* row = MergeRow(group, name, item);
    if (row == nullptr) {
        // Only a new row keeps its item. The item's file object is then re-pointed at the copy in
        // the user set, or becomes null when the copy fails.
        DTableItem* result = KeepRow(item);
        DFileObject* file = nullptr;
        if (document) {
            file = result->getFileObject();
            const DObjectSetId set = type == kObjectTypeMonster ? kObjectSetMonsters : kObjectSetCharacters;
            DFileObject* found = nullptr;
            if (named != nullptr) {
                found = DObjectManager::FindObject(set, FCString(name), named->GetObjectSet());
                if (found == nullptr)
                    found = DObjectManager::FindObject(set, FCString(name), QUuid());
            }
            QString why;
            QString temporary;
            if (found == nullptr) {
                // The row keeps naming the missing document.
                const QString missing = named != nullptr ? QString(named->GetAccessFilePath()) : name;
                if (!mMissing.contains(missing))
                    mMissing << missing;
            } else if ((temporary = createTemporaryFile(type, &why)).isEmpty() ||
                       !CopyDocument(found->GetAccessFilePath(), temporary, why)) {
                NoteFailure(name, why);
                file = nullptr;
            } else {
                // Recording the copy as just written lets the clean-up tell later changes by
                // others from this panel's own writes.
                mDocuments.Rewritten(temporary);
                file->SetObjectType(type);
                file->SetObjectSet(kSetUser);
                file->SetRelativeFilePath(FCString(QFileInfo(temporary).fileName()));
            }
        }
        row = new SortCountListItem(group);
        row->setText(kColumnName, name);
        row->setToolTip(kColumnName, name);
        if (document)
            row->SetFileObject(file);
        row->setItem(result);
        row->setCount(0);

        // A monster of 5 hit dice shows "HD 5". A level 3 character of race Elf whose alignment id
        // has a name shows "Lvl 3; Elf; " followed by that name; parts that are zero, null or
        // unnamed are left out.
        QString extra;
        if (result->Generate() == kTableGenerateMonster) {
            if (result->MiscLevel() != 0)
                extra = QStringLiteral("HD %1").arg(result->MiscLevel());
        } else if (result->Generate() == kTableGenerateCharacter) {
            if (result->MiscLevel() != 0)
                extra = QStringLiteral("Lvl %1").arg(result->MiscLevel());
            if (result->MiscRace() != nullptr) {
                if (!extra.isEmpty())
                    extra += QStringLiteral("; ");
                extra += result->MiscRace()->GetBaseFileName();
            }
            if (result->MiscAlignment() != 0) {
                const QString alignment = AlignmentName(result->MiscAlignment());
                if (!alignment.isEmpty()) {
                    if (!extra.isEmpty())
                        extra += QStringLiteral("; ");
                    extra += alignment;
                }
            }
        }
        row->setText(kColumnExtra, extra);
        row->setToolTip(kColumnExtra, extra);
    }
    // Merged or new, the row's count grows by this entry's count, clamped to what an int can show.
    row->setCount(ShownCount(qint64(row->Count()) + entry.count));
    row->setText(kTableColumnNumber, QString::number(row->Count()));
}

// The shared hoard row is the first child of the first non-empty Treasure group, or null when
// there is none.
SortCountListItem* TableFrame::TreasureRow() const
{
    for (int i = 0; i < mGenerateList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = mGenerateList->topLevelItem(i);
        if (group->text(kColumnName) == QLatin1String("Treasure") && group->childCount() > 0)
            return dynamic_cast<SortCountListItem*>(group->child(0));
    }
    return nullptr;
}

DTreasure* TableFrame::StartHoard()
{
    // The first treasure result of the results list starts an empty hoard.
    SortCountListItem* earlier = TreasureRow();
    if (earlier == nullptr)
        return new DTreasure;
    // The hoard of an earlier Generate is read once; one that no longer reads starts anew in
    // the same document, and one whose document could not be made takes nothing.
    DFileObject* file = earlier->GetFileObject();
    if (file == nullptr)
        return nullptr;
    // The earlier hoard is read back from its document, so the roll adds to what it already holds.
    DTreasure* hoard = DTreasure::CreateFromFile(file->GetAccessFilePath());
    return hoard != nullptr ? hoard : new DTreasure;
}

void TableFrame::AddTreasure(const DTableRollResult& result)
{
    // A new row is named after its temporary document; when no document could be made, the name is
    // "Treasure" and the row has none.
    const DTableRollResult::Entry* entry = result.Treasure();
    // All treasure results share one hoard: the first row of the group.
    SortCountListItem* row = TreasureRow();
    if (row == nullptr) {
        SortCountListItem* group = GroupRow(QStringLiteral("Treasure"));
        DTableItem* item = KeepRow(entry->row);
        DFileObject* file = item->getFileObject();
        QString why;
        const QString temporary = createTemporaryFile(kObjectTypeTreasure, &why);
        QString name = QFileInfo(temporary).baseName();
        // The base name of an empty path is empty, so the fallback name replaces it.
        if (temporary.isEmpty()) {
            name = QStringLiteral("Treasure");
            NoteFailure(name, why);
            file = nullptr;
        } else {
            file->SetObjectType(kObjectTypeTreasure);
            file->SetObjectSet(kSetUser);
            file->SetRelativeFilePath(FCString(QFileInfo(temporary).fileName()));
        }
        row = new SortCountListItem(group);
        row->setText(kColumnName, name);
        row->setToolTip(kColumnName, name);
        row->SetFileObject(file);
        row->setItem(item);
        row->setCount(0);
        // A positive encounter level of the table row shows as "EL n".
        if (item->MiscLevel() > 0)
            row->setText(kColumnExtra, QStringLiteral("EL %1").arg(item->MiscLevel()));
        // Written even when no run was left for it.
        SaveHoard(result.Hoard(), row);
    } else if (result.TreasureRuns() > 0) {
        // An existing hoard is written again only when this roll ran treasure, so an appended roll
        // without treasure leaves its document as it was.
        SaveHoard(result.Hoard(), row);
    }
    // The count sums every treasure entry merged into the hoard row, clamped like the other rows.
    row->setCount(ShownCount(qint64(row->Count()) + entry->count));
    row->setText(kTableColumnNumber, QString::number(row->Count()));
}

void TableFrame::SaveHoard(DTreasure* hoard, SortCountListItem* row)
{
    DFileObject* file = row->GetFileObject();
    // Nothing is written without a hoard or without a document for the row.
    if (hoard == nullptr || file == nullptr)
        return;
    const QString path = file->GetAccessFilePath();
    // Someone else's save made the document his: it gets the new treasure, and stays.
    if (!mDocuments.Unchanged(path))
        mDocuments.Forget(path);
    // The failure counter is read before the save, so the last write error is used only when this
    // save added a write failure; otherwise the reason is empty and shows as "Unknown error".
    const quint64 failures = FCFile::FailedWriteCount();
    if (!hoard->SaveToFile(FCString(path)))
        NoteFailure(row->text(kColumnName), FCFile::FailedWriteCount() != failures ? FCFile::LastWriteError() : QString());
    mDocuments.Rewritten(path);
}

void TableFrame::Jump()
{
    auto* row = dynamic_cast<SortCountListItem*>(Selected(mGenerateList));
    DFileObject* entry = row != nullptr ? row->GetFileObject() : nullptr;
    if (entry == nullptr)
        return;
    const DObjectType type = entry->GetObjectType();
    // Only documents of the three kinds have an editor here.
    if (type != kObjectTypeTreasure && type != kObjectTypeCharacter && type != kObjectTypeMonster)
        return;
    const QString path = entry->GetAccessFilePath();
    // A document saved in its editor is the user's now, whatever it holds: the clean-up
    // passes it by.
    if (RunEditor(type, path))
        mDocuments.Forget(path);
}

bool TableFrame::RunEditor(DObjectType type, const QString& path)
{
    // The wait cursor covers loading and setup and is restored both when loading fails and before
    // the editor runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    const unsigned menu = UIDocWindow::MenuSave | UIDocWindow::MenuPrint | UIDocWindow::MenuExport | UIDocWindow::MenuNoSaveAs;
    UIDocWindow* window = nullptr;
    QString icon;
    bool saved = false;
    if (type == kObjectTypeTreasure) {
        DDatabase::PreloadIfNeeded(nullptr);
        // The flag is set by a successful save in the editor and read after exec returns.
        window = new WatchedWindow<TreasureWindow>(&saved, nullptr, nullptr, true, flags, menu);
        icon = QStringLiteral("Buttons/NewTreasure.bmp");
    } else {
        window = new WatchedWindow<CharWindow>(&saved, nullptr, nullptr, true, flags, type == kObjectTypeMonster ? 7 : 1, menu);
        icon = type == kObjectTypeMonster ? QStringLiteral("Buttons/NewMonster.bmp") : QStringLiteral("Buttons/NewCharacter.bmp");
    }
    // The window deletes itself when closed, which ends exec; on a failed load it was never shown
    // and is deleted here instead.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to no window of its own: it blocks none of the others (below).
    window->setWindowModality(Qt::WindowModal);
    // A document that does not load returns false, so Jump leaves it in the clean-up.
    if (!window->load(path)) {
        delete window;
        QApplication::restoreOverrideCursor();
        return false;
    }
    FCPixmap picture(DOptions::GetArtPath() + icon);
    if (!picture.isNull()) {
        // The heuristic mask makes the bitmap's background colour transparent in the window icon.
        picture.setMask(picture.createHeuristicMask(true));
        window->setWindowIcon(QIcon(picture));
    }
    window->setupForModeType(UIDocumentMode);
    if (auto* character = qobject_cast<CharWindow*>(window)) {
        character->Setup();
        // The rest of the setup runs from the event loop once exec has shown the window.
        QTimer::singleShot(0, character, &CharWindow::PostShowSetup);
    } else if (auto* treasure = qobject_cast<TreasureWindow*>(window)) {
        treasure->Setup();
    }
    QApplication::restoreOverrideCursor();
    // The panel waits for the editor, its results and their documents kept as they are until
    // the editor closes; the main window and the other windows stay at the user's hand.
    setEnabled(false);
    mEditing = true;
    // If the panel is destroyed while the editor runs, the guard goes null and no member is
    // touched after exec.
    const QPointer<TableFrame> self(this);
    window->exec();
    if (self.isNull())
        return saved;
    mEditing = false;
    setEnabled(true);
    return saved;
}

void TableFrame::closeEvent(QCloseEvent* event)
{
    // Closed under its editor, the panel would take the editor's document away with its results.
    if (mEditing) {
        // The close is refused while an editor is open; it is allowed again once RunEditor clears
        // mEditing.
        event->ignore();
        return;
    }
    TableFrameBase::closeEvent(event);
}

void TableFrame::tabSelected(QWidget*)
{
    // The current index decides, not the page passed in: page 0 is the list and needs no stat
    // block.
    if (mMainTabs->currentIndex() == 0)
        return;
    UpdateStatblock();
}

void TableFrame::UpdateStatblock()
{
    // Builds one composite XML of all result rows, transforms it into the stat-block text, and
    // shows it. With no scratch file nothing changes; a failed save or transform shows an empty
    // block.
    TableWaitCursor wait;
    const std::unique_ptr<FCFileManager::ScratchFile> xmlFile = DOutput::MakeTemporaryFile(DOutput::kTableFolder, "xml");
    if (xmlFile == nullptr)
        return;
    const FCString xmlPath(xmlFile->path());
    QByteArray xml;
    {
        // The stream is scoped so that it flushes into the byte array before the array is saved.
        QTextStream stream(&xml, QIODevice::WriteOnly);
        stream.setEncoding(QStringConverter::Utf8);
        DOutput::ExportToCompositeStart(stream);
        for (int g = 0; g < mGenerateList->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = mGenerateList->topLevelItem(g);
            for (int i = 0; i < group->childCount(); ++i) {
                auto* row = dynamic_cast<SortCountListItem*>(group->child(i));
                if (row == nullptr || row->getItem() == nullptr)
                    continue;
                const DTableItem* item = row->getItem();
                DFileObject* entry = row->GetFileObject();
                switch (item->Generate()) {
                case kTableGenerateText:
                    // A text row is exported with its level and its count.
                    DOutput::ExportToComposite(item->GenerateString(), item->MiscLevel(), stream, row->Count());
                    break;
                case kTableGenerateMonster:
                case kTableGenerateCharacter:
                    if (entry != nullptr) {
                        // Each monster or character document is read again from its file, so edits
                        // saved in its editor appear; a document that does not read is left out.
                        FCRef<DCharacter> character(DCharacter::CreateFromFile(entry->GetAccessFilePath(), false, nullptr));
                        if (character != nullptr)
                            DOutput::ExportToComposite(character.get(), stream, row->Count());
                    }
                    break;
                case kTableGenerateTreasure:
                    if (entry != nullptr) {
                        // The treasure is exported once from its hoard document, without the row's
                        // count.
                        FCRef<DTreasure> treasure(DTreasure::CreateFromFile(entry->GetAccessFilePath()));
                        if (treasure != nullptr)
                            DOutput::ExportToComposite(treasure.get(), stream);
                    }
                    break;
                default: break;
                }
            }
        }
        DOutput::ExportToCompositeEnd(stream);
    }
    QString text;
    // A failed save or transform clears the text, and ShowBlock gets an empty block.
    if (!FCFileManager::SaveFile(xmlPath, xml) ||
        !DOutput::ExportToCompositeTransform(FCString(DOutput::kTableFolder), xmlPath, text))
        text.clear();
    GeneratorPanel::ShowBlock(mBlock, mPrintButton, text);
}

void TableFrame::slotPrintButton() { GeneratorPanel::PrintBlock(mBlock, "Table"); }

QString TableFrame::createTemporaryFile(DObjectType type, QString* why)
{
    QString word;
    QString extension;
    // Any other kind gets no file, and why is left untouched.
    if (!KindOfType(type, word, extension))
        return QString();
    const QString folder = DObjectManager::GetObjectPath(type, kSetUser);
    // Names follow "Generated <word> <time>.<ext>" in the user folder, and a later attempt adds
    // "-1", "-2" and so on before the extension.
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        // Within one millisecond the counter tells the names apart.
        QString name = folder + QStringLiteral("Generated ") + word + QLatin1Char(' ') + QString::number(FC::GetSystemTime());
        if (attempt > 0)
            name += QLatin1Char('-') + QString::number(attempt);
        name += QLatin1Char('.') + extension;
        if (QFileInfo::exists(name))
            continue;
        QFile file(name);
        // NewOnly makes the open fail when the name was taken after the exists check, so no
        // existing document is overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (why != nullptr)
                *why = file.errorString();
            // Only a name taken in the meantime is worth another try.
            if (!QFileInfo::exists(name))
                break;
            continue;
        }
        file.close();
        // The empty file is registered for clean-up before anything is written into it.
        saveForCleanUp(name);
        return name;
    }
    return QString();
}

void TableFrame::saveForCleanUp(const QString& path) { mDocuments.Add(path); }

void TableFrame::cleanUpFiles()
{
    // What was changed since it was written is someone's document now.
    mDocuments.DeleteUnchanged();
}

bool TableFrame::AskNewName(const QString& proposal, QString& answer)
{
    bool ok = false;
    answer = QInputDialog::getText(this, QStringLiteral("Valtor"), QStringLiteral("Please enter new file name"),
                                   QLineEdit::Normal, proposal, &ok);
    return ok;
}

void TableFrame::slotChangeName()
{
    auto* row = dynamic_cast<SortCountListItem*>(Selected(mGenerateList));
    DFileObject* entry = row != nullptr ? row->GetFileObject() : nullptr;
    if (entry == nullptr)
        return;
    const DObjectType type = entry->GetObjectType();
    if (type != kObjectTypeTreasure && type != kObjectTypeCharacter && type != kObjectTypeMonster)
        return;
    const QString old = entry->GetRelativeFilePath();
    // The last four characters are kept as the extension: "Generated Monster 7.mon" proposes
    // "Generated Monster 7" with ".mon" kept.
    const QString extension = old.right(4);
    QString proposal = old.left(old.size() - extension.size());
    QDir folder(DObjectManager::GetObjectPath(type, entry->GetObjectSet()));
    for (;;) {
        QString text;
        // Cancel or an empty answer leaves the name as it was.
        if (!AskNewName(proposal, text) || text.isEmpty()) {
            entry->SetRelativeFilePath(FCString(old));
            return;
        }
        // A rejected name comes back as the proposal at the next prompt.
        proposal = text;
        // The document stays in its folder.
        if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')) || text == QLatin1String("..") ||
            text == QLatin1String(".") || QDir::isAbsolutePath(text)) {
            FCReport::Warning(this, QStringLiteral("Valtor"), QStringLiteral("A file name cannot name a folder:\n") + text);
            continue;
        }
        const QString renamed = text + extension;
        if (renamed == old)
            return;
        // Documents are found by name without regard to case: no two may differ in case only.
        const QStringList present = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        // The document's own old name does not count as a clash, so a change of case only, such as
        // "orc" to "Orc", is allowed.
        if (std::any_of(present.begin(), present.end(), [&](const QString& file) {
                return file.compare(renamed, Qt::CaseInsensitive) == 0 && file.compare(old, Qt::CaseInsensitive) != 0;
            })) {
            FCReport::Warning(
                this, QStringLiteral("Valtor"),
                QStringLiteral("A document of that name exists already:\n%1\nPlease choose another name.").arg(renamed));
            continue;
        }
        QFile file(folder.filePath(old));
        // A failed rename warns with the system's reason and asks again.
        if (!file.rename(folder.filePath(renamed))) {
            FCReport::Warning(this, QStringLiteral("Valtor"),
                              QStringLiteral("Couldn't rename the document to\n%1:\n%2").arg(renamed, file.errorString()));
            continue;
        }
        // A document given a name is the user's.
        mDocuments.Forget(folder.filePath(old));
        entry->SetRelativeFilePath(FCString(renamed));
        // The row shows the new name without its extension, and the columns are refitted to it.
        row->setText(kColumnName, text);
        row->setToolTip(kColumnName, text);
        FitNameColumn();
        return;
    }
}
