/*
 * Builds the widgets of the race advancement page at fixed positions. The table group holds the
 * next row's From label, To spin box and size combo, the Add, Remove and Clear All buttons, and a
 * list with From, To and Size columns. A second group holds the advance-class combo. The form
 * carries no behaviour: RaceAdvanceFrame connects the button group, the list and the combo, and
 * fills them.
 */
#include "editor/race/RaceAdvanceFrameBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {
// Translates with the fixed context "RaceAdvanceFrameBase", so these strings are looked up under
// the form's name whatever the subclass is.
QString Tr(const char* text) { return QCoreApplication::translate("RaceAdvanceFrameBase", text); }

// Every button is 70 by 26. The buttons sit at x 0, 75 and 190 inside a 260-wide strip, which
// leaves Clear All at the right edge.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, 70, 26);
    return button;
}
} // namespace

RaceAdvanceFrameBase::RaceAdvanceFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFrame(parent, name, flags)
{
    // The default object name is used only when the caller gives none. A given name is passed on
    // to RaceFrame.
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceAdvanceFrameBase"));
    resize(595, 365);

    mTableGroup = new QGroupBox(Tr("Advancement Table"), this);
    mTableGroup->setObjectName(QStringLiteral("mTableGroup"));
    mTableGroup->setGeometry(15, 20, 306, 310);
    mNewFrom = new QLabel(QStringLiteral("0"), mTableGroup);
    mNewFrom->setObjectName(QStringLiteral("mNewFrom"));
    mNewFrom->setGeometry(20, 20, 45, 22);
    mNewFrom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* to = new QLabel(Tr("to"), mTableGroup);
    to->move(75, 25);
    to->adjustSize();
    mNewTo = new QSpinBox(mTableGroup);
    mNewTo->setObjectName(QStringLiteral("mNewTo"));
    mNewTo->setGeometry(95, 20, 54, 22);
    // This maximum of 9999 is the same upper bound that SetNextFrom gives the range.
    mNewTo->setMaximum(9999);
    mNewSize = new QComboBox(mTableGroup);
    mNewSize->setObjectName(QStringLiteral("mNewSize"));
    mNewSize->setGeometry(156, 20, 125, 22);

    auto* buttons = new QWidget(mTableGroup);
    buttons->setObjectName(QStringLiteral("mActionButtonGroupBox"));
    buttons->setGeometry(20, 55, 260, 30);
    mAddButton = Button(buttons, "mAddButton", Tr("&Add"), 0, 0);
    mRemoveButton = Button(buttons, "mRemoveButton", Tr("&Remove"), 75, 0);
    mClearAllButton = Button(buttons, "mClearAllButton", Tr("&Clear All"), 190, 0);
    // The ids 0, 1 and 2 given here are the values PerformAction dispatches on, for add, remove
    // and clear.
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    mActionButtonGroup->addButton(mClearAllButton, 2);

    // The list has three columns. Only From and To get a fixed width of 60, so Size takes the rest
    // of the 260 width.
    mToList = new QTreeWidget(mTableGroup);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setGeometry(20, 90, 260, 205);
    mToList->setHeaderLabels({Tr("From"), Tr("To"), Tr("Size")});
    mToList->setRootIsDecorated(false);
    mToList->setColumnWidth(0, 60);
    mToList->setColumnWidth(1, 60);

    mClassGroup = new QGroupBox(Tr("Advancement Class"), this);
    mClassGroup->setObjectName(QStringLiteral("mClassGroup"));
    mClassGroup->setGeometry(335, 20, 240, 60);
    mAdvanceClass = new QComboBox(mClassGroup);
    mAdvanceClass->setObjectName(QStringLiteral("mAdvanceClass"));
    mAdvanceClass->setGeometry(15, 25, 210, 22);

    // mNewFrom is a label and takes no focus, so the tab chain starts at the To spin box.
    setTabOrder(mNewTo, mNewSize);
    setTabOrder(mNewSize, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mClearAllButton);
    setTabOrder(mClearAllButton, mToList);
}
