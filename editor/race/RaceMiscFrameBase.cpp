#include "race/RaceMiscFrameBase.h"

#include "common/SpinBoxFractional.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {
QString MiscBaseTr(const char* text) { return QCoreApplication::translate("RaceMiscFrameBase", text); }

QLabel* MiscBaseLabel(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* label = new QLabel(MiscBaseTr(text), parent);
    if (name != nullptr)
        label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

template <class Widget> Widget* MiscBasePlace(Widget* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

QSpinBox* MiscBaseSpin(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    return MiscBasePlace(new QSpinBox(parent), name, x, y, width, height);
}

QComboBox* MiscBaseCombo(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    return MiscBasePlace(new QComboBox(parent), name, x, y, width, height);
}
} // namespace

RaceMiscFrameBase::RaceMiscFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceMiscFrameBase"));
    resize(595, 365);

    mTraitsGroup = MiscBasePlace(new QGroupBox(MiscBaseTr("Traits"), this), "mTraitsGroup", 15, 15, 565, 145);
    CRLabel = MiscBaseLabel(mTraitsGroup, "CRLabel", "Challenge Rating (CR):", 10, 22);
    mCR = MiscBasePlace(new SpinBoxFractional(mTraitsGroup, "mCR"), "mCR", 135, 20, 54, 21);
    LevelAdjustmentLabel = MiscBaseLabel(mTraitsGroup, "LevelAdjustmentLabel", "Level Adjustment:", 10, 52);
    mLevelAdjustmentValue = MiscBaseSpin(mTraitsGroup, "mLevelAdjustmentValue", 110, 50, 50, 21);
    mLevelAdjustmentValue->setRange(-999, 999);
    ECLLabel = MiscBaseLabel(mTraitsGroup, "ECLLabel", "Effective Character Level (ECL):", 185, 52);
    mECLValue = MiscBaseSpin(mTraitsGroup, "mECLValue", 355, 50, 50, 21);
    mECLValue->setRange(0, 999);
    AlignLabel = MiscBaseLabel(mTraitsGroup, "AlignLabel", "Alignment:", 10, 83);
    mAlignMod = MiscBaseCombo(mTraitsGroup, "mAlignMod", 80, 80, 135, 22);
    mAlign = MiscBaseCombo(mTraitsGroup, "mAlign", 225, 80, 180, 22);
    FaceLabel = MiscBaseLabel(mTraitsGroup, "FaceLabel", "Face:", 10, 117);
    mFaceX = MiscBasePlace(new SpinBoxFractional(mTraitsGroup, "mFaceX"), "mFaceX", 55, 115, 60, 21);
    mFaceX->setSuffix(MiscBaseTr(" ft."));
    ByLabel = MiscBaseLabel(mTraitsGroup, "ByLabel", "by", 125, 117);
    mFaceY = MiscBasePlace(new SpinBoxFractional(mTraitsGroup, "mFaceY"), "mFaceY", 150, 115, 60, 21);
    mFaceY->setSuffix(MiscBaseTr(" ft."));
    ReachLabel = MiscBaseLabel(mTraitsGroup, "ReachLabel", "Reach:", 233, 117);
    mReach = MiscBaseSpin(mTraitsGroup, "mReach", 285, 115, 65, 21);
    mReach->setRange(0, 9999);
    mReach->setSingleStep(5);
    mReach->setSuffix(MiscBaseTr(" ft."));

    mTreasureGroup = MiscBasePlace(new QGroupBox(MiscBaseTr("Treasure"), this), "mTreasureGroup", 15, 170, 565, 90);
    MiscBaseLabel(mTreasureGroup, nullptr, "Coins", 55, 20);
    MiscBaseLabel(mTreasureGroup, nullptr, "Goods", 240, 20);
    MiscBaseLabel(mTreasureGroup, nullptr, "Items", 415, 20);
    mCoins = MiscBaseCombo(mTreasureGroup, "mCoins", 15, 45, 110, 22);
    mGoods = MiscBaseCombo(mTreasureGroup, "mGoods", 200, 45, 110, 22);
    mItems = MiscBaseCombo(mTreasureGroup, "mItems", 380, 45, 110, 22);
    mCoinsValue = MiscBaseSpin(mTreasureGroup, "mCoinsValue", 130, 45, 50, 21);
    mGoodsValue = MiscBaseSpin(mTreasureGroup, "mGoodsValue", 315, 45, 50, 21);
    mItemsValue = MiscBaseSpin(mTreasureGroup, "mItemsValue", 495, 45, 50, 21);
    for (QSpinBox* value : {mCoinsValue, mGoodsValue, mItemsValue})
        value->setRange(0, 100);

    mGroupsGroup = MiscBasePlace(new QGroupBox(MiscBaseTr("Groups"), this), "mGroupsGroup", 15, 275, 565, 70);
    MiscBaseLabel(mGroupsGroup, nullptr, "Category:", 15, 33);
    mRaceCategoryCombo = MiscBaseCombo(mGroupsGroup, "mRaceCategoryCombo", 75, 30, 136, 22);
    MiscBaseLabel(mGroupsGroup, nullptr, "Family:", 230, 33);
    mRaceFamilyCombo = MiscBaseCombo(mGroupsGroup, "mRaceFamilyCombo", 280, 30, 195, 22);
}
