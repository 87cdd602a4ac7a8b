// A race's qualities, features, attacks and advancement rows, with a character's template
// effects changing the numbers.

#include "tests/editor-common/EditorFixture.h"

#include "core/character/DCharacter.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DRace.h"
#include "core/character/DRaceAdvance.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/records/DTemplateEffect.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>

namespace race_contents_test {

using namespace fixture;

namespace {

class RaceContents : public ::testing::Test
{
protected:
    // The test fails at once when the shared fixture database could not be built, and it reports
    // why.
    void SetUp() override
    {
        QString why;
        if (!EditorDatabaseReady(&why))
            FAIL() << "the fixture database was not built: " << why.toStdString();
    }
};

// Reads the texts of the first columns of a row, four by default. The advancement checks pass 3.
QStringList Row(QTreeWidgetItem* row, int columns = 4)
{
    QStringList texts;
    for (int i = 0; i < columns; ++i)
        texts << row->text(i);
    return texts;
}

} // namespace

TEST_F(RaceContents, RaceQualitiesFeaturesAttacksAndAdvancement)
{
    FCRef<DRace> race(new DRace);
    race->AddSpecialQuality(kQualityDarkvision, 60, 0, 0);
    // A second Darkvision quality with no range of its own, shown as -1, to test the number-free
    // case.
    race->AddSpecialQuality(kQualityDarkvision, -1, 0, 0);
    race->AddRaceFeature(FCString("Keen senses"));
    race->AddRaceFeature(FCString("Stonecunning"));
    FCRef<DSpecialAttack> breath(new DSpecialAttack);
    breath->SetAttackId(kAttackBreath);
    breath->SetParam(0, 3);
    race->AddSpecialAttack(breath.get());
    for (const auto& [low, high, size] : {std::tuple{3, 5, 4}, std::tuple{6, 9, 5}, std::tuple{10, 12, 77}}) {
        FCRef<DRaceAdvance> row(new DRaceAdvance(low, high, size));
        race->AddAdvance(row.get());
    }

    QTreeWidget view;
    view.setColumnCount(3);
    // A stale row, so the count that follows shows that filling clears the view before adding.
    new QTreeWidgetItem(&view, QStringList{QStringLiteral("stale")});
    Util::FillListWithSpecialQualities(race.get(), &view, nullptr);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    auto* quality = dynamic_cast<UIListViewGuidItem*>(view.topLevelItem(0));
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->text(0), QStringLiteral("Darkvision 60 ft."));
    EXPECT_EQ(quality->GetGuid(), kQualityDarkvision);
    EXPECT_EQ(quality->GetData(), 60);
    EXPECT_EQ(dynamic_cast<UIListViewItem*>(view.topLevelItem(1))->GetData(), -1);
    EXPECT_FALSE(view.rootIsDecorated());
    // Appends a row with the modifier added to the stored range: 60 plus 30 gives 90.
    Util::AddSpecialQualityToList(race->GetSpecialQualityArray().GetAt(0), &view, nullptr, 30);
    EXPECT_EQ(view.topLevelItem(2)->text(0), QStringLiteral("Darkvision 90 ft.")) << "the modifier adds";

    // Each fill replaces the whole view, which is why the counts fall back to 2 and then to 1.
    Util::FillListWithRaceFeatures(race.get(), &view);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    EXPECT_EQ(view.topLevelItem(1)->text(0), QStringLiteral("Stonecunning"));

    Util::FillListWithSpecialAttacks(race.get(), &view, nullptr);
    ASSERT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("Breath weapon 3d6"));
    // Quality rows show no tree decoration, while attack rows do.
    EXPECT_TRUE(view.rootIsDecorated());

    // A character's applied template effects change the numbers of its race's attacks and
    // qualities; effects not applied, of another type or another kind do not.
    FCRef<DCharacter> character(new DCharacter);
    const struct
    {
        int type;
        QUuid kind;
        int data;
        bool applied;
    } effects[] = {{19, kQualityDarkvision, 30, true},    {19, kQualityDarkvision, 10, true},
                   {19, kQualityDarkvision, 1000, false}, {18, kQualityDarkvision, 1000, true},
                   {18, kAttackBreath, 2, true},          {19, kAttackBreath, 1000, true}};
    for (const auto& e : effects) {
        FCRef<DTemplateEffect> effect(new DTemplateEffect);
        effect->SetEffectType(e.type);
        effect->SetDataGuid1(e.kind);
        effect->SetData1(e.data);
        effect->SetIsApplied(e.applied);
        character->GetTemplateEffectArray().Add(effect.get());
    }
    Util::FillListWithSpecialQualities(race.get(), &view, character.get());
    ASSERT_EQ(view.topLevelItemCount(), 2);
    // Only the two applied Darkvision effects count: 60 plus 30 plus 10 gives 100.
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("Darkvision 100 ft."));
    EXPECT_EQ(view.topLevelItem(1)->text(0), QStringLiteral("Darkvision -1 ft.")) << "a quality without a number is not changed";
    Util::AddSpecialQualityToList(race->GetSpecialQualityArray().GetAt(0), &view, character.get(), 5);
    // The template effects and the modifier both add: 60 plus 40 plus 5 gives 105.
    EXPECT_EQ(view.topLevelItem(2)->text(0), QStringLiteral("Darkvision 105 ft.")) << "both add";
    Util::FillListWithSpecialAttacks(race.get(), &view, character.get());
    ASSERT_EQ(view.topLevelItemCount(), 1);
    // The applied type 18 effect adds 2 dice to the 3 given: 5d6.
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("Breath weapon 5d6"));

    Util::FillAdvancementList(race.get(), &view);
    ASSERT_EQ(view.topLevelItemCount(), 3);
    // The first two columns are the advancement range and the third is the size of the row.
    EXPECT_EQ(Row(view.topLevelItem(0), 3), (QStringList{"3", "5", "Medium"}));
    EXPECT_EQ(Row(view.topLevelItem(1), 3), (QStringList{"6", "9", "Large"}));
    EXPECT_EQ(Row(view.topLevelItem(2), 3), (QStringList{"10", "12", "Large"})) << "no size 77: the last one read";
}

TEST_F(RaceContents, ClassFeatureRowsCarryTheirFeature)
{
    FCRef<DCharacter> character(new DCharacter);
    FCRef<DChosenFeature> feature(new DChosenFeature);
    feature->SetFeatureGuid(kFeatureEvasion);
    feature->SetFeatureData(-1);
    QTreeWidget view;
    view.setColumnCount(2);
    const struct
    {
        QUuid classGuid;
        bool withClass;
        const char* classText;
    } cases[] = {{fixture::kClassRanger, true, "Ranger"}, {fixture::kClassRanger, false, ""}, {G(999), true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classText);
        feature->SetClassGuid(c.classGuid);
        // Each call appends a new row, so the row is checked against the last item of the view.
        ChosenFeatureItem* row = Util::AddClassFeatureToList(feature.get(), character.get(), &view, c.withClass);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(view.topLevelItem(view.topLevelItemCount() - 1), row) << "appended";
        EXPECT_EQ(row->GetChosenFeature(), feature.get());
        EXPECT_EQ(row->GetCount(), 1);
        EXPECT_EQ(row->text(0), QStringLiteral("Evasion"));
        EXPECT_EQ(row->text(1), QLatin1String(c.classText));
    }
    // The rows point at the feature without adding a reference, so the test's own FCRef still
    // holds the only one.
    EXPECT_EQ(feature->GetReferenceCount(), 1) << "the rows do not hold the feature";
}

} // namespace race_contents_test
