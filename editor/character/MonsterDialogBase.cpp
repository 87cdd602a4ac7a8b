/*
 * Builds the two monster dialogs' widgets in code: the New Monster race list with OK and Cancel,
 * and the advancement dialog's three-column table, hit-dice spin box and buttons. Each constructor
 * names the dialog, applies modality and the shared dialog flags, creates and lays out the
 * widgets, and only then calls languageChange, which sets every text through the widget pointers
 * and so needs them to exist. Subclasses fill and read the widgets through the public pointers.
 */
#include "editor/character/MonsterDialogBase.h"

#include "editor/common/DialogFlags.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

MonsterDialogBase::MonsterDialogBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    // A null or empty name falls back to the class name, so the object always has a name.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("MonsterDialogBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(6);
    mRaceList = new QTreeWidget(this);
    mRaceList->setObjectName(QStringLiteral("mRaceList"));
    mRaceList->setAllColumnsShowFocus(true);
    mRaceList->setSortingEnabled(true);
    mRaceList->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(mRaceList);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    mOkButton = new QPushButton(this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    mOkButton->setDefault(true);
    // OK starts disabled, so the dialog cannot be accepted until something enables the button.
    mOkButton->setEnabled(false);
    mCancelButton = new QPushButton(this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    buttons->addWidget(mOkButton);
    buttons->addWidget(mCancelButton);
    layout->addLayout(buttons);
    languageChange();
    // This needs the three columns that languageChange's header labels create. Without them,
    // section 0 would not exist yet.
    mRaceList->header()->resizeSection(0, 220);
    resize(445, 398);
}

MonsterDialogBase::~MonsterDialogBase() = default;

void MonsterDialogBase::languageChange()
{
    setWindowTitle(tr("New Monster"));
    mRaceList->setHeaderLabels({tr("Name"), tr("Type"), tr("Set")});
    mOkButton->setText(tr("&OK"));
    mCancelButton->setText(tr("&Cancel"));
}

MonsterAdvanceDialogBase::MonsterAdvanceDialogBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("MonsterAdvanceDialogBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    mToList = new QTreeWidget(this);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setAllColumnsShowFocus(true);
    mToList->setRootIsDecorated(false);
    TextLabel1 = new QLabel(this);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    mAdvanceHD = new QSpinBox(this);
    mAdvanceHD->setObjectName(QStringLiteral("mAdvanceHD"));
    mAdvanceHD->setMaximum(9999);
    mOkButton = new QPushButton(this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    mOkButton->setDefault(true);
    mCancelButton = new QPushButton(this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    layout->addWidget(mToList, 0, 0, 1, 2);
    layout->addWidget(TextLabel1, 1, 0);
    layout->addWidget(mAdvanceHD, 1, 1);
    layout->addWidget(mOkButton, 2, 0);
    layout->addWidget(mCancelButton, 2, 1);
    languageChange();
    // A sample row of wide texts. "9999" matches the spin box's maximum and "Gargantuanxxxx" is a
    // long size name, so the columns have room for real values. The row stays in the list unless
    // something removes it.
    auto* sample = new QTreeWidgetItem(mToList);
    sample->setText(0, QStringLiteral("999"));
    sample->setText(1, QStringLiteral("9999"));
    sample->setText(2, QStringLiteral("Gargantuanxxxx"));
    resize(186, 222);
}

MonsterAdvanceDialogBase::~MonsterAdvanceDialogBase() = default;

void MonsterAdvanceDialogBase::languageChange()
{
    setWindowTitle(tr("Monster Advancement"));
    TextLabel1->setText(tr("New HD:"));
    mToList->setHeaderLabels({tr("From"), tr("To"), tr("Size")});
    mOkButton->setText(tr("&OK"));
    mCancelButton->setText(tr("&Cancel"));
}
