// A character's level history: brief and full, with the Constitution modifier, one row per
// level of a multi-level entry, the extra and "Total" rows, and the row states.

#include "tests/editor-common/EditorFixture.h"

#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/records/DSizeInfo.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace history_list_test {

using namespace fixture;

namespace {

// Every test here needs the fixture database. SetUp fails the test with the builder's reason when
// the database is not ready, and a fatal failure in SetUp keeps the test body from running.
class HistoryList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!EditorDatabaseReady(&why))
            FAIL() << "the fixture database was not built: " << why.toStdString();
    }
};

// Returns the texts of a row's first columns, in order. The default of 4 matches the four columns
// the tests give the view, and the row must not be null.
QStringList Row(QTreeWidgetItem* row, int columns = 4)
{
    QStringList texts;
    for (int i = 0; i < columns; ++i)
        texts << row->text(i);
    return texts;
}

// A wizard whose first entry of one level is followed by three wizard levels (rolls 4, 1, 6),
// a ranger level without hit or skill points and a fighter level.
void AddHistory(DCharacter* character)
{
    // This one-level first entry is followed by more entries, so it is left out of the listing
    // (see AFirstEntryIsListedWhenAloneOrAboveOneLevel). That is why the wizard row's level count
    // reads 3, not 4.
    DCharHistory* first = character->AddHistory(fixture::kClassWizard, 1.0f);
    first->setHitpoints(4);
    DCharHistory* wizard = character->AddHistory(fixture::kClassWizard, 3.0f);
    // Each roll becomes a child row. The entry's own 20 hit points and 12 skill points are what
    // the entry row shows and the total adds.
    for (int roll : {4, 1, 6})
        wizard->AddRoll(roll);
    wizard->setHitpoints(20);
    wizard->setSkillpoints(12);
    DCharHistory* ranger = character->AddHistory(fixture::kClassRanger, 1.0f);
    // kFlagApplied makes this entry's row unusable in the brief listing only; the full listing
    // shows it as usable.
    ranger->AddHistoryFlag(1024 | 2048);
    ranger->AddHistoryFlag(DCharHistory::kFlagApplied);
    // These 5 hit points and the roll do not show in the full listing: the row reads "--" in both
    // point columns, and the totals of 30 and 28 leave them out.
    ranger->setHitpoints(5);
    ranger->AddRoll(5);
    DCharHistory* fighter = character->AddHistory(kClassFighter, 1.0f);
    fighter->setHitpoints(8);
    fighter->setSkillpoints(3);
    fighter->AddRoll(8);
}

} // namespace

TEST_F(HistoryList, FullHistoryWithConstitutionPlusTwo)
{
    FCRef<DCharacter> character(new DCharacter);
    character->SetAbilityStatBase(kAbilityConstitution, 14);
    ASSERT_EQ(character->GetAbilityStat(kAbilityConstitution), 14);
    AddHistory(character.get());
    // Stats 31, 33 and 34 come out, in that order, as the Feats, Features and User rows after the
    // entries, and each adds into the total.
    character->SetCharacterStat(31, 2);
    character->SetCharacterStat(33, 1);
    character->SetCharacterStat(34, -1);

    QTreeWidget view;
    view.setColumnCount(4);
    view.setRootIsDecorated(true);
    Util::FillListViewWithHistory(&view, character.get(), false);
    ASSERT_EQ(view.topLevelItemCount(), 7) << "three entries, three extra rows and the total";
    const QStringList wizard = Row(view.topLevelItem(0));
    EXPECT_EQ(wizard[0], QStringLiteral("4"));
    EXPECT_TRUE(wizard[1].endsWith(QStringLiteral("(3)"))) << wizard[1].toStdString() << ": the left-out level counts not";
    // Constitution 14 gives +2 per level. The entry shows its 20 hit points with 20 - 3 × 2 = 14
    // in brackets, which is the hit points without the modifier.
    EXPECT_EQ(wizard[2], QStringLiteral("20 (14)"));
    EXPECT_EQ(wizard[3], QStringLiteral("12"));
    EXPECT_EQ(Row(view.topLevelItem(1)).mid(2), (QStringList{"--", "--"}));
    // The fighter's single level shows 8, with 8 - 2 = 6 in brackets.
    EXPECT_EQ(Row(view.topLevelItem(2)).mid(2), (QStringList{"8 (6)", "3"}));
    EXPECT_EQ(Row(view.topLevelItem(3)).mid(1, 2), (QStringList{"Feats", "2"}));
    EXPECT_EQ(Row(view.topLevelItem(4)).mid(1, 2), (QStringList{"Features", "1"}));
    EXPECT_EQ(Row(view.topLevelItem(5)).mid(1, 2), (QStringList{"User", "-1"}));
    EXPECT_EQ(Row(view.topLevelItem(6)).mid(1, 2), (QStringList{"Total", "30"})) << "20 + 8 + 2 + 1 - 1";
    // FillListViewWithHistory turns root decoration off even though the view was set up with it
    // on.
    EXPECT_FALSE(view.rootIsDecorated());

    // One child per level of a multi-level entry, with the roll and the roll plus the modifier.
    auto* wizardRow = dynamic_cast<CharHistoryItem*>(view.topLevelItem(0));
    ASSERT_NE(wizardRow, nullptr);
    // Row 0 holds the history at position 1, because the entry at position 0 is left out.
    EXPECT_EQ(wizardRow->GetHistory(), character->GetHistoryAtPosition(1));
    // Data -1 marks an entry row with several levels or an extra row. A child row carries its
    // level index from 0, and a single-level entry row carries 0.
    EXPECT_EQ(wizardRow->GetData(), -1);
    EXPECT_FALSE(wizardRow->isExpanded());
    ASSERT_EQ(wizardRow->childCount(), 3);
    // Each child shows the roll plus the +2 modifier, then the bare roll in brackets: 4 gives "6
    // (4)", 1 gives "3 (1)", and 6 gives "8 (6)".
    const char* rolls[] = {"6 (4)", "3 (1)", "8 (6)"};
    for (int i = 0; i < 3; ++i) {
        auto* child = dynamic_cast<CharHistoryItem*>(wizardRow->child(i));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetData(), i);
        EXPECT_EQ(child->text(2), QLatin1String(rolls[i]));
        EXPECT_EQ(child->GetHistory(), wizardRow->GetHistory());
    }
    EXPECT_EQ(dynamic_cast<UIListViewItem*>(view.topLevelItem(2))->GetData(), 0) << "a single level";
    // Rows 3 to 6 are the three extras and the total. All are unusable and carry no level index.
    for (int i = 3; i < 7; ++i) {
        auto* extra = dynamic_cast<UIListViewItem*>(view.topLevelItem(i));
        EXPECT_EQ(extra->GetItemState(), UIItemBase::StateUnusable);
        EXPECT_EQ(extra->GetData(), -1);
    }
}

TEST_F(HistoryList, ConstitutionMinusTwoAndNone)
{
    struct Case
    {
        int constitution;
        const char* entry;
        const char* lowRoll;
    };
    // Constitution 6 gives -2, so the entry shows 20 with 20 + 3 × 2 = 26 in brackets. The roll of
    // 1 less 2 is shown as 1 on both sides. Constitution 10 gives 0, and the brackets are dropped.
    for (const Case c : {Case{6, "20 (26)", "1 (1)"}, Case{10, "20", "1"}}) {
        SCOPED_TRACE(c.constitution);
        FCRef<DCharacter> character(new DCharacter);
        character->SetAbilityStatBase(kAbilityConstitution, c.constitution);
        AddHistory(character.get());
        QTreeWidget view;
        view.setColumnCount(4);
        Util::FillListViewWithHistory(&view, character.get(), false);
        QTreeWidgetItem* wizard = view.topLevelItem(0);
        EXPECT_EQ(wizard->text(2), QLatin1String(c.entry));
        ASSERT_EQ(wizard->childCount(), 3);
        EXPECT_EQ(wizard->child(1)->text(2), QLatin1String(c.lowRoll));
        // With no stats set, the total is only 20 + 8.
        EXPECT_EQ(view.topLevelItem(view.topLevelItemCount() - 1)->text(2), QStringLiteral("28")) << "no extras";
    }
}

TEST_F(HistoryList, BriefHistoryAndRowStates)
{
    FCRef<DCharacter> character(new DCharacter);
    character->SetAbilityStatBase(kAbilityConstitution, 14);
    AddHistory(character.get());
    character->SetCharacterStat(31, 2);
    character->SetAlignmentId(9);
    QTreeWidget view;
    view.setColumnCount(4);
    // A brief listing has only the entries: names in the first two columns, and no point columns,
    // children, extras or total.
    Util::FillListViewWithHistory(&view, character.get(), true);
    ASSERT_EQ(view.topLevelItemCount(), 3) << "no extra rows and no total";
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* row = view.topLevelItem(i);
        EXPECT_FALSE(row->text(0).isEmpty());
        EXPECT_FALSE(row->text(1).isEmpty());
        EXPECT_TRUE(row->text(2).isEmpty() && row->text(3).isEmpty());
        EXPECT_EQ(row->childCount(), 0);
        EXPECT_EQ(dynamic_cast<UIListViewItem*>(row)->GetData(), -1);
    }
    // The ranger entry: applied (unusable in brief) and barred for alignment 9 (error).
    EXPECT_EQ(dynamic_cast<UIListViewItem*>(view.topLevelItem(1))->GetItemState(),
              UIItemBase::StateUnusable | UIItemBase::StateError);
    EXPECT_EQ(dynamic_cast<UIListViewItem*>(view.topLevelItem(0))->GetItemState(), 0);

    // Not brief: applied entries are usable; the alignment still marks the error.
    Util::FillListViewWithHistory(&view, character.get(), false);
    EXPECT_EQ(dynamic_cast<UIListViewItem*>(view.topLevelItem(1))->GetItemState(), UIItemBase::StateError);
    // Alignment 8 clears the error the ranger row had under alignment 9.
    character->SetAlignmentId(8);
    Util::FillListViewWithHistory(&view, character.get(), false);
    EXPECT_EQ(dynamic_cast<UIListViewItem*>(view.topLevelItem(1))->GetItemState(), 0) << "type 3 rows bar nothing";
}

// Brief listings of fighter entries at the given levels. A lone first entry is listed whatever its
// level. A first entry followed by others is listed only above one level, so {1, 1} and {0.5, 2}
// give one row and {2, 1} gives two.
TEST_F(HistoryList, AFirstEntryIsListedWhenAloneOrAboveOneLevel)
{
    struct Case
    {
        std::vector<float> levels;
        int rows;
    };
    for (const Case& c :
         {Case{{1.0f}, 1}, Case{{0.5f}, 1}, Case{{1.0f, 1.0f}, 1}, Case{{2.0f, 1.0f}, 2}, Case{{0.5f, 2.0f}, 1}}) {
        SCOPED_TRACE(c.levels.size());
        FCRef<DCharacter> character(new DCharacter);
        for (float level : c.levels)
            character->AddHistory(kClassFighter, level);
        QTreeWidget view;
        Util::FillListViewWithHistory(&view, character.get(), true);
        EXPECT_EQ(view.topLevelItemCount(), c.rows);
    }
}

TEST_F(HistoryList, TheRacialRowComesFromTheRaceClassAndSize)
{
    struct Case
    {
        int size;
        QStringList extras;
        const char* total;
    };
    // A giant-class race of size 5 adds a Racial row of 10 after the Familiar row from stat 32,
    // for a total of 8 + 3 + 10 = 21. Size 4 gives no Racial row and a total of 11.
    const Case cases[] = {{5, {"Familiar", "3", "Racial", "10"}, "21"}, {4, {"Familiar", "3"}, "11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        FCRef<DCharacter> character(new DCharacter);
        FCRef<DRace> race(new DRace);
        race->SetRaceClassGuid(kClassGiant);
        character->SetRace(race.get());
        FCRef<DSizeInfo> size(new DSizeInfo);
        // The size record is read from the database for the case's size; the test stops if it is
        // absent.
        ASSERT_TRUE(DDatabase::GetInfo(7, c.size, size.get()));
        character->SetSizeInfo(size.get());
        character->AddHistory(kClassFighter, 1.0f)->setHitpoints(8);
        character->SetCharacterStat(32, 3);
        QTreeWidget view;
        view.setColumnCount(4);
        Util::FillListViewWithHistory(&view, character.get(), false);
        QStringList extras;
        // The rows between the fighter entry and the Total row are the extras; their name and
        // value columns are collected in order.
        for (int i = 1; i + 1 < view.topLevelItemCount(); ++i)
            extras << Row(view.topLevelItem(i)).mid(1, 2);
        EXPECT_EQ(extras, c.extras);
        EXPECT_EQ(Row(view.topLevelItem(view.topLevelItemCount() - 1)).mid(1, 2), (QStringList{"Total", c.total}));
    }
}

} // namespace history_list_test
