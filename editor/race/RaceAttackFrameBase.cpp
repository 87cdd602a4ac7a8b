/*
 * Builds the natural attacks form by placing every widget at fixed pixel positions. There is a
 * header row with group, count, kind, range and touch for the attack to add, a damage row, three
 * action buttons in a strip, and a four-column tree for the race's groups. Label and Place each
 * create one widget at its spot. The buttons are joined in one button group with ids 0, 1 and 2 so
 * that a subclass can react to clicks by id. No race data is read here; this is layout and tab
 * order only.
 */
#include "editor/race/RaceAttackFrameBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {
// The translation context is the form's class name, so texts translate the same whatever object
// name the widget is given.
QString AttackBaseTr(const char* text) { return QCoreApplication::translate("RaceAttackFrameBase", text); }

// The label is not kept: its parent owns it, and adjustSize sizes it to its translated text, so
// only the position is given.
void Label(QWidget* parent, const char* text, int x, int y)
{
    auto* label = new QLabel(AttackBaseTr(text), parent);
    label->move(x, y);
    label->adjustSize();
}

// Returns its argument with the concrete type the caller passed, so creating, naming, placing and
// storing a widget fit in one expression.
template <class Widget> Widget* Place(Widget* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}
} // namespace

RaceAttackFrameBase::RaceAttackFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFrame(parent, name, flags)
{
    // Only a null name gets this default object name.
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceAttackFrameBase"));
    resize(595, 365);

    Label(this, "Group:", 10, 28);
    mGroup = Place(new QSpinBox(this), "mGroup", 55, 25, 54, 21);
    Label(this, "Attack:", 135, 28);
    Label(this, "Count", 195, 8);
    mAttackCount = Place(new QSpinBox(this), "mAttackCount", 185, 25, 54, 22);
    Label(this, "Type", 300, 8);
    mAttackType = Place(new QComboBox(this), "mAttackType", 250, 25, 130, 22);
    Label(this, "Range", 420, 8);
    mAttackRangeType = Place(new QComboBox(this), "mAttackRangeType", 390, 25, 100, 22);
    mTouch = Place(new QCheckBox(AttackBaseTr("&Touch"), this), "mTouch", 505, 25, 60, 20);
    Label(this, "Damage:", 130, 68);
    mDamageDieCount = Place(new QSpinBox(this), "mDamageDieCount", 185, 65, 54, 22);
    mDamageDieType = Place(new QComboBox(this), "mDamageDieType", 250, 65, 55, 22);

    // Button geometry is relative to this strip, so Clear All at x 485 sits at 15 + 485 = 500 on
    // the page.
    auto* buttons = Place(new QWidget(this), "mActionButtonGroupBox", 15, 95, 565, 30);
    mAddButton = Place(new QPushButton(AttackBaseTr("&Add"), buttons), "mAddButton", 0, 0, 80, 26);
    mRemoveButton = Place(new QPushButton(AttackBaseTr("&Remove"), buttons), "mRemoveButton", 85, 0, 80, 26);
    mClearAllButton = Place(new QPushButton(AttackBaseTr("&Clear All"), buttons), "mClearAllButton", 485, 0, 80, 26);
    // Ids 0 for Add, 1 for Remove and 2 for Clear All are what a click handler receives from
    // idClicked.
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    mActionButtonGroup->addButton(mClearAllButton, 2);

    mToList = Place(new QTreeWidget(this), "mToList", 10, 130, 570, 225);
    mToList->setHeaderLabels({AttackBaseTr("Group"), AttackBaseTr("Range"), AttackBaseTr("Damage"), AttackBaseTr("Order")});
    // The fourth column, Order, keeps the tree's default width.
    mToList->setColumnWidth(0, 200);
    mToList->setColumnWidth(1, 150);
    mToList->setColumnWidth(2, 90);

    // Tab order runs left to right across the header row, then down through the damage row, the
    // buttons and the tree.
    setTabOrder(mGroup, mAttackCount);
    setTabOrder(mAttackCount, mAttackType);
    setTabOrder(mAttackType, mAttackRangeType);
    setTabOrder(mAttackRangeType, mTouch);
    setTabOrder(mTouch, mDamageDieCount);
    setTabOrder(mDamageDieCount, mDamageDieType);
    setTabOrder(mDamageDieType, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mClearAllButton);
    setTabOrder(mClearAllButton, mToList);
}
