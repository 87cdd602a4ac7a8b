#include "D_UI/DB_CustomGodBase.h"

#include "D_UI/DB_Records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

DB_CustomGodBase::DB_CustomGodBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_Frame(parent, name != nullptr ? name : "DB_CustomGodBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    setMinimumSize(530, 530);
    resize(530, 530);

    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("mList"));
    mList->setMinimumSize(520, 190);
    DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Alignment"), tr("Text")});

    mNewButton = new QPushButton(tr("&New"), this);
    mNewButton->setObjectName(QStringLiteral("mNewButton"));
    mNewButton->setFixedSize(60, 25);
    mDeleteButton = new QPushButton(tr("&Remove"), this);
    mDeleteButton->setObjectName(QStringLiteral("mDeleteButton"));
    mDeleteButton->setFixedSize(60, 25);
    mAcceptButton = new QPushButton(tr("&Accept"), this);
    mAcceptButton->setObjectName(QStringLiteral("mAcceptButton"));
    mAcceptButton->setFixedSize(80, 25);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    buttons->addStretch();
    buttons->addWidget(mAcceptButton);

    mDataFrame = new QFrame(this);
    mDataFrame->setObjectName(QStringLiteral("mDataFrame"));
    mDataFrame->setMinimumSize(435, 150);
    TextName = new QLabel(tr("Name:"), mDataFrame);
    TextName->setObjectName(QStringLiteral("TextName"));
    TextName->setFixedSize(55, 20);
    mName = new QLineEdit(mDataFrame);
    mName->setObjectName(QStringLiteral("mName"));
    mName->setMinimumWidth(450);
    TextAlignment = new QLabel(tr("Alignment:"), mDataFrame);
    TextAlignment->setObjectName(QStringLiteral("TextAlignment"));
    TextAlignment->setFixedSize(55, 20);
    mAlignment = new QComboBox(mDataFrame);
    mAlignment->setObjectName(QStringLiteral("mAlignment"));
    mAlignment->setMinimumWidth(170);
    mRestrictedByRace = new QCheckBox(tr("Re&stricted by race"), mDataFrame);
    mRestrictedByRace->setObjectName(QStringLiteral("mRestrictedByRace"));
    mFavoredWeapon = new QToolButton(mDataFrame);
    mFavoredWeapon->setObjectName(QStringLiteral("mFavoredWeapon"));
    mFavoredWeapon->setText(tr("..."));
    mFavoredWeaponLabel = new QLabel(tr("Favored Weapon(s)"), mDataFrame);
    mFavoredWeaponLabel->setObjectName(QStringLiteral("mFavoredWeaponLabel"));
    mFavoredWeaponLabel->setFixedSize(100, 20);
    TextText = new QLabel(tr("Text:"), mDataFrame);
    TextText->setObjectName(QStringLiteral("TextText"));
    TextText->setFixedSize(55, 65);
    TextText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mHelpText = new QTextEdit(mDataFrame);
    mHelpText->setObjectName(QStringLiteral("mHelpText"));
    mHelpText->setAcceptRichText(false);
    mHelpText->setMinimumSize(450, 65);

    auto* alignmentRow = new QHBoxLayout;
    alignmentRow->addWidget(mAlignment);
    alignmentRow->addWidget(mRestrictedByRace);
    alignmentRow->addStretch();
    alignmentRow->addWidget(mFavoredWeapon);
    alignmentRow->addWidget(mFavoredWeaponLabel);
    auto* fields = new QGridLayout(mDataFrame);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(TextName, 0, 0);
    fields->addWidget(mName, 0, 1);
    fields->addWidget(TextAlignment, 1, 0);
    fields->addLayout(alignmentRow, 1, 1);
    fields->addWidget(TextText, 2, 0, Qt::AlignTop);
    fields->addWidget(mHelpText, 2, 1);

    mTab = new QGroupBox(tr("Domains"), this);
    mTab->setObjectName(QStringLiteral("mTab"));
    mTab->setMinimumSize(520, 120);
    mFromList = new QTreeWidget(mTab);
    mFromList->setObjectName(QStringLiteral("mFromList"));
    mFromList->setMinimumSize(270, 100);
    DB_Records::SetupListView(mFromList, {tr("Domain"), tr("Ability")});
    mDomainAddButton = new QPushButton(tr("A&dd"), mTab);
    mDomainAddButton->setObjectName(QStringLiteral("mDomainAddButton"));
    mDomainDeleteButton = new QPushButton(tr("R&emove"), mTab);
    mDomainDeleteButton->setObjectName(QStringLiteral("mDomainDeleteButton"));
    mToList = new QTreeWidget(mTab);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setMinimumSize(120, 100);
    DB_Records::SetupListView(mToList, {tr("Domain")});
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(mDomainAddButton);
    middle->addWidget(mDomainDeleteButton);
    middle->addStretch();
    auto* links = new QHBoxLayout(mTab);
    links->addWidget(mFromList, 2);
    links->addLayout(middle);
    links->addWidget(mToList, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList, 3);
    layout->addLayout(buttons);
    layout->addWidget(mDataFrame);
    layout->addWidget(mTab, 2);

    setTabOrder(mList, mNewButton);
    setTabOrder(mNewButton, mDeleteButton);
    setTabOrder(mDeleteButton, mName);
    setTabOrder(mName, mAlignment);
    setTabOrder(mAlignment, mHelpText);
    setTabOrder(mHelpText, mAcceptButton);
}

DB_CustomGodBase::~DB_CustomGodBase() = default;
