/*
 * Builds the Templates form. On the left is a two-column sorted list of all templates with the
 * prerequisite check box below it. In the middle, a framed column holds the Add, Remove and
 * Requirements buttons, and on the right a one-column list shows the applied templates. Add and
 * Remove join a button group with ids 0 and 1, so a single slot can tell them apart, while
 * Requirements stays outside the group.
 */
#include "editor/character/CharTemplateFrameBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Looks strings up under the "CharTemplateFrameBase" translation context.
QString TemplateBaseTr(const char* text) { return QCoreApplication::translate("CharTemplateFrameBase", text); }

// Every list starts sortable in ascending order of column 0, with the sort indicator shown; a page
// built on this form can turn sorting off.
QTreeWidget* TemplateBaseMakeList(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels(columns);
    list->setAllColumnsShowFocus(true);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->header()->setSortIndicatorShown(true);
    return list;
}
} // namespace

CharTemplateFrameBase::CharTemplateFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharTemplateFrameBase", flags)
{
    setWindowTitle(TemplateBaseTr("QFrameForm"));
    resize(600, 380);
    mFromList = TemplateBaseMakeList(this, "mFromList", {TemplateBaseTr("Template"), TemplateBaseTr("Set")});
    mFromList->setRootIsDecorated(true);
    mFromList->header()->resizeSection(0, 200);
    mToList = TemplateBaseMakeList(this, "mToList", {TemplateBaseTr("Template")});
    mToList->setRootIsDecorated(false);
    mEnforcePrereq = new QCheckBox(TemplateBaseTr("&Prerequisites Enabled"), this);
    mEnforcePrereq->setObjectName(QStringLiteral("mEnforcePrereq"));
    mEnforcePrereq->setChecked(true);

    Frame33 = new QFrame(this);
    Frame33->setObjectName(QStringLiteral("Frame33"));
    auto* middle = new QVBoxLayout(Frame33);
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // A negative id keeps the button out of the group. Every button is parented to Frame33 and
    // stacked in its layout.
    const auto addButton = [&](QPushButton*& button, const char* objectName, const char* caption, int id) {
        button = new QPushButton(TemplateBaseTr(caption), Frame33);
        button->setObjectName(QLatin1String(objectName));
        if (id >= 0)
            mActionButtonGroup->addButton(button, id);
        middle->addWidget(button);
    };
    // Stretches before and after the buttons centre them vertically in the frame.
    middle->addStretch(1);
    addButton(mAddButton, "mAddButton", "&Add", 0);
    addButton(mRemoveButton, "mRemoveButton", "&Remove", 1);
    middle->addSpacing(12);
    addButton(mRequirementButton, "mRequirementButton", "Re&quirements", -1);
    middle->addStretch(1);

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("CharTemplateFrameBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(mFromList, 0, 0);
    layout->addWidget(mEnforcePrereq, 1, 0);
    layout->addWidget(Frame33, 0, 1);
    layout->addWidget(mToList, 0, 2);
    // Spare width is split 3 to 2 between the left and right lists, and the button column does not
    // stretch.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(2, 2);
}
