// The database fillers on the fixture's rows: order, source filter, null GUIDs, ranges, coins,
// casters, spells, hit dice, skills, and what a failing query leaves.

#include "tests/editor-common/EditorFixture.h"

#include "tests/common/ReportRecorder.h"
#include "tests/common/WidgetTexts.h"
#include "System/UIListItems.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/SkillListBoxItem.h"
#include "editor/common/Util.h"
#include "core/records/DClassInfo.h"
#include "core/records/Feat.h"
#include "core/records/DFeatInfo.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace fillers_test {

using namespace fixture;

namespace {

// Every test starts only when the fixture database is built. It is checked against the report
// count taken at SetUp. A test that expects messages sets mExpectedReports before it ends.
class Fillers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!EditorDatabaseReady(&why))
            FAIL() << "the fixture database was not built: " << why.toStdString();
        mReportsBefore = Reports().count();
    }
    void TearDown() override
    {
        // The count check is skipped for failed or skipped tests, so one failure does not add a
        // second, misleading one.
        if (!HasFailure() && !IsSkipped()) {
            EXPECT_EQ(Reports().count(), mReportsBefore + mExpectedReports) << "unexpected messages";
        }
    }

    int mReportsBefore = 0;
    int mExpectedReports = 0;
};

// Collects the integer each row carries, in row order, to compare with the expected ids.
QList<int> Data(QListWidget* list)
{
    QList<int> data;
    for (int i = 0; i < list->count(); ++i)
        data << Util::GetRowData(list->item(i));
    return data;
}

QList<QUuid> Guids(QListWidget* list)
{
    QList<QUuid> guids;
    for (int i = 0; i < list->count(); ++i)
        guids << Util::GetRowGuid(list->item(i));
    return guids;
}

QStringList Column(QTreeWidget* view, int column)
{
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts << view->topLevelItem(i)->text(column);
    return texts;
}

// Joins the shown texts with bars so a failing expectation prints what the widget really held.
std::string Show(const QStringList& texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }

} // namespace

// Id-keyed fillers: one case per filler form, ordering and filter.
TEST_F(Fillers, IdTablesKeepOrderingAndHideRowsOfSetsNotLoaded)
{
    // Each case names its filler form, fills a combo or a plain list box, and returns the list box
    // to inspect, together with the texts and ids it should hold.
    struct Case
    {
        const char* name;
        std::function<QListWidget*(QComboBox&, QListWidget&)> fill;
        QStringList texts;
        QList<int> data;
    };
    // In the Time table ids 1, 2, 4 and 6 are shown and id 3 belongs to the set that is not
    // loaded. For the range 2 to 6 ordered by Id DESC that gives 6, 4, 2. The race family table
    // has no source column, so its range 0 to 5 keeps every row: 0, 2, 5.
    const Case cases[] = {
        {"combo, no ordering: driver order, hidden set left out",
         [](QComboBox& combo, QListWidget&) {
             Util::FillComboBoxWithTable(&combo, kTableTime, 1, 4, FCString());
             return Util::ListBox(&combo);
         },
         {"Round", "minute", "Day"},
         {1, 2, 4}},
        {"combo ordered by name ignores letter case",
         [](QComboBox& combo, QListWidget&) {
             Util::FillComboBoxWithTable(&combo, kTableTime, 1, 6, FCString("[Name]"));
             return Util::ListBox(&combo);
         },
         {"Day", "minute", "Round", "Week"},
         {4, 2, 1, 6}},
        {"key column other than Id, range still on Id",
         [](QComboBox& combo, QListWidget&) {
             Util::FillComboWithTable(&combo, kTableTime, 2, 6, FCString("Id"), FCString("Id DESC"));
             return Util::ListBox(&combo);
         },
         {"Week", "Day", "minute"},
         {6, 4, 2}},
        {"list box, table without source sets",
         [](QComboBox&, QListWidget& list) {
             Util::FillListBoxWithTable(&list, kTableRaceFamily, 0, 5, FCString("Id"), FCString());
             return &list;
         },
         {"None", "Giant", "Dragon"},
         {0, 2, 5}},
        {"empty range",
         [](QComboBox& combo, QListWidget&) {
             Util::FillComboWithTable(&combo, kTableTime, 5, 4, FCString("Id"), FCString());
             return Util::ListBox(&combo);
         },
         {},
         {}},
    };
    // Each case starts from a combo and a list holding a stale row. The expected texts leave it
    // out, so every form must clear before filling.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        combo.addItem(QStringLiteral("stale"));
        QListWidget list;
        list.addItem(QStringLiteral("stale"));
        QListWidget* filled = c.fill(combo, list);
        EXPECT_EQ(Texts(filled), c.texts) << Show(Texts(filled));
        EXPECT_EQ(Data(filled), c.data);
        // Only the combo forms return the combo's own list box; the list box case fills the
        // separate widget and skips this check.
        if (filled == Util::ListBox(&combo)) {
            EXPECT_EQ(Texts(&combo), c.texts) << "the combo box shows its list box's rows";
        }
    }
}

TEST_F(Fillers, AppendingFormsAddBehindAndListViewsCarryTheKey)
{
    QComboBox combo;
    // The first call fills the combo with id 1 only; AddTableToCombo then appends id 4 behind it
    // and leaves the current index on the first row.
    Util::FillComboWithTable(&combo, kTableTime, 1, 1, FCString("Id"), FCString());
    Util::AddTableToCombo(&combo, kTableTime, 4, 4, FCString("Id"), FCString());
    EXPECT_EQ(Texts(&combo), (QStringList{"Round", "Day"}));
    EXPECT_EQ(combo.currentIndex(), 0);

    QTreeWidget view;
    new QTreeWidgetItem(&view, QStringList{QStringLiteral("stale")});
    // The stale row is gone and only ids 1 to 9 that exist remain, Giant (2) and Dragon (5).
    // GetItemWithData finds Dragon by its id.
    Util::FillListViewWithTable(&view, kTableRaceFamily, 1, 9, FCString("Id"));
    ASSERT_EQ(view.topLevelItemCount(), 2);
    EXPECT_EQ(Column(&view, 0), (QStringList{"Giant", "Dragon"}));
    EXPECT_EQ(Util::GetItemWithData(&view, 5), view.topLevelItem(1));
}

// GUID-keyed fillers: null GUIDs, ordering, filters.
TEST_F(Fillers, GuidTablesSkipNullAsAskedAndSortNamesWithoutCase)
{
    struct Case
    {
        const char* name;
        std::function<void(QComboBox&)> fill;
        QStringList texts;
        QList<QUuid> guids;
    };
    // A default QUuid is the null GUID; the "None" row of the language table carries it.
    const QUuid null;
    // Name ordering sorts "elven" between "Common" and "Giant" regardless of letter case. Draconic
    // is absent from every table form because its set is not loaded. It appears only in the
    // caller's own query, which applies no such filter.
    const Case cases[] = {
        {"null row shown",
         [](QComboBox& c) { Util::FillComboBoxWithGuidTable(&c, kTableLanguage, false); },
         {"Abyssal", "Common", "elven", "Giant", "None"},
         {fixture::kLanguageAbyssal, fixture::kLanguageCommon, kLanguageElven, kLanguageGiant, null}},
        {"null row skipped",
         [](QComboBox& c) { Util::FillComboBoxWithGuidTable(&c, kTableLanguage, true); },
         {"Abyssal", "Common", "elven", "Giant"},
         {fixture::kLanguageAbyssal, fixture::kLanguageCommon, kLanguageElven, kLanguageGiant}},
        {"key column and ordering, null kept",
         [](QComboBox& c) { Util::FillComboWithGuidTable(&c, kTableLanguage, false, FCString("Guid"), FCString("ID DESC")); },
         {"Giant", "Common", "Abyssal", "elven", "None"},
         {kLanguageGiant, fixture::kLanguageCommon, fixture::kLanguageAbyssal, kLanguageElven, null}},
        {"no ordering: driver order",
         [](QComboBox& c) { Util::FillComboWithGuidTable(&c, kTableLanguage, true, FCString("Guid"), FCString()); },
         {"elven", "Abyssal", "Common", "Giant"},
         {kLanguageElven, fixture::kLanguageAbyssal, fixture::kLanguageCommon, kLanguageGiant}},
        {"a query of the caller's",
         [](QComboBox& c) {
             Util::FillComboBoxWithGuidQuery(&c, FCString("SELECT Guid AS G, Name AS N FROM [info Language] ORDER BY ID"), true,
                                             FCString("N"), FCString("G"));
         },
         {"elven", "Abyssal", "Draconic", "Common", "Giant"},
         {kLanguageElven, fixture::kLanguageAbyssal, fixture::kLanguageDraconic, fixture::kLanguageCommon, kLanguageGiant}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        c.fill(combo);
        EXPECT_EQ(Texts(&combo), c.texts) << Show(Texts(&combo));
        EXPECT_EQ(Guids(Util::ListBox(&combo)), c.guids);
    }

    QComboBox combo;
    Util::FillComboBoxWithGuidTable(&combo, kTableLanguage, true);
    // The table has four named rows plus the null row. The append skips the null row, so the 4
    // rows already there become 8.
    Util::AddGuidTableToCombo(&combo, kTableLanguage, FCString("Guid"), FCString("[Name]"));
    EXPECT_EQ(combo.count(), 8) << "appends, skipping the null row";

    QListWidget list;
    list.addItem(QStringLiteral("stale"));
    // The stale row is cleared and no "None" row appears, though this form takes no skip flag.
    Util::FillListBoxWithGuidTable(&list, kTableLanguage, FCString("Guid"), FCString("[Name]"));
    EXPECT_EQ(Texts(&list), (QStringList{"Abyssal", "Common", "elven", "Giant"}));
}

TEST_F(Fillers, GuidListViewsSkipNullRowsAndShowTheSet)
{
    QTreeWidget view;
    view.setColumnCount(2);
    // This form skips the null row and keeps driver order. Common is the third row, which
    // GetItemWithGuid returns.
    Util::FillListViewWithGuidTable(&view, kTableLanguage, FCString("Guid"));
    EXPECT_EQ(Column(&view, 0), (QStringList{"elven", "Abyssal", "Common", "Giant"}));
    EXPECT_EQ(Util::GetItemWithGuid(&view, fixture::kLanguageCommon), view.topLevelItem(2));

    // Refilling the same view replaces its rows. This form sorts by name and writes each row's set
    // name in column 1.
    Util::FillListViewWithGuidTableAndSet(&view, kTableLanguage, FCString("Guid"));
    EXPECT_EQ(Column(&view, 0), (QStringList{"Abyssal", "Common", "elven", "Giant"}));
    EXPECT_EQ(Column(&view, 1), (QStringList{"Core Rules", "Core Rules", "Core Rules", "Extra Set"}));
    EXPECT_EQ(Util::GetItemWithGuid(&view, kLanguageGiant), view.topLevelItem(3));

    // With the skip flag false the null row stays. The caller's query is not source-filtered, so
    // Draconic is listed.
    Util::FillListViewWithGuidQuery(&view, FCString("SELECT Guid, Name AS Label FROM [info Language] ORDER BY ID"), false,
                                    FCString("Label"));
    EXPECT_EQ(Column(&view, 0), (QStringList{"None", "elven", "Abyssal", "Draconic", "Common", "Giant"}));
}

TEST_F(Fillers, RangesAndCoins)
{
    struct Case
    {
        int first, last;
        QStringList texts;
        QList<int> data;
    };
    // Ranges are inclusive and may be negative. When first is above last, as in 5 to 4, the combo
    // ends up empty, its stale row cleared.
    for (const Case& c : {Case{1, 3, {"1", "2", "3"}, {1, 2, 3}}, Case{5, 4, {}, {}}, Case{-1, 0, {"-1", "0"}, {-1, 0}}}) {
        SCOPED_TRACE(c.first);
        QComboBox combo;
        combo.addItem(QStringLiteral("stale"));
        Util::FillComboWithRange(&combo, c.first, c.last);
        EXPECT_EQ(Texts(&combo), c.texts);
        EXPECT_EQ(Data(Util::ListBox(&combo)), c.data);
    }

    // Coins without a row (platinum here) are left out; a second call appends again.
    QComboBox combo;
    // Each call appends rather than clears, so two calls give the three coins twice. The ids are
    // 0, 1, 2 each time.
    Util::FillComboWithCoins(&combo);
    Util::FillComboWithCoins(&combo);
    EXPECT_EQ(Texts(&combo), (QStringList{"cp", "sp", "gp", "cp", "sp", "gp"}));
    EXPECT_EQ(Data(Util::ListBox(&combo)), (QList<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(Fillers, SpellCastersByLevelSorted)
{
    struct Case
    {
        int level;
        QStringList texts;
        QList<QUuid> guids;
    };
    // A level of -1 and a level of 1 give the same three casters. From level 2 up only Wizard
    // remains, in each case sorted by name.
    const Case cases[] = {
        {-1, {"Cleric", "Ranger", "Wizard"}, {fixture::kClassCleric, fixture::kClassRanger, fixture::kClassWizard}},
        {1, {"Cleric", "Ranger", "Wizard"}, {fixture::kClassCleric, fixture::kClassRanger, fixture::kClassWizard}},
        {2, {"Wizard"}, {fixture::kClassWizard}},
        {9, {"Wizard"}, {fixture::kClassWizard}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        QComboBox combo;
        Util::FillComboWithSpellCasters(&combo, c.level);
        EXPECT_EQ(Texts(&combo), c.texts) << Show(Texts(&combo));
        EXPECT_EQ(Guids(Util::ListBox(&combo)), c.guids);
    }
}

TEST_F(Fillers, SpellsOfAClassAndLevel)
{
    struct Case
    {
        const char* name;
        QUuid classGuid;
        int level;
        QStringList names;
        QList<int> levels;
    };
    // With a null class GUID, every spell of the loaded sets is listed with level 0 and Hidden
    // Bolt is left out. With the Wizard class and level -1, all four of its spells appear with
    // their class levels, Hidden Bolt included.
    const Case cases[] = {
        {"every spell of the loaded sets", QUuid(), -1, {"Magic Missile", "Fireball", "Light"}, {0, 0, 0}},
        {"every level of a class",
         fixture::kClassWizard,
         -1,
         {"Magic Missile", "Fireball", "Light", "Hidden Bolt"},
         {1, 3, 0, 1}},
        {"one level of a class, filtered", fixture::kClassWizard, 1, {"Magic Missile"}, {1}},
        {"another class", fixture::kClassCleric, 0, {"Light"}, {0}},
        {"a class without spells", kClassFighter, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidget view;
        Util::FillListViewWithSpells(&view, c.classGuid, c.level);
        // The driver's order of a join is its own: compare name and level pairs.
        QStringList shown;
        QStringList expected;
        for (int i = 0; i < view.topLevelItemCount(); ++i) {
            auto* spell = dynamic_cast<SpellItem*>(view.topLevelItem(i));
            ASSERT_NE(spell, nullptr);
            EXPECT_FALSE(spell->GetGuid().isNull());
            // The filler sets only the row GUID; the spell GUID field stays null.
            EXPECT_EQ(spell->GetSpellGuid(), QUuid()) << "only the row GUID is set";
            shown << spell->text(0) + QLatin1Char('/') + QString::number(spell->GetSpellLevel());
        }
        for (int i = 0; i < c.names.size(); ++i)
            expected << c.names[i] + QLatin1Char('/') + QString::number(c.levels[i]);
        // Both lists are sorted before comparing, so only the name and level pairs matter, not the
        // row order.
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected) << Show(shown);
    }
    // Appends: the same spells twice.
    QTreeWidget view;
    Util::FillListViewWithSpells(&view, fixture::kClassWizard, 1);
    // The second call appends the same single level-1 spell, giving two rows rather than one.
    Util::FillListViewWithSpells(&view, fixture::kClassWizard, 1);
    EXPECT_EQ(view.topLevelItemCount(), 2);
}

TEST_F(Fillers, WondrousSubItemsCarryTheirSubIdAsTarget)
{
    QTreeWidget view;
    Util::FillListWithWondrousSubItems(&view, kWondrousBag);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    auto* first = dynamic_cast<TargetDataItem*>(view.topLevelItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(0), QStringLiteral("Type III"));
    // The sub-item's id is both the row's data and its target number, and its name is the target
    // string.
    EXPECT_EQ(first->GetData(), 3);
    EXPECT_EQ(first->GetTargetLong(), 3);
    EXPECT_EQ(first->GetTargetString(), QStringLiteral("Type III"));
    EXPECT_EQ(view.topLevelItem(1)->text(0), QStringLiteral("Type I"));
}

TEST_F(Fillers, ClassesOfATypeAndExactHitDieMatches)
{
    QComboBox combo;
    Util::FillComboWithClasses(&combo, kClassTypeRacial);
    // The racial list keeps the two "Dragon" rows and the lower-case "dragon" as separate entries.
    EXPECT_EQ(Texts(&combo), (QStringList{"Dragon", "Dragon", "dragon", "Giant"}));
    // Refilling replaces the racial rows. The NPC type here lists only the null-GUID "None" row.
    Util::FillComboWithClasses(&combo, kClassTypeNPC);
    EXPECT_EQ(Texts(&combo), QStringList{"None"}) << "null GUIDs are never skipped here";

    struct Case
    {
        const char* name;
        QStringList dice;
        QList<QUuid> guids;
    };
    // Matching is exact on the class name: letter case counts, so "dragon" finds only the d8 row.
    // A trailing space or a prefix matches nothing, and a class without a racial hit die row gives
    // an empty list.
    const Case cases[] = {
        {"Dragon", {"d12", "d10"}, {kClassDragon12, kClassDragon10}},
        {"dragon", {"d8"}, {kClassDragonLower}},
        {"Dragon ", {}, {}},
        {"Drag", {}, {}},
        {"Wizard", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stale row added before each call must be gone afterwards, even when nothing matches.
        combo.addItem(QStringLiteral("stale"));
        Util::FillComboWithDieMatching(&combo, FCString(c.name));
        EXPECT_EQ(Texts(&combo), c.dice);
        EXPECT_EQ(Guids(Util::ListBox(&combo)), c.guids);
    }
}

TEST_F(Fillers, RacialFamilyNames)
{
    EXPECT_EQ(Util::GetRacialFamilyName(5), QStringLiteral("Dragon"));
    EXPECT_EQ(Util::GetRacialFamilyName(0), QStringLiteral("None"));
    // Id 7 has no row, so the name is an empty string.
    EXPECT_EQ(Util::GetRacialFamilyName(7), QString());
}

TEST_F(Fillers, SkillRowsInBothColumnModes)
{
    struct Case
    {
        int mode;
        int abilityColumn;
    };
    // Packed mode puts ability and the yes/no column at 1 and 2. Shifted mode puts them at 2 and 3
    // and leaves column 1 blank.
    for (const Case c : {Case{Util::kSkillColumnsPacked, 1}, Case{Util::kSkillColumnsShifted, 2}}) {
        SCOPED_TRACE(c.mode);
        QTreeWidget view;
        view.setColumnCount(4);
        Util::AddSkillItems(&view, c.mode);
        // The null-GUID skill and the skill of the unloaded set are both left out, leaving three
        // rows.
        ASSERT_EQ(view.topLevelItemCount(), 3) << "the null and the hidden skill are left out";
        EXPECT_EQ(Column(&view, 0), (QStringList{"Climb", "Craft", "Perform"}));
        EXPECT_EQ(Column(&view, c.abilityColumn), (QStringList{"STR", "INT", ""}));
        EXPECT_EQ(Column(&view, c.abilityColumn + 1), (QStringList{"Yes", "Yes", "No"}));
        if (c.mode == Util::kSkillColumnsShifted) {
            EXPECT_EQ(Column(&view, 1), (QStringList{"", "", ""}));
        }

        auto* climb = dynamic_cast<SkillItem*>(view.topLevelItem(0));
        auto* craft = dynamic_cast<SkillItem*>(view.topLevelItem(1));
        ASSERT_TRUE(climb != nullptr && craft != nullptr);
        EXPECT_EQ(climb->GetSkillGuid(), kSkillClimb);
        EXPECT_FALSE(climb->GetIsMultiSkillHeader());
        EXPECT_EQ(climb->childCount(), 0);
        EXPECT_TRUE(craft->GetIsMultiSkillHeader());
        ASSERT_EQ(craft->childCount(), 2) << "the sub-skill of the hidden set is left out";
        auto* pottery = dynamic_cast<SkillItem*>(craft->child(0));
        ASSERT_NE(pottery, nullptr);
        EXPECT_EQ(pottery->text(0), QStringLiteral("Pottery"));
        EXPECT_EQ(pottery->text(c.abilityColumn), QString()) << "sub-skills have no ability column";
        // A sub-skill row carries its parent skill's GUID as skill GUID, and its own as sub-skill
        // GUID.
        EXPECT_EQ(pottery->GetSkillGuid(), fixture::kSkillCraft);
        EXPECT_EQ(pottery->GetSubSkillGuid(), kSubSkillPottery);
        EXPECT_EQ(craft->child(1)->text(0), QStringLiteral("Alchemy"));
    }
}

TEST_F(Fillers, SkillRowsOfAFeatAsTopLevelRowsAndChildren)
{
    DFeatInfo* focus = Feat::getInfo(fixture::kFeatSkillFocus);
    ASSERT_NE(focus, nullptr);
    QTreeWidget view;
    view.setColumnCount(3);
    // The feat overload builds FeatItem rows whose target is the skill. Craft becomes a header
    // with one child per loaded sub-skill.
    Util::AddSkillItems(&view, focus, Util::kSkillColumnsPacked);
    ASSERT_EQ(view.topLevelItemCount(), 3);
    auto* craft = dynamic_cast<FeatItem*>(view.topLevelItem(1));
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->GetFeatInfo(), focus);
    EXPECT_EQ(craft->GetTargetGuid(), fixture::kSkillCraft);
    EXPECT_TRUE(craft->IsHeader());
    EXPECT_EQ(craft->text(1), QString()) << "feat rows show no ability";
    ASSERT_EQ(craft->childCount(), 2);
    auto* alchemy = dynamic_cast<FeatItem*>(craft->child(1));
    ASSERT_NE(alchemy, nullptr);
    EXPECT_EQ(alchemy->GetTargetGuid(), fixture::kSkillCraft);
    EXPECT_EQ(alchemy->GetSubGuid(), kSubSkillAlchemy);

    auto* group = new QTreeWidgetItem(&view, QStringList{QStringLiteral("Group")});
    // The item overload adds the same three rows as children of the given item; the view gains
    // only the group row itself.
    Util::AddSkillItems(group, focus, Util::kSkillColumnsPacked);
    EXPECT_EQ(group->childCount(), 3);
    EXPECT_EQ(view.topLevelItemCount(), 4);
}

TEST_F(Fillers, SkillsInAListBoxAndComboBox)
{
    QListWidget list;
    Util::AddSkillItems(&list);
    // The list box form flattens sub-skills into "Skill: Sub-skill" rows and drops the bare Craft
    // header.
    EXPECT_EQ(Texts(&list), (QStringList{"Climb", "Craft: Pottery", "Craft: Alchemy", "Perform"}));
    auto* pottery = dynamic_cast<SkillListBoxItem*>(list.item(1));
    ASSERT_NE(pottery, nullptr);
    EXPECT_EQ(pottery->GetSkillGuid(), fixture::kSkillCraft);
    EXPECT_EQ(pottery->GetSubSkillGuid(), kSubSkillPottery);
    auto* climb = dynamic_cast<SkillListBoxItem*>(list.item(0));
    ASSERT_NE(climb, nullptr);
    EXPECT_TRUE(climb->GetSubSkillGuid().isNull());

    // The GUID readers give the skill of a skill row, in a list box and in a combo box.
    list.setCurrentRow(2);
    // Row 2 is Alchemy, yet the GUID read is its skill, Craft.
    EXPECT_EQ(Util::GetCurrentItemGuid(&list), fixture::kSkillCraft);
    EXPECT_EQ(Util::GetIndexOfItemWithGuid(&list, kSkillPerform), 3);
    QComboBox combo;
    Util::AddSkillItems(Util::ListBox(&combo));
    ASSERT_EQ(combo.count(), 4);
    // Two rows carry Craft; the first, Pottery at index 1, is the one set current and returned by
    // GetItemWithGuid.
    EXPECT_EQ(Util::SetCurrentItemWithGuid(&combo, fixture::kSkillCraft), 1);
    EXPECT_EQ(Util::GetCurrentItemGuid(&combo), fixture::kSkillCraft);
    EXPECT_EQ(dynamic_cast<SkillListBoxItem*>(Util::GetItemWithGuid(&combo, fixture::kSkillCraft))->GetSubSkillGuid(),
              kSubSkillPottery);
}

// A failing statement keeps what was there and what it inserted, and raises one warning.
TEST_F(Fillers, AFailingQueryKeepsItsRowsAndWarnsOnce)
{
    QComboBox combo;
    Util::FillComboWithGuidTable(&combo, kTableLanguage, true, FCString("Guid"), FCString("[Name]"));
    ASSERT_EQ(combo.count(), 4);
    // The column does not exist, so the statement fails before any row is read. The four rows
    // already there stay, and one "Query failed" message is raised.
    Util::AddGuidTableToCombo(&combo, kTableLanguage, FCString("NoSuchColumn"), FCString());
    EXPECT_EQ(Reports().count(), mReportsBefore + 1);
    EXPECT_EQ(Reports().messages.last().title, QStringLiteral("Query failed"));
    EXPECT_FALSE(Reports().messages.last().text.isEmpty()) << "the driver's message";
    EXPECT_EQ(combo.count(), 4);

    // A row that fails while the rows are read: those before it stay.
    QTreeWidget view;
    // The second select takes abs of the smallest 64-bit integer, which has no 64-bit result, so
    // fetching that row fails. Rows fetched before it stay, at most the two with ids 1 and 2.
    Util::FillListViewWithGuidQuery(&view,
                                    FCString("SELECT Guid, Name FROM [info Language] WHERE ID BETWEEN 1 AND 2 UNION ALL "
                                             "SELECT '{e2200000-0000-4000-8000-000000000099}', abs(-9223372036854775807 - 1)"),
                                    true, FCString("Name"));
    EXPECT_EQ(Reports().count(), mReportsBefore + 2);
    EXPECT_LE(view.topLevelItemCount(), 2);
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        EXPECT_NE(view.topLevelItem(i)->text(0), QString());

    // An unknown table index has no name: the statement fails and is reported.
    QListWidget list;
    Util::FillListBoxWithTable(&list, 9999, 0, 10, FCString("Id"), FCString());
    EXPECT_EQ(list.count(), 0);
    // Three messages were raised above, one per failed statement; TearDown checks the count
    // against this.
    mExpectedReports = 3;
}

} // namespace fillers_test
