#include "race/RaceMiscFrameBase.h"

#include "common/SpinBoxFractional.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("RaceMiscFrameBase", text); }

QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* label = new QLabel(Tr(text), parent);
    if (name != nullptr)
        label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

template <class Widget> Widget* Place(Widget* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

QSpinBox* Spin(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    return Place(new QSpinBox(parent), name, x, y, width, height);
}

QComboBox* Combo(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    return Place(new QComboBox(parent), name, x, y, width, height);
}
} // namespace

RaceMiscFrameBase::RaceMiscFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceMiscFrameBase"));
    resize(595, 365);

    mTraitsGroup = Place(new QGroupBox(Tr("Traits"), this), "mTraitsGroup", 15, 15, 565, 145);
    CRLabel = Label(mTraitsGroup, "CRLabel", "Challenge Rating (CR):", 10, 22);
    mCR = Place(new SpinBoxFractional(mTraitsGroup, "mCR"), "mCR", 135, 20, 54, 21);
    LevelAdjustmentLabel = Label(mTraitsGroup, "LevelAdjustmentLabel", "Level Adjustment:", 10, 52);
    mLevelAdjustmentValue = Spin(mTraitsGroup, "mLevelAdjustmentValue", 110, 50, 50, 21);
    mLevelAdjustmentValue->setRange(-999, 999);
    ECLLabel = Label(mTraitsGroup, "ECLLabel", "Effective Character Level (ECL):", 185, 52);
    mECLValue = Spin(mTraitsGroup, "mECLValue", 355, 50, 50, 21);
    mECLValue->setRange(0, 999);
    AlignLabel = Label(mTraitsGroup, "AlignLabel", "Alignment:", 10, 83);
    mAlignMod = Combo(mTraitsGroup, "mAlignMod", 80, 80, 135, 22);
    mAlign = Combo(mTraitsGroup, "mAlign", 225, 80, 180, 22);
    FaceLabel = Label(mTraitsGroup, "FaceLabel", "Face:", 10, 117);
    mFaceX = Place(new SpinBoxFractional(mTraitsGroup, "mFaceX"), "mFaceX", 55, 115, 60, 21);
    mFaceX->setSuffix(Tr(" ft."));
    ByLabel = Label(mTraitsGroup, "ByLabel", "by", 125, 117);
    mFaceY = Place(new SpinBoxFractional(mTraitsGroup, "mFaceY"), "mFaceY", 150, 115, 60, 21);
    mFaceY->setSuffix(Tr(" ft."));
    ReachLabel = Label(mTraitsGroup, "ReachLabel", "Reach:", 233, 117);
    mReach = Spin(mTraitsGroup, "mReach", 285, 115, 65, 21);
    mReach->setRange(0, 9999);
    mReach->setSingleStep(5);
    mReach->setSuffix(Tr(" ft."));

    mTreasureGroup = Place(new QGroupBox(Tr("Treasure"), this), "mTreasureGroup", 15, 170, 565, 90);
    Label(mTreasureGroup, nullptr, "Coins", 55, 20);
    Label(mTreasureGroup, nullptr, "Goods", 240, 20);
    Label(mTreasureGroup, nullptr, "Items", 415, 20);
    mCoins = Combo(mTreasureGroup, "mCoins", 15, 45, 110, 22);
    mGoods = Combo(mTreasureGroup, "mGoods", 200, 45, 110, 22);
    mItems = Combo(mTreasureGroup, "mItems", 380, 45, 110, 22);
    mCoinsValue = Spin(mTreasureGroup, "mCoinsValue", 130, 45, 50, 21);
    mGoodsValue = Spin(mTreasureGroup, "mGoodsValue", 315, 45, 50, 21);
    mItemsValue = Spin(mTreasureGroup, "mItemsValue", 495, 45, 50, 21);
    for (QSpinBox* value : {mCoinsValue, mGoodsValue, mItemsValue})
        value->setRange(0, 100);

    mGroupsGroup = Place(new QGroupBox(Tr("Groups"), this), "mGroupsGroup", 15, 275, 565, 70);
    Label(mGroupsGroup, nullptr, "Category:", 15, 33);
    mRaceCategoryCombo = Combo(mGroupsGroup, "mRaceCategoryCombo", 75, 30, 136, 22);
    Label(mGroupsGroup, nullptr, "Family:", 230, 33);
    mRaceFamilyCombo = Combo(mGroupsGroup, "mRaceFamilyCombo", 280, 30, 195, 22);
}
