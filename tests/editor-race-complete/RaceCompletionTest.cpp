/*
 * Drives each page of the race editor against a small database and installation built once per
 * run. initTestCase fills the shared TestWorld held by TheWorld() from RowsSql and writes a few
 * portrait pictures, and cleanupTestCase closes it. Every test in between reads that same world.
 * Each test makes a fresh race with MakeRace, wraps it in a RacePageHarness and shows a page by
 * its list entry. It then works the widgets or calls the page's slots directly, and checks the
 * widgets, the race object and the harness's count of changes. The screenshots test runs only when
 * an environment variable names a folder, and it overwrites the PC portrait files that later tests
 * would read.
 */
#include "tests/editor-race-complete/RaceCompletionTest.h"

#include "System/DOptions.h"
#include "System/FCArchive.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "tests/common/RacePageHarness.h"
#include "tests/common/Settle.h"
#include "tests/common/TestWorld.h"
#include "tests/common/SqlText.h"
#include "tests/common/WidgetTexts.h"
#include "System/UIListItems.h"
#include "core/character/DFamiliarBonus.h"
#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "editor/race/RaceAgeHeightFrame.h"
#include "editor/race/RaceClimateRoleFrame.h"
#include "editor/race/RaceDescFrame.h"
#include "editor/race/RaceFamiliarFrame.h"
#include "editor/race/RaceGodFrame.h"
#include "editor/race/RacePortraitFrame.h"
#include "editor/race/RaceProfFrame.h"
#include "core/records/Class.h"
#include "core/records/DTargetData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>
#include <memory>

namespace {

// Builds a fixed UUID whose last group is n in decimal, padded with zeros to 12 digits, so G(23)
// ends in 000000000023. Distinct n give distinct ids, which lets the seed rows and the checks name
// the same record through one constant.
QUuid G(int n) { return QUuid::fromString(QStringLiteral("{e3500000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

// MakeRace gives every race this class guid, and RowsSql inserts the matching class row.
const QUuid kDragon = G(1);
const QUuid kMoradel = G(10);
const QUuid kSylvara = G(11);
const QUuid kOpenGod = G(12);
// The seed rows make this weapon act as kWaraxe, so the Proficiency page must leave it out of its
// source list.
const QUuid kLongsword = G(20);
const QUuid kWaraxe = G(21);
const QUuid kThrownAxe = G(22);
const QUuid kUrgrosh = G(23);
const QUuid kListen = G(30);
const QUuid kCraft = G(31);
const QUuid kCraftBows = G(32);
// Sneak Attack's name holds "%d" and Odd's holds "%s"; familiarBonuses checks that only the first
// has a number filled in.
const QUuid kEvasion = G(40);
const QUuid kSneak = G(41);
const QUuid kOdd = G(42);
// These two feats are the only targets listed when a companion restriction is of the feat kind.
const QUuid kAlertness = G(50);
const QUuid kIronWill = G(51);


// Returns the seed rows as INSERT statements, one per line, for BuildDatabase in initTestCase.
// Each table holds just the rows the checks rely on. Several id columns have gaps (dice 1, 4, 6
// ..., companions 0, 1, 3, alignments 9 and 18), and the tests pick entries by these stored ids
// through SetCurrentItemWithData rather than by row index.
QString RowsSql()
{
    QStringList sql;
    sql << QStringLiteral("INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES"
                          " ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1, 'Core', '');");
    // Id 5 is the size that MakeRace sets on each race.
    sql << QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (4, 'Small'), (5, 'Medium'), (6, 'Large');");
    sql << QStringLiteral("INSERT INTO [info Size Direction] (Id, Name) VALUES (0, 'Tall'), (1, 'Long');");
    sql << QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId) VALUES"
                          " (%1, 'Dragon', 'Drg', 2, 12);")
               .arg(Q(kDragon));
    // climatesAndRoles expects these four in id order and stores ids 1, 2 and 3 when it adds Cold,
    // Temperate and Warm.
    sql << QStringLiteral("INSERT INTO [types Climate] (Id, Name) VALUES (0, 'Any'), (1, 'Cold'), (2, 'Temperate'),"
                          " (3, 'Warm');");
    // climatesAndRoles starts its race with Leader (2) and then adds Brute (0), which is appended
    // to give {2, 0}.
    sql << QStringLiteral("INSERT INTO [types Race Role] (Id, Name) VALUES (0, 'Brute'), (1, 'Skirmisher'),"
                          " (2, 'Leader');");
    // The Age page's height and weight boxes list d1 to d12 and its maximum-age box lists d1 to
    // d100, so None (0) appears in neither. A d20 height die or a d7, which has no row here, must
    // still be shown and kept.
    sql << QStringLiteral("INSERT INTO [types Dice] (Id, Name) VALUES (0, 'None'), (1, 'd1'), (4, 'd4'), (6, 'd6'),"
                          " (8, 'd8'), (10, 'd10'), (12, 'd12'), (20, 'd20'), (100, 'd100');");
    // Deities marked by the database's true (-1), by another non-zero value, and one open to all.
    sql << QStringLiteral("INSERT INTO [info God] (Guid, Name, RestrictedByRace, HelpText) VALUES"
                          " (%1, 'Moradel', -1, 'Forge father.'), (%2, 'Sylvara', 2, 'Moon of the woods.'),"
                          " (%3, 'Open God', 0, 'For all.');")
               .arg(Q(kMoradel), Q(kSylvara), Q(kOpenGod));
    // A thrown axe counts as the waraxe: only the base weapons are offered.
    sql << QStringLiteral("INSERT INTO [info Weapons] (Guid, Name, ActsAs) VALUES (%1, 'Longsword', %1),"
                          " (%2, 'Waraxe, Dwarven', %2), (%3, 'Waraxe, Dwarven (thrown)', %2), (%4, 'Urgrosh', %4);")
               .arg(Q(kLongsword), Q(kWaraxe), Q(kThrownAxe), Q(kUrgrosh));
    // proficiencies moves the race through families 0, 2 and 3, and then 7, which has no row, to
    // check the optional-weapons title.
    sql << QStringLiteral("INSERT INTO [types Race Family] (Id, Name) VALUES (0, 'None'), (2, 'Dwarf'), (3, 'Elf');");
    // Two optional weapons belong to family 2 (Dwarf); the Proficiency page lists them by name as
    // Urgrosh, then Waraxe, Dwarven. Family 3 has none.
    sql << QStringLiteral("INSERT INTO [info Racial Weapon Proficiency] (RaceGuid, RaceFamilyID, WeaponGuid) VALUES"
                          " ('{00000000-0000-0000-0000-000000000000}', 2, %1),"
                          " ('{00000000-0000-0000-0000-000000000000}', 2, %2);")
               .arg(Q(kWaraxe), Q(kUrgrosh));
    // The Companion page lists these sorted by name, so Animal Companion (id 3) comes first.
    sql << QStringLiteral("INSERT INTO [types Companion] (Id, Name) VALUES (0, 'Familiar'), (1, 'Special Mount'),"
                          " (3, 'Animal Companion');");
    // Kind 0 needs no target and is the default. Kind 10 aims at a skill and kind 11 at a class
    // feature, which fill the target box. Kind 9 is used to show a bonus stored without any target
    // data.
    sql << QStringLiteral("INSERT INTO [types Familiar Bonus] (Id, Name) VALUES (0, 'Strength'), (6, 'Fortitude Save'),"
                          " (9, 'Hit Points'), (10, 'Skill'), (11, 'Class Feature');");
    // Craft is multi and has a sub-skill row below, so the skill targets read "Craft: Bowmaking"
    // and "Listen", sorted, with no plain Craft entry.
    sql << QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME, IsMulti, StatId, Untrain) VALUES"
                          " (1, %1, 'Listen', 0, 4, 1), (2, %2, 'Craft', 1, 3, 1);")
               .arg(Q(kListen), Q(kCraft));
    sql << QStringLiteral("INSERT INTO [info Skill Sub] (Guid, SubGuid, NAME) VALUES (%1, %2, 'Bowmaking');")
               .arg(Q(kCraft), Q(kCraftBows));
    // The format markers in these names are what the familiar-bonus checks turn on: "%d" gets the
    // number box, "%s" is shown unchanged.
    sql << QStringLiteral("INSERT INTO [info Features] (Id, Guid, Name) VALUES (1, %1, 'Evasion'),"
                          " (2, %2, 'Sneak Attack +%dd6'), (3, %3, 'Odd %s feature');")
               .arg(Q(kEvasion), Q(kSneak), Q(kOdd));
    // The restriction box lists these by name, with Chaotic Evil first, although Lawful Good has
    // the lower SORTNUM.
    sql << QStringLiteral("INSERT INTO [info Alignment] (ID, SORTNUM, NAME) VALUES (9, 1, 'Lawful Good'),"
                          " (18, 9, 'Chaotic Evil');");
    sql << QStringLiteral("INSERT INTO [types Feat] ([Id], [Name]) VALUES (0, 'General');");
    // Both feats are of the one feat type inserted just above.
    sql << QStringLiteral("INSERT INTO [info Feat] (Guid, Name, Type) VALUES (%1, 'Alertness', 0), (%2, 'Iron Will', 0);")
               .arg(Q(kAlertness), Q(kIronWill));
    // Seven kinds of text and one beyond them.
    sql << QStringLiteral("INSERT INTO [types Race Description] (Id, Name) VALUES (0, 'Description'), (1, 'Combat'),"
                          " (2, 'Special Attacks'), (3, 'Special Qualities'), (4, 'Habitat/Society'),"
                          " (5, 'Characters'), (6, 'Miscellaneous'), (9, 'Beyond');");
    return sql.join(QLatin1Char('\n'));
}

// State shared by every test of the run: the world built in initTestCase and the path of the
// picture placed outside the portraits folder.
struct World
{
    // Owned here so that cleanupTestCase can close the world and destroy it before the static goes
    // away.
    std::unique_ptr<TestWorld> world;
    // Full path of Secret.jpg under the world root. portraitNamesOutsideThePortraits checks that
    // the file exists and that no portrait name reaches it.
    QString outside;
};

// The function-local static is built on the first call and lives for the whole run. initTestCase
// fills it, so the other tests must run after it.
World& TheWorld()
{
    static World world;
    return world;
}

using RacePtr = FCRef<DRace>;
// Every test keeps its race in a RacePtr for as long as the harness built on race.get() is in use.
// It also wraps the result of DRace::CreateFromFile, which saveAndReloadTheWholeRace checks
// against nullptr.
RacePtr Hold(DRace* race) { return RacePtr(race); }

// Gives each test a race with a name, size 5 (Medium), class kDragon and 2 hit dice, and nothing
// else set. Other values keep the race's defaults; unlistedDieTypesKept shows an unset height die
// reading back as DDieData(0, 4).
DRace* MakeRace()
{
    auto* race = new DRace;
    race->SetRaceName(FCString("Completion Dragon"));
    race->SetSizeId(5);
    race->SetRaceClassGuid(kDragon);
    race->SetHitDieCount(2.0f);
    return race;
}

// Without Qt::MatchRecursive, findItems looks only at top-level rows. A missing text gives
// nullptr, which lets a test assert that a row is absent.
QTreeWidgetItem* Row(QTreeWidget* view, const QString& text, int column = 0)
{
    const QList<QTreeWidgetItem*> rows = view->findItems(text, Qt::MatchExactly, column);
    return rows.isEmpty() ? nullptr : rows.first();
}

// Rows that are not UIItemBase give -1, so a check against 0 or 1 fails instead of dereferencing a
// wrong type. In these tests 1 marks a greyed row already used by the race and 0 a free one.
int State(QTreeWidgetItem* row)
{
    auto* item = dynamic_cast<UIItemBase*>(row);
    return item != nullptr ? item->GetItemState() : -1;
}

// Clearing first keeps an earlier selection from lingering and enabling a button. The explicit
// setSelected makes the row selected even where setCurrentItem alone would not select it. A null
// row leaves nothing current and nothing selected.
void Select(QTreeWidget* view, QTreeWidgetItem* row)
{
    view->clearSelection();
    view->setCurrentItem(row);
    if (row != nullptr)
        row->setSelected(true);
}

// Copies the array into a QList so that QCOMPARE can compare it with a literal list and print both
// on failure.
QList<int> Ids(const FCArray<int>& array)
{
    QList<int> ids;
    for (int i = 0; i < array.GetSize(); ++i)
        ids << array.GetAt(i);
    return ids;
}

// Creates the parent folders first, because the portrait folders do not exist in a fresh world. It
// then saves a 16 by 16 JPEG of one colour, enough for the page to load a non-null pixmap.
void WritePicture(const QString& path, Qt::GlobalColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "JPG"));
}

// Gives an empty array when the file cannot be opened. saveAndReloadTheWholeRace therefore checks
// for a non-empty result first, so that two unreadable files cannot compare equal.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// why receives the error text from BuildDatabase and Open and is printed if either fails. The
// pictures go in three folders under AppPath()/Portraits, which the Portrait page later lists as
// BST, PC and User.
void RaceCompletionTest::initTestCase()
{
    World& completion = TheWorld();
    completion.world = std::make_unique<TestWorld>();
    TestWorld& world = *completion.world;
    QString why;
    QVERIFY2(world.BuildDatabase(RowsSql(), &why) && world.MakeFolders({"Core/Races"}), qPrintable(why));
    // The portrait names are built from AppPath, while the outside picture sits under Root.
    const QString app = world.AppPath();
    WritePicture(app + QStringLiteral("/Portraits/PC/Elf.jpg"), Qt::green);
    WritePicture(app + QStringLiteral("/Portraits/PC/Dwarf.jpg"), Qt::red);
    WritePicture(app + QStringLiteral("/Portraits/User/Traveller.jpg"), Qt::blue);
    WritePicture(app + QStringLiteral("/Portraits/BST/Wolf.jpg"), Qt::gray);
    // A picture beside the installation that no portrait name may reach.
    completion.outside = world.Root() + QStringLiteral("/Secret.jpg");
    WritePicture(completion.outside, Qt::yellow);
    QVERIFY2(world.Open(&why), qPrintable(why));
}

// Close runs before reset, so the world is shut down while its object still exists; then the
// unique_ptr destroys it.
void RaceCompletionTest::cleanupTestCase()
{
    TheWorld().world->Close();
    TheWorld().world.reset();
}

// For each page index, checks the list entry text, that showing the page by that text gives a
// page, and the page's help topic. A page at index 3, for example, must report a help id ending in
// 029.
void RaceCompletionTest::pagesListedInTheirPlaces()
{
    RacePtr race = Hold(MakeRace());
    RacePageHarness harness(race.get());
    // Pairs each page index constant with the exact list text that both GetEntry and harness.show
    // are checked against.
    const struct
    {
        int page;
        const char* entry;
    } pages[] = {{RacePages::kClimateRole, "Climate & Role"},
                 {RacePages::kAgeHeightWeight, "Age, Ht., Wt."},
                 {RacePages::kDeities, "Deities"},
                 {RacePages::kProficiency, "Proficiency"},
                 {RacePages::kCompanion, "Companion"},
                 {RacePages::kNotes, "Notes"},
                 {RacePages::kPortrait, "Portrait"}};
    for (const auto& p : pages) {
        // The entry name is passed as the failure message, so a missing entry reports which page
        // it was.
        QVERIFY2(harness.frame()->GetEntry(p.page) != nullptr, p.entry);
        QCOMPARE(harness.frame()->GetEntry(p.page)->text(), QString::fromLatin1(p.entry));
        RaceFrame* page = harness.show(QString::fromLatin1(p.entry));
        QVERIFY(page != nullptr);
        // Race pages take topics 26 and up by their place in the list.
        QCOMPARE(page->GetHelpId() % 1000, 26 + p.page);
    }
    // Showing every page fills it and flags nothing.
    QCOMPARE(harness.changes(), 0);
}

// Role 2 is added before the harness exists, so the page opens with Leader in the race's list and
// greyed in the source list. Climates and roles keep separate arrays, lists and buttons.
void RaceCompletionTest::climatesAndRoles()
{
    RacePtr race = Hold(MakeRace());
    race->AddRole(2);
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceClimateRoleFrame>(QStringLiteral("Climate & Role"));
    QVERIFY(page != nullptr);
    QCOMPARE(Texts(page->mFromListClimate), (QStringList{"Any", "Cold", "Temperate", "Warm"}));
    QCOMPARE(Texts(page->mToListRole), QStringList{"Leader"});
    QCOMPARE(State(Row(page->mFromListRole, QStringLiteral("Leader"))), 1);
    // Clear for climates is disabled although the race has a role, which shows each half enables
    // its own buttons.
    QVERIFY(!page->mClearButtonClimate->isEnabled());

    // Each click appends the selected climate, so the adds give ids 1, 2, 3 in click order and one
    // change apiece.
    for (const char* climate : {"Cold", "Temperate", "Warm"}) {
        Select(page->mFromListClimate, Row(page->mFromListClimate, QString::fromLatin1(climate)));
        QVERIFY(page->mAddButtonClimate->isEnabled());
        page->mAddButtonClimate->click();
    }
    QCOMPARE(Ids(race->GetClimateArray()), (QList<int>{1, 2, 3}));
    QCOMPARE(harness.changes(), 3);
    // Once added, a climate is greyed and cannot be chosen again.
    QTreeWidgetItem* cold = Row(page->mFromListClimate, QStringLiteral("Cold"));
    QCOMPARE(State(cold), 1);
    Select(page->mFromListClimate, cold);
    QVERIFY(!page->mAddButtonClimate->isEnabled());
    // The action is called directly with 0, past the disabled button. With the greyed Cold row
    // selected, it still adds no duplicate, and the array stays at 3.
    page->Climate_PerformAction(0);
    QCOMPARE(race->GetClimateArray().GetSize(), 3);

    // Removing the middle one keeps the order of the others and frees it again.
    Select(page->mToListClimate, Row(page->mToListClimate, QStringLiteral("Temperate")));
    QVERIFY(page->mRemoveButtonClimate->isEnabled());
    page->mRemoveButtonClimate->click();
    QCOMPARE(Ids(race->GetClimateArray()), (QList<int>{1, 3}));
    QCOMPARE(Texts(page->mToListClimate), (QStringList{"Cold", "Warm"}));
    // Removal frees the source row: Temperate's state goes from 1 back to 0.
    QCOMPARE(State(Row(page->mFromListClimate, QStringLiteral("Temperate"))), 0);

    // Clear All of the climates leaves the roles alone.
    page->mClearButtonClimate->click();
    QCOMPARE(race->GetClimateArray().GetSize(), 0);
    QCOMPARE(Ids(race->GetRoleArray()), QList<int>{2});
    // Every source row is free again after Clear All, not just those that were removed one by one.
    for (int i = 0; i < page->mFromListClimate->topLevelItemCount(); ++i)
        QCOMPARE(State(page->mFromListClimate->topLevelItem(i)), 0);
    QVERIFY(!page->mClearButtonClimate->isEnabled());

    // The role half works alike on its own.
    Select(page->mFromListRole, Row(page->mFromListRole, QStringLiteral("Brute")));
    page->mAddButtonRole->click();
    // A role is appended, not sorted by id, so Brute (0) follows Leader (2).
    QCOMPARE(Ids(race->GetRoleArray()), (QList<int>{2, 0}));
    QCOMPARE(Texts(page->mToListRole), (QStringList{"Leader", "Brute"}));
}

// The race is filled before the page is shown, and the checks confirm that the page reads it
// without flagging a change. Ages 0 to 3 are adult, middle, old and venerable as the widget names
// show. Heights are whole inches, split into feet and inches.
void RaceCompletionTest::agesHeightsAndWeights()
{
    RacePtr race = Hold(MakeRace());
    const int ages[] = {15, 35, 53, 70};
    for (int i = 0; i < 4; ++i)
        race->SetStartAge(i, ages[i]);
    // A maximum-age modifier of 2d10; the count changes to 3 later while the die stays 10.
    race->SetMaxAgeMod(2, 10);
    race->SetStartHeight(0, 70);
    race->SetStartHeight(1, 65);
    race->SetHeightMod(0, 2, 10);
    race->SetHeightMod(1, 2, 8);
    race->SetStartWeight(0, 120);
    race->SetStartWeight(1, 85);
    race->SetWeightMod(0, 2, 4);
    race->SetWeightMod(1, 1, 6);
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceAgeHeightFrame>(QStringLiteral("Age, Ht., Wt."));
    QVERIFY(page != nullptr);
    QCOMPARE(harness.changes(), 0);
    QCOMPARE(page->mAgeMiddle->value(), 35);
    // Each age box's minimum follows the box before it: middle from adult (15), venerable from old
    // (53).
    QCOMPARE(page->mAgeMiddle->minimum(), 15);
    QCOMPARE(page->mAgeVenerable->minimum(), 53);
    // 70 inches: 5 ft. 10 in.
    QCOMPARE(page->mHeightFeetMale->value(), 5);
    QCOMPARE(page->mHeightInchesMale->value(), 10);
    QCOMPARE(page->mHeightFeetFemale->value(), 5);
    // 65 inches splits into 5 ft. 5 in. for the female height.
    QCOMPARE(page->mHeightInchesFemale->value(), 5);
    // The male height die reads 10 from SetHeightMod(0, 2, 10), found by item data rather than by
    // index.
    QCOMPARE(Util::GetCurrentItemData(page->mHeightDieTypeMale), 10);
    QCOMPARE(Util::GetCurrentItemData(page->mWeightDieTypeFemale), 6);
    QCOMPARE(page->mWeightMale->value(), 120);
    // The height and weight dice list d1 to d12; the maximum-age dice every die.
    QCOMPARE(Texts(page->mHeightDieTypeMale), (QStringList{"d1", "d4", "d6", "d8", "d10", "d12"}));
    QCOMPARE(Texts(page->mAgeMaximumDieType), (QStringList{"d1", "d4", "d6", "d8", "d10", "d12", "d20", "d100"}));

    // Raising the adult age past the others pushes them up, ascending, with their minimums.
    page->mAgeAdult->setValue(60);
    QCOMPARE(harness.changes(), 1);
    QCOMPARE(race->GetStartAge(0), 60);
    QCOMPARE(race->GetStartAge(1), 61);
    QCOMPARE(race->GetStartAge(2), 62);
    QCOMPARE(race->GetStartAge(3), 70);
    QCOMPARE(page->mAgeMiddle->value(), 61);
    QCOMPARE(page->mAgeMiddle->minimum(), 60);
    QCOMPARE(page->mAgeOld->value(), 62);
    QCOMPARE(page->mAgeOld->minimum(), 61);
    QCOMPARE(page->mAgeVenerable->minimum(), 62);
    // Lowering it again leaves the others where they are, their minimums following.
    page->mAgeAdult->setValue(20);
    QCOMPARE(race->GetStartAge(1), 61);
    QCOMPARE(page->mAgeMiddle->minimum(), 20);

    // 5 ft. 11 in. flags the document at once but reaches the race only at the save's commit.
    harness.resetChanges();
    page->mHeightInchesMale->setValue(11);
    page->mWeightFemale->setValue(90);
    page->mAgeMaximumDieCount->setValue(3);
    // One change per edit, yet the race still holds 70 inches, 85 and 2 dice: these boxes are
    // written only at commit.
    QCOMPARE(harness.changes(), 3);
    QCOMPARE(race->GetStartHeight(0), 70);
    QCOMPARE(race->GetStartWeight(1), 85);
    QCOMPARE(race->GetMaxAgeMod().GetDieCount(), 2);
    const QString path = TheWorld().world->Root() + QStringLiteral("/Ages.rac");
    // saveToFile commits the shown pages before writing. The male height becomes 5 ft. 11 in., or
    // 71 inches, and the maximum age becomes 3d10.
    QVERIFY(harness.frame()->saveToFile(path));
    QCOMPARE(race->GetStartHeight(0), 71);
    QCOMPARE(race->GetStartHeight(1), 65);
    QCOMPARE(race->GetStartWeight(1), 90);
    QCOMPARE(race->GetMaxAgeMod(), DDieData(3, 10));
    // The die boxes that were not touched are written back with the same values they were filled
    // from.
    QCOMPARE(race->GetHeightMod(0), DDieData(2, 10));
    QCOMPARE(race->GetWeightMod(0), DDieData(2, 4));

    // A page never shown commits nothing.
    RacePtr other = Hold(MakeRace());
    other->SetStartHeight(0, 50);
    RacePageHarness unseen(other.get());
    auto* hidden = dynamic_cast<RaceAgeHeightFrame*>(unseen.frame()->GetPage(RacePages::kAgeHeightWeight));
    QVERIFY(hidden != nullptr);
    hidden->CommitChanges();
    QCOMPARE(other->GetStartHeight(0), 50);
}

void RaceCompletionTest::unlistedDieTypesKept()
{
    // d20 is no height die, d7 no die at all: each gets an entry of its own and survives a save.
    RacePtr race = Hold(MakeRace());
    // d20 is a die in the table but not among the height dice; d7 is no row at all. Each box must
    // add an entry of its own for the value so it can be made current.
    race->SetHeightMod(0, 1, 20);
    race->SetWeightMod(1, 3, 7);
    race->SetMaxAgeMod(1, 7);
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceAgeHeightFrame>(QStringLiteral("Age, Ht., Wt."));
    QCOMPARE(page->mHeightDieTypeMale->currentText(), QStringLiteral("d20"));
    QCOMPARE(page->mWeightDieTypeFemale->currentText(), QStringLiteral("d7"));
    QCOMPARE(page->mAgeMaximumDieType->currentText(), QStringLiteral("d7"));
    // The default d4 of the other boxes is listed and current.
    QCOMPARE(page->mHeightDieTypeFemale->currentText(), QStringLiteral("d4"));
    // Adding those extra entries while filling does not flag the document.
    QCOMPARE(harness.changes(), 0);
    // Commit reads each box's current entry, so the unlisted dice come back unchanged and the
    // untouched female height keeps 0d4.
    page->CommitChanges();
    QCOMPARE(race->GetHeightMod(0), DDieData(1, 20));
    QCOMPARE(race->GetWeightMod(1), DDieData(3, 7));
    QCOMPARE(race->GetMaxAgeMod(), DDieData(1, 7));
    QCOMPARE(race->GetHeightMod(1), DDieData(0, 4));
}

// Sylvara is already on the race, so it appears in the race's list and greyed in the source list,
// and Clear is enabled.
void RaceCompletionTest::deitiesRestrictedByRace()
{
    RacePtr race = Hold(MakeRace());
    race->AddAvailableGod(kSylvara);
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceGodFrame>(QStringLiteral("Deities"));
    QVERIFY(page != nullptr);
    QCOMPARE(harness.changes(), 0);
    // -1 and 2 both mark a deity restricted by race; 0 does not.
    QCOMPARE(Texts(page->mFromList), (QStringList{"Moradel", "Sylvara"}));
    QCOMPARE(Texts(page->mToList), QStringList{"Sylvara"});
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Sylvara"))), 1);
    QVERIFY(page->mClearButton->isEnabled());

    QTreeWidgetItem* moradel = Row(page->mFromList, QStringLiteral("Moradel"));
    Select(page->mFromList, moradel);
    // Selecting a source row shows that deity's help text in the frame's shared help box.
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Forge father."));
    QVERIFY(page->mAddButton->isEnabled());
    page->mAddButton->click();
    QCOMPARE(race->GetAvailableGodArray().GetSize(), 2);
    // The new deity is appended after Sylvara, at index 1.
    QCOMPARE(race->GetAvailableGodArray().GetAt(1), kMoradel);
    QCOMPARE(State(moradel), 1);
    // After an add the row is greyed and deselected, which leaves Add disabled until another free
    // row is chosen.
    QVERIFY(!moradel->isSelected());
    QVERIFY(!page->mAddButton->isEnabled());
    QCOMPARE(harness.changes(), 1);

    // A click in the race's list shows that deity's help.
    QTreeWidgetItem* chosen = Row(page->mToList, QStringLiteral("Sylvara"));
    Select(page->mToList, chosen);
    // ItemHelp is called by hand with the row, and it fills the help box from the deity of the
    // race's list.
    page->ItemHelp(chosen);
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Moon of the woods."));
    page->mRemoveButton->click();
    QCOMPARE(race->GetAvailableGodArray().GetSize(), 1);
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Sylvara"))), 0);
    page->mClearButton->click();
    QCOMPARE(race->GetAvailableGodArray().GetSize(), 0);
    QCOMPARE(State(moradel), 0);
    // Three changes: the add, the remove and Clear All.
    QCOMPARE(harness.changes(), 3);
}

void RaceCompletionTest::proficiencies()
{
    RacePtr race = Hold(MakeRace());
    // Another bit of the word and two armour bits.
    race->AddRaceFlag(0x1 | RaceProfFrame::kLightArmorProf | RaceProfFrame::kShieldProf);
    race->AddWeaponProf(kLongsword);
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceProfFrame>(QStringLiteral("Proficiency"));
    QVERIFY(page != nullptr);
    // The boxes are filled without flagging the document.
    QCOMPARE(harness.changes(), 0);
    QVERIFY(page->mLightArmorProf->isChecked());
    QVERIFY(page->mShieldProf->isChecked());
    QVERIFY(!page->mMediumArmorProf->isChecked());
    // The optional action button box stays hidden on this page.
    QVERIFY(!page->mOptionalActionButtonBox->isVisible());
    // The thrown copy counts as the waraxe and is not offered.
    QVERIFY(Row(page->mFromList, QStringLiteral("Waraxe, Dwarven (thrown)")) == nullptr);
    QCOMPARE(Texts(page->mToList), QStringList{"Longsword"});
    QCOMPARE(State(Row(page->mFromList, QStringLiteral("Longsword"))), 1);
    // Family 0 has its name in the title and no optional weapons.
    QCOMPARE(page->lblOptionalWeaponProfs->text(), QStringLiteral("Optional Weapon Proficiencies (None)"));
    QCOMPARE(page->mOptionalToList->topLevelItemCount(), 0);

    // A check box toggles its own bit alone.
    page->mHeavyArmorProf->setChecked(true);
    // Checking Heavy sets only its bit; 0x1 and the other two bits are unchanged.
    QCOMPARE(race->GetRaceFlags(),
             0x1u | RaceProfFrame::kLightArmorProf | RaceProfFrame::kShieldProf | RaceProfFrame::kHeavyArmorProf);
    page->mLightArmorProf->setChecked(false);
    QCOMPARE(race->GetRaceFlags(), 0x1u | RaceProfFrame::kShieldProf | RaceProfFrame::kHeavyArmorProf);
    // Each box toggle counts as one change.
    QCOMPARE(harness.changes(), 2);

    // A weapon added is greyed and never added twice; removing frees it.
    QTreeWidgetItem* waraxe = Row(page->mFromList, QStringLiteral("Waraxe, Dwarven"));
    Select(page->mFromList, waraxe);
    QVERIFY(page->mAddButton->isEnabled());
    page->mAddButton->click();
    QCOMPARE(race->GetWeaponProfArray().GetSize(), 2);
    QCOMPARE(State(waraxe), 1);
    Select(page->mFromList, waraxe);
    QVERIFY(!page->mAddButton->isEnabled());
    // Called directly with 0 on a greyed row, the action adds nothing, and the weapon count stays
    // at 2.
    page->PerformAction(0);
    QCOMPARE(race->GetWeaponProfArray().GetSize(), 2);
    Select(page->mToList, Row(page->mToList, QStringLiteral("Waraxe, Dwarven")));
    page->mRemoveButton->click();
    QVERIFY(!race->HasWeaponProf(kWaraxe));
    QCOMPARE(State(waraxe), 0);

    // The optional list follows a family chosen on another page when the page is shown again.
    race->SetRaceFamilyId(2);
    harness.show(QStringLiteral("Deities"));
    page = harness.show<RaceProfFrame>(QStringLiteral("Proficiency"));
    QCOMPARE(page->lblOptionalWeaponProfs->text(), QStringLiteral("Optional Weapon Proficiencies (Dwarf)"));
    // The family's optional weapons appear sorted by name.
    QCOMPARE(Texts(page->mOptionalToList), (QStringList{"Urgrosh", "Waraxe, Dwarven"}));
    // Clear All empties the automatic weapons; with the optional ones alone it stays enabled.
    page->mClearButton->click();
    QCOMPARE(race->GetWeaponProfArray().GetSize(), 0);
    QVERIFY(page->mClearButton->isEnabled());
    const int before = harness.changes();
    // The second Clear All, with no automatic weapons left, still counts one change and leaves
    // both optional weapons listed.
    page->mClearButton->click();
    QCOMPARE(harness.changes(), before + 1);
    QCOMPARE(page->mOptionalToList->topLevelItemCount(), 2);
    // A family with no rows lists nothing.
    race->SetRaceFamilyId(3);
    harness.show(QStringLiteral("Deities"));
    page = harness.show<RaceProfFrame>(QStringLiteral("Proficiency"));
    QCOMPARE(page->lblOptionalWeaponProfs->text(), QStringLiteral("Optional Weapon Proficiencies (Elf)"));
    QCOMPARE(page->mOptionalToList->topLevelItemCount(), 0);
    // A family without a name gives the title alone.
    race->SetRaceFamilyId(7);
    harness.show(QStringLiteral("Deities"));
    page = harness.show<RaceProfFrame>(QStringLiteral("Proficiency"));
    QCOMPARE(page->lblOptionalWeaponProfs->text(), QStringLiteral("Optional Weapon Proficiencies"));
}

// Checks the companion kinds, the Restrictions tab and its replace rules, and the combo of kinds
// that a restriction is for.
void RaceCompletionTest::companionKindsAndRestrictions()
{
    RacePtr race = Hold(MakeRace());
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceFamiliarFrame>(QStringLiteral("Companion"));
    QVERIFY(page != nullptr);
    QCOMPARE(harness.changes(), 0);
    // No kind allowed: both other tabs off, no kind to restrict.
    QVERIFY(!page->mFamiliarFrame->isTabEnabled(RaceFamiliarFrame::kTabRestrictions));
    QVERIFY(!page->mFamiliarFrame->isTabEnabled(RaceFamiliarFrame::kTabBonuses));
    // The kind combo is built from the allowed kinds only, so it is empty here.
    QCOMPARE(page->mCompanionType->count(), 0);
    // The allowed-kinds list is sorted by name, not by id.
    QCOMPARE(Texts(page->mAllowedCompanions), (QStringList{"Animal Companion", "Familiar", "Special Mount"}));

    // Checking the familiar enables its bonuses at once; check, uncheck, check keeps it once.
    auto* familiar = dynamic_cast<UICheckListViewItem*>(Row(page->mAllowedCompanions, QStringLiteral("Familiar")));
    QVERIFY(familiar != nullptr);
    // setOn updates the race and both tabs at once, without any further call.
    familiar->setOn(true);
    QVERIFY(page->mFamiliarFrame->isTabEnabled(RaceFamiliarFrame::kTabBonuses));
    QVERIFY(page->mFamiliarFrame->isTabEnabled(RaceFamiliarFrame::kTabRestrictions));
    familiar->setOn(false);
    QVERIFY(!page->mFamiliarFrame->isTabEnabled(RaceFamiliarFrame::kTabBonuses));
    familiar->setOn(true);
    auto* mount = dynamic_cast<UICheckListViewItem*>(Row(page->mAllowedCompanions, QStringLiteral("Special Mount")));
    mount->setOn(true);
    // Check, uncheck and check again leaves the familiar stored once, followed by the mount, as
    // ids {0, 1}.
    QCOMPARE(Ids(race->GetAllowedCompanionArray()), (QList<int>{0, 1}));
    // Four changes, one per setOn, including the uncheck.
    QCOMPARE(harness.changes(), 4);
    QCOMPARE(Texts(page->mCompanionType), (QStringList{"Familiar", "Special Mount"}));

    // Class levels reach 1 to the maximum character level (20 by default).
    Util::SetCurrentItemWithData(page->mRestrictionType, RaceFamiliarFrame::kRestrictClassLevel);
    // The tests call this handler by hand after each SetCurrentItemWithData, with -1 as the index.
    // The class-level kind enables the number box and disables the guid box.
    page->RestrictionTypeChanged(-1);
    QVERIFY(page->mRestrictionData->isEnabled());
    QVERIFY(!page->mRestrictionGuid->isEnabled());
    QCOMPARE(page->mRestrictionData->maximum(), 20);
    page->mRestrictionData->setValue(5);
    page->mAddRestrictionButton->click();
    // A second class level of the same kind replaces the first.
    page->mRestrictionData->setValue(7);
    page->mAddRestrictionButton->click();
    QCOMPARE(race->GetCompanionRestrictionArray().GetSize(), 1);
    // The second add of the same restriction kind for the same companion kind replaced the first,
    // leaving a single entry holding 7.
    QCOMPARE(race->GetCompanionRestrictionArray().GetAt(0)->GetExtraData(), 7);
    // Column 1 shows the restriction text and column 0 the companion kind it applies to.
    QCOMPARE(Texts(page->mRestrictionList, 1), QStringList{"Class Level: 7"});
    QCOMPARE(Texts(page->mRestrictionList, 0), QStringList{"Familiar"});

    // Two alignments of one kind cannot coexist; another kind keeps its own.
    Util::SetCurrentItemWithData(page->mRestrictionType, RaceFamiliarFrame::kRestrictAlignment);
    page->RestrictionTypeChanged(-1);
    // The alignment kind fills the guid box with the alignment rows, which the test then picks by
    // id.
    QCOMPARE(Texts(page->mRestrictionGuid), (QStringList{"Chaotic Evil", "Lawful Good"}));
    Util::SetCurrentItemWithData(page->mRestrictionGuid, 9);
    page->mAddRestrictionButton->click();
    Util::SetCurrentItemWithData(page->mRestrictionGuid, 18);
    // Chaotic Evil (18) replaces Lawful Good (9) for the familiar.
    page->mAddRestrictionButton->click();
    page->mCompanionType->setCurrentIndex(1);
    // Moving the kind combo to Special Mount makes the same alignment a separate restriction.
    page->mAddRestrictionButton->click();
    QCOMPARE(Texts(page->mRestrictionList, 1),
             (QStringList{"Class Level: 7", "Alignment: Chaotic Evil", "Alignment: Chaotic Evil"}));
    QCOMPARE(Texts(page->mRestrictionList, 0), (QStringList{"Familiar", "Familiar", "Special Mount"}));

    // Feats differ by their feat: two feats of one kind both stay.
    page->mCompanionType->setCurrentIndex(0);
    Util::SetCurrentItemWithData(page->mRestrictionType, RaceFamiliarFrame::kRestrictFeat);
    page->RestrictionTypeChanged(-1);
    QCOMPARE(Texts(page->mRestrictionGuid), (QStringList{"Alertness", "Iron Will"}));
    page->mAddRestrictionButton->click();
    page->mRestrictionGuid->setCurrentIndex(1);
    page->mAddRestrictionButton->click();
    // Iron Will is added twice; the size of 5 shows that the second add gave no new entry. The
    // first two adds, Alertness and Iron Will, both stay.
    page->mAddRestrictionButton->click();
    QCOMPARE(race->GetCompanionRestrictionArray().GetSize(), 5);
    DTargetData* feat = race->GetCompanionRestrictionArray().GetAt(4);
    QCOMPARE(feat->GetTargetSubGuid(), kIronWill);
    QCOMPARE(int(feat->GetTargetShort()), int(RaceFamiliarFrame::kRestrictFeat));
    // A feat restriction keeps its feat as the sub guid, the restriction kind as the target short
    // and -1 as extra data.
    QCOMPARE(feat->GetExtraData(), -1);
    QCOMPARE(page->mRestrictionList->topLevelItem(4)->text(1), QStringLiteral("Feat: Iron Will"));

    // Remove takes the selected row's restriction; the rows are numbered again.
    Select(page->mRestrictionList, page->mRestrictionList->topLevelItem(1));
    QVERIFY(page->mRemoveRestrictionButton->isEnabled());
    page->mRemoveRestrictionButton->click();
    QCOMPARE(race->GetCompanionRestrictionArray().GetSize(), 4);
    QCOMPARE(page->mRestrictionList->topLevelItem(1)->text(0), QStringLiteral("Special Mount"));
    // Unchecking a kind keeps its restrictions.
    mount->setOn(false);
    QCOMPARE(race->GetCompanionRestrictionArray().GetSize(), 4);
    QCOMPARE(Texts(page->mCompanionType), QStringList{"Familiar"});
    page->mClearAllRestrictionButton->click();
    QCOMPARE(race->GetCompanionRestrictionArray().GetSize(), 0);
    // Clear All disables itself once nothing is left.
    QVERIFY(!page->mClearAllRestrictionButton->isEnabled());
}

// The familiar is allowed before the page is shown, so the Bonuses tab starts enabled. Bonus kind
// 0, the default, has no target or number box.
void RaceCompletionTest::familiarBonuses()
{
    RacePtr race = Hold(MakeRace());
    race->AddAllowedCompanion(0);
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceFamiliarFrame>(QStringLiteral("Companion"));
    QVERIFY(page->mFamiliarFrame->isTabEnabled(RaceFamiliarFrame::kTabBonuses));
    QCOMPARE(Util::GetCurrentItemData(page->mBonusType), 0);
    QVERIFY(!page->mTargetType->isEnabled());
    QVERIFY(!page->mVar->isEnabled());

    // Three bonuses: +2 Strength, +3 Listen, +1 Craft: Bowmaking.
    page->mBonus->setValue(2);
    page->mAddButton->click();
    // Kind 10 (Skill) fills the target box with the skills sorted by name, as listed below.
    Util::SetCurrentItemWithData(page->mBonusType, 10);
    page->BonusTypeChanged(-1);
    QCOMPARE(Texts(page->mTargetType), (QStringList{"Craft: Bowmaking", "Listen"}));
    QVERIFY(page->mBonus->isEnabled());
    page->mBonus->setValue(3);
    // Index 1 is Listen; index 0, used next, is Craft: Bowmaking.
    page->mTargetType->setCurrentIndex(1);
    page->mAddButton->click();
    page->mBonus->setValue(1);
    page->mTargetType->setCurrentIndex(0);
    page->mAddButton->click();
    FCPointerArray<DFamiliarBonus>& bonuses = race->GetFamiliarBonusArray();
    QCOMPARE(bonuses.GetSize(), 3);
    // A multi skill stores both the skill and its sub-skill guid in the target data.
    QCOMPARE(bonuses.GetAt(2)->GetTargetData()->GetTargetGuid(), kCraft);
    QCOMPARE(bonuses.GetAt(2)->GetTargetData()->GetTargetSubGuid(), kCraftBows);
    // Column 0 shows each bonus signed; column 1 shows its kind or target name.
    QCOMPARE(Texts(page->mToList, 0), (QStringList{"+2", "+3", "+1"}));
    QCOMPARE(Texts(page->mToList, 1), (QStringList{"Strength", "Listen", "Craft: Bowmaking"}));

    // The middle one, then the last row: each takes the bonus its row shows.
    Select(page->mToList, page->mToList->topLevelItem(1));
    page->mRemoveButton->click();
    QCOMPARE(Texts(page->mToList, 1), (QStringList{"Strength", "Craft: Bowmaking"}));
    Select(page->mToList, page->mToList->topLevelItem(1));
    page->mRemoveButton->click();
    QCOMPARE(bonuses.GetSize(), 1);
    QCOMPARE(bonuses.GetAt(0)->GetBonusType(), 0);
    QCOMPARE(Texts(page->mToList, 1), QStringList{"Strength"});

    // Kind 11 with "%d": the number goes into the target; the bonus box is off, the value "--".
    Util::SetCurrentItemWithData(page->mBonusType, 11);
    page->BonusTypeChanged(-1);
    QVERIFY(!page->mBonus->isEnabled());
    Util::SetCurrentItemWithGuid(page->mTargetType, kSneak);
    page->TargetTypeChanged(-1);
    QVERIFY(page->mVar->isEnabled());
    page->mVar->setValue(3);
    page->mAddButton->click();
    // The new bonus sits at index 1 after the Strength bonus, and its extra data is the 3 from the
    // number box. The name's "%d" is filled from it to read "Sneak Attack +3d6".
    QCOMPARE(bonuses.GetAt(1)->GetTargetData()->GetExtraData(), 3);
    QCOMPARE(page->mToList->topLevelItem(1)->text(0), QStringLiteral("--"));
    QCOMPARE(page->mToList->topLevelItem(1)->text(1), QStringLiteral("Sneak Attack +3d6"));
    // Without "%d" the number box is off and 0 is stored, whatever it held.
    Util::SetCurrentItemWithGuid(page->mTargetType, kEvasion);
    page->TargetTypeChanged(-1);
    QVERIFY(!page->mVar->isEnabled());
    page->mAddButton->click();
    // Evasion has no "%d", so 0 is stored although the number box still holds 3.
    QCOMPARE(bonuses.GetAt(2)->GetTargetData()->GetExtraData(), 0);
    QCOMPARE(page->mToList->topLevelItem(2)->text(0), QStringLiteral("--"));
    // A feature named with "%s" is shown as written.
    Util::SetCurrentItemWithGuid(page->mTargetType, kOdd);
    page->TargetTypeChanged(-1);
    page->mAddButton->click();
    QCOMPARE(page->mToList->topLevelItem(3)->text(1), QStringLiteral("Odd %s feature"));

    // From 11 back to 10: the number returns to 0 and the bonus box is on again.
    Util::SetCurrentItemWithGuid(page->mTargetType, kSneak);
    page->TargetTypeChanged(-1);
    // The number box is set to 4 so that the switch to kind 10 can be seen resetting it.
    page->mVar->setValue(4);
    Util::SetCurrentItemWithData(page->mBonusType, 10);
    page->BonusTypeChanged(-1);
    QCOMPARE(page->mVar->value(), 0);
    QVERIFY(page->mBonus->isEnabled());
    QVERIFY(!page->mVar->isEnabled());

    // Unchecking the familiar disables the tab and keeps the bonuses.
    auto* familiar = dynamic_cast<UICheckListViewItem*>(Row(page->mAllowedCompanions, QStringLiteral("Familiar")));
    familiar->setOn(false);
    QVERIFY(!page->mFamiliarFrame->isTabEnabled(RaceFamiliarFrame::kTabBonuses));
    // Unchecking the familiar disables the tab but keeps all four bonuses: Strength, Sneak Attack,
    // Evasion and Odd.
    QCOMPARE(bonuses.GetSize(), 4);
    // Action 2 empties both the race's bonus array and the list.
    page->PerformAction(2);
    QCOMPARE(bonuses.GetSize(), 0);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
}

// Kinds 10 and 11 need a target; kind 9 does not.
void RaceCompletionTest::familiarBonusWithoutTarget()
{
    RacePtr race = Hold(MakeRace());
    race->AddAllowedCompanion(0);
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceFamiliarFrame>(QStringLiteral("Companion"));
    // The target box is emptied after each kind change, which refills it, so the loop covers both
    // kinds.
    for (int kind : {10, 11}) {
        Util::SetCurrentItemWithData(page->mBonusType, kind);
        page->BonusTypeChanged(-1);
        QVERIFY(page->mAddButton->isEnabled());
        // No skill or feature to aim at: nothing can be added.
        Util::ListBox(page->mTargetType)->clear();
        // The handler is called by hand with a null row to refresh the Add button after the box is
        // emptied.
        page->ToItemSelected(nullptr);
        // The kind is printed on failure, so it is clear which of the two failed.
        QVERIFY2(!page->mAddButton->isEnabled(), qPrintable(QString::number(kind)));
        // Called directly with 0, the action adds nothing either.
        page->PerformAction(0);
        QCOMPARE(race->GetFamiliarBonusArray().GetSize(), 0);
    }
    // Kinds without a target need none.
    Util::SetCurrentItemWithData(page->mBonusType, 9);
    page->BonusTypeChanged(-1);
    QVERIFY(page->mAddButton->isEnabled());
    page->mAddButton->click();
    QCOMPARE(race->GetFamiliarBonusArray().GetSize(), 1);
    // A bonus of a kind without a target is stored with null target data.
    QVERIFY(race->GetFamiliarBonusArray().GetAt(0)->GetTargetData() == nullptr);
}

// Texts 0 and 1 are set before showing; the combo holds all eight kind rows, and the page opens on
// text 0.
void RaceCompletionTest::notes()
{
    RacePtr race = Hold(MakeRace());
    race->SetRaceText(0, FCString("Scaled and proud."));
    race->SetRaceText(1, FCString("Bites first."));
    RacePageHarness harness(race.get());
    auto* page = harness.show<RaceDescFrame>(QStringLiteral("Notes"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->mDescType->count(), 8);
    QCOMPARE(page->mDescText->toPlainText(), QStringLiteral("Scaled and proud."));
    QCOMPARE(harness.changes(), 0);

    // Switching the kind flags nothing; typing does.
    page->mDescType->setCurrentIndex(1);
    // The tests call DescTypeChanged by hand after each setCurrentIndex. A kind switch loads that
    // kind's text into the editor without flagging a change.
    page->DescTypeChanged(1);
    QCOMPARE(page->mDescText->toPlainText(), QStringLiteral("Bites first."));
    QCOMPARE(harness.changes(), 0);
    page->mDescText->setPlainText(QStringLiteral("Bites, then breathes."));
    QVERIFY(harness.changes() > 0);
    // Typing flags the document, but the race keeps the old text until the kind is switched away.
    QCOMPARE(race->GetRaceText(1), QStringLiteral("Bites first."));
    page->mDescType->setCurrentIndex(4);
    // Leaving kind 1 writes the edited text back, and kind 4, never set, shows empty.
    page->DescTypeChanged(4);
    QCOMPARE(race->GetRaceText(1), QStringLiteral("Bites, then breathes."));
    QCOMPARE(page->mDescText->toPlainText(), QString());
    page->mDescType->setCurrentIndex(1);
    page->DescTypeChanged(1);
    QCOMPARE(page->mDescText->toPlainText(), QStringLiteral("Bites, then breathes."));

    // A kind beyond the seven shows text 0; what is typed there is not stored.
    page->mDescType->setCurrentIndex(7);
    // Index 7 is the Beyond row (id 9), which is past the seven stored kinds, so the page shows
    // text 0.
    page->DescTypeChanged(7);
    QCOMPARE(page->mDescText->toPlainText(), QStringLiteral("Scaled and proud."));
    page->mDescText->setPlainText(QStringLiteral("Lost"));
    // Commit does not write text typed under the eighth kind, so text 0 keeps its value.
    page->CommitChanges();
    QCOMPARE(race->GetRaceText(0), QStringLiteral("Scaled and proud."));

    // The last text edited reaches the race at the save's commit without a change of kind.
    page->mDescType->setCurrentIndex(6);
    page->DescTypeChanged(6);
    page->mDescText->setPlainText(QStringLiteral("Hoards copper."));
    // saveToFile commits the text still in the editor for kind 6, with no kind switch.
    QVERIFY(harness.frame()->saveToFile(TheWorld().world->Root() + QStringLiteral("/Notes.rac")));
    QCOMPARE(race->GetRaceText(6), QStringLiteral("Hoards copper."));
}

// The folders under Portraits are listed sorted, and PC/Elf selects folder PC and row Elf and
// loads its picture.
void RaceCompletionTest::portraitFoldersAndFiles()
{
    RacePtr race = Hold(MakeRace());
    race->SetPortraitName(FCString("PC/Elf"));
    RacePageHarness harness(race.get());
    auto* page = harness.show<RacePortraitFrame>(QStringLiteral("Portrait"));
    QVERIFY(page != nullptr);
    QCOMPARE(Texts(page->mActiveType), (QStringList{"BST", "PC", "User"}));
    // PC/Elf opens on the folder PC, row Elf, with its picture.
    QCOMPARE(page->mActiveType->currentText(), QStringLiteral("PC"));
    QVERIFY(page->mFromList->currentItem() != nullptr);
    QCOMPARE(page->mFromList->currentItem()->text(), QStringLiteral("Elf"));
    // Row 0 of each folder is "None"; the files follow from row 1.
    QCOMPARE(page->mFromList->item(0)->text(), QStringLiteral("None"));
    QVERIFY(!page->mPortrait->pixmap().isNull());
    QCOMPARE(harness.changes(), 0);

    // Another folder changes nothing until a file row becomes current.
    page->mActiveType->setCurrentIndex(2);
    // ActiveTypeChanged_Slot is called by hand after the index is set. Changing folder alone
    // writes no name.
    page->ActiveTypeChanged_Slot(2);
    QCOMPARE(QString(race->GetPortraitName()), QStringLiteral("PC/Elf"));
    QCOMPARE(harness.changes(), 0);
    page->mFromList->setCurrentRow(1);
    // Making a file row current writes "folder/row" to the race and counts one change.
    QCOMPARE(QString(race->GetPortraitName()), QStringLiteral("User/Traveller"));
    QCOMPARE(harness.changes(), 1);
    // "None" names no picture.
    page->mFromList->setCurrentRow(0);
    // Picking "None" stores the folder with "None" and clears the picture.
    QCOMPARE(QString(race->GetPortraitName()), QStringLiteral("User/None"));
    QVERIFY(page->mPortrait->pixmap().isNull());

    // Names are found without regard to case; a bare name is looked for in PC, User, BST.
    const struct
    {
        const char* stored;
        const char* folder;
        const char* row;
    } cases[] = {{"pc/elf", "PC", "Elf"}, {"Wolf", "BST", "Wolf"}, {"traveller", "User", "Traveller"}};
    for (const auto& c : cases) {
        RacePtr other = Hold(MakeRace());
        other->SetPortraitName(FCString(c.stored));
        RacePageHarness shown(other.get());
        auto* portrait = shown.show<RacePortraitFrame>(QStringLiteral("Portrait"));
        QCOMPARE(portrait->mActiveType->currentText(), QString::fromLatin1(c.folder));
        QCOMPARE(portrait->mFromList->currentItem()->text(), QString::fromLatin1(c.row));
        QVERIFY2(!portrait->mPortrait->pixmap().isNull(), c.stored);
        // Displaying a match does not rewrite the stored name, so "pc/elf" stays lower case.
        QCOMPARE(QString(other->GetPortraitName()), QString::fromLatin1(c.stored));
    }
}

void RaceCompletionTest::portraitNamesOutsideThePortraits()
{
    // Names that would lead out of "Portraits" show no picture and read nothing.
    const QString outside = TheWorld().outside;
    // Two relative names that climb out of Portraits, the outside picture's absolute path minus
    // its four-character ".jpg", an absolute system path, and a bare "..".
    const QString names[] = {QStringLiteral("../../Secret"), QStringLiteral("PC/../../../Secret"),
                             outside.left(outside.size() - 4), QStringLiteral("/etc/passwd"), QStringLiteral("..")};
    for (const QString& name : names) {
        RacePtr race = Hold(MakeRace());
        race->SetPortraitName(FCString(name));
        RacePageHarness harness(race.get());
        auto* page = harness.show<RacePortraitFrame>(QStringLiteral("Portrait"));
        QVERIFY2(page->mPortrait->pixmap().isNull(), qPrintable(name));
        // Either no row or the "None" row is current.
        QVERIFY(page->mFromList->currentRow() <= 0);
        // Showing the page leaves the unreachable name stored as it was and flags nothing.
        QCOMPARE(QString(race->GetPortraitName()), name);
        QCOMPARE(harness.changes(), 0);
    }
    QVERIFY(!PortraitFrame::PortraitExists(QStringLiteral("../../Secret")));
    // The file does exist, so the PortraitExists result above does not come from its absence.
    QVERIFY(QFile::exists(outside));
}

// Sets a value on every page through the widgets, saves, and reads the file back. A block limits
// the first harness, so it is destroyed before the file is read. Family 2 is set first so the
// Proficiency page opens with the Dwarf options.
void RaceCompletionTest::saveAndReloadTheWholeRace()
{
    RacePtr race = Hold(MakeRace());
    race->SetRaceFamilyId(2);
    const QString path = TheWorld().world->Root() + QStringLiteral("/Whole.rac");
    {
        RacePageHarness harness(race.get());
        auto* climate = harness.show<RaceClimateRoleFrame>(QStringLiteral("Climate & Role"));
        Select(climate->mFromListClimate, Row(climate->mFromListClimate, QStringLiteral("Warm")));
        climate->mAddButtonClimate->click();
        Select(climate->mFromListRole, Row(climate->mFromListRole, QStringLiteral("Skirmisher")));
        climate->mAddButtonRole->click();

        auto* ages = harness.show<RaceAgeHeightFrame>(QStringLiteral("Age, Ht., Wt."));
        // Venerable 300 is far above the other ages, so none of them is pushed.
        ages->mAgeAdult->setValue(40);
        ages->mAgeVenerable->setValue(300);
        ages->mHeightFeetMale->setValue(4);
        // 4 ft. 3 in. is stored as 4 × 12 + 3 = 51 inches.
        ages->mHeightInchesMale->setValue(3);
        ages->mHeightDieCountFemale->setValue(2);
        Util::SetCurrentItemWithData(ages->mHeightDieTypeFemale, 6);
        ages->mWeightMale->setValue(150);
        Util::SetCurrentItemWithData(ages->mWeightDieTypeMale, 8);
        ages->mWeightDieCountMale->setValue(2);
        Util::SetCurrentItemWithData(ages->mAgeMaximumDieType, 100);
        ages->mAgeMaximumDieCount->setValue(2);

        auto* gods = harness.show<RaceGodFrame>(QStringLiteral("Deities"));
        Select(gods->mFromList, Row(gods->mFromList, QStringLiteral("Moradel")));
        gods->mAddButton->click();

        auto* prof = harness.show<RaceProfFrame>(QStringLiteral("Proficiency"));
        Select(prof->mFromList, Row(prof->mFromList, QStringLiteral("Urgrosh")));
        prof->mAddButton->click();
        prof->mMediumArmorProf->setChecked(true);

        auto* companion = harness.show<RaceFamiliarFrame>(QStringLiteral("Companion"));
        dynamic_cast<UICheckListViewItem*>(Row(companion->mAllowedCompanions, QStringLiteral("Familiar")))->setOn(true);
        Util::SetCurrentItemWithData(companion->mRestrictionType, RaceFamiliarFrame::kRestrictClassLevel);
        companion->RestrictionTypeChanged(-1);
        // The class level of 3 is read back below as the restriction's extra data.
        companion->mRestrictionData->setValue(3);
        companion->mAddRestrictionButton->click();
        Util::SetCurrentItemWithData(companion->mBonusType, 11);
        companion->BonusTypeChanged(-1);
        // Sneak Attack with the number 2 becomes the first bonus, and its extra data is checked as
        // 2.
        Util::SetCurrentItemWithGuid(companion->mTargetType, kSneak);
        companion->TargetTypeChanged(-1);
        companion->mVar->setValue(2);
        companion->mAddButton->click();
        // Kind 10 keeps its default skill target; only the bonus of 3 is checked.
        Util::SetCurrentItemWithData(companion->mBonusType, 10);
        companion->BonusTypeChanged(-1);
        companion->mBonus->setValue(3);
        companion->mAddButton->click();

        auto* notes = harness.show<RaceDescFrame>(QStringLiteral("Notes"));
        // Notes opens on kind 0, so this becomes text 0.
        notes->mDescText->setPlainText(QStringLiteral("A small dragon."));

        auto* portrait = harness.show<RacePortraitFrame>(QStringLiteral("Portrait"));
        // Folder index 1 is PC, and row 1 is Dwarf, which sorts before Elf after None, so the name
        // becomes "PC/Dwarf".
        portrait->mActiveType->setCurrentIndex(1);
        portrait->ActiveTypeChanged_Slot(1);
        portrait->mFromList->setCurrentRow(1);

        // The save commits every shown page, including the Age and Notes values held only in
        // widgets.
        QVERIFY(harness.frame()->saveToFile(path));
    }
    RacePtr loaded = Hold(DRace::CreateFromFile(FCString(path), false));
    QVERIFY(loaded != nullptr);
    QCOMPARE(Ids(loaded->GetClimateArray()), QList<int>{3});
    QCOMPARE(Ids(loaded->GetRoleArray()), QList<int>{1});
    QCOMPARE(loaded->GetStartAge(0), 40);
    QCOMPARE(loaded->GetStartAge(3), 300);
    QCOMPARE(loaded->GetStartHeight(0), 51);
    QCOMPARE(loaded->GetHeightMod(1), DDieData(2, 6));
    QCOMPARE(loaded->GetStartWeight(0), 150);
    QCOMPARE(loaded->GetWeightMod(0), DDieData(2, 8));
    QCOMPARE(loaded->GetMaxAgeMod(), DDieData(2, 100));
    QCOMPARE(loaded->GetAvailableGodArray().GetSize(), 1);
    QCOMPARE(loaded->GetAvailableGodArray().GetAt(0), kMoradel);
    QVERIFY(loaded->HasWeaponProf(kUrgrosh));
    QVERIFY(loaded->HasRaceFlag(RaceProfFrame::kMediumArmorProf));
    QVERIFY(loaded->CanBeCompanion(0));
    QCOMPARE(loaded->GetCompanionRestrictionArray().GetSize(), 1);
    QCOMPARE(loaded->GetCompanionRestrictionArray().GetAt(0)->GetExtraData(), 3);
    QCOMPARE(loaded->GetFamiliarBonusArray().GetSize(), 2);
    QCOMPARE(loaded->GetFamiliarBonusArray().GetAt(0)->GetTargetData()->GetExtraData(), 2);
    QCOMPARE(loaded->GetFamiliarBonusArray().GetAt(1)->GetBonus(), 3);
    QCOMPARE(QString(loaded->GetRaceText(0)), QStringLiteral("A small dragon."));
    QCOMPARE(QString(loaded->GetPortraitName()), QStringLiteral("PC/Dwarf"));

    // The whole race: the edited race and the one read back write the same bytes.
    const QString again = TheWorld().world->Root() + QStringLiteral("/Whole again.rac");
    const QString original = TheWorld().world->Root() + QStringLiteral("/Whole original.rac");
    // After the save the edited race holds the committed values, so writing it and the loaded copy
    // must give identical, non-empty files.
    QVERIFY(loaded->SaveToFile(FCString(again)));
    QVERIFY(race->SaveToFile(FCString(original)));
    QVERIFY(!FileBytes(again).isEmpty());
    QCOMPARE(FileBytes(again), FileBytes(original));

    // A window opened on the file shows it and flags nothing.
    RacePageHarness reopened(nullptr);
    QVERIFY(reopened.frame()->loadFromFile(path));
    auto* ages = reopened.show<RaceAgeHeightFrame>(QStringLiteral("Age, Ht., Wt."));
    QCOMPARE(ages->mHeightFeetMale->value(), 4);
    QCOMPARE(ages->mHeightInchesMale->value(), 3);
    auto* portrait = reopened.show<RacePortraitFrame>(QStringLiteral("Portrait"));
    // The stored name "PC/Dwarf" brings the Portrait page back on the Dwarf row.
    QCOMPARE(portrait->mFromList->currentItem()->text(), QStringLiteral("Dwarf"));
    QCOMPARE(reopened.changes(), 0);
}

// Runs only when the screenshot folder variable is set. It shows a real window, sized and exposed,
// before PostShowSetup, and waits on Settled before each grab.
void RaceCompletionTest::screenshots()
{
    const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (shots.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    RacePtr race = Hold(MakeRace());
    race->AddAllowedCompanion(0);
    race->SetPortraitName(FCString("PC/Elf"));
    RacePageHarness harness(race.get());
    harness.window()->resize(900, 560);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    harness.window()->PostShowSetup();
    auto* companion = harness.show<RaceFamiliarFrame>(QStringLiteral("Companion"));
    companion->mBonus->setValue(2);
    companion->mAddButton->click();
    Util::SetCurrentItemWithData(companion->mBonusType, 10);
    companion->BonusTypeChanged(-1);
    companion->mBonus->setValue(3);
    // Index 1 of the skill targets is Listen, as in familiarBonuses.
    companion->mTargetType->setCurrentIndex(1);
    companion->mAddButton->click();
    Util::SetCurrentItemWithData(companion->mBonusType, 11);
    companion->BonusTypeChanged(-1);
    Util::SetCurrentItemWithGuid(companion->mTargetType, kSneak);
    companion->TargetTypeChanged(-1);
    companion->mVar->setValue(1);
    companion->mAddButton->click();
    // The Bonuses tab is made current so that the capture shows the three bonuses.
    companion->mFamiliarFrame->setCurrentIndex(RaceFamiliarFrame::kTabBonuses);
    QVERIFY(Settled(harness.window()));
    QVERIFY(harness.window()->grab().save(shots + QStringLiteral("/race-companion.png")));

    // The bundled drawings in place of the test's plain pictures.
    const QString bundled = qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/app/share/Portraits/PC/");
    const QString folder = QString(DOptions::GetAppPath()) + QStringLiteral("/Portraits/PC/");
    for (const QString& file : QDir(bundled).entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        QFile::remove(folder + file);
        QVERIFY(QFile::copy(bundled + file, folder + file));
    }
    harness.show<RacePortraitFrame>(QStringLiteral("Portrait"));
    QVERIFY(Settled(harness.window()));
    QVERIFY(harness.window()->grab().save(shots + QStringLiteral("/race-portrait.png")));

    // The other pages, each on a few rows.
    race->AddClimate(2);
    race->AddRole(1);
    race->AddAvailableGod(kMoradel);
    race->AddWeaponProf(kLongsword);
    race->SetRaceFamilyId(2);
    race->AddRaceFlag(RaceProfFrame::kLightArmorProf);
    race->SetStartAge(0, 40);
    race->SetStartAge(1, 125);
    race->SetStartAge(2, 188);
    race->SetStartAge(3, 250);
    race->SetStartHeight(0, 45);
    race->SetStartHeight(1, 43);
    race->SetRaceText(0, FCString("A small dragon of the hills, proud of its copper scales."));
    const struct
    {
        const char* entry;
        const char* file;
    } pages[] = {{"Climate & Role", "race-climate.png"},
                 {"Age, Ht., Wt.", "race-ages.png"},
                 {"Deities", "race-deities.png"},
                 {"Proficiency", "race-proficiency.png"},
                 {"Notes", "race-notes.png"}};
    for (const auto& p : pages) {
        QVERIFY(harness.show(QString::fromLatin1(p.entry)) != nullptr);
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(shots + QLatin1Char('/') + QString::fromLatin1(p.file)));
    }
    // The window is hidden again, so later tests run without it on screen.
    harness.window()->hide();
}
