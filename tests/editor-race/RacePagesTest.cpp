/*
 * Qt Test cases that drive the race editor window's pages through their widgets and actions, then
 * check both what the widgets show and what lands in the DRace. initTestCase builds one shared
 * TestWorld from the rows of PageRowsSql and routes EditorHelp to a hook that records topic
 * numbers; cleanupTestCase removes the hook and closes the world. Each case makes a race with
 * MakeRace, holds it in a PageRace, opens it in a RacePageHarness, reaches a page through
 * harness.show and compares harness.changes() with the edits made. Dialogs that the code opens are
 * answered beforehand by answerNextDialog callbacks.
 */
#include "tests/editor-race/RacePagesTest.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "tests/common/ClickRow.h"
#include "tests/common/Settle.h"
#include "tests/common/RacePageHarness.h"
#include "tests/common/TestWorld.h"
#include "System/UIListItems.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DRace.h"
#include "core/character/DRaceAdvance.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerSpells.h"
#include "editor/common/SpinBoxFractional.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "editor/help/EditorHelp.h"
#include "editor/race/RaceAdvanceFrame.h"
#include "editor/race/RaceAttackFrame.h"
#include "editor/race/RaceDialog.h"
#include "editor/race/RaceLangFrame.h"
#include "editor/race/RaceMiscFrame.h"
#include "editor/race/RaceProfFrame.h"
#include "editor/race/RaceSpecialFrame.h"
#include "core/records/Class.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DSpell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// Builds a fixed UUID by writing n in decimal, zero-padded to 12 digits, as the last group: G(20)
// gives {e3400000-0000-4000-8000-000000000020}. For 0 <= n < 10^12 each n gives a distinct id, and
// decimal digits are valid hex, so the string parses.
QUuid G(int n) { return QUuid::fromString(QStringLiteral("{e3400000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

// Ids shared by the seed rows in PageRowsSql and by the lookups in the tests; a test finds a
// seeded record only when both sides use the same constant.
const QUuid kDragonType = G(1);
const QUuid kAberration = G(2);
const QUuid kDragonAdvance = G(3);
const QUuid kBeastAdvance = G(4);
const QUuid kSorcerer = G(5);
const QUuid kWizardClass = G(6);
const QUuid kBite = G(20);
const QUuid kClaw = G(21);
const QUuid kBreath = G(30);
const QUuid kSpellLike = G(31);
const QUuid kSpells = G(32);
const QUuid kFright = G(33);
const QUuid kOdd = G(34);
const QUuid kDarkvision = G(40);
const QUuid kFireImmunity = G(41);
const QUuid kReduction = G(42);
const QUuid kCommon = G(50);
const QUuid kDraconic = G(51);
const QUuid kElven = G(52);
const QUuid kFireball = G(60);
const QUuid kTrident = G(70);
const QUuid kDagger = G(71);
const QUuid kGreatsword = G(72);
const QUuid kSpikedChain = G(73);

// Wraps guid.toString(), which carries braces, in single quotes so the id can be spliced into the
// SQL below as a string literal.
QString Quoted(const QUuid& guid) { return QLatin1Char('\'') + guid.toString() + QLatin1Char('\''); }

// Returns the seed statements that fill the lookup tables the race pages read their combos and
// lists from. Each multi-argument arg() fills %1, %2 and so on in order, so the order of its
// arguments must match the order of the values listed.
QString PageRowsSql()
{
    QStringList sql;
    sql << QStringLiteral("INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES"
                          " ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1, 'Core', '');");
    // Sizes 1 to 7: MakeRace's size 6 is Large, its next size up is Huge (7), and Huge has nothing
    // above it, which advancementRows relies on.
    sql << QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (1, 'Fine'), (2, 'Diminutive'), (3, 'Tiny'),"
                          " (4, 'Small'), (5, 'Medium'), (6, 'Large'), (7, 'Huge');");
    sql << QStringLiteral("INSERT INTO [info Size Direction] (Id, Name) VALUES (0, 'Tall'), (1, 'Long');");
    sql << QStringLiteral("INSERT INTO [info Race Subtypes] (Id, Name) VALUES (0, 'None'), (1, 'Fire'), (2, 'Cold');");
    // DieId is the die in the hit die label (Dragon 12 gives 2d12, Aberration 8 gives 3d8). The
    // tests expect the two ClassType 6 rows after None on the Advancement page, and the two
    // ClassType 1 rows with CastType 1 as the classes the spell caster picker offers.
    sql << QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId, CastType) VALUES"
                          " (%1, 'Dragon', 'Drg', 2, 12, 0), (%2, 'Aberration', 'Abr', 2, 8, 0),"
                          " (%3, 'Dragon Hit Dice', 'DHD', 6, 12, 0), (%4, 'beast Hit Dice', 'BHD', 6, 10, 0),"
                          " (%5, 'Sorcerer', 'Sor', 1, 4, 1), (%6, 'Wizard', 'Wiz', 1, 4, 1);")
               .arg(Quoted(kDragonType), Quoted(kAberration), Quoted(kDragonAdvance), Quoted(kBeastAdvance), Quoted(kSorcerer),
                    Quoted(kWizardClass));
    // SORTNUM, not ID, sets the order: Lawful Good (9) has the lowest SORTNUM, and the Misc. page
    // test expects it at index 0 of the alignment combo, with Any (0) not offered.
    sql << QStringLiteral("INSERT INTO [info Alignment] (ID, SORTNUM, NAME) VALUES (0, 0, 'Any'), (18, 9, 'Chaotic Evil'),"
                          " (9, 1, 'Lawful Good'), (4, 5, 'Neutral');");
    sql << QStringLiteral("INSERT INTO [types Alignment Modifiers] (Id, Name) VALUES (0, 'None'), (1, 'Always'),"
                          " (2, 'Usually');");
    // Only categories 1 and 2 exist, so a race set to category 9 checks how an id absent from the
    // database is shown.
    sql << QStringLiteral("INSERT INTO [types Race Category] (Id, Name) VALUES (1, 'Player Races'), (2, 'Monsters');");
    sql << QStringLiteral("INSERT INTO [types Race Family] (Id, Name) VALUES (0, 'None'), (1, 'Dragon'), (2, 'Goblinoid');");
    sql << QStringLiteral("INSERT INTO [types Creature Treasure] (Id, Name) VALUES (1, 'None'), (2, 'Standard'),"
                          " (3, 'Part'), (4, 'Chance'), (5, 'Double');");
    sql << QStringLiteral("INSERT INTO [types Race Attack] (Guid, Name) VALUES (%1, 'Bite'), (%2, 'Claw');")
               .arg(Quoted(kBite), Quoted(kClaw));
    sql << QStringLiteral("INSERT INTO [types Weapon Range] (Id, Name) VALUES (0, 'Melee'), (1, 'Ranged');");
    // Dice 0 and 20 are seeded so the Natural Attacks page can be checked to leave them out of its
    // damage die combo.
    sql << QStringLiteral("INSERT INTO [types Dice] (Id, Name) VALUES (0, 'None'), (1, 'd1'), (4, 'd4'), (6, 'd6'),"
                          " (8, 'd8'), (20, 'd20');");
    // The multi-argument arg() replaces only numbered markers, so the %d, %s and %n in these names
    // reach the database as they stand; the pages are expected to show each %d as a letter and
    // leave %s and %n alone.
    sql << QStringLiteral("INSERT INTO [info Race Special Attack] (Guid, Name, Type) VALUES"
                          " (%1, 'Breath Weapon %dd%d', 0), (%2, 'Spell-Like Abilities', 1), (%3, 'Spells', 3),"
                          " (%4, 'Frightful Presence', 0), (%5, 'Odd %s %n %d', 0);")
               .arg(Quoted(kBreath), Quoted(kSpellLike), Quoted(kSpells), Quoted(kFright), Quoted(kOdd));
    // Damage Reduction carries four %d so the Special page can be checked to open at most three
    // number boxes and show the fourth marker as it stands.
    sql << QStringLiteral("INSERT INTO [info Race Special Quality] (Guid, Name) VALUES (%1, 'Darkvision %d ft.'),"
                          " (%2, 'Immunity to Fire'), (%3, 'Damage Reduction %d/%d/%d/%d');")
               .arg(Quoted(kDarkvision), Quoted(kFireImmunity), Quoted(kReduction));
    sql << QStringLiteral("INSERT INTO [info Language] (Guid, Name, HelpText) VALUES (%1, 'Common', 'Spoken by all.'),"
                          " (%2, 'Draconic', 'Dragons speak it.'), (%3, 'Elven', 'Elves speak it.');")
               .arg(Quoted(kCommon), Quoted(kDraconic), Quoted(kElven));
    sql << QStringLiteral("INSERT INTO [info Spell] (Guid, Name) VALUES (%1, 'Fireball');").arg(Quoted(kFireball));
    // Guid order differs from name order (Chain, Spiked sorts first by name), so
    // proficiencyListsByName can tell sorting by name from sorting by id or by insertion.
    sql << QStringLiteral("INSERT INTO [info Weapons] (Guid, Name) VALUES (%1, 'Trident'), (%2, 'Dagger'),"
                          " (%3, 'Greatsword'), (%4, 'Chain, Spiked');")
               .arg(Quoted(kTrident), Quoted(kDagger), Quoted(kGreatsword), Quoted(kSpikedChain));
    // One string with one statement per line, as BuildDatabase takes it.
    return sql.join(QLatin1Char('\n'));
}

// State kept across all test functions: the open world and each help topic the EditorHelp hook has
// received, in order of the calls.
struct PagesWorld
{
    // Owned here so cleanupTestCase can close it and destroy it before the program ends.
    std::unique_ptr<TestWorld> world;
    // Tests clear this list or note its length around a help call, then compare what was appended.
    QList<int> helpTopics;
};

// A function-local static, so the capture-less help hook and every test reach the same instance.
PagesWorld& ThePagesWorld()
{
    static PagesWorld world;
    return world;
}

using PageRace = FCRef<DRace>;
// Puts a freshly made race under an FCRef so the test holds it for its whole scope while harnesses
// and pages are handed the raw pointer.
PageRace HoldRace(DRace* race) { return PageRace(race); }

// A Large dragon of 2 hit dice, nothing else.
DRace* MakeRace(float hitDice = 2.0f)
{
    auto* race = new DRace;
    race->SetRaceName(FCString("Pages Dragon"));
    // 6 is Large in the seeded size table; the header text and the Advancement page's next size
    // both follow from it.
    race->SetSizeId(6);
    race->SetRaceClassGuid(kDragonType);
    // A float, so fractions such as 0.5 or 2.5 hit dice can be set; tests use them for the 1/2d8
    // label and for the whole-hit-dice bounds on the Misc. page.
    race->SetHitDieCount(hitDice);
    return race;
}

// Searches top-level rows and their children for an exact text match and returns the first, or
// nullptr when there is none; State and Select both accept that nullptr.
QTreeWidgetItem* Row(QTreeWidget* view, const QString& text)
{
    const QList<QTreeWidgetItem*> rows = view->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return rows.isEmpty() ? nullptr : rows.first();
}

// Reads the row's item state when it is a UIListViewItem; the tests expect 1 for a record the race
// already uses and 0 for a free one, and this returns -1 for nullptr or any other item kind.
int State(QTreeWidgetItem* row)
{
    auto* item = dynamic_cast<UIListViewItem*>(row);
    return item != nullptr ? item->GetItemState() : -1;
}

// Clears the old selection first so only this row ends up selected, then makes it current so
// selection-driven slots react to it; a null row leaves nothing selected.
void Select(QTreeWidget* view, QTreeWidgetItem* row)
{
    view->clearSelection();
    view->setCurrentItem(row);
    if (row != nullptr)
        row->setSelected(true);
}

// Texts of the top-level rows only, in view order; children such as the attacks under a group row
// are skipped.
QStringList TopTexts(QTreeWidget* view, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts << view->topLevelItem(i)->text(column);
    return texts;
}

// Fills the group, attack kind and count boxes, then triggers action 0, which these tests use as
// Add. Damage dice, touch and the other fields are left as the page has them, so settings made
// before a call carry into the new attack.
void AddAttack(RaceAttackFrame* page, int group, const QUuid& kind, int count = 1)
{
    page->mGroup->setValue(group);
    Util::SetCurrentItemWithGuid(page->mAttackType, kind);
    page->mAttackCount->setValue(count);
    page->PerformAction(0);
}

} // namespace

void RacePagesTest::initTestCase()
{
    PagesWorld& pages = ThePagesWorld();
    pages.world = std::make_unique<TestWorld>();
    TestWorld& world = *pages.world;
    // The world's root serves as the application path, so paths the editor builds from it land
    // inside the world.
    world.SetAppPath(world.Root());
    QString why;
    // The && chain stops at the first failing step; BuildDatabase and Open fill why, so the
    // failure message can give their reason.
    QVERIFY2(world.BuildDatabase(PageRowsSql(), &why) && world.MakeFolders({"Core/Races"}) && world.Open(&why), qPrintable(why));
    // Help requests reach no help viewer: the hook only appends the topic number, which the help
    // tests then compare.
    EditorHelp::SetHook([](const QString&, int topic) { ThePagesWorld().helpTopics << topic; });
}

void RacePagesTest::cleanupTestCase()
{
    // Clearing the hook ends the recording of help topics before the shared world is closed and
    // released.
    EditorHelp::SetHook({});
    ThePagesWorld().world->Close();
    ThePagesWorld().world.reset();
}

// Checks the header labels, the order of the page list and which menu items each kind of window
// enables.
void RacePagesTest::windowHeadersAndMenus()
{
    PageRace race = HoldRace(MakeRace(2.0f));
    race->RemoveAllSubTypes();
    race->AddSubType(1);
    race->AddSubType(2);
    {
        RacePageHarness harness(race.get());
        // Size name, class name, then the sub type names from info Race Subtypes joined by commas
        // without spaces: size 6 with sub types 1 and 2 gives Large Dragon (Fire,Cold).
        QCOMPARE(harness.frame()->mSizeTypeLabel->text(), QStringLiteral("Large Dragon (Fire,Cold)"));
        // Hit die count 2 with the Dragon class's DieId 12 gives 2d12.
        QCOMPARE(harness.frame()->mHitDieLabel->text(), QStringLiteral("2d12 + CON MOD"));
    }
    const struct
    {
        float hitDice;
        const char* text;
    } cases[] = {{0.5f, "1/2d8 + CON MOD"}, {0.25f, "1/4d8 + CON MOD"}, {0.0f, "By class levels"}, {3.0f, "3d8 + CON MOD"}};
    // A new harness per case reads the race after its class and hit dice are set.
    for (const auto& c : cases) {
        race->SetRaceClassGuid(kAberration);
        race->SetHitDieCount(c.hitDice);
        RacePageHarness harness(race.get());
        QCOMPARE(harness.frame()->mHitDieLabel->text(), QString::fromLatin1(c.text));
    }
    // The new pages are listed in their places.
    RacePageHarness harness(race.get());
    QStringList entries;
    for (int row = 0; row < harness.frame()->mCategoryList->count(); ++row)
        entries << harness.frame()->mCategoryList->item(row)->text();
    const QStringList order = {QStringLiteral("Stats"),       QStringLiteral("Language"),        QStringLiteral("Misc."),
                               QStringLiteral("Advancement"), QStringLiteral("Natural Attacks"), QStringLiteral("Special")};
    // Each entry must come after the one before; a missing entry has index -1, which fails the >
    // check since last starts at -1 and only grows.
    int last = -1;
    for (const QString& entry : order) {
        QVERIFY2(entries.indexOf(entry) > last, qPrintable(entry));
        last = int(entries.indexOf(entry));
    }
    // A modal window saves nothing; no race window exports or prints.
    RaceWindow modal(nullptr, "Modal", true, Qt::WindowFlags());
    for (RaceWindow* window : {harness.window(), &modal}) {
        for (QAction* action : window->menuBar()->actions()) {
            if (action->menu() == nullptr)
                continue;
            for (QAction* item : action->menu()->actions()) {
                // Mnemonic ampersands are dropped so &Save matches Save.
                const QString text = item->text().remove(QLatin1Char('&'));
                if (text.startsWith(QStringLiteral("Export")) || text.startsWith(QStringLiteral("Print")))
                    QVERIFY2(!item->isEnabled(), qPrintable(text));
                if (text.startsWith(QStringLiteral("Save")))
                    QCOMPARE(item->isEnabled(), window == harness.window());
            }
        }
    }
}

// The page inside the location frame must follow splitter drags through a repeating timer rather
// than through a resize of the frame.
void RacePagesTest::splitterResizesPagesWithinHalfASecond()
{
    PageRace race = HoldRace(MakeRace());
    RacePageHarness harness(race.get());
    RaceWindowFrame* frame = harness.frame();
    harness.window()->resize(900, 560);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.window()->PostShowSetup();
    RaceFrame* page = frame->GetPage(frame->GetCurrentPage());
    // Before any drag the current page exactly fills the location frame.
    QCOMPARE(page->size(), frame->mLocationFrame->size());
    const QSize before = frame->mLocationFrame->size();
    // Dragging the splitter moves the boundary without resizing the frame: to the right, the
    // page list wider, the page area narrower as long as its page has room in it.
    QList<int> sizes = frame->Splitter2->sizes();
    // Moves 40 pixels from the page area to the page list; the total stays the same, so only the
    // boundary moves.
    sizes[0] += 40;
    sizes[1] -= 40;
    frame->Splitter2->setSizes(sizes);
    // QTRY_VERIFY runs the event loop until the location frame takes the new size or the timeout
    // passes.
    QTRY_VERIFY(frame->mLocationFrame->size() != before);
    // The frame looks at the list's width twice a second: the page follows within half a second
    // of the event loop's time, however busy the machine.
    const QList<QTimer*> timers = frame->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    // Only a direct child timer that is running, repeating and at most 500 ms apart passes; a
    // single-shot or slower timer fails this check.
    QVERIFY(std::any_of(timers.cbegin(), timers.cend(), [](const QTimer* timer) {
        return timer->isActive() && !timer->isSingleShot() && timer->interval() <= 500;
    }));
    // Waits for that timer to resize the page to the new location frame size.
    QTRY_COMPARE(page->size(), frame->mLocationFrame->size());
    harness.window()->hide();
}

// Accepting the type dialog marks the document changed only when a value in it differs from the
// race.
void RacePagesTest::typeChangeMarksChangedOnlyWhenChanged()
{
    PageRace race = HoldRace(MakeRace());
    race->AddSubType(1);
    RacePageHarness harness(race.get());
    // Starts from a clean flag so any change seen later comes from modifyType.
    harness.window()->setHasChanged(false);
    // OK on the type as it is: nothing changed.
    RacePageHarness::answerNextDialog([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
    harness.frame()->modifyType();
    QCOMPARE(harness.changes(), 0);
    QVERIFY(!harness.window()->getHasChanged());
    // Only the sub types: the header follows and the document is changed.
    RacePageHarness::answerNextDialog([](QWidget* widget) {
        auto* dialog = dynamic_cast<RaceDialog*>(widget);
        QVERIFY(dialog != nullptr);
        // Cold is sub type 2; the race already holds Fire (1), so adding Cold is the only
        // difference.
        QTreeWidgetItem* cold = Row(dialog->mFromList, QStringLiteral("Cold"));
        Select(dialog->mFromList, cold);
        // Action 0 adds the selected sub type in the dialog before it is accepted.
        dialog->PerformAction(0);
        dialog->accept();
    });
    harness.frame()->modifyType();
    QCOMPARE(harness.changes(), 1);
    QVERIFY(harness.window()->getHasChanged());
    QCOMPARE(harness.frame()->mSizeTypeLabel->text(), QStringLiteral("Large Dragon (Fire,Cold)"));
}

// -1 is below the first page and 17 and 40 lie past the last; each round first shows Stats then
// Misc. so there is a visible page to hide.
void RacePagesTest::pageIndexOutsideShowsNoPage()
{
    PageRace race = HoldRace(MakeRace());
    RacePageHarness harness(race.get());
    harness.window()->show();
    RaceWindowFrame* frame = harness.frame();
    for (int index : {-1, 17, 40}) {
        QVERIFY(harness.show(QStringLiteral("Stats")) != nullptr);
        QVERIFY(harness.show(QStringLiteral("Misc.")) != nullptr);
        RaceFrame* misc = frame->GetPage(RacePages::kMisc);
        QVERIFY(misc->isVisible());
        // An index outside the pages hides the current page and leaves none current.
        frame->ShowPage(index);
        QVERIFY(!misc->isVisible());
        QCOMPARE(frame->GetCurrentPage(), -1);
        const int topics = int(ThePagesWorld().helpTopics.size());
        // With no current page, help asks for no topic, so the recorded list keeps its length.
        frame->DisplayHelp();
        QCOMPARE(int(ThePagesWorld().helpTopics.size()), topics);
    }
    harness.window()->hide();
}

// Each page asks for its own fixed topic number when Help is clicked.
void RacePagesTest::helpAsksTheHelpService()
{
    PageRace race = HoldRace(MakeRace());
    RacePageHarness harness(race.get());
    const struct
    {
        const char* entry;
        int topic;
    } pages[] = {{"Language", 5031}, {"Misc.", 5033}, {"Advancement", 5034}, {"Natural Attacks", 5035}, {"Special", 5036}};
    for (const auto& page : pages) {
        QVERIFY(harness.show(QString::fromLatin1(page.entry)) != nullptr);
        // Cleared before the click so exactly one topic, this page's, can be recorded.
        ThePagesWorld().helpTopics.clear();
        harness.frame()->mHelpButton->click();
        QCOMPARE(ThePagesWorld().helpTopics, QList<int>{page.topic});
    }
}

// A failed save must report once and leave the race file set unchanged; only a successful write
// adds the file to it.
void RacePagesTest::savesReportedOnlyAfterAWrite()
{
    const QString folder = ThePagesWorld().world->Root() + QStringLiteral("/Core/Races/Kept");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Kept.rac");
    PageRace race = HoldRace(MakeRace());
    // The race is written once directly so the window has a file to load.
    QVERIFY(race->SaveToFile(FCString(path)));
    // Counted after that direct save, so the +1 checked later comes from the window's own save.
    const int before = DObjectManager::GetRaceFileSet().GetSize();

    RaceWindow window(nullptr, "RaceWindow", false, Qt::WindowFlags());
    QVERIFY(window.load(path));
    // The folder is gone: the write fails and the document sets hear nothing.
    QVERIFY(QDir(folder).removeRecursively());
    const int messages = ThePagesWorld().world->Reports().count();
    QCOMPARE(window.save(), FCResultFailure);
    // Exactly one report for the failed write.
    QCOMPARE(ThePagesWorld().world->Reports().count(), messages + 1);
    QCOMPARE(DObjectManager::GetRaceFileSet().GetSize(), before);
    QVERIFY(!QFileInfo::exists(path));

    // With the folder back, the same window saves to the same path.
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(window.save(), FCResultSuccess);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(DObjectManager::GetRaceFileSet().GetSize(), before + 1);
}

// Opening the Misc. page shows values clamped to its widgets' ranges, while the race keeps its own
// values and no change is reported.
void RacePagesTest::miscFillLeavesTheRaceAlone()
{
    // Values the widgets bound: a challenge rating below 1/10, a face below 1/2 ft., reach in
    // part feet, an effective level below 1.
    PageRace race = HoldRace(MakeRace(0.5f));
    race->SetChallengeRating(0.05f);
    race->SetRaceSizeStat(kRaceFaceWidth, 0.25f);
    race->SetRaceSizeStat(kRaceFaceLength, 0.25f);
    race->SetRaceSizeStat(kRaceReach, 2.5f);
    // With 0.5 hit dice and no level adjustment the effective level would be below 1; the box is
    // expected to show 1.
    race->SetLevelAdjustment(0);
    race->SetAlignmentId(18);
    race->SetAlignmentModId(2);
    race->SetRaceCategoryId(9);
    race->SetRaceFamilyId(1);
    // Coins amount 3 takes a percentage, so its value box is enabled and shows 40; goods amount 2
    // takes none, so its box stays disabled.
    race->SetTreasureType(kRaceTreasureCoins, 3);
    race->SetTreasureData(kRaceTreasureCoins, 40);
    race->SetTreasureType(kRaceTreasureGoods, 2);
    RacePageHarness harness(race.get());
    auto* misc = harness.show<RaceMiscFrame>(QStringLiteral("Misc."));
    QVERIFY(misc != nullptr);
    // Filling the widgets must not write back into the race or count a change.
    QCOMPARE(harness.changes(), 0);
    QCOMPARE(race->GetChallengeRating(), 0.05f);
    QCOMPARE(race->GetRaceSizeStat(kRaceFaceWidth), 0.25f);
    QCOMPARE(race->GetRaceSizeStat(kRaceReach), 2.5f);
    QCOMPARE(race->GetLevelAdjustment(), 0);
    QCOMPARE(race->GetTreasureData(kRaceTreasureCoins), 40);
    // The widgets show the race, bounded.
    QCOMPARE(misc->mCR->text(), QStringLiteral("1/10"));
    QCOMPARE(misc->mECLValue->value(), 1);
    // Reach 2.5 shows as 2 in the integer reach box.
    QCOMPARE(misc->mReach->value(), 2);
    QCOMPARE(misc->mAlign->currentText(), QStringLiteral("Chaotic Evil"));
    QCOMPARE(misc->mAlignMod->currentText(), QStringLiteral("Usually"));
    QCOMPARE(misc->mRaceFamilyCombo->currentText(), QStringLiteral("Dragon"));
    // A category the database lacks shows by its number.
    QCOMPARE(misc->mRaceCategoryCombo->currentText(), QStringLiteral("9"));
    QCOMPARE(misc->mCoinsValue->value(), 40);
    QVERIFY(misc->mCoinsValue->isEnabled());
    QVERIFY(!misc->mGoodsValue->isEnabled());
    // Alignments in their order, the amounts each box may take.
    QCOMPARE(Util::GetIndexOfItemWithData(misc->mAlign, 9), 0);
    QCOMPARE(Util::GetIndexOfItemWithData(misc->mAlign, 0), -1);
    // Coins offers no amount 4 and items no amount 3, while goods does offer 4.
    QCOMPARE(Util::GetIndexOfItemWithData(misc->mCoins, 4), -1);
    QVERIFY(Util::GetIndexOfItemWithData(misc->mGoods, 4) >= 0);
    QCOMPARE(Util::GetIndexOfItemWithData(misc->mItems, 3), -1);
    // A second showing leaves the page alone.
    harness.show(QStringLiteral("Stats"));
    harness.show(QStringLiteral("Misc."));
    QCOMPARE(harness.changes(), 0);
    QCOMPARE(race->GetChallengeRating(), 0.05f);
}

// The challenge rating moves through fixed fractions below 1 and whole numbers above, writing each
// step into the race.
void RacePagesTest::miscChallengeRatingSteps()
{
    PageRace race = HoldRace(MakeRace());
    race->SetChallengeRating(0.1f);
    RacePageHarness harness(race.get());
    auto* misc = harness.show<RaceMiscFrame>(QStringLiteral("Misc."));
    QCOMPARE(misc->mCR->text(), QStringLiteral("1/10"));
    // 1/10 is the lowest step, so stepping down stays there.
    misc->mCR->stepBy(-1);
    QCOMPARE(misc->mCR->text(), QStringLiteral("1/10"));
    const QStringList steps = {QStringLiteral("1/8"), QStringLiteral("1/6"), QStringLiteral("1/4"), QStringLiteral("1/3"),
                               QStringLiteral("1/2"), QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("3")};
    for (const QString& step : steps) {
        misc->mCR->stepBy(1);
        QCOMPARE(misc->mCR->text(), step);
        // Each step is written through at once, so race and box agree after every step.
        QCOMPARE(race->GetChallengeRating(), misc->mCR->floatValue());
    }
    QCOMPARE(race->GetChallengeRating(), 3.0f);
    // Eight steps up give eight changes; the step down at the floor adds none.
    QCOMPARE(harness.changes(), int(steps.size()));
}

// gameStyle 1 turns the two face boxes into one Space box that sets width and length together; the
// saved style is put back before the second harness opens.
void RacePagesTest::miscSpaceWritesBothFaceValues()
{
    const int style = DDatabase::gameStyle;
    DDatabase::gameStyle = 1;
    PageRace race = HoldRace(MakeRace());
    race->SetRaceSizeStat(kRaceFaceWidth, 10.0f);
    race->SetRaceSizeStat(kRaceFaceLength, 5.0f);
    {
        RacePageHarness harness(race.get());
        auto* misc = harness.show<RaceMiscFrame>(QStringLiteral("Misc."));
        QCOMPARE(misc->FaceLabel->text(), QStringLiteral("Space:"));
        QVERIFY(misc->mFaceY->isHidden());
        QVERIFY(misc->ByLabel->isHidden());
        // Setting 15 writes both face width and length: 10 by 5 becomes 15 by 15.
        misc->mFaceX->setFloatValue(15.0f);
        QCOMPARE(race->GetRaceSizeStat(kRaceFaceWidth), 15.0f);
        QCOMPARE(race->GetRaceSizeStat(kRaceFaceLength), 15.0f);
        QCOMPARE(harness.changes(), 1);
    }
    DDatabase::gameStyle = style;
    RacePageHarness harness(race.get());
    auto* misc = harness.show<RaceMiscFrame>(QStringLiteral("Misc."));
    QCOMPARE(misc->FaceLabel->text(), QStringLiteral("Face:"));
    // In the two-box style the length changes alone, and 2.5 shows as the fraction 2 1/2 ft.
    misc->mFaceY->setFloatValue(2.5f);
    QCOMPARE(misc->mFaceY->text(), QStringLiteral("2 1/2 ft."));
    QCOMPARE(race->GetRaceSizeStat(kRaceFaceLength), 2.5f);
    QCOMPARE(race->GetRaceSizeStat(kRaceFaceWidth), 15.0f);
}

// A treasure value box is open, with a % suffix, only for an amount that takes a percentage.
void RacePagesTest::miscTreasurePercentages()
{
    PageRace race = HoldRace(MakeRace());
    race->SetTreasureType(kRaceTreasureCoins, 2);
    race->SetTreasureType(kRaceTreasureItems, 2);
    RacePageHarness harness(race.get());
    auto* misc = harness.show<RaceMiscFrame>(QStringLiteral("Misc."));
    QVERIFY(!misc->mCoinsValue->isEnabled());
    // Amount 3 takes a percentage for coins.
    Util::SetCurrentItemWithData(misc->mCoins, 3);
    misc->CoinsChanged(misc->mCoins->currentIndex());
    QVERIFY(misc->mCoinsValue->isEnabled());
    QCOMPARE(misc->mCoinsValue->suffix(), QStringLiteral(" %"));
    misc->mCoinsValue->setValue(25);
    QCOMPARE(race->GetTreasureType(kRaceTreasureCoins), 3);
    QCOMPARE(race->GetTreasureData(kRaceTreasureCoins), 25);
    // Another amount drops the percentage.
    Util::SetCurrentItemWithData(misc->mCoins, 5);
    misc->CoinsChanged(misc->mCoins->currentIndex());
    QVERIFY(!misc->mCoinsValue->isEnabled());
    QCOMPARE(misc->mCoinsValue->suffix(), QString());
    QCOMPARE(race->GetTreasureData(kRaceTreasureCoins), 0);
    QCOMPARE(misc->mCoinsValue->value(), 0);
    // Items take theirs with amount 4.
    Util::SetCurrentItemWithData(misc->mItems, 4);
    misc->ItemsChanged(misc->mItems->currentIndex());
    QVERIFY(misc->mItemsValue->isEnabled());
    // The count matches the four edits: coins to 3, the 25 %, coins to 5 and items to 4.
    QCOMPARE(harness.changes(), 4);
}

// The effective level is the whole hit dice plus the level adjustment, and changing either box
// moves the other.
void RacePagesTest::miscLevelsMoveTogether()
{
    PageRace race = HoldRace(MakeRace(2.5f));
    race->SetLevelAdjustment(1);
    RacePageHarness harness(race.get());
    auto* misc = harness.show<RaceMiscFrame>(QStringLiteral("Misc."));
    // 2.5 hit dice count as 2 whole; 2 + 1 gives 3.
    QCOMPARE(misc->mECLValue->value(), 3);
    // The adjustment floor is minus the whole hit dice, -2, and the effective level floor is 1.
    QCOMPARE(misc->mLevelAdjustmentValue->minimum(), -2);
    QCOMPARE(misc->mECLValue->minimum(), 1);
    misc->mLevelAdjustmentValue->setValue(2);
    QCOMPARE(race->GetLevelAdjustment(), 2);
    QCOMPARE(misc->mECLValue->value(), 4);
    // Effective level 5 with 2 whole hit dice means adjustment 3.
    misc->mECLValue->setValue(5);
    QCOMPARE(race->GetLevelAdjustment(), 3);
    QCOMPARE(misc->mLevelAdjustmentValue->value(), 3);
    // Never below minus the whole hit dice; the effective level stays at least 1.
    misc->mLevelAdjustmentValue->setValue(-10);
    QCOMPARE(misc->mLevelAdjustmentValue->minimum(), -2);
    QVERIFY(misc->mLevelAdjustmentValue->value() >= -2);
    QCOMPARE(misc->mECLValue->value(), 1);
    QCOMPARE(race->GetLevelAdjustment(), misc->mLevelAdjustmentValue->value());
    QVERIFY(harness.changes() > 0);
}

// The Misc. page bounds follow a hit dice change made through the type dialog while the page is
// open.
void RacePagesTest::miscFollowsTypeChange()
{
    PageRace race = HoldRace(MakeRace(2.0f));
    RacePageHarness harness(race.get());
    auto* misc = harness.show<RaceMiscFrame>(QStringLiteral("Misc."));
    QCOMPARE(misc->mLevelAdjustmentValue->minimum(), -2);
    QCOMPARE(misc->mECLValue->value(), 2);
    RacePageHarness::answerNextDialog([](QWidget* widget) {
        auto* dialog = dynamic_cast<RaceDialog*>(widget);
        QVERIFY(dialog != nullptr);
        // 6 hit dice widen the adjustment floor to -6 and raise the effective level to 6, with the
        // adjustment left at 0.
        dialog->mHitDie->setFloatValue(6.0f);
        dialog->accept();
    });
    harness.frame()->modifyType();
    QCOMPARE(race->GetHitDieCount(), 6.0f);
    QCOMPARE(misc->mLevelAdjustmentValue->minimum(), -6);
    QCOMPARE(misc->mECLValue->value(), 6);
    QCOMPARE(race->GetLevelAdjustment(), 0);
    QVERIFY(harness.window()->getHasChanged());
}

// Each new advancement row starts one past the last row's end, or one past the race's hit dice
// when there are no rows.
void RacePagesTest::advancementRows()
{
    PageRace race = HoldRace(MakeRace(2.0f));
    race->SetAdvanceClass(kDragonAdvance);
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceAdvanceFrame>(QStringLiteral("Advancement"));
    QVERIFY(page != nullptr);
    // With 2 hit dice the first row starts at 3, and its end can be no lower.
    QCOMPARE(page->mNewFrom->text(), QStringLiteral("3"));
    QCOMPARE(page->mNewTo->value(), 3);
    QCOMPARE(page->mNewTo->minimum(), 3);
    // The next size up, and the advance classes after "None".
    QCOMPARE(page->mNewSize->currentText(), QStringLiteral("Huge"));
    QCOMPARE(page->mAdvanceClass->itemText(0), QStringLiteral("None"));
    QCOMPARE(page->mAdvanceClass->count(), 3);
    QCOMPARE(page->mAdvanceClass->currentText(), QStringLiteral("Dragon Hit Dice"));
    QVERIFY(!page->mRemoveButton->isEnabled());
    QVERIFY(!page->mClearAllButton->isEnabled());

    // Ends 5, 8 and 12 give rows 3-5, 6-8 and 9-12, and the next row would start at 13.
    for (int to : {5, 8, 12}) {
        page->mNewTo->setValue(to);
        page->PerformAction(0);
    }
    QCOMPARE(TopTexts(page->mToList, 0), (QStringList{"3", "6", "9"}));
    QCOMPARE(TopTexts(page->mToList, 1), (QStringList{"5", "8", "12"}));
    QCOMPARE(TopTexts(page->mToList, 2), (QStringList{"Huge", "Huge", "Huge"}));
    QCOMPARE(page->mNewFrom->text(), QStringLiteral("13"));
    Select(page->mToList, page->mToList->topLevelItem(1));
    QVERIFY(page->mRemoveButton->isEnabled());
    // Action 1 removes the selected row 6-8; the row after it is stretched back to start at 6, so
    // the rows stay contiguous.
    page->PerformAction(1);
    QCOMPARE(TopTexts(page->mToList, 0), (QStringList{"3", "6"}));
    QCOMPARE(TopTexts(page->mToList, 1), (QStringList{"5", "12"}));
    QCOMPARE(race->GetAdvanceArray().GetAt(1)->GetMinHitDie(), 6);
    // The last row gone: the next starts after the row before it.
    Select(page->mToList, page->mToList->topLevelItem(1));
    page->PerformAction(1);
    // With only 3-5 left, the next row starts at 6.
    QCOMPARE(page->mNewFrom->text(), QStringLiteral("6"));
    // Action 2 is Clear All; with no rows, the next start falls back to hit dice 2 + 1 = 3.
    page->PerformAction(2);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    QCOMPARE(race->GetAdvanceArray().GetSize(), 0);
    QCOMPARE(page->mNewFrom->text(), QStringLiteral("3"));
    // "None" stores the null class.
    page->mAdvanceClass->setCurrentIndex(0);
    page->AdvanceClassChanged(0);
    QVERIFY(race->GetAdvanceClass().isNull());
    // Seven changes: three adds, two removals, Clear All and the class change.
    QCOMPARE(harness.changes(), 7);

    // Below one hit die the next row starts at 1; a size without one above keeps its own.
    PageRace small = HoldRace(MakeRace(0.5f));
    small->SetSizeId(7);
    RacePageHarness second(small.get());
    auto* other = second.show<RaceAdvanceFrame>(QStringLiteral("Advancement"));
    // 0.5 hit dice: the first row starts at 1. Size 7 is the largest seeded, so Huge stays.
    QCOMPARE(other->mNewFrom->text(), QStringLiteral("1"));
    QCOMPARE(other->mNewSize->currentText(), QStringLiteral("Huge"));
    // Opening and showing the page writes nothing.
    QCOMPARE(second.changes(), 0);
}

// The group box allows one group past the existing ones, up to eight; group rows head their
// attacks and renumber when one empties.
void RacePagesTest::attackGroups()
{
    PageRace race = HoldRace(MakeRace());
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceAttackFrame>(QStringLiteral("Natural Attacks"));
    QVERIFY(page != nullptr);
    // With no groups only group 1 can be chosen; after one attack, group 2 can.
    QCOMPARE(page->mGroup->maximum(), 1);
    QCOMPARE(page->mDamageDieType->currentText(), QStringLiteral("d6"));
    // d1 to d12 only.
    QCOMPARE(Util::GetIndexOfItemWithData(page->mDamageDieType, 20), -1);
    QCOMPARE(Util::GetIndexOfItemWithData(page->mDamageDieType, 0), -1);
    AddAttack(page, 1, kBite);
    QCOMPARE(page->mGroup->maximum(), 2);
    AddAttack(page, 1, kClaw, 2);
    QTreeWidgetItem* group = page->mToList->topLevelItem(0);
    QCOMPARE(group->text(0), QStringLiteral("Group 1"));
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(group->child(0)->text(0), QStringLiteral("Bite"));
    QCOMPARE(group->child(0)->text(1), QStringLiteral("Melee"));
    QCOMPARE(group->child(0)->text(2), QStringLiteral("1d6"));
    QCOMPARE(group->child(0)->text(3), QStringLiteral("Primary"));
    // A count above 1 prefixes the name; in a group the first attack is Primary and the next
    // Secondary.
    QCOMPARE(group->child(1)->text(0), QStringLiteral("2 Claw"));
    QCOMPARE(group->child(1)->text(3), QStringLiteral("Secondary"));
    // A touch attack of no damage dice.
    page->mTouch->setChecked(true);
    // Touch with 0 dice: the kind reads Melee (touch) and the damage column is empty.
    page->mDamageDieCount->setValue(0);
    AddAttack(page, 2, kClaw);
    QTreeWidgetItem* second = page->mToList->topLevelItem(1);
    QCOMPARE(second->text(0), QStringLiteral("Group 2"));
    QCOMPARE(second->child(0)->text(1), QStringLiteral("Melee (touch)"));
    QCOMPARE(second->child(0)->text(2), QString());
    // Group rows cannot be removed, attack rows can.
    group = page->mToList->topLevelItem(0);
    Select(page->mToList, group);
    QVERIFY(!page->mRemoveButton->isEnabled());
    // The only attack of group 1 gone (twice): the former group 2 becomes group 1.
    Select(page->mToList, group->child(0));
    QVERIFY(page->mRemoveButton->isEnabled());
    // Removing Bite and then the two claws empties group 1, so the touch attack's group moves up
    // and is renamed Group 1.
    page->PerformAction(1);
    Select(page->mToList, page->mToList->topLevelItem(0)->child(0));
    page->PerformAction(1);
    QCOMPARE(race->GetOffenseGroupArray().GetSize(), 1);
    QCOMPARE(TopTexts(page->mToList), QStringList{QStringLiteral("Group 1")});
    QCOMPARE(page->mToList->topLevelItem(0)->child(0)->text(1), QStringLiteral("Melee (touch)"));
    // At most eight groups.
    for (int i = 0; i < 10; ++i)
        AddAttack(page, page->mGroup->maximum(), kBite);
    // Ten adds into the highest offered group opened new groups until eight existed; after that
    // the box's maximum stays 8.
    QCOMPARE(race->GetOffenseGroupArray().GetSize(), 8);
    QCOMPARE(page->mGroup->maximum(), 8);
    // Clear All: the next attack is attack 0 of a new group 1.
    page->PerformAction(2);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    QCOMPARE(page->mGroup->maximum(), 1);
    AddAttack(page, 1, kBite);
    QVERIFY(race->GetAttack(0) != nullptr);
    QCOMPARE(race->GetOffenseGroup(0)->GetOffenseItem(0)->GetOffenseId(), 0);
    // 17 is the sum of the calls made: 3 adds, 2 removals, 10 adds, Clear All and the last add.
    QCOMPARE(harness.changes(), 17);
}

// A file can hold more groups than the page lets a user create, and an entry pointing at no
// attack; the page must show and save both.
void RacePagesTest::attackFileWithManyGroupsAndADanglingEntry()
{
    PageRace race = HoldRace(MakeRace());
    // Groups are added directly on the race, outside the page's eight-group cap; each gets one
    // bite attack.
    for (int group = 0; group < 10; ++group) {
        FCRef<DAttackInfo> attack(new DAttackInfo);
        attack->SetItemGuid(kBite);
        attack->SetDamageDieCount(1);
        attack->SetDamageDieId(4);
        race->AddAttack(attack.get(), -1);
        race->AddOffenseToGroup(DOffenseItem::kOffenseAttack, attack->GetItemId(), 1025, group);
    }
    // An entry whose attack the file does not hold.
    race->AddOffenseToGroup(DOffenseItem::kOffenseAttack, 99, 1, 3);
    const QString path = ThePagesWorld().world->Root() + QStringLiteral("/TenGroups.rac");
    QVERIFY(race->SaveToFile(FCString(path)));

    {
        // A harness with no race; the window's own load fills it from the file.
        RacePageHarness harness(nullptr);
        QVERIFY(harness.frame()->loadFromFile(path));
        auto* page = harness.show<RaceAttackFrame>(QStringLiteral("Natural Attacks"));
        QVERIFY(page != nullptr);
        // All ten groups are listed, while the group box still caps new attacks at 8.
        QCOMPARE(page->mToList->topLevelItemCount(), 10);
        QCOMPARE(page->mToList->topLevelItem(9)->text(0), QStringLiteral("Group 10"));
        QCOMPARE(page->mGroup->maximum(), 8);
        QTreeWidgetItem* dangling = page->mToList->topLevelItem(3)->child(1);
        QVERIFY(dangling != nullptr);
        // A dangling entry is listed by its number in place of an attack name.
        QCOMPARE(dangling->text(0), QStringLiteral("Missing attack 99"));
        // The dangling entry can be removed; its group keeps its attack.
        Select(page->mToList, dangling);
        QVERIFY(page->mRemoveButton->isEnabled());
        page->PerformAction(1);
        QCOMPARE(page->mToList->topLevelItem(3)->childCount(), 1);
        // Group 2 (index 1) gains a claw, so after reloading it holds two items and group index 3
        // holds one.
        AddAttack(page, 2, kClaw);
        QVERIFY(harness.frame()->saveToFile(path));
    }
    PageRace loaded = HoldRace(DRace::CreateFromFile(FCString(path), false));
    QVERIFY(loaded != nullptr);
    QCOMPARE(loaded->GetOffenseGroupArray().GetSize(), 10);
    QCOMPARE(loaded->GetOffenseGroup(3)->GetOffenseItemCount(), 1);
    QCOMPARE(loaded->GetOffenseGroup(1)->GetOffenseItemCount(), 2);
}

// Selecting a special attack opens one number box per %d in its name and resets the boxes.
void RacePagesTest::specialParameters()
{
    PageRace race = HoldRace(MakeRace());
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceSpecialFrame>(QStringLiteral("Special"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->mFromList->headerItem()->text(0), QStringLiteral("Special Attacks"));
    const struct
    {
        const char* record;
        bool p1, p2, p3;
    } cases[] = {{"Breath Weapon XdY", true, true, false},
                 {"Frightful Presence", false, false, false},
                 {"Odd %s %n X", true, false, false}};
    // Every box is opened and box 3 set to 7 first, so the checks see what selecting the row
    // changed.
    for (const auto& c : cases) {
        page->mSpinParam1->setEnabled(true);
        page->mSpinParam2->setEnabled(true);
        page->mSpinParam3->setEnabled(true);
        page->mSpinParam3->setValue(7);
        Select(page->mFromList, Row(page->mFromList, QString::fromLatin1(c.record)));
        QCOMPARE(page->mSpinParam1->isEnabled(), c.p1);
        QCOMPARE(page->mSpinParam2->isEnabled(), c.p2);
        QCOMPARE(page->mSpinParam3->isEnabled(), c.p3);
        // Selection resets box 3 to 0 whether or not it stays enabled.
        QCOMPARE(page->mSpinParam3->value(), 0);
        QVERIFY(page->mAddButton->isEnabled());
    }
    // Numbers go into the description; "%s" and "%n" show as they stand.
    Select(page->mFromList, Row(page->mFromList, QStringLiteral("Breath Weapon XdY")));
    page->mSpinParam1->setValue(6);
    page->mSpinParam2->setValue(10);
    // Action 0 adds the attack with the numbers in place of X and Y: 6 and 10 give Breath Weapon
    // 6d10.
    page->PerformAction(0);
    Select(page->mFromList, Row(page->mFromList, QStringLiteral("Odd %s %n X")));
    page->mSpinParam1->setValue(3);
    page->PerformAction(0);
    QVERIFY(Row(page->mToList, QStringLiteral("Breath Weapon 6d10")) != nullptr);
    QVERIFY(Row(page->mToList, QStringLiteral("Odd %s %n 3")) != nullptr);
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Breath Weapon XdY"))), 1);
    // Params are zero-based: index 1 holds the second number, 10.
    QCOMPARE(race->GetSpecialAttack(kBreath)->GetParam(1), 10);
    // Removing gives the record back.
    Select(page->mToList, Row(page->mToList, QStringLiteral("Breath Weapon 6d10")));
    QVERIFY(page->mRemoveButton->isEnabled());
    // Edit stays off for this kind of attack; the spell test checks where it turns on.
    QVERIFY(!page->mEditButton->isEnabled());
    page->PerformAction(1);
    QVERIFY(!race->HasSpecialAttack(kBreath));
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Breath Weapon XdY"))), 0);
    // Three changes: two adds and one removal.
    QCOMPARE(harness.changes(), 3);
}

// The user reads an entry's numbers as letters beside their boxes, types them and clicks Add:
// no "%d" is shown, and only the boxes the entry takes are open.
void RacePagesTest::specialEntriesNameTheirNumbersByLetters()
{
    PageRace race = HoldRace(MakeRace());
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceSpecialFrame>(QStringLiteral("Special"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    for (const QString& text : TopTexts(page->mFromList))
        QVERIFY2(!text.contains(QLatin1Char('%')) || text == QLatin1String("Odd %s %n X"), qPrintable(text));
    // The labels carry mnemonics, hence the ampersands.
    QCOMPARE((QStringList{page->mParamLabel1->text(), page->mParamLabel2->text(), page->mParamLabel3->text()}),
             (QStringList{QStringLiteral("&X"), QStringLiteral("&Y"), QStringLiteral("&Z")}));
    const struct
    {
        const char* entry;
        int numbers;
    } cases[] = {{"Breath Weapon XdY", 2}, {"Frightful Presence", 0}, {"Odd %s %n X", 1}};
    for (const auto& c : cases) {
        QVERIFY(ClickRow(page->mFromList, Row(page->mFromList, QString::fromLatin1(c.entry))));
        const QLabel* labels[] = {page->mParamLabel1, page->mParamLabel2, page->mParamLabel3};
        const QSpinBox* boxes[] = {page->mSpinParam1, page->mSpinParam2, page->mSpinParam3};
        for (int i = 0; i < 3; ++i) {
            // A label is enabled together with its box, and only for as many boxes as the entry
            // takes numbers.
            QCOMPARE(boxes[i]->isEnabled(), i < c.numbers);
            QCOMPARE(labels[i]->isEnabled(), i < c.numbers);
        }
    }
    QVERIFY(ClickRow(page->mFromList, Row(page->mFromList, QStringLiteral("Breath Weapon XdY"))));
    // The values go in through RetypeText and the Add button is clicked, not set through setValue
    // and PerformAction.
    RetypeText(page->mSpinParam1, QStringLiteral("6"));
    RetypeText(page->mSpinParam2, QStringLiteral("10"));
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QVERIFY2(Row(page->mToList, QStringLiteral("Breath Weapon 6d10")) != nullptr, qPrintable(TopTexts(page->mToList).join(", ")));
    QCOMPARE(race->GetSpecialAttack(kBreath)->GetParam(0), 6);
}

// Every list of the Proficiency page reads by name, whatever order the race holds its weapons in.
void RacePagesTest::proficiencyListsByName()
{
    PageRace race = HoldRace(MakeRace());
    // Added out of name order: trident, dagger, then the spiked chain.
    for (const QUuid& weapon : {kTrident, kDagger, kSpikedChain})
        race->AddWeaponProf(weapon);
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceProfFrame>(QStringLiteral("Proficiency"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    const QStringList byName = {QStringLiteral("Chain, Spiked"), QStringLiteral("Dagger"), QStringLiteral("Trident")};
    QCOMPARE(TopTexts(page->mToList), byName);
    // The source list shows all four seeded weapons, also by name.
    QCOMPARE(TopTexts(page->mFromList), (QStringList{QStringLiteral("Chain, Spiked"), QStringLiteral("Dagger"),
                                                     QStringLiteral("Greatsword"), QStringLiteral("Trident")}));
    // One more, clicked and added: in its place by name.
    QVERIFY(ClickRow(page->mFromList, Row(page->mFromList, QStringLiteral("Greatsword"))));
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    // Greatsword lands between Dagger and Trident, not at the end.
    QCOMPARE(TopTexts(page->mToList), (QStringList{QStringLiteral("Chain, Spiked"), QStringLiteral("Dagger"),
                                                   QStringLiteral("Greatsword"), QStringLiteral("Trident")}));
}

// New Race, answered with OK: the race starts with the shipped human's ages, heights and
// weights (race_ages.csv, race_height_weight.csv), not with 0.
void RacePagesTest::newRaceStartsWithTheHumansAgesAndBody()
{
    // If the variable is unset the path starts at /Core and the copy fails, with that path in the
    // message.
    const QString shipped = qEnvironmentVariable("VALTOR_STAGE_DIR") + QStringLiteral("/Core/Races/Human.rac");
    const QString human = ThePagesWorld().world->Root() + QStringLiteral("/Core/Races/Human.rac");
    QVERIFY2(QFile::copy(shipped, human), qPrintable(shipped));
    // Reports the copied file to DObjectManager as a saved race file before the dialog opens.
    DObjectManager::HandleRaceSave(FCString(human));
    RaceDialog dialog(nullptr, "RaceDialog", true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // OK is clicked with nothing filled in.
    QTest::mouseClick(dialog.mOkButton, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const DRace* race = dialog.GetRace();
    QVERIFY(race != nullptr);
    QCOMPARE((QList<int>{race->GetStartAge(kAgeAdult), race->GetStartAge(kAgeMiddle), race->GetStartAge(kAgeOld),
                         race->GetStartAge(kAgeVenerable)}),
             (QList<int>{15, 35, 53, 70}));
    // Maximum age modifier 4d10.
    QCOMPARE(race->GetMaxAgeMod().GetDieCount(), 4);
    QCOMPARE(int(race->GetMaxAgeMod().GetDieType()), 10);
    // Gender 0 is male, 1 female, as the race's page has them.
    const struct
    {
        int gender;
        int height, weight;
    } bodies[] = {{0, 58, 120}, {1, 53, 85}};
    for (const auto& body : bodies) {
        QCOMPARE(race->GetStartHeight(body.gender), body.height);
        QCOMPARE(race->GetStartWeight(body.gender), body.weight);
        QCOMPARE(race->GetHeightMod(body.gender).GetDieCount(), 2);
        QCOMPARE(int(race->GetHeightMod(body.gender).GetDieType()), 10);
        QCOMPARE(race->GetWeightMod(body.gender).GetDieCount(), 2);
        QCOMPARE(int(race->GetWeightMod(body.gender).GetDieType()), 4);
    }
}

void RacePagesTest::specialSpellLikeAndCasterAttacks()
{
    PageRace race = HoldRace(MakeRace());
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceSpecialFrame>(QStringLiteral("Special"));
    // A cancelled spell picker adds nothing and leaves the record usable.
    Select(page->mFromList, Row(page->mFromList, QStringLiteral("Spell-Like Abilities")));
    // The callback rejects the spell picker as a cancelling user would.
    RacePageHarness::answerNextDialog([](QWidget* dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("PickerSpells"));
        static_cast<QDialog*>(dialog)->reject();
    });
    page->PerformAction(0);
    QCOMPARE(race->GetSpecialAttackArray().GetSize(), 0);
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Spell-Like Abilities"))), 0);
    // The cancelled add still counts one change while the race gains no attack.
    QCOMPARE(harness.changes(), 1);

    // Accepted with a spell: one attack with its spell row; the record is used up.
    RacePageHarness::answerNextDialog([](QWidget* widget) {
        auto* picker = dynamic_cast<PickerSpells*>(widget);
        QVERIFY(picker != nullptr);
        Select(picker->mFromList, Row(picker->mFromList, QStringLiteral("Fireball")));
        picker->PerformAction(0);
        picker->accept();
    });
    // Fireball moved into the picker's chosen list and accepted gives one spell-like attack
    // holding one spell.
    page->PerformAction(0);
    auto* spells = dynamic_cast<DSpecialAttackSpells*>(race->GetSpecialAttack(kSpellLike));
    QVERIFY(spells != nullptr);
    QCOMPARE(spells->GetSpellArray().GetSize(), 1);
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Spell-Like Abilities"))), 1);
    QTreeWidgetItem* spellRow = Row(page->mToList, QStringLiteral("Spell-Like Abilities"));
    QVERIFY(spellRow != nullptr);
    QCOMPARE(spellRow->childCount(), 1);
    // AttackOfRow maps the parent row back to the race's attack object.
    QVERIFY(page->AttackOfRow(spellRow) == spells);
    // Edit: on the attack's row only.
    Select(page->mToList, spellRow->child(0));
    QVERIFY(!page->mEditButton->isEnabled());
    Select(page->mToList, spellRow);
    QVERIFY(page->mEditButton->isEnabled());
    RacePageHarness::answerNextDialog([](QWidget* widget) {
        auto* picker = dynamic_cast<PickerSpells*>(widget);
        QVERIFY(picker != nullptr);
        QCOMPARE(picker->mToList->topLevelItemCount(), 1);
        // Action 2 in the picker clears its chosen list, so accepting leaves the attack with no
        // spells.
        picker->PerformAction(2);
        picker->accept();
    });
    page->EditSpecialAttack();
    QCOMPARE(spells->GetSpellArray().GetSize(), 0);
    // Three changes: the cancelled add, the accepted add and the edit.
    QCOMPARE(harness.changes(), 3);

    // Cast as a class: the record stays usable, and each class is offered once.
    QStringList offered;
    // Queues a callback that records the classes the caster picker offers, checks whether OK is
    // enabled, and accepts or rejects to match; offered is captured by reference and filled when
    // the picker opens during PerformAction.
    auto pickCaster = [&offered](bool expectOk) {
        RacePageHarness::answerNextDialog([&offered, expectOk](QWidget* widget) {
            auto* picker = dynamic_cast<PickerSpellCaster*>(widget);
            QVERIFY(picker != nullptr);
            offered.clear();
            for (int i = 0; i < picker->mCombo1->count(); ++i)
                offered << picker->mCombo1->itemText(i);
            QCOMPARE(picker->mOkButton->isEnabled(), expectOk);
            if (expectOk)
                picker->accept();
            else
                picker->reject();
        });
    };
    Select(page->mFromList, Row(page->mFromList, QStringLiteral("Spells")));
    pickCaster(true);
    // Spells stays free after an add (state 0), unlike the other records, so it can be added
    // again.
    page->PerformAction(0);
    QCOMPARE(offered, (QStringList{QStringLiteral("Sorcerer"), QStringLiteral("Wizard")}));
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Spells"))), 0);
    pickCaster(true);
    page->PerformAction(0);
    // A class already used by a caster attack is not offered again: Sorcerer is gone, Wizard is
    // left.
    QCOMPARE(offered, QStringList{QStringLiteral("Wizard")});
    pickCaster(false);
    // With both classes taken the combo is empty and OK is disabled, so the picker is rejected and
    // nothing is added.
    page->PerformAction(0);
    QCOMPARE(offered, QStringList());
    int casters = 0;
    for (int i = 0; i < race->GetSpecialAttackArray().GetSize(); ++i)
        casters += race->GetSpecialAttackArray().GetAt(i)->GetAttackType() == DSpecialAttack::kAttackSpellCaster ? 1 : 0;
    // Two caster attacks, one per class.
    QCOMPARE(casters, 2);
    // Another kind turns Edit off.
    Select(page->mToList, Row(page->mToList, QStringLiteral("Spell-Like Abilities")));
    QVERIFY(page->mEditButton->isEnabled());
    // Switching to another kind of special turns Edit off even with a spell-like row selected.
    page->mSpecialType->setCurrentIndex(1);
    page->SpecialTypeChanged(1);
    QVERIFY(!page->mEditButton->isEnabled());
}

// The Special page's other two kinds: qualities with number boxes, and free-text features.
void RacePagesTest::specialQualitiesAndFeatures()
{
    PageRace race = HoldRace(MakeRace());
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceSpecialFrame>(QStringLiteral("Special"));
    page->mSpecialType->setCurrentIndex(1);
    page->SpecialTypeChanged(1);
    // Switching the kind changes only the view, not the race.
    QCOMPARE(harness.changes(), 0);
    QCOMPARE(page->mToList->headerItem()->text(0), QStringLiteral("Special Qualities"));
    // Four "%d" take three numbers.
    Select(page->mFromList, Row(page->mFromList, QStringLiteral("Damage Reduction X/Y/Z/%d")));
    QVERIFY(page->mSpinParam3->isEnabled());
    Select(page->mFromList, Row(page->mFromList, QStringLiteral("Darkvision X ft.")));
    QVERIFY(page->mSpinParam1->isEnabled());
    QVERIFY(!page->mSpinParam2->isEnabled());
    page->mSpinParam1->setValue(60);
    // 60 goes into X: Darkvision 60 ft.
    page->PerformAction(0);
    QVERIFY(race->HasRacialSpecialQuality(kDarkvision));
    QVERIFY(Row(page->mToList, QStringLiteral("Darkvision 60 ft.")) != nullptr);
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Darkvision X ft."))), 1);
    Select(page->mToList, Row(page->mToList, QStringLiteral("Darkvision 60 ft.")));
    page->PerformAction(1);
    QVERIFY(!race->HasRacialSpecialQuality(kDarkvision));
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Darkvision X ft."))), 0);

    // Other: free texts, the same one twice.
    page->mSpecialType->setCurrentIndex(2);
    page->SpecialTypeChanged(2);
    // The free-text kind hides the record list; Add depends only on the text box.
    QVERIFY(page->mFromList->isHidden());
    QVERIFY(!page->mAddButton->isEnabled());
    // The same text twice is kept twice; each Add empties the box and disables Add again.
    for (int i = 0; i < 2; ++i) {
        page->mRaceFeature->setText(QStringLiteral("Scent"));
        QVERIFY(page->mAddButton->isEnabled());
        page->PerformAction(0);
        QCOMPARE(page->mRaceFeature->text(), QString());
        QVERIFY(!page->mAddButton->isEnabled());
    }
    QCOMPARE(race->GetRaceFeatureArray().GetSize(), 2);
    Select(page->mToList, page->mToList->topLevelItem(0));
    page->PerformAction(1);
    QCOMPARE(race->GetRaceFeatureArray().GetSize(), 1);
    QCOMPARE(page->mToList->topLevelItemCount(), 1);
    // Five changes: the darkvision add and removal, two features and one removal.
    QCOMPARE(harness.changes(), 5);
}

// An automatic language is shown as used in both source lists and kept out of the bonus languages;
// a bonus language is shown as used only in the bonus source list.
void RacePagesTest::languagesGreyEachOther()
{
    PageRace race = HoldRace(MakeRace());
    RacePageHarness harness(race.get());
    harness.window()->show();
    auto* page = harness.show<RaceLangFrame>(QStringLiteral("Language"));
    QVERIFY(page != nullptr);
    // All three seeded languages.
    QCOMPARE(page->mFromList->topLevelItemCount(), 3);
    // Automatic Draconic greys it in both lists and is locked.
    Select(page->mFromList, Row(page->mFromList, QStringLiteral("Draconic")));
    // Selecting a row shows its HelpText in the window's help box.
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Dragons speak it."));
    // Action 0 on the first pair of lists adds the selection as an automatic language.
    page->PerformAction(0);
    QVERIFY(race->GetLanguagePointer(kDraconic) != nullptr);
    QVERIFY(race->GetLanguagePointer(kDraconic)->HasLanguageFlag(8));
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Draconic"))), 1);
    QCOMPARE(State(Row(page->mFromList2, QStringLiteral("Draconic"))), 1);
    // Add All takes the others; a second one adds nothing.
    page->PerformAction2(3);
    QCOMPARE(race->GetAvailableLanguageArray().GetSize(), 2);
    QCOMPARE(State(Row(page->mFromList2, QStringLiteral("Common"))), 1);
    // Everything available is already a bonus language, so a second Add All changes nothing.
    page->PerformAction2(3);
    QCOMPARE(race->GetAvailableLanguageArray().GetSize(), 2);
    QVERIFY(!race->HasAvailableLanguage(kDraconic));
    // Common automatic too, then removed: still a bonus language, so still grey there.
    Select(page->mFromList, Row(page->mFromList, QStringLiteral("Common")));
    page->PerformAction(0);
    // Common is now both automatic and bonus; the bonus list still holds two.
    QCOMPARE(page->mToList2->topLevelItemCount(), 2);
    Select(page->mToList, Row(page->mToList, QStringLiteral("Common")));
    page->PerformAction(1);
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Common"))), 0);
    QCOMPARE(State(Row(page->mFromList2, QStringLiteral("Common"))), 1);
    // Clearing the bonus languages leaves the automatic ones.
    page->PerformAction2(2);
    QCOMPARE(race->GetAvailableLanguageArray().GetSize(), 0);
    QVERIFY(race->GetLanguagePointer(kDraconic) != nullptr);
    QCOMPARE(State(Row(page->mFromList2, QStringLiteral("Common"))), 0);
    QCOMPARE(State(Row(page->mFromList2, QStringLiteral("Draconic"))), 1);
    // Clearing the automatic ones makes them choosable as bonus languages again.
    page->PerformAction(2);
    QCOMPARE(State(Row(page->mFromList2, QStringLiteral("Draconic"))), 0);
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Draconic"))), 0);
    // Help follows the clicks; a click beside the rows empties it.
    page->ItemHelp(Row(page->mFromList2, QStringLiteral("Elven")));
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Elves speak it."));
    harness.show(QStringLiteral("Stats"));
    harness.show(QStringLiteral("Language"));
    // Changing pages empties the help text.
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QString());
    page->ClearHelpText();
    // ClearHelpText is expected to bring back the help of the last clicked language, Elven.
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Elves speak it."));
    // A click 3 pixels above the bottom of the viewport, below the rows, hits no row and empties
    // the help.
    QTest::mouseClick(page->mToList->viewport(), Qt::LeftButton, {}, QPoint(5, page->mToList->viewport()->height() - 3));
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QString());
    QCOMPARE(harness.changes(), 7);
    harness.window()->hide();
}

// Edits made on every page reach the saved file and show again when the file is reopened.
void RacePagesTest::saveAndReloadKeepEveryEdit()
{
    PageRace race = HoldRace(MakeRace(2.0f));
    const QString path = ThePagesWorld().world->Root() + QStringLiteral("/EveryPage.rac");
    {
        RacePageHarness harness(race.get());
        auto* misc = harness.show<RaceMiscFrame>(QStringLiteral("Misc."));
        misc->mCR->setFloatValue(0.5f);
        misc->mLevelAdjustmentValue->setValue(2);
        misc->mReach->setValue(10);
        Util::SetCurrentItemWithData(misc->mAlign, 9);
        // AlignChanged and RaceFamilyChanged write the chosen data ids, 9 and 2, to the race.
        misc->AlignChanged(misc->mAlign->currentIndex());
        Util::SetCurrentItemWithData(misc->mRaceFamilyCombo, 2);
        misc->RaceFamilyChanged(misc->mRaceFamilyCombo->currentIndex());
        auto* advance = harness.show<RaceAdvanceFrame>(QStringLiteral("Advancement"));
        advance->mNewTo->setValue(6);
        advance->PerformAction(0);
        auto* attacks = harness.show<RaceAttackFrame>(QStringLiteral("Natural Attacks"));
        AddAttack(attacks, 1, kBite);
        AddAttack(attacks, 2, kClaw, 2);
        auto* special = harness.show<RaceSpecialFrame>(QStringLiteral("Special"));
        Select(special->mFromList, Row(special->mFromList, QStringLiteral("Frightful Presence")));
        special->PerformAction(0);
        auto* languages = harness.show<RaceLangFrame>(QStringLiteral("Language"));
        Select(languages->mFromList, Row(languages->mFromList, QStringLiteral("Elven")));
        languages->PerformAction(0);
        QVERIFY(harness.frame()->saveToFile(path));
    }
    // CreateFromFile builds a separate race from the file, so these checks test what the file
    // holds.
    PageRace loaded = HoldRace(DRace::CreateFromFile(FCString(path), false));
    QVERIFY(loaded != nullptr);
    QCOMPARE(loaded->GetChallengeRating(), 0.5f);
    QCOMPARE(loaded->GetLevelAdjustment(), 2);
    QCOMPARE(loaded->GetRaceSizeStat(kRaceReach), 10.0f);
    QCOMPARE(loaded->GetAlignmentId(), 9);
    QCOMPARE(loaded->GetRaceFamilyId(), 2);
    QCOMPARE(loaded->GetAdvanceArray().GetSize(), 1);
    QCOMPARE(loaded->GetAdvanceArray().GetAt(0)->GetMaxHitDie(), 6);
    QCOMPARE(loaded->GetOffenseGroupArray().GetSize(), 2);
    // Attack index 1 is the claw added with count 2.
    QCOMPARE(loaded->GetAttack(1)->GetOffenseCount(), 2);
    QVERIFY(loaded->HasSpecialAttack(kFright));
    QVERIFY(loaded->GetLanguagePointer(kElven) != nullptr);

    // The reopened window shows them.
    RacePageHarness reopened(nullptr);
    QVERIFY(reopened.frame()->loadFromFile(path));
    auto* attacks = reopened.show<RaceAttackFrame>(QStringLiteral("Natural Attacks"));
    QCOMPARE(attacks->mToList->topLevelItemCount(), 2);
    auto* misc = reopened.show<RaceMiscFrame>(QStringLiteral("Misc."));
    QCOMPARE(misc->mCR->text(), QStringLiteral("1/2"));
    // Loading the file and showing pages reports no changes.
    QCOMPARE(reopened.changes(), 0);
}

// Writes two PNGs of filled pages into the folder named by VALTOR_SCREENSHOT_DIR, and is skipped
// when it is unset.
void RacePagesTest::screenshots()
{
    const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (shots.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    PageRace race = HoldRace(MakeRace(8.0f));
    race->AddSubType(1);
    RacePageHarness harness(race.get());
    harness.window()->resize(900, 560);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.window()->PostShowSetup();
    auto* attacks = harness.show<RaceAttackFrame>(QStringLiteral("Natural Attacks"));
    // A 2d8 bite and two 1d6 claws in group 1, and a 2d6 bite in group 2.
    Util::SetCurrentItemWithData(attacks->mDamageDieType, 8);
    attacks->mDamageDieCount->setValue(2);
    AddAttack(attacks, 1, kBite);
    attacks->mDamageDieCount->setValue(1);
    Util::SetCurrentItemWithData(attacks->mDamageDieType, 6);
    AddAttack(attacks, 1, kClaw, 2);
    attacks->mDamageDieCount->setValue(2);
    AddAttack(attacks, 2, kBite);
    QVERIFY(Settled(harness.window()));
    QVERIFY(harness.window()->grab().save(shots + QStringLiteral("/race-attacks.png")));

    auto* special = harness.show<RaceSpecialFrame>(QStringLiteral("Special"));
    Select(special->mFromList, Row(special->mFromList, QStringLiteral("Breath Weapon XdY")));
    special->mSpinParam1->setValue(6);
    special->mSpinParam2->setValue(10);
    special->PerformAction(0);
    Select(special->mFromList, Row(special->mFromList, QStringLiteral("Spell-Like Abilities")));
    RacePageHarness::answerNextDialog([](QWidget* widget) {
        auto* picker = dynamic_cast<PickerSpells*>(widget);
        QVERIFY(picker != nullptr);
        picker->mSpinBox2->setValue(3);
        Select(picker->mFromList, Row(picker->mFromList, QStringLiteral("Fireball")));
        picker->PerformAction(0);
        picker->accept();
    });
    special->PerformAction(0);
    Select(special->mToList, Row(special->mToList, QStringLiteral("Spell-Like Abilities")));
    QVERIFY(Settled(harness.window()));
    QVERIFY(harness.window()->grab().save(shots + QStringLiteral("/race-special.png")));
    harness.window()->hide();
}
