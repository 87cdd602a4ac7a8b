#include "common/MagicItemGeneratorBase.h"

#include "common/DialogFlags.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtGlobal>

namespace {

template <class T> T* Make(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

MagicItemGeneratorBase::MagicItemGeneratorBase(QWidget* parent, const char* name, bool modal, int flags)
    : QDialog(parent)
{
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("MagicItemGeneratorBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);

    auto* layout = new QVBoxLayout(this);
    Splitter2 = Make<QSplitter>(this, "Splitter2");
    Splitter2->setOrientation(Qt::Vertical);
    layout->addWidget(Splitter2);

    mTabs = Make<QTabWidget>(Splitter2, "mTabs");
    mItemTab = Make<QWidget>(mTabs, "mItemTab");
    auto* itemLayout = new QVBoxLayout(mItemTab);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    mLocationFrame = Make<QFrame>(mItemTab, "mLocationFrame");
    itemLayout->addWidget(mLocationFrame);
    mTabs->addTab(mItemTab, QString());

    tab = Make<QWidget>(mTabs, "tab");
    auto* curseLayout = new QGridLayout(tab);
    mCurseStatus = Make<QCheckBox>(tab, "mCurseStatus");
    mCurseType = Make<QComboBox>(tab, "mCurseType");
    mCurseSubType = Make<QComboBox>(tab, "mCurseSubType");
    mCurseDesc = Make<QComboBox>(tab, "mCurseDesc");
    mCurseDesc->setEditable(true);
    mCurseDesc->setInsertPolicy(QComboBox::NoInsert);
    mCurseDescLabel = Make<QLabel>(tab, "mCurseDescLabel");
    curseLayout->addWidget(mCurseStatus, 0, 0, 1, 2);
    curseLayout->addWidget(mCurseType, 1, 0);
    curseLayout->addWidget(mCurseSubType, 1, 1);
    curseLayout->addWidget(mCurseDescLabel, 2, 0, 1, 2);
    curseLayout->addWidget(mCurseDesc, 3, 0, 1, 2);
    curseLayout->setRowStretch(4, 1);
    mTabs->addTab(tab, QString());

    mGeneratedList = Make<QTreeWidget>(Splitter2, "mGeneratedList");
    mGeneratedList->setColumnCount(2);
    mGeneratedList->setAllColumnsShowFocus(true);

    // The page gets the room; the list of the item shows a few rows.
    Splitter2->setStretchFactor(0, 3);
    Splitter2->setStretchFactor(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    mOKButton = Make<QPushButton>(this, "mOKButton");
    mOKButton->setDefault(true);
    mCancelButton = Make<QPushButton>(this, "mCancelButton");
    buttons->addWidget(mOKButton);
    buttons->addWidget(mCancelButton);
    layout->addLayout(buttons);

    languageChange();
    resize(QSize(560, 560).expandedTo(minimumSizeHint()));
    Splitter2->setSizes({400, 110});

    connect(mCurseStatus, &QCheckBox::toggled, this, &MagicItemGeneratorBase::CurseStatusChanged);
    connect(mCurseType, qOverload<int>(&QComboBox::activated), this, &MagicItemGeneratorBase::CurseTypeChanged);
    connect(mCurseSubType, qOverload<int>(&QComboBox::activated), this, &MagicItemGeneratorBase::CurseSubTypeChanged);
    connect(mCurseDesc, &QComboBox::editTextChanged, this, &MagicItemGeneratorBase::CurseDescriptionChanged);
    connect(mOKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

MagicItemGeneratorBase::~MagicItemGeneratorBase() = default;

void MagicItemGeneratorBase::languageChange()
{
    setWindowTitle(tr("MagicItemGeneratorBase"));
    mTabs->setTabText(mTabs->indexOf(mItemTab), tr("Magic Item"));
    mTabs->setTabText(mTabs->indexOf(tab), tr("Cursed"));
    mCurseStatus->setText(tr("Item is Cursed"));
    mCurseDesc->clear();
    mCurseDesc->addItems({tr("New Item"), tr("New Item 2"), tr("New Item 3")});
    mCurseDescLabel->setText(tr("Select from list or type in your own description."));
    mGeneratedList->setHeaderLabels({tr("Item"), tr("Cost")});
    mOKButton->setText(tr("&OK"));
    mCancelButton->setText(tr("&Cancel"));
}

void MagicItemGeneratorBase::CurseStatusChanged(bool)
{
    qWarning("MagicItemGeneratorBase::CurseStatusChanged(bool): Not implemented yet!");
}
void MagicItemGeneratorBase::CurseSubTypeChanged(int)
{
    qWarning("MagicItemGeneratorBase::CurseSubTypeChanged(int): Not implemented yet!");
}
void MagicItemGeneratorBase::CurseTypeChanged(int) { qWarning("MagicItemGeneratorBase::CurseTypeChanged(int): Not implemented yet!"); }
void MagicItemGeneratorBase::CurseDescriptionChanged(const QString&)
{
    qWarning("MagicItemGeneratorBase::CurseDescriptionChanged(const QString&): Not implemented yet!");
}
