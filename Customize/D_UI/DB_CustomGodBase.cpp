/*
 * Builds the god form on the widgets DB_LinkedRecordPage provides, adding alignment, race
 * restriction, a favoured weapon button and help text to the base page's frame. The GodId and
 * DomainId names handed to the base are the link-table columns that DB_CustomGod's LinkedQuery
 * reads. A Domains group holds the list of domains to pick from and the list of linked ones, with
 * Add and Remove between them; LinkBox hands that group to the base page.
 */
#include "Customize/D_UI/DB_CustomGodBase.h"

#include "Customize/D_UI/DB_Records.h"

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

// mList, mDataFrame, TextName and mName come from the base page; here they are only sized, not
// created.
DB_CustomGodBase::DB_CustomGodBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_LinkedRecordPage(parent, name != nullptr ? name : "DB_CustomGodBase", flags, QStringLiteral("GodId"),
                          QStringLiteral("DomainId"))
{
    mList->setMinimumSize(520, 190);
    DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Alignment"), tr("Text")});

    mDataFrame->setMinimumSize(435, 150);
    TextName->setFixedSize(55, 20);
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
    // The grid below places TextText, so this call comes before it; 55 matches the width of the
    // Name and Alignment captions.
    MakeTextCaption(55);
    mHelpText = new QTextEdit(mDataFrame);
    mHelpText->setObjectName(QStringLiteral("mHelpText"));
    mHelpText->setAcceptRichText(false);
    mHelpText->setMinimumSize(450, 65);

    // The stretch pushes the favoured weapon button and its label to the right end of the
    // alignment row.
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
    // As high as its lists need, which its layout knows.
    mTab->setMinimumWidth(520);
    // The pick list shows Domain and Ability as FillFromList fills them; the linked list shows
    // only the Domain.
    mFromList = MakeLinkList(mTab, "mFromList", 270, 100, {tr("Domain"), tr("Ability")});
    mDomainAddButton = new QPushButton(tr("A&dd"), mTab);
    mDomainAddButton->setObjectName(QStringLiteral("mDomainAddButton"));
    mDomainDeleteButton = new QPushButton(tr("R&emove"), mTab);
    mDomainDeleteButton->setObjectName(QStringLiteral("mDomainDeleteButton"));
    mToList = MakeLinkList(mTab, "mToList", 120, 100, {tr("Domain")});
    // Lays out both lists and both buttons inside mTab, so it must follow their creation.
    LayOutLinks(mTab, mDomainAddButton, mDomainDeleteButton);

    LayOutPage(mTab);
    // Only the fields and Accept are chained here; other widgets keep the focus order of their
    // creation.
    setTabOrder(mName, mAlignment);
    setTabOrder(mAlignment, mHelpText);
    setTabOrder(mHelpText, mAcceptButton);
}

DB_CustomGodBase::~DB_CustomGodBase() = default;

// The Domains group, through which the base page reaches the link widgets.
QWidget* DB_CustomGodBase::LinkBox() const { return mTab; }
