/*
 * Builds and runs the race's age, height and weight page. The form's constructor creates the spin
 * boxes and die combos and lays them out in two grids. The page's constructor connects their
 * change signals. Age thresholds are written to the race at once through AgeChanged, which lets
 * the race adjust them and then reloads all four. Heights, weights and the maximum-age dice only
 * report dataChanged, and are written to the race in CommitChanges. mFilling stays true while the
 * code sets widget values itself, so those changes are not taken as edits.
 */
#include "editor/race/RaceAgeHeightFrame.h"

#include "System/UIListItems.h"
#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/rules/DHelp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Uses the form's name as the translation context for every string on the page.
QString AgeHeightTr(const char* text) { return QCoreApplication::translate("RaceAgeHeightFrameBase", text); }

RaceFrame* MakeAgeHeightPage(QWidget* parent) { return new RaceAgeHeightFrame(parent); }

// Registers the page's factory with RacePages while this file's statics initialise.
const bool gAgeHeightRegistered = RacePages::Register(RacePages::kAgeHeightWeight, &MakeAgeHeightPage);

// These gender indices are the values passed to the race's height and weight getters and setters.
constexpr int kGenderMale = 0;
constexpr int kGenderFemale = 1;

// Sets the range before the suffix, so each spin box starts at its lowest value.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, const QString& suffix = QString())
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setSuffix(suffix);
    return spin;
}

QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMinimumWidth(70);
    return combo;
}

} // namespace

RaceAgeHeightFrameBase::RaceAgeHeightFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceAgeHeightFrameBase"));
    resize(595, 365);

    mAgeAdult = Spin(this, "mAgeAdult", 0, 999);
    mAgeMiddle = Spin(this, "mAgeMiddle", 0, 999);
    mAgeOld = Spin(this, "mAgeOld", 0, 999);
    mAgeVenerable = Spin(this, "mAgeVenerable", 0, 999);
    mAgeMaximumDieCount = Spin(this, "mAgeMaximumDieCount", 0, 99);
    mAgeMaximumDieType = Combo(this, "mAgeMaximumDieType");

    auto* ages = new QGridLayout;
    ages->addWidget(new QLabel(AgeHeightTr("Age:"), this), 0, 0);
    // Each age row puts its label in column 1, aligned right, the spin box in column 2, and its
    // ability effect text across columns 3 to 5.
    const struct
    {
        const char* label;
        QSpinBox* spin;
        const char* effect;
    } rows[] = {{"Adult:", mAgeAdult, ""},
                {"Middle:", mAgeMiddle, "-1 to Str, Con, and Dex; +1 to Int, Wis, and Cha"},
                {"Old:", mAgeOld, "-2 to Str, Con, and Dex; +1 to Int, Wis, and Cha"},
                {"Venerable:", mAgeVenerable, "-3 to Str, Con, and Dex; +1 to Int, Wis, and Cha"}};
    int row = 0;
    for (const auto& r : rows) {
        ages->addWidget(new QLabel(AgeHeightTr(r.label), this), row, 1, Qt::AlignRight);
        ages->addWidget(r.spin, row, 2);
        ages->addWidget(new QLabel(AgeHeightTr(r.effect), this), row, 3, 1, 3);
        ++row;
    }
    // After the loop, row is 4, so the maximum-age dice take the fifth row.
    ages->addWidget(new QLabel(AgeHeightTr("Maximum: +"), this), row, 1, Qt::AlignRight);
    ages->addWidget(mAgeMaximumDieCount, row, 2);
    ages->addWidget(mAgeMaximumDieType, row, 3, Qt::AlignLeft);
    // The stretch in empty column 5 keeps the age widgets packed to the left.
    ages->setColumnStretch(5, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    mHeightFeetMale = Spin(this, "mHeightFeetMale", 0, 999, AgeHeightTr(" ft."));
    mHeightFeetFemale = Spin(this, "mHeightFeetFemale", 0, 999, AgeHeightTr(" ft."));
    mHeightInchesMale = Spin(this, "mHeightInchesMale", 0, 11, AgeHeightTr(" in."));
    mHeightInchesFemale = Spin(this, "mHeightInchesFemale", 0, 11, AgeHeightTr(" in."));
    mHeightDieCountMale = Spin(this, "mHeightDieCountMale", 0, 99);
    mHeightDieCountFemale = Spin(this, "mHeightDieCountFemale", 0, 99);
    mHeightDieTypeMale = Combo(this, "mHeightDieTypeMale");
    mHeightDieTypeFemale = Combo(this, "mHeightDieTypeFemale");
    mWeightMale = Spin(this, "mWeightMale", 0, 99999, AgeHeightTr(" lb."));
    mWeightFemale = Spin(this, "mWeightFemale", 0, 99999, AgeHeightTr(" lb."));
    mWeightDieCountMale = Spin(this, "mWeightDieCountMale", 0, 99);
    mWeightDieCountFemale = Spin(this, "mWeightDieCountFemale", 0, 99);
    mWeightDieTypeMale = Combo(this, "mWeightDieTypeMale");
    mWeightDieTypeFemale = Combo(this, "mWeightDieTypeFemale");

    auto* sizes = new QGridLayout;
    // The Height heading spans feet, inches, die count and die type (columns 1–4). The Weight
    // heading spans base, count and type (columns 5–7).
    sizes->addWidget(new QLabel(AgeHeightTr("<b>Height</b>"), this), 0, 1, 1, 4, Qt::AlignCenter);
    sizes->addWidget(new QLabel(AgeHeightTr("<b>Weight</b>"), this), 0, 5, 1, 3, Qt::AlignCenter);
    sizes->addWidget(new QLabel(AgeHeightTr("Base"), this), 1, 1, 1, 2, Qt::AlignCenter);
    sizes->addWidget(new QLabel(AgeHeightTr("Modifier"), this), 1, 3, 1, 2, Qt::AlignCenter);
    sizes->addWidget(new QLabel(AgeHeightTr("Base"), this), 1, 5, Qt::AlignCenter);
    sizes->addWidget(new QLabel(AgeHeightTr("Modifier"), this), 1, 6, 1, 2, Qt::AlignCenter);
    const struct
    {
        const char* label;
        QSpinBox* feet;
        QSpinBox* inches;
        QSpinBox* heightCount;
        QComboBox* heightType;
        QSpinBox* weight;
        QSpinBox* weightCount;
        QComboBox* weightType;
    } genders[] = {{"Male:", mHeightFeetMale, mHeightInchesMale, mHeightDieCountMale, mHeightDieTypeMale, mWeightMale,
                    mWeightDieCountMale, mWeightDieTypeMale},
                   {"Female:", mHeightFeetFemale, mHeightInchesFemale, mHeightDieCountFemale, mHeightDieTypeFemale, mWeightFemale,
                    mWeightDieCountFemale, mWeightDieTypeFemale}};
    // Gender rows start at 2 because rows 0 and 1 hold the two heading lines.
    row = 2;
    for (const auto& g : genders) {
        sizes->addWidget(new QLabel(AgeHeightTr(g.label), this), row, 0, Qt::AlignRight);
        sizes->addWidget(g.feet, row, 1);
        sizes->addWidget(g.inches, row, 2);
        sizes->addWidget(g.heightCount, row, 3);
        sizes->addWidget(g.heightType, row, 4);
        sizes->addWidget(g.weight, row, 5);
        sizes->addWidget(g.weightCount, row, 6);
        sizes->addWidget(g.weightType, row, 7);
        ++row;
    }
    sizes->setColumnStretch(8, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ages);
    layout->addWidget(line);
    layout->addLayout(sizes);
    // These two labels only describe the formulas. The page itself computes neither.
    layout->addWidget(new QLabel(AgeHeightTr("Random Height = Base Height + Height Modifier"), this));
    layout->addWidget(new QLabel(AgeHeightTr("Random Weight = Base Weight + (Height Modifier * Weight Modifier)"), this));
    layout->addStretch(1);
}

RaceAgeHeightFrame::RaceAgeHeightFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceAgeHeightFrameBase(parent, name, flags)
{
    // Refers to the registration flag so that it counts as used.
    Q_UNUSED(gAgeHeightRegistered);
    connect(mAgeAdult, &QSpinBox::valueChanged, this, &RaceAgeHeightFrame::AdultAgeChanged);
    connect(mAgeMiddle, &QSpinBox::valueChanged, this, &RaceAgeHeightFrame::MiddleAgeChanged);
    connect(mAgeOld, &QSpinBox::valueChanged, this, &RaceAgeHeightFrame::OldAgeChanged);
    connect(mAgeVenerable, &QSpinBox::valueChanged, this, &RaceAgeHeightFrame::VenerableAgeChanged);
    for (QSpinBox* spin : {mHeightFeetMale, mHeightFeetFemale, mHeightInchesMale, mHeightInchesFemale, mHeightDieCountMale,
                           mHeightDieCountFemale, mWeightMale, mWeightFemale, mWeightDieCountMale, mWeightDieCountFemale})
        connect(spin, &QSpinBox::valueChanged, this, &RaceAgeHeightFrame::HeightWeightChanged);
    for (QComboBox* combo : {mHeightDieTypeMale, mHeightDieTypeFemale, mWeightDieTypeMale, mWeightDieTypeFemale})
        connect(combo, &QComboBox::activated, this, &RaceAgeHeightFrame::HeightWeightChanged);
    connect(mAgeMaximumDieCount, &QSpinBox::valueChanged, this, &RaceAgeHeightFrame::MaxAgeChanged);
    connect(mAgeMaximumDieType, &QComboBox::activated, this, &RaceAgeHeightFrame::MaxAgeChanged);
    mFilling = false;
}

int RaceAgeHeightFrame::GetHelpId() { return DHelp::GetFrameHelpId(37); }

void RaceAgeHeightFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    // Refills only on a page that needs an update and has a race.
    if (!NeedsUpdate() || race == nullptr)
        return;
    // The maximum-age die combo takes table IDs from 1 to 9999, while the height and weight die
    // combos below are limited to 1 to 12.
    Util::FillComboWithTable(mAgeMaximumDieType, kTableTypesDice, 1, 9999, FCString("ID"), FCString());
    FillAges();
    for (QComboBox* combo : {mHeightDieTypeMale, mHeightDieTypeFemale, mWeightDieTypeMale, mWeightDieTypeFemale})
        Util::FillComboWithTable(combo, kTableTypesDice, 1, 12, FCString("ID"), FCString());
    // setValue emits valueChanged, which would reach HeightWeightChanged. The flag stops loading a
    // race from being reported as an edit.
    mFilling = true;
    FillHeights();
    FillWeights();
    mFilling = false;
    SetNeedsUpdate(false);
}

void RaceAgeHeightFrame::FillAges()
{
    // setRange can clamp a value and emit valueChanged. The flag is set before the ranges so
    // neither those signals nor the setValue calls re-enter AgeChanged.
    mFilling = true;
    mAgeAdult->setRange(0, 999);
    // Each later threshold's minimum is the race's previous threshold. Example: ages 15, 35, 53
    // and 70 give Middle 15–999, Old 35–999 and Venerable 53–999.
    mAgeMiddle->setRange(mRace->GetStartAge(0), 999);
    mAgeOld->setRange(mRace->GetStartAge(1), 999);
    mAgeVenerable->setRange(mRace->GetStartAge(2), 999);
    mAgeAdult->setValue(mRace->GetStartAge(0));
    mAgeMiddle->setValue(mRace->GetStartAge(1));
    mAgeOld->setValue(mRace->GetStartAge(2));
    mAgeVenerable->setValue(mRace->GetStartAge(3));
    mAgeMaximumDieCount->setValue(mRace->GetMaxAgeMod().GetDieCount());
    Util::SetCurrentDie(mAgeMaximumDieType, mRace->GetMaxAgeMod().GetDieType());
    mFilling = false;
}

// The race keeps heights in inches. A height of 66 shows as 5 ft and 6 in, and CommitChanges turns
// it back with 5 × 12 + 6.
void RaceAgeHeightFrame::FillHeights()
{
    const struct
    {
        int gender;
        QSpinBox* feet;
        QSpinBox* inches;
        QSpinBox* count;
        QComboBox* type;
    } genders[] = {{kGenderMale, mHeightFeetMale, mHeightInchesMale, mHeightDieCountMale, mHeightDieTypeMale},
                   {kGenderFemale, mHeightFeetFemale, mHeightInchesFemale, mHeightDieCountFemale, mHeightDieTypeFemale}};
    for (const auto& g : genders) {
        const int height = mRace->GetStartHeight(g.gender);
        g.feet->setRange(0, 999);
        g.feet->setValue(height / 12);
        g.inches->setRange(0, 11);
        g.inches->setValue(height % 12);
        const DDieData dice = mRace->GetHeightMod(g.gender);
        g.count->setValue(dice.GetDieCount());
        Util::SetCurrentDie(g.type, dice.GetDieType());
    }
}

void RaceAgeHeightFrame::FillWeights()
{
    mWeightMale->setRange(0, 99999);
    mWeightFemale->setRange(0, 99999);
    mWeightMale->setValue(mRace->GetStartWeight(kGenderMale));
    mWeightFemale->setValue(mRace->GetStartWeight(kGenderFemale));
    const DDieData male = mRace->GetWeightMod(kGenderMale);
    mWeightDieCountMale->setValue(male.GetDieCount());
    Util::SetCurrentDie(mWeightDieTypeMale, male.GetDieType());
    const DDieData female = mRace->GetWeightMod(kGenderFemale);
    mWeightDieCountFemale->setValue(female.GetDieCount());
    Util::SetCurrentDie(mWeightDieTypeFemale, female.GetDieType());
}

// Writes one threshold (0 adult to 3 venerable) and runs the race's AdjustAges. FillAges then
// reloads every age spin box and its range from the race, so the page shows what the race kept,
// not what was typed.
void RaceAgeHeightFrame::AgeChanged(int threshold, int value)
{
    if (mFilling || mRace == nullptr)
        return;
    mRace->SetStartAge(threshold, value);
    mRace->AdjustAges();
    FillAges();
    emit dataChanged();
}

void RaceAgeHeightFrame::AdultAgeChanged(int value) { AgeChanged(0, value); }
void RaceAgeHeightFrame::MiddleAgeChanged(int value) { AgeChanged(1, value); }
void RaceAgeHeightFrame::OldAgeChanged(int value) { AgeChanged(2, value); }
void RaceAgeHeightFrame::VenerableAgeChanged(int value) { AgeChanged(3, value); }

// The maximum-age dice only mark the page changed. Their values reach the race in CommitChanges.
void RaceAgeHeightFrame::MaxAgeChanged(int)
{
    if (!mFilling)
        emit dataChanged();
}

void RaceAgeHeightFrame::HeightWeightChanged(int)
{
    if (!mFilling)
        emit dataChanged();
}

void RaceAgeHeightFrame::CommitChanges()
{
    // While the page still needs an update, its widgets were never filled from this race. Writing
    // them then would put their defaults into the race.
    if (NeedsUpdate() || mRace == nullptr)
        return;
    mRace->SetStartHeight(kGenderMale, mHeightFeetMale->value() * 12 + mHeightInchesMale->value());
    // The die type written is the selected combo item's data, which comes from the dice table's ID
    // column.
    mRace->SetHeightMod(kGenderMale, mHeightDieCountMale->value(), Util::GetCurrentItemData(mHeightDieTypeMale));
    mRace->SetStartHeight(kGenderFemale, mHeightFeetFemale->value() * 12 + mHeightInchesFemale->value());
    mRace->SetHeightMod(kGenderFemale, mHeightDieCountFemale->value(), Util::GetCurrentItemData(mHeightDieTypeFemale));
    mRace->SetStartWeight(kGenderMale, mWeightMale->value());
    mRace->SetWeightMod(kGenderMale, mWeightDieCountMale->value(), Util::GetCurrentItemData(mWeightDieTypeMale));
    mRace->SetStartWeight(kGenderFemale, mWeightFemale->value());
    mRace->SetWeightMod(kGenderFemale, mWeightDieCountFemale->value(), Util::GetCurrentItemData(mWeightDieTypeFemale));
    // The maximum-age dice are written last and apart from the ages. SetMaxAgeMod takes the count
    // and the die ID.
    mRace->SetMaxAgeMod(mAgeMaximumDieCount->value(), Util::GetCurrentItemData(mAgeMaximumDieType));
}
