/*
 * Binds the race's miscellaneous page to a DRace: challenge rating, levels, alignment, face and
 * reach, treasure, category and family. The page's factory is registered when static data is
 * initialised. The constructor sets steps, ranges and suffixes, then connects each widget to a
 * slot that writes the new value into mRace and calls Report. SetRace fills the widgets only while
 * NeedsUpdate holds, with their signals blocked so the filling itself writes nothing through the
 * slots. Treasure type and treasure value are linked, as are level adjustment and effective level,
 * which each refresh the other through the race.
 */
#include "editor/race/RaceMiscFrame.h"

#include "core/character/DRace.h"
#include "editor/common/ComboRows.h"
#include "editor/common/SpinBoxFractional.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/rules/DHelp.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Hands out a new misc page for the kMisc entry of RacePages.
RaceFrame* MakeMiscPage(QWidget* parent) { return new RaceMiscFrame(parent); }

// The constant is kept only for the registration it triggers during static initialisation; the
// constructor refers to it through Q_UNUSED.
const bool gMiscRegistered = RacePages::Register(RacePages::kMisc, &MakeMiscPage);

// Each step pairs a value with the label shown for it, the value being the fraction times 1000:
// 125 shows as 1/8 and 1000 as 1.
const SpinBoxFractional::Step kChallengeSteps[] = {
    {100, "1/10"}, {125, "1/8"}, {167, "1/6"}, {250, "1/4"}, {333, "1/3"}, {500, "1/2"}, {1000, "1"},
};

// Face steps use the same scale: 2500 shows as 2 1/2 and 5000 as 5.
const SpinBoxFractional::Step kFaceSteps[] = {
    {500, "1/2"},
    {1000, "1"},
    {2500, "2 1/2"},
    {5000, "5"},
};

// The amounts of [types Creature Treasure] that take a percentage.
constexpr int kCoinsPercentage = 3;
constexpr int kGoodsItemsPercentage = 4;

// Gives the treasure amount that takes a percentage for a kind: 3 for coins and 4 for any other
// kind.
int PercentageAmount(int kind) { return kind == kRaceTreasureCoins ? kCoinsPercentage : kGoodsItemsPercentage; }

// Truncates toward zero, so 2.5 hit dice count as 2.
int WholeHitDice(const DRace* race) { return int(std::trunc(double(race->GetHitDieCount()))); }

} // namespace

RaceMiscFrame::RaceMiscFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceMiscFrameBase(parent, name, flags)
{
    Q_UNUSED(gMiscRegistered);
    // The range starts at 0.1, the lowest step, so a rating below 1/10 cannot be entered.
    mCR->SetSteps(kChallengeSteps, int(std::size(kChallengeSteps)));
    mCR->setFloatRange(0.1f, 999.0f);
    mCR->setFloatLineStep(1.0f);
    for (SpinBoxFractional* face : {mFaceX, mFaceY}) {
        face->SetSteps(kFaceSteps, int(std::size(kFaceSteps)));
        face->setFloatRange(0.5f, 100.0f);
        face->setFloatLineStep(5.0f);
        face->setSuffix(QStringLiteral(" ft."));
    }
    mReach->setSingleStep(5);
    mReach->setSuffix(QStringLiteral(" ft."));
    for (QSpinBox* value : {mCoinsValue, mGoodsValue, mItemsValue})
        value->setRange(0, 100);
    // In game style 1 a single value gives the creature's space, so the length box and its "by"
    // label are hidden, and the length box's signal is never connected below.
    const bool space = DDatabase::gameStyle == 1;
    if (space) {
        FaceLabel->setText(tr("Space:"));
        FaceLabel->adjustSize();
        ByLabel->hide();
        mFaceY->hide();
    }

    // Spin boxes report every value change, including ones made in code, while combo boxes use
    // activated, which Qt emits only for a user's choice; selecting a combo row in code therefore
    // never reaches these slots.
    connect(mCR, qOverload<int>(&QSpinBox::valueChanged), this, &RaceMiscFrame::ChallengeRatingChanged);
    connect(mRaceCategoryCombo, qOverload<int>(&QComboBox::activated), this, &RaceMiscFrame::RaceCategoryChanged);
    connect(mRaceFamilyCombo, qOverload<int>(&QComboBox::activated), this, &RaceMiscFrame::RaceFamilyChanged);
    connect(mAlign, qOverload<int>(&QComboBox::activated), this, &RaceMiscFrame::AlignChanged);
    connect(mAlignMod, qOverload<int>(&QComboBox::activated), this, &RaceMiscFrame::AlignModChanged);
    connect(mFaceX, qOverload<int>(&QSpinBox::valueChanged), this, &RaceMiscFrame::FaceXChanged);
    if (!space)
        connect(mFaceY, qOverload<int>(&QSpinBox::valueChanged), this, &RaceMiscFrame::FaceYChanged);
    connect(mReach, qOverload<int>(&QSpinBox::valueChanged), this, &RaceMiscFrame::ReachChanged);
    connect(mCoins, qOverload<int>(&QComboBox::activated), this, &RaceMiscFrame::CoinsChanged);
    connect(mGoods, qOverload<int>(&QComboBox::activated), this, &RaceMiscFrame::GoodsChanged);
    connect(mItems, qOverload<int>(&QComboBox::activated), this, &RaceMiscFrame::ItemsChanged);
    connect(mCoinsValue, qOverload<int>(&QSpinBox::valueChanged), this, &RaceMiscFrame::CoinsValueChanged);
    connect(mGoodsValue, qOverload<int>(&QSpinBox::valueChanged), this, &RaceMiscFrame::GoodsValueChanged);
    connect(mItemsValue, qOverload<int>(&QSpinBox::valueChanged), this, &RaceMiscFrame::ItemsValueChanged);
    connect(mECLValue, qOverload<int>(&QSpinBox::valueChanged), this, &RaceMiscFrame::EffectiveCharacterLevelChanged);
    connect(mLevelAdjustmentValue, qOverload<int>(&QSpinBox::valueChanged), this, &RaceMiscFrame::LevelAdjustmentChanged);
}

void RaceMiscFrame::SetRace(DRace* race)
{
    // Filled once; later showings leave the page, its race and the help pane alone.
    if (!NeedsUpdate() || race == nullptr)
        return;
    // The helpers called below read mRace rather than race, so the base call comes before them.
    RaceFrame::SetRace(race);

    // A value a widget bounds (a challenge rating below 1/10, an effective level below 1) is
    // shown bounded but never written back: a race that is only viewed stays as it is.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // The blockers live until the function returns, so every fill below, ApplyLevelRanges
    // included, runs with these signals off.
    for (QWidget* widget : std::initializer_list<QWidget*>{mCR, mECLValue, mLevelAdjustmentValue, mFaceX, mFaceY, mReach,
                                                           mAlignMod, mAlign, mRaceCategoryCombo, mRaceFamilyCombo, mCoins,
                                                           mGoods, mItems, mCoinsValue, mGoodsValue, mItemsValue})
        blockers.push_back(std::make_unique<QSignalBlocker>(widget));

    mCR->setFloatValue(race->GetChallengeRating());
    mECLValue->setValue(race->GetEffectiveCharacterLevel());
    mLevelAdjustmentValue->setValue(race->GetLevelAdjustment());
    mFaceX->setFloatValue(race->GetRaceSizeStat(kRaceFaceWidth));
    mFaceY->setFloatValue(race->GetRaceSizeStat(kRaceFaceLength));
    // Reach is truncated to whole feet: 7.5 shows as 7.
    mReach->setValue(int(std::trunc(double(race->GetRaceSizeStat(kRaceReach)))));

    Util::FillComboWithTable(mAlignMod, kTableTypesAlignmentModifiers, 0, INT_MAX, FCString("ID"), FCString());
    Util::FillComboWithTable(mAlign, kTableInfoAlignment, 1, INT_MAX, FCString("Id"), FCString("SortNum"));

    Util::FillComboWithTable(mRaceCategoryCombo, kTableTypesRaceCategory, 0, INT_MAX, FCString("ID"), FCString());
    if (Util::SetCurrentItemWithData(mRaceCategoryCombo, race->GetRaceCategoryId()) < 0) {
        // A new race's 0 (no category) shows as an empty row, another category the database
        // lacks by its number, in a row the data lookups find; otherwise the box would show a
        // category the race is not in.
        const int id = race->GetRaceCategoryId();
        {
            // The braces end the filler's life before the added row is selected.
            comborows::Filler rows(mRaceCategoryCombo);
            rows.AddData(id == 0 ? QString() : QString::number(id), id);
        }
        Util::SetCurrentItemWithData(mRaceCategoryCombo, id);
    }
    // The treasure types are filled before UpdateTreasureValues reads them to enable or disable
    // each value box.
    FillRaceFamilies();
    FillTreasureTypes();
    UpdateTreasureValues();
    Util::SetCurrentItemWithData(mAlign, race->GetAlignmentId());
    Util::SetCurrentItemWithData(mAlignMod, race->GetAlignmentModId());
    // Applied last, so the level boxes take their ranges from this race's hit dice.
    ApplyLevelRanges(race);
    // From now on SetRace returns at once and UpdateLevelRanges starts to act.
    SetNeedsUpdate(false);
}

int RaceMiscFrame::GetHelpId() { return DHelp::GetFrameHelpId(33); }

void RaceMiscFrame::UpdateLevelRanges(DRace* race)
{
    if (race == nullptr || NeedsUpdate())
        return;
    ApplyLevelRanges(race);
}

// The level adjustment range keeps hit dice plus adjustment within 0 to 9999: with 3 hit dice it
// runs from -3 to 9996. The effective level is set again because setRange can clamp it. Outside
// SetRace these signals are not blocked, so a clamp or a changed value runs the slots that write
// into the race.
void RaceMiscFrame::ApplyLevelRanges(DRace* race)
{
    const int hitDice = WholeHitDice(race);
    mECLValue->setRange(1, 9999);
    mLevelAdjustmentValue->setRange(-hitDice, 9999 - hitDice);
    mECLValue->setValue(race->GetEffectiveCharacterLevel());
}

void RaceMiscFrame::FillRaceFamilies()
{
    Util::FillComboWithTable(mRaceFamilyCombo, kTableTypesRaceFamily, 0, INT_MAX, FCString("ID"), FCString());
    // Without a race the box is filled but no row is chosen for it.
    if (mRace != nullptr)
        Util::SetCurrentItemWithData(mRaceFamilyCombo, mRace->GetRaceFamilyId());
}

void RaceMiscFrame::FillTreasureTypes()
{
    const struct
    {
        QComboBox* combo;
        int kind;
    } boxes[] = {{mCoins, kRaceTreasureCoins}, {mGoods, kRaceTreasureGoods}, {mItems, kRaceTreasureItems}};
    for (const auto& box : boxes) {
        Util::FillComboWithTable(box.combo, kTableTypesCreatureTreasure, 0, INT_MAX, FCString("ID"), FCString());
        // Coins take their percentage with amount 3, goods and items with amount 4.
        const int other = box.kind == kRaceTreasureCoins ? kGoodsItemsPercentage : kCoinsPercentage;
        // A negative index means the table lacks that amount, and the box is left whole.
        const int index = Util::GetIndexOfItemWithData(box.combo, other);
        if (index >= 0)
            box.combo->removeItem(index);
        if (mRace != nullptr)
            Util::SetCurrentItemWithData(box.combo, mRace->GetTreasureType(box.kind));
    }
}

QSpinBox* RaceMiscFrame::TreasureValueBox(int kind) const
{
    // Any kind other than coins or goods gets the items box.
    return kind == kRaceTreasureCoins ? mCoinsValue : kind == kRaceTreasureGoods ? mGoodsValue : mItemsValue;
}

// A treasure type equal to the kind's percentage amount enables the value box with a " %" suffix;
// any other type clears the race's stored value to 0 and disables the box. For example, goods set
// to type 4 enable the goods box, while goods set to type 2 show a disabled 0.
void RaceMiscFrame::UpdateTreasureValues()
{
    if (mRace == nullptr)
        return;
    for (int kind = 0; kind < kRaceTreasureCount; ++kind) {
        QSpinBox* box = TreasureValueBox(kind);
        if (mRace->GetTreasureType(kind) == PercentageAmount(kind)) {
            box->setEnabled(true);
            box->setSuffix(QStringLiteral(" %"));
        } else {
            mRace->SetTreasureData(kind, 0);
            box->setEnabled(false);
            box->setSuffix(QString());
        }
        // The race already holds the value shown.
        const QSignalBlocker blocker(box);
        box->setValue(mRace->GetTreasureData(kind));
    }
}

void RaceMiscFrame::ChallengeRatingChanged(int)
{
    if (mRace == nullptr)
        return;
    // The int argument is ignored; floatValue gives the fractional rating, so a 1/3 step is stored
    // as a fraction rather than as an integer.
    mRace->SetChallengeRating(mCR->floatValue());
    Report();
}

void RaceMiscFrame::RaceCategoryChanged(int)
{
    if (mRace == nullptr)
        return;
    // The id comes from the selected row's data, so the row SetRace adds for an unknown category
    // writes the same id back.
    mRace->SetRaceCategoryId(Util::GetCurrentItemData(mRaceCategoryCombo));
    Report();
}

void RaceMiscFrame::RaceFamilyChanged(int)
{
    if (mRace == nullptr)
        return;
    mRace->SetRaceFamilyId(Util::GetCurrentItemData(mRaceFamilyCombo));
    Report();
}

void RaceMiscFrame::AlignChanged(int)
{
    if (mRace == nullptr)
        return;
    mRace->SetAlignmentId(Util::GetCurrentItemData(mAlign));
    Report();
}

void RaceMiscFrame::AlignModChanged(int)
{
    if (mRace == nullptr)
        return;
    mRace->SetAlignmentModId(Util::GetCurrentItemData(mAlignMod));
    Report();
}

void RaceMiscFrame::FaceXChanged(int)
{
    if (mRace == nullptr)
        return;
    mRace->SetRaceSizeStat(kRaceFaceWidth, mFaceX->floatValue());
    // One value is the creature's space: it is both width and length.
    if (DDatabase::gameStyle == 1)
        mRace->SetRaceSizeStat(kRaceFaceLength, mFaceX->floatValue());
    Report();
}

void RaceMiscFrame::FaceYChanged(int)
{
    if (mRace == nullptr)
        return;
    mRace->SetRaceSizeStat(kRaceFaceLength, mFaceY->floatValue());
    Report();
}

void RaceMiscFrame::ReachChanged(int value)
{
    if (mRace == nullptr)
        return;
    // The spin box holds whole feet, which are stored as a float.
    mRace->SetRaceSizeStat(kRaceReach, float(value));
    Report();
}

void RaceMiscFrame::TreasureChanged(int kind, QComboBox* combo)
{
    if (mRace == nullptr)
        return;
    // The type is stored first so that UpdateTreasureValues sees the new type when it enables or
    // clears the value box.
    mRace->SetTreasureType(kind, Util::GetCurrentItemData(combo));
    UpdateTreasureValues();
    Report();
}

void RaceMiscFrame::CoinsChanged(int) { TreasureChanged(kRaceTreasureCoins, mCoins); }

void RaceMiscFrame::GoodsChanged(int) { TreasureChanged(kRaceTreasureGoods, mGoods); }

void RaceMiscFrame::ItemsChanged(int) { TreasureChanged(kRaceTreasureItems, mItems); }

void RaceMiscFrame::TreasureValueChanged(int kind, int value)
{
    if (mRace == nullptr)
        return;
    // Only an enabled box can be edited, so the value is a percentage from 0 to 100.
    mRace->SetTreasureData(kind, value);
    Report();
}

void RaceMiscFrame::CoinsValueChanged(int value) { TreasureValueChanged(kRaceTreasureCoins, value); }

void RaceMiscFrame::GoodsValueChanged(int value) { TreasureValueChanged(kRaceTreasureGoods, value); }

void RaceMiscFrame::ItemsValueChanged(int value) { TreasureValueChanged(kRaceTreasureItems, value); }

void RaceMiscFrame::LevelAdjustmentChanged(int value)
{
    if (mRace == nullptr)
        return;
    mRace->SetLevelAdjustment(value);
    // Showing the race's new effective level runs EffectiveCharacterLevelChanged, which in turn
    // sets this box. The exchange stops once a box is set to the value it already holds, because
    // QSpinBox emits only on a change.
    mECLValue->setValue(mRace->GetEffectiveCharacterLevel());
    Report();
}

void RaceMiscFrame::EffectiveCharacterLevelChanged(int value)
{
    if (mRace == nullptr)
        return;
    mRace->SetEffectiveCharacterLevel(value);
    // The mirror of LevelAdjustmentChanged: setting the adjustment box runs that slot, which sets
    // this box back.
    mLevelAdjustmentValue->setValue(mRace->GetLevelAdjustment());
    Report();
}
