/*
 * Builds the widgets of the race's miscellaneous page in three group boxes stacked from the top:
 * traits, treasure, and category and family. Small helpers create each widget with its object name
 * and text translated under the "RaceMiscFrameBase" context. The ranges and suffixes set here are
 * starting values; RaceMiscFrame's constructor and ApplyLevelRanges set some of them again. No
 * data is loaded and no signals are connected here.
 */
#include "editor/race/RaceMiscFrameBase.h"

#include "editor/common/EntryWidths.h"
#include "editor/common/SpinBoxFractional.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {
QString MiscBaseTr(const char* text) { return QCoreApplication::translate("RaceMiscFrameBase", text); }

QLabel* MiscBaseLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(MiscBaseTr(text), parent);
    // A null name suits captions that are never looked up by name.
    if (name != nullptr)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Returns the pointer it was given, with its own type, so the call can wrap construction and still
// yield a SpinBoxFractional or QGroupBox.
template <class Widget> Widget* MiscBaseNamed(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QSpinBox* MiscBaseSpin(QWidget* parent, const char* name) { return MiscBaseNamed(new QSpinBox(parent), name); }

QComboBox* MiscBaseCombo(QWidget* parent, const char* name, int width)
{
    auto* combo = MiscBaseNamed(new QComboBox(parent), name);
    KeepWidthToEntries(combo, width);
    return combo;
}

// One line of a group: its widgets from the left, the rest of the room after them.
QHBoxLayout* MiscBaseLine(std::initializer_list<QWidget*> widgets)
{
    auto* line = new QHBoxLayout;
    for (QWidget* widget : widgets)
        line->addWidget(widget);
    line->addStretch(1);
    return line;
}
} // namespace

RaceMiscFrameBase::RaceMiscFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceMiscFrameBase"));
    resize(595, 365);

    mTraitsGroup = MiscBaseNamed(new QGroupBox(MiscBaseTr("Traits"), this), "mTraitsGroup");
    CRLabel = MiscBaseLabel(mTraitsGroup, "CRLabel", "Challenge Rating (CR):");
    mCR = MiscBaseNamed(new SpinBoxFractional(mTraitsGroup, "mCR"), "mCR");
    LevelAdjustmentLabel = MiscBaseLabel(mTraitsGroup, "LevelAdjustmentLabel", "Level Adjustment:");
    mLevelAdjustmentValue = MiscBaseSpin(mTraitsGroup, "mLevelAdjustmentValue");
    // These ranges hold only until ApplyLevelRanges sets ranges that follow the race's hit dice.
    mLevelAdjustmentValue->setRange(-999, 999);
    ECLLabel = MiscBaseLabel(mTraitsGroup, "ECLLabel", "Effective Character Level (ECL):");
    mECLValue = MiscBaseSpin(mTraitsGroup, "mECLValue");
    mECLValue->setRange(0, 999);
    AlignLabel = MiscBaseLabel(mTraitsGroup, "AlignLabel", "Alignment:");
    mAlignMod = MiscBaseCombo(mTraitsGroup, "mAlignMod", 135);
    mAlign = MiscBaseCombo(mTraitsGroup, "mAlign", 180);
    FaceLabel = MiscBaseLabel(mTraitsGroup, "FaceLabel", "Face:");
    mFaceX = MiscBaseNamed(new SpinBoxFractional(mTraitsGroup, "mFaceX"), "mFaceX");
    mFaceX->setSuffix(MiscBaseTr(" ft."));
    ByLabel = MiscBaseLabel(mTraitsGroup, "ByLabel", "by");
    mFaceY = MiscBaseNamed(new SpinBoxFractional(mTraitsGroup, "mFaceY"), "mFaceY");
    mFaceY->setSuffix(MiscBaseTr(" ft."));
    ReachLabel = MiscBaseLabel(mTraitsGroup, "ReachLabel", "Reach:");
    mReach = MiscBaseSpin(mTraitsGroup, "mReach");
    mReach->setRange(0, 9999);
    mReach->setSingleStep(5);
    mReach->setSuffix(MiscBaseTr(" ft."));
    auto* traits = new QVBoxLayout(mTraitsGroup);
    traits->addLayout(MiscBaseLine({CRLabel, mCR}));
    // MiscBaseLine has put the stretch at index 2, so inserting at 2 to 4 keeps it last: label,
    // box, 20 px gap, ECL label, ECL box, stretch.
    auto* levels = MiscBaseLine({LevelAdjustmentLabel, mLevelAdjustmentValue});
    levels->insertSpacing(2, 20);
    levels->insertWidget(3, ECLLabel);
    levels->insertWidget(4, mECLValue);
    traits->addLayout(levels);
    traits->addLayout(MiscBaseLine({AlignLabel, mAlignMod, mAlign}));
    // Four widgets fill indices 0 to 3, so the gap and the reach pair go in at 4 to 6 and the
    // stretch moves to 7.
    auto* face = MiscBaseLine({FaceLabel, mFaceX, ByLabel, mFaceY});
    face->insertSpacing(4, 20);
    face->insertWidget(5, ReachLabel);
    face->insertWidget(6, mReach);
    traits->addLayout(face);

    mTreasureGroup = MiscBaseNamed(new QGroupBox(MiscBaseTr("Treasure"), this), "mTreasureGroup");
    mCoins = MiscBaseCombo(mTreasureGroup, "mCoins", 110);
    mGoods = MiscBaseCombo(mTreasureGroup, "mGoods", 110);
    mItems = MiscBaseCombo(mTreasureGroup, "mItems", 110);
    mCoinsValue = MiscBaseSpin(mTreasureGroup, "mCoinsValue");
    mGoodsValue = MiscBaseSpin(mTreasureGroup, "mGoodsValue");
    mItemsValue = MiscBaseSpin(mTreasureGroup, "mItemsValue");
    for (QSpinBox* value : {mCoinsValue, mGoodsValue, mItemsValue})
        value->setRange(0, 100);
    // Each kind takes three grid columns: combo, value box and a 15 px gap, with its caption
    // centred over the first two. Coins take columns 0 to 2, goods 3 to 5 and items 6 to 8.
    auto* treasure = new QGridLayout(mTreasureGroup);
    const std::pair<const char*, std::pair<QComboBox*, QSpinBox*>> kinds[] = {
        {"Coins", {mCoins, mCoinsValue}}, {"Goods", {mGoods, mGoodsValue}}, {"Items", {mItems, mItemsValue}}};
    int column = 0;
    for (const auto& [caption, boxes] : kinds) {
        treasure->addWidget(MiscBaseLabel(mTreasureGroup, nullptr, caption), 0, column, 1, 2, Qt::AlignHCenter);
        treasure->addWidget(boxes.first, 1, column);
        treasure->addWidget(boxes.second, 1, column + 1);
        treasure->setColumnMinimumWidth(column + 2, 15);
        column += 3;
    }
    // The loop leaves column at 9, so the stretch lands on column 8, the last gap; it takes the
    // spare width and keeps the boxes to the left.
    treasure->setColumnStretch(column - 1, 1);

    mGroupsGroup = MiscBaseNamed(new QGroupBox(MiscBaseTr("Groups"), this), "mGroupsGroup");
    mRaceCategoryCombo = MiscBaseCombo(mGroupsGroup, "mRaceCategoryCombo", 136);
    mRaceFamilyCombo = MiscBaseCombo(mGroupsGroup, "mRaceFamilyCombo", 195);
    // The same insertion pattern as the levels line: Category pair, 20 px gap, Family pair, then
    // the stretch.
    auto* groups = MiscBaseLine({MiscBaseLabel(mGroupsGroup, nullptr, "Category:"), mRaceCategoryCombo});
    groups->insertSpacing(2, 20);
    groups->insertWidget(3, MiscBaseLabel(mGroupsGroup, nullptr, "Family:"));
    groups->insertWidget(4, mRaceFamilyCombo);
    (new QVBoxLayout(mGroupsGroup))->addLayout(groups);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);
    layout->addWidget(mTraitsGroup);
    layout->addWidget(mTreasureGroup);
    layout->addWidget(mGroupsGroup);
    // The closing stretch keeps the three groups at the top when the page is taller than they
    // need.
    layout->addStretch(1);
}
