/*
 * Lays out the New Race form: a grid of type, hit die count and kind, size and direction, two
 * sortable sub-type lists with Add and Remove between them, and OK and Cancel below. The
 * constructor only builds and places widgets and sets titles and names; RaceDialog wires up and
 * fills them. Every user-visible string goes through the RaceDialogBase translation context.
 */
#include "editor/race/RaceDialogBase.h"

#include "editor/common/SpinBoxFractional.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// All form strings share the RaceDialogBase context so one set of translations covers them.
QString DialogBaseTr(const char* text) { return QCoreApplication::translate("RaceDialogBase", text); }

QComboBox* DialogBaseCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// Both sub-type lists sort ascending on their only column, so rows stay in name order whatever
// order they are added in.
QTreeWidget* SubTypeList(QWidget* parent, const char* name)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setHeaderLabels({DialogBaseTr("Sub Type")});
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    view->setSortingEnabled(true);
    view->sortByColumn(0, Qt::AscendingOrder);
    return view;
}

QPushButton* DialogBaseButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

RaceDialogBase::RaceDialogBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // A null name falls back to the class name as the object name.
    setObjectName(name != nullptr ? QString::fromUtf8(name) : QStringLiteral("RaceDialogBase"));
    setModal(modal);
    setWindowTitle(DialogBaseTr("New Race"));

    mClass = DialogBaseCombo(this, "mClass");
    mHitDie = new SpinBoxFractional(this, "mHitDie");
    mHitDieType = DialogBaseCombo(this, "mHitDieType");
    mSize = DialogBaseCombo(this, "mSize");
    mLongTall = DialogBaseCombo(this, "mLongTall");
    auto* values = new QGridLayout;
    values->addWidget(new QLabel(DialogBaseTr("Type:"), this), 0, 0);
    // Type, size and direction span both value columns; the hit die row splits them between the
    // count and the die kind.
    values->addWidget(mClass, 0, 1, 1, 2);
    values->addWidget(new QLabel(DialogBaseTr("Hit Die:"), this), 1, 0);
    values->addWidget(mHitDie, 1, 1);
    values->addWidget(mHitDieType, 1, 2);
    values->addWidget(new QLabel(DialogBaseTr("Size:"), this), 2, 0);
    values->addWidget(mSize, 2, 1, 1, 2);
    values->addWidget(new QLabel(DialogBaseTr("Size Direction:"), this), 3, 0);
    values->addWidget(mLongTall, 3, 1, 1, 2);

    mFromList = SubTypeList(this, "mFromList");
    mToList = SubTypeList(this, "mToList");
    mAddButton = DialogBaseButton(this, "mAddButton", DialogBaseTr("&Add"));
    mRemoveButton = DialogBaseButton(this, "mRemoveButton", DialogBaseTr("&Remove"));
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // Add is id 0 and Remove id 1, the ids RaceDialog::PerformAction acts on.
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    auto* actions = new QVBoxLayout;
    actions->addStretch();
    actions->addWidget(mAddButton);
    actions->addWidget(mRemoveButton);
    actions->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(mFromList);
    lists->addLayout(actions);
    lists->addWidget(mToList);

    mOkButton = DialogBaseButton(this, "mOkButton", DialogBaseTr("&OK"));
    // As the default button, OK is pressed by Enter while it is enabled.
    mOkButton->setDefault(true);
    mCancelButton = DialogBaseButton(this, "mCancelButton", DialogBaseTr("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOkButton);
    buttons->addWidget(mCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(values);
    // Stretch 1 gives the lists all extra height when the dialog grows.
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(420, 380);
}
