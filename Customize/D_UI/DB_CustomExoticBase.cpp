/*
 * Builds the widgets of the special materials page in code and lays them out in a three-column
 * grid. The kind and material combos sit above the candidate list on the left, an Add/Remove
 * column sits in the middle, and the linked list fills the right. The widgets are stored in public
 * members, which the derived page connects and fills. Both buttons start disabled.
 */
#include "Customize/D_UI/DB_CustomExoticBase.h"

#include "Customize/D_UI/FormWidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Builds one item list with a single "Item" column. Extended selection lets several rows be added
// or removed in one action.
QTreeWidget* ItemList(QWidget* parent, const char* name, int height)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setMinimumSize(210, height);
    view->setHeaderLabels({QObject::tr("Item")});
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The single column stretches to the width of the view.
    view->header()->setStretchLastSection(true);
    return view;
}
} // namespace

// When no name is given, the frame's name falls back to the class name.
DB_CustomExoticBase::DB_CustomExoticBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_Frame(parent, name != nullptr ? name : "DB_CustomExoticBase", flags)
{
    formwidgets::RecordPageFrame(this);

    mTypeList = new QComboBox(this);
    mTypeList->setObjectName(QStringLiteral("mTypeList"));
    mTypeList->setMinimumSize(210, 20);
    mExoticType = new QComboBox(this);
    mExoticType->setObjectName(QStringLiteral("mExoticType"));
    mExoticType->setMinimumSize(210, 20);
    mFromList = ItemList(this, "mFromList", 460);

    mActionButtonGroupBox = new QWidget(this);
    mActionButtonGroupBox->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroupBox->setMinimumSize(80, 85);
    // The button group is not a widget; it only maps each button to an id, while the buttons
    // themselves live in the group box.
    mActionButtonGroup = new QButtonGroup(this);
    mAddButton = new QPushButton(tr("&Add"), mActionButtonGroupBox);
    mAddButton->setObjectName(QStringLiteral("mAddButton"));
    mAddButton->setMinimumSize(80, 26);
    // The buttons stay off until a selection enables them.
    mAddButton->setEnabled(false);
    mRemoveButton = new QPushButton(tr("&Remove"), mActionButtonGroupBox);
    mRemoveButton->setObjectName(QStringLiteral("mRemoveButton"));
    mRemoveButton->setMinimumSize(80, 26);
    mRemoveButton->setEnabled(false);
    // These ids are the values PerformAction receives.
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    auto* stack = new QVBoxLayout(mActionButtonGroupBox);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(mAddButton);
    stack->addWidget(mRemoveButton);
    // The stretch keeps both buttons at the top of their column.
    stack->addStretch();

    mToList = ItemList(this, "mToList", 500);

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("DB_CustomExoticBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(mTypeList, 0, 0);
    layout->addWidget(mExoticType, 1, 0);
    layout->addWidget(mFromList, 2, 0);
    // The button column and the right list span all three rows, so the right list is as tall as
    // the combos and the left list together.
    layout->addWidget(mActionButtonGroupBox, 0, 1, 3, 1);
    layout->addWidget(mToList, 0, 2, 3, 1);
    // Only row 2, which holds the left list, grows in height; columns 0 and 2 share any extra
    // width, and the button column keeps its minimum width.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
}

DB_CustomExoticBase::~DB_CustomExoticBase() = default;
