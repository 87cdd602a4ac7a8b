/*
 * Checks the customize window against the bundled rules database. It covers which kinds are
 * listed, the read-only domain, language and god records, and a user's copy of the monk whose
 * class features must name their variables. It also lays out every kind's page to make sure
 * captions and controls are neither cut nor overlapping at the default size, the least size and a
 * small-screen size. Helpers in the anonymous namespace collect the visible controls of a page and
 * report, by class, object name and text, those that are clipped or that overlap another.
 */
#include "tests/customize/BundledTest.h"

#include "tests/common/ClickRow.h"
#include "tests/common/Settle.h"
#include "tests/common/Shot.h"
#include "tests/common/CutCaptions.h"
#include "tests/customize/CustomizeWorld.h"
#include "Customize/DB_Window.h"
#include "Customize/ClassFeature.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomClass.h"
#include "Customize/D_UI/DB_CustomDomain.h"
#include "Customize/D_UI/DB_CustomGod.h"
#include "Customize/D_UI/DB_CustomLanguage.h"
#include "Customize/FavoredWeaponSelect.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

using namespace cw;

namespace {
// Returns true for an empty list; every caller first compares the row count with a positive count.
bool AllGreyed(QTreeWidget* view)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (!Greyed(view->topLevelItem(i)))
            return false;
    return true;
}

// The buttons, boxes, lists and captions a user sees on a page: not the parts of a box (a combo
// box's line, a spin box's buttons), of a list (its scroll bars, an open editor) or of a tab bar.
bool IsControl(const QWidget* widget)
{
    // A QScrollArea is exempt although it is a QAbstractScrollArea, so widgets on a page held in a
    // scrolling view still count; any other scroll area, combo box, spin box or tab bar above the
    // widget marks it as an internal part.
    for (const QWidget* at = widget->parentWidget(); at != nullptr; at = at->parentWidget())
        if (qobject_cast<const QComboBox*>(at) != nullptr || qobject_cast<const QAbstractSpinBox*>(at) != nullptr ||
            qobject_cast<const QAbstractScrollArea*>(at) != nullptr || qobject_cast<const QTabBar*>(at) != nullptr)
            if (qobject_cast<const QScrollArea*>(at) == nullptr)
                return false;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().isEmpty();
    // The same exemption applies here: a list or tree is a control, but a QScrollArea is only a
    // container.
    return qobject_cast<const QAbstractButton*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           (qobject_cast<const QAbstractScrollArea*>(widget) != nullptr && qobject_cast<const QScrollArea*>(widget) == nullptr);
}

// Yields for example "QPushButton mAcceptButton "OK"", which identifies the widget in fault
// messages; widgets other than labels and buttons get empty quotes.
QString Named(const QWidget* widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text);
}

// The controls of the page's tabs now shown that its parts cut, or that lie over one another.
QStringList CutOrOverlapped(QWidget* page, const QString& where)
{
    QStringList faults;
    QList<QWidget*> controls;
    // Widgets of zero size are left out, since they can be neither cut nor seen to overlap.
    for (QWidget* widget : page->findChildren<QWidget*>())
        if (widget->isVisibleTo(page) && IsControl(widget) && !widget->rect().isEmpty())
            controls.append(widget);
    QList<QRect> places;
    for (QWidget* widget : std::as_const(controls)) {
        // A control is cut when the size that cutcaptions::Unclipped reports for its full rect
        // within the page differs from its own size.
        if (cutcaptions::Unclipped(widget, page, widget->rect()).size() != widget->size())
            faults << QStringLiteral("%1: %2 is cut").arg(where, Named(widget));
        // Every rect is mapped into page coordinates, so controls with different parents can be
        // compared.
        places.append(QRect(widget->mapTo(page, QPoint(0, 0)), widget->size()));
    }
    // Each pair is tested once; a control and its ancestor are allowed to share space, as a list
    // does with the controls it holds.
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (places.at(i).intersects(places.at(j)) && !controls.at(i)->isAncestorOf(controls.at(j)) &&
                !controls.at(j)->isAncestorOf(controls.at(i)))
                faults << QStringLiteral("%1: %2 and %3 overlap").arg(where, Named(controls.at(i)), Named(controls.at(j)));
    return faults;
}
} // namespace

void BundledTest::init()
{
    QString why;
    // The bundled database is started anew for each test, so rows added by one test do not reach
    // the next.
    QVERIFY2(StartBundled(&why), qPrintable(why));
}

void BundledTest::cleanup() { Stop(); }

void BundledTest::kindsAreListed()
{
    QCOMPARE(Rows(QStringLiteral("SELECT Id, Name FROM [types House Rule Frames] WHERE Id IN (10, 11, 12) ORDER BY Id")),
             QStringList({QStringLiteral("10|Gods"), QStringLiteral("11|Domains"), QStringLiteral("12|Languages")}));
    DB_Window window;
    // The kind first by name is shown at once.
    const QStringList first = Rows(QStringLiteral("SELECT Id, Name FROM [types House Rule Frames] ORDER BY Name LIMIT 1"));
    QCOMPARE(first.size(), 1);
    // The frame list is ordered by name: "10|Gods" split at '|' would give Id "10" from section 0
    // and name "Gods" from section 1.
    QCOMPARE(window.GetFrame()->mFrameList->item(0)->text(), first.at(0).section(QLatin1Char('|'), 1));
    QVERIFY(window.GetFrame()->GetPage(first.at(0).section(QLatin1Char('|'), 0, 0).toInt()) != nullptr);
}

void BundledTest::everyShippedDomainIsListedReadOnly()
{
    // Each domain's mask is a row of the alignment flags, its opposing domain a real or the null-GUID row.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Domain] WHERE RequiredAlignmentFlag NOT IN"
                                  " (SELECT Id FROM [types Alignment Flags])")),
             0);
    QCOMPARE(
        Count(QStringLiteral("SELECT COUNT(*) FROM [info Domain] WHERE OpposingDomain NOT IN (SELECT Guid FROM [info Domain])")),
        0);
    // Exactly one null-GUID domain exists as the target for domains with no opposing domain, and
    // the list leaves it out.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Domain] WHERE Guid=%1").arg(Q(QUuid()))), 1);
    const int domains = Count(QStringLiteral("SELECT COUNT(*) FROM [info Domain] WHERE Guid<>%1").arg(Q(QUuid())));
    QVERIFY(domains > 20);
    DB_CustomDomain page;
    QCOMPARE(page.mList->topLevelItemCount(), domains);
    QVERIFY(AllGreyed(page.mList));
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("War")));
    // Choosing a row makes its GUID the page's current record.
    QCOMPARE(page.GetRecordGuid(), kDomainWar);
    // Shipped records cannot be accepted or deleted.
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    // The Chaos domain asks for a chaotic alignment.
    QCOMPARE(RowNamed(page.mList, QStringLiteral("Chaos"))->text(2), QStringLiteral("Chaotic"));
    QCOMPARE(RowNamed(page.mList, QStringLiteral("Chaos"))->text(3), QStringLiteral("None"));
}

void BundledTest::shippedLanguagesAreReadOnly()
{
    const int languages = Count(QStringLiteral("SELECT COUNT(*) FROM [info Language] WHERE Guid<>%1").arg(Q(QUuid())));
    QVERIFY(languages > 5);
    DB_CustomLanguage page;
    QCOMPARE(page.mList->topLevelItemCount(), languages);
    QVERIFY(AllGreyed(page.mList));
    QVERIFY(RowNamed(page.mList, QStringLiteral("Common")) != nullptr);
    QVERIFY(!page.mAcceptButton->isEnabled());
}

void BundledTest::godListStartsWithTheUsersOwn()
{
    // Only shipped gods: the bundled pantheon and the "No Devotion" the program knows, all read-only.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info God] WHERE SetType<>%1").arg(Q(kSetCore))), 0);
    // Unlike the domain count, the god count includes every row, because "No Devotion" is listed
    // as well.
    const int gods = int(Count(QStringLiteral("SELECT COUNT(*) FROM [info God]")));
    QVERIFY(gods > 1);
    DB_CustomGod page;
    QCOMPARE(page.mList->topLevelItemCount(), gods);
    QVERIFY(Texts(page.mList).contains(QStringLiteral("No Devotion")));
    QVERIFY(AllGreyed(page.mList));
    QVERIFY(!page.mAcceptButton->isEnabled());
    // A new record enables Accept, but the Favored Weapon button stays off for it.
    page.mNewButton->click();
    QVERIFY(page.mAcceptButton->isEnabled());
    QVERIFY(!page.mFavoredWeapon->isEnabled());
}

// A user's class modelled on the monk (the shipped classes are read-only, their Features button
// off): its Features button lists the monk's features, and the variable feature of his AC bonus
// shows its variable by name, as every row does.
void BundledTest::monksFeaturesNameTheirVariables()
{
    const QUuid monk = G(591);
    // Copies the Monk's class row under Id 901 with a new GUID and the user set, so the copy is
    // editable; it then copies every feature row of the Monk to the new class GUID.
    const QString sql =
        QStringLiteral("INSERT INTO [info Class] (Id, Guid, Name, ShortName, ClassType, DieId, AgeCat, HIFORT, HIREF, HIWILL,"
                       " AttackBonusMultiplier, SkillPPL, GNumDie, GDieId, GMultiply, CastType, SpAbility, SpPrepares, SpKnows,"
                       " SpMinLevel, SpLevelMultiplier, MaxLevel, MaxEpicLevel, HelpText, SetType)"
                       " SELECT 901, %1, 'Temple Monk', 'TMk', ClassType, DieId, AgeCat, HIFORT, HIREF, HIWILL,"
                       " AttackBonusMultiplier, SkillPPL, GNumDie, GDieId, GMultiply, CastType, SpAbility, SpPrepares, SpKnows,"
                       " SpMinLevel, SpLevelMultiplier, MaxLevel, MaxEpicLevel, HelpText, %2 FROM [info Class] WHERE Name='Monk';"
                       "INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data, DataGuid, Notes, Var1, Var2)"
                       " SELECT %1, Level, FeatureId, Data, DataGuid, Notes, Var1, Var2 FROM [info Class Features]"
                       " WHERE ClassId=(SELECT Guid FROM [info Class] WHERE Name='Monk');")
            .arg(Q(monk), Q(kSetUser));
    Stop();
    QString why;
    QVERIFY2(StartBundled(&why, sql), qPrintable(why));
    // Both class maps are rebuilt after the restart so the page and dialog see the new class.
    Class::reloadMap();
    Class::preloadMap();

    DB_Window window;
    window.resize(980, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    QVERIFY(ClickRow(frame->mFrameList, frame->mFrameList->findItems(QStringLiteral("Classes"), Qt::MatchExactly).value(0)));
    auto* page = qobject_cast<DB_CustomClass*>(frame->GetPage(frame->GetCurrentPage()));
    QVERIFY(page != nullptr);
    QTRY_VERIFY(page->isVisible());
    QVERIFY(ClickRow(page->mList, RowNamed(page->mList, QStringLiteral("Temple Monk"))));
    QVERIFY(page->mClassFeatures->isEnabled());
    QTabBar* tabs = page->mDataFrame->tabBar();
    // The tab holding the Features button is found through the button's parent, clicked by mouse,
    // and the button is awaited visible before it is clicked.
    const int misc = page->mDataFrame->indexOf(page->mClassFeatures->parentWidget());
    QVERIFY(misc >= 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(misc).center());
    QTRY_VERIFY(page->mClassFeatures->isVisible());

    // What the dialog lists, read while it runs.
    QStringList acBonus;
    QStringList unnamed;
    int rows = 0;
    // Clicking Features runs the dialog modally and the click does not return until the dialog
    // closes. The timer fires inside that loop every 10 ms, reads the active modal ClassFeature
    // once, and cancels it so the click returns.
    auto* poll = new QTimer(&window);
    connect(poll, &QTimer::timeout, poll, [&] {
        auto* dialog = qobject_cast<ClassFeature*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        poll->stop();
        rows = dialog->mFeatureList->topLevelItemCount();
        for (int i = 0; i < rows; ++i) {
            const QTreeWidgetItem* row = dialog->mFeatureList->topLevelItem(i);
            if (row->text(1) == QStringLiteral("Monk AC bonus +%d"))
                acBonus << row->text(0) + QLatin1Char('|') + row->text(4);
            if (row->text(4).contains(QStringLiteral("VAR:")))
                unnamed << row->text(1) + QLatin1Char('|') + row->text(4);
        }
        QTest::mouseClick(dialog->mCancelButton, Qt::LeftButton);
    });
    poll->start(10);
    QTest::mouseClick(page->mClassFeatures, Qt::LeftButton);
    // A timer still running means the dialog was never found while the click ran.
    QVERIFY(!poll->isActive());
    QVERIFY(rows > 10);
    // The monk's AC bonus rises by one at 5th, 10th, 15th and 20th level.
    QStringList levels;
    for (const QString& row : std::as_const(acBonus)) {
        levels << row.section(QLatin1Char('|'), 0, 0);
        // Each AC bonus row must show a variable, and must show it by name.
        QVERIFY2(!row.section(QLatin1Char('|'), 1).isEmpty(), qPrintable(row));
        QVERIFY2(!row.contains(QStringLiteral("VAR:")), qPrintable(row));
    }
    QCOMPARE(levels, QStringList({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20")}));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
}

// Opened at its own size, the window shows every caption of every kind's page whole: no
// caption is narrower than its text or reaches beyond the page area.
void BundledTest::defaultSizeShowsEveryCaptionWhole()
{
    DB_Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    QVERIFY(frame->mFrameList->count() >= 16);
    int captions = 0;
    QStringList cut;
    for (int row = 0; row < frame->mFrameList->count(); ++row) {
        const QString kind = frame->mFrameList->item(row)->text();
        QVERIFY2(ClickRow(frame->mFrameList, frame->mFrameList->item(row)), qPrintable(kind));
        // The page as shown once the event loop has laid it out and the window, whose least
        // size follows its body's a moment later, has grown for it.
        QVERIFY2(Settled(&window), qPrintable(kind));
        // A window that stays too small shows in the captions checked below.
        (void)QTest::qWaitFor(
            [&window] {
                for (QWidget* part : {static_cast<QWidget*>(&window), window.centralWidget()}) {
                    // The least size is the larger of the size hint and any set minimum, checked
                    // for both the window and its central widget.
                    const QSize least = part->minimumSizeHint().expandedTo(part->minimumSize());
                    if (part->width() < least.width() || part->height() < least.height())
                        return false;
                }
                return true;
            },
            1000);
        DB_Frame* page = frame->GetPage(frame->GetCurrentPage());
        QVERIFY2(page != nullptr && page->isVisible(), qPrintable(kind));
        const QRect area = frame->mLocFrame->rect();
        for (QLabel* label : page->findChildren<QLabel*>()) {
            // Captions that wrap or show a picture have no single-line text width to compare, so
            // they are skipped, as are hidden and empty ones.
            if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
                continue;
            ++captions;
            const QString where = kind + QStringLiteral(": ") + label->text();
            // The label's contents must be at least as wide as its text in the label's own font.
            QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(where));
            // A caption of fixed width is not squeezed by the window's size.
            if (label->minimumWidth() == label->maximumWidth())
                continue;
            // The label's rect, mapped into the page area's coordinates, must lie wholly inside
            // that area.
            const QRect shown(label->mapTo(frame->mLocFrame, QPoint(0, 0)), label->size());
            QVERIFY2(area.contains(shown), qPrintable(where));
        }
        // Buttons, check boxes, group titles, list headings and the boxes' texts too.
        cut << CutCaptions(&window, kind, page);
    }
    // Visiting every kind leaves no wait cursor behind.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // A floor on the number of captions checked ensures the loop really ran over the pages.
    QVERIFY(captions > 40);
    for (const QString& line : std::as_const(cut))
        qWarning("cut: %s", qPrintable(line));
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
}

void BundledTest::smallestWindowCutsAndOverlapsNoControl()
{
    DB_Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    QVERIFY(frame->mFrameList->count() >= 16);
    QStringList faults;
    int checked = 0;
    for (int row = 0; row < frame->mFrameList->count(); ++row) {
        const QString kind = frame->mFrameList->item(row)->text();
        QVERIFY2(ClickRow(frame->mFrameList, frame->mFrameList->item(row)), qPrintable(kind));
        QVERIFY2(Settled(&window), qPrintable(kind));
        DB_Frame* page = frame->GetPage(frame->GetCurrentPage());
        QVERIFY2(page != nullptr && page->isVisible(), qPrintable(kind));
        // The smallest window the user can drag it to, and a window filling a small screen.
        for (const QSize& size : {QSize(1, 1), QSize(1366, 768) - QSize(10, 60)}) {
            window.resize(size);
            QVERIFY2(Settled(&window), qPrintable(kind));
            const QString where = QStringLiteral("%1 at %2x%3").arg(kind).arg(window.width()).arg(window.height());
            // One picture per kind is saved at the least size; "Magic Items", for example, becomes
            // customize-least-magic-items.
            if (size == QSize(1, 1))
                QVERIFY(SaveShot(&window, QStringLiteral("customize-least-") +
                                              kind.toLower().replace(QLatin1Char(' '), QLatin1Char('-'))));
            faults << CutOrOverlapped(page, where);
            // Every tab, clicked.
            for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
                // Tabs that wait for a record to be chosen are seen on their first.
                if (!tabs->isVisibleTo(page) || !tabs->isEnabled())
                    continue;
                for (int tab = 0; tab < tabs->count(); ++tab) {
                    if (!tabs->isTabEnabled(tab))
                        continue;
                    // Scrolled to, as the user does on a window smaller than the page.
                    frame->mPageView->ensureVisible(
                        tabs->tabBar()->mapTo(frame->mLocFrame, tabs->tabBar()->tabRect(tab).center()).x(),
                        tabs->tabBar()->mapTo(frame->mLocFrame, tabs->tabBar()->tabRect(tab).center()).y());
                    QVERIFY2(Settled(&window), qPrintable(kind));
                    // A tab bar narrower than its tabs shows the others by its arrows.
                    const QList<QToolButton*> arrows = tabs->tabBar()->findChildren<QToolButton*>();
                    // The loop runs at most 20 times, and only while the tab lies outside the bar
                    // and the bar has its two scroll arrows.
                    for (int step = 0;
                         step < 20 && !tabs->tabBar()->rect().contains(tabs->tabBar()->tabRect(tab)) && arrows.size() == 2;
                         ++step) {
                        // A tab past the right edge needs the right arrow; the arrow type is
                        // checked because the order of the two buttons is not relied on.
                        const bool right = tabs->tabBar()->tabRect(tab).right() > tabs->tabBar()->width();
                        QToolButton* arrow = arrows.at(right ? 1 : 0);
                        if (right != (arrow->arrowType() == Qt::RightArrow))
                            arrow = arrows.at(right ? 0 : 1);
                        QTest::mouseClick(arrow, Qt::LeftButton);
                    }
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
                    QTRY_VERIFY2(tabs->currentIndex() == tab, qPrintable(where + QStringLiteral(", tab ") + tabs->tabText(tab)));
                    QVERIFY2(Settled(&window), qPrintable(kind));
                    faults << CutOrOverlapped(page, where + QStringLiteral(", tab ") + tabs->tabText(tab));
                }
                // Tab 0 is clicked again afterwards, so the next size starts from the first tab.
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
            }
            ++checked;
        }
    }
    // Each kind is checked at both sizes, so the count is twice the number of kinds.
    QCOMPARE(checked, 2 * frame->mFrameList->count());
    for (const QString& line : std::as_const(faults))
        qWarning("%s", qPrintable(line));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 controls cut or overlapped").arg(faults.size())));
}

void BundledTest::screenshots()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    // A god of the user's with two domains and three favoured weapons, among the bundled records.
    const QStringList axe = Rows(QStringLiteral("SELECT Guid FROM [info Weapons] WHERE Guid=%1").arg(Q(kWeaponDwarvenWaraxe)));
    // Both weapons must exist once, since their first Guid is used in the rows below.
    const QStringList hammer = Rows(QStringLiteral("SELECT Guid FROM [info Weapons] WHERE Name='Warhammer' AND SkillId=1"));
    QCOMPARE(axe.size(), 1);
    QCOMPARE(hammer.size(), 1);
    const QUuid god = G(60);
    const QString insertFeat =
        QStringLiteral("INSERT INTO [info God Domain Feat] (GodId, DomainId, FeatId, WeaponId) VALUES (%1, %2, %3, '%4');");
    QString sql = QStringLiteral("INSERT INTO [info God] (Guid, Name, AlignmentId, RestrictedByRace, HelpText, SetType) VALUES"
                                 " (%1, 'Durgrim the Forgefather', 9, 1, 'Patron of smiths and of the deep halls; his"
                                 " clerics swear by hammer and anvil.', %2);"
                                 "INSERT INTO [info God Domain] (GodId, DomainId) SELECT %1, Guid FROM [info Domain]"
                                 " WHERE Name IN ('War', 'Earth', 'Protection');")
                      .arg(Q(god), Q(kSetUser));
    // Four rows under War cover two weapons, each appearing twice.
    sql += insertFeat.arg(Q(god), Q(kDomainWar), Q(kFeatWeaponFocus), axe.first());
    sql += insertFeat.arg(Q(god), Q(kDomainWar), Q(kFeatExoticWeaponProf), axe.first());
    sql += insertFeat.arg(Q(god), Q(kDomainWar), Q(kFeatWeaponFocus), hammer.first());
    sql += insertFeat.arg(Q(god), Q(kDomainWar), Q(kFeatMartialWeaponProf), hammer.first());
    Stop();
    QString why;
    QVERIFY2(StartBundled(&why, sql), qPrintable(why));

    DB_Window window;
    window.resize(900, 640);
    window.move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    frame->mFrameList->setCurrentItem(frame->mFrameList->findItems(QStringLiteral("Gods"), Qt::MatchExactly).value(0));
    auto* page = qobject_cast<DB_CustomGod*>(frame->GetPage(DB_WindowFrame::kPageGods));
    QVERIFY(page != nullptr);
    page->mList->setCurrentItem(RowWithGuid(page->mList, god));
    // The three domains inserted for the god: War, Earth and Protection.
    QCOMPARE(page->mToList->topLevelItemCount(), 3);
    QVERIFY(page->mFavoredWeapon->isEnabled());
    QVERIFY(Settled(&window));
    QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-god-page.png"))));

    QStringList chosen;
    bool saved = false;
    // The single shot runs inside the modal loop that clicking Favored Weapon starts. If no dialog
    // appears in time it returns without closing anything, and saved stays false.
    QTimer::singleShot(0, &window, [&] {
        FavoredWeaponSelect* dialog = nullptr;
        if (!QTest::qWaitFor(
                [&dialog] { return (dialog = qobject_cast<FavoredWeaponSelect*>(QApplication::activeModalWidget())); }))
            return;
        chosen = Texts(dialog->mToList);
        dialog->move(window.pos() + QPoint(330, 200));
        QTreeWidgetItem* chain = ChildNamed(dialog->mFromList, QStringLiteral("Exotic"), QStringLiteral("Chain, Spiked"));
        // If the named chain is missing, the first Exotic weapon is selected instead.
        if (chain == nullptr && RowNamed(dialog->mFromList, QStringLiteral("Exotic")) != nullptr &&
            RowNamed(dialog->mFromList, QStringLiteral("Exotic"))->childCount() > 0)
            chain = RowNamed(dialog->mFromList, QStringLiteral("Exotic"))->child(0);
        if (chain != nullptr) {
            dialog->mFromList->setCurrentItem(chain);
            dialog->mFromList->scrollToItem(chain);
        }
        // A dialog or window that never settles is rejected, so the click returns and saved stays
        // false.
        if (!Settled(dialog) || !Settled(&window)) {
            dialog->reject();
            return;
        }
        // The window with the dialog over it, as the user sees them.
        QPixmap picture = window.grab();
        {
            QPainter painter(&picture);
            // The dialog is painted at its offset from the window, which it was moved to above.
            painter.drawPixmap(dialog->pos() - window.pos(), dialog->grab());
        }
        saved = picture.save(QDir(folder).filePath(QStringLiteral("customize-god-weapons.png"))) &&
                dialog->grab().save(QDir(folder).filePath(QStringLiteral("customize-weapon-dialog.png")));
        dialog->mOkButton->click();
    });
    page->mFavoredWeapon->click();
    QVERIFY(saved);
    // The four feat rows name two distinct weapons, the axe and the hammer.
    QCOMPARE(chosen.size(), 2);

    // Pages whose captions are widened to the font's text.
    for (const char* kind : {"Domains", "Magic Items", "Templates"}) {
        QListWidgetItem* row = frame->mFrameList->findItems(QString::fromLatin1(kind), Qt::MatchExactly).value(0);
        QVERIFY2(ClickRow(frame->mFrameList, row), kind);
        DB_Frame* shown = frame->GetPage(frame->GetCurrentPage());
        // The first record is chosen when the page has a list named mList, so the page shows data.
        if (auto* list = shown->findChild<QTreeWidget*>(QStringLiteral("mList"));
            list != nullptr && list->topLevelItemCount() > 0)
            QVERIFY2(ClickRow(list, list->topLevelItem(0)), kind);
        QVERIFY2(Settled(&window), kind);
        // "Magic Items", for example, is saved as customize-magic-items.png.
        const QString file = QStringLiteral("customize-%1.png").arg(QString::fromLatin1(kind).toLower().replace(' ', '-'));
        QVERIFY(window.grab().save(QDir(folder).filePath(file)));
    }
}
