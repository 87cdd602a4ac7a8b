/*
 * Builds the weapon page's form and leaves the data work to subclasses. The weapon list sits on
 * top, then a row of record buttons, then a data frame whose eight-column grid holds the weapon's
 * values. The sizes and uses of the two rule editions go on separate tabs, and the damage and
 * critical spin boxes go in a nested grid. Every widget is parented to the page or the data frame,
 * so Qt deletes them with the page. At the end, an explicit chain fixes the keyboard tab order.
 */
#include "Customize/D_UI/DB_CustomWeaponBase.h"

#include "Customize/D_UI/DB_Records.h"
#include "Customize/D_UI/FormWidgets.h"
#include "System/UISpinBoxFloat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace formwidgets;

// A null name falls back to the class name, so the page always has an object name.
DB_CustomWeaponBase::DB_CustomWeaponBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_RecordPage(parent, name != nullptr ? name : "DB_CustomWeaponBase", flags)
{
    formwidgets::RecordPageFrame(this);

    // The header list gives the tree its 19 columns, Name at 0 through Text at 18; rows the
    // subclass fills must keep this column order.
    mList = Named(new QTreeWidget(this), "mList");
    DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Classification"), tr("Type"), tr("Market Price"), tr("Weight"),
                                      tr("Use"), tr("Damage"), tr("Critical"), tr("Size"), tr("Range"), tr("Increment"),
                                      tr("Strength Bonus"), tr("Two Hand Bonus"), tr("Masterwork"), tr("Magical"), tr("Bonus"),
                                      tr("Acts as"), tr("Text")});

    // This must run before the button row is built, because mNewButton, mDeleteButton and
    // mAcceptButton are placed right after it.
    MakeRecordButtons();
    mBonusButton = Named(new QPushButton(tr("&Bonus"), this), "mBonusButton");
    mBonusButton->setFixedSize(80, 25);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    buttons->addSpacing(50);
    buttons->addWidget(mAcceptButton);
    // The stretch pushes the Bonus button to the right edge, apart from the record buttons.
    buttons->addStretch();
    buttons->addWidget(mBonusButton);

    mDataFrame = Named(new QFrame(this), "mDataFrame");
    QFrame* d = mDataFrame;
    TextName = Caption(tr("Name:"), d, "TextName");
    mName = Named(new QLineEdit(d), "mName");
    TextClassification = Caption(tr("Classification:"), d, "TextClassification");
    mClassification = ReadOnlyBox(d, "mClassification");
    TextType = Caption(tr("Type:"), d, "TextType");
    mType = ReadOnlyBox(d, "mType");
    TextPrice = Caption(tr("Market Price:"), d, "TextPrice");
    // The price spins over 0 to 999999999, and the currency is chosen in mCoinType beside it.
    mCoinValue = Spin(d, "mCoinValue", 0, 999999999);
    mCoinType = ReadOnlyBox(d, "mCoinType");
    TextWeight = Caption(tr("Weight:"), d, "TextWeight");
    mWeight = new UISpinBoxFloat(d, "mWeight");
    TextPounds = Named(new QLabel(tr("lb(s)."), d), "TextPounds");
    TextPounds->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TextRange = Caption(tr("Range:"), d, "TextRange");
    mRange = ReadOnlyBox(d, "mRange");
    TextIncr = Caption(tr("Incr.:"), d, "TextIncr");
    mIncr = Spin(d, "mIncr", 0, 999);
    mCanBeThrown = Named(new QCheckBox(tr("Can be &thrown"), d), "mCanBeThrown");

    // The first tab holds the 3e size and use, and the second holds the 3.5 wielder size and wield
    // type; both sets of widgets exist whichever tab is shown.
    TabWidget4 = Named(new QTabWidget(d), "TabWidget4");
    tab = Named(new QWidget(TabWidget4), "tab");
    TextSize = Caption(tr("Size:"), tab, "TextSize");
    mSize = ReadOnlyBox(tab, "mSize");
    TextUse = Caption(tr("Use:"), tab, "TextUse");
    mUse = ReadOnlyBox(tab, "mUse");
    auto* first = new QGridLayout(tab);
    first->addWidget(TextSize, 0, 0);
    first->addWidget(mSize, 0, 1);
    first->addWidget(TextUse, 1, 0);
    first->addWidget(mUse, 1, 1);
    TabWidget4->addTab(tab, tr("3e"));
    tab_2 = Named(new QWidget(TabWidget4), "tab_2");
    TextSize_2 = Caption(tr("Wielder Size:"), tab_2, "TextSize_2");
    mWielderSize = ReadOnlyBox(tab_2, "mWielderSize");
    TextLabel1 = Caption(tr("Use:"), tab_2, "TextLabel1");
    mWieldType = ReadOnlyBox(tab_2, "mWieldType");
    auto* revised = new QGridLayout(tab_2);
    revised->addWidget(TextSize_2, 0, 0);
    revised->addWidget(mWielderSize, 0, 1);
    revised->addWidget(TextLabel1, 1, 0);
    revised->addWidget(mWieldType, 1, 1);
    TabWidget4->addTab(tab_2, tr("3.5"));

    TextDamage = Caption(tr("Damage:"), d, "TextDamage");
    // Both dice counts start at 1, so a new form reads as one die rather than zero.
    mDamageCount = Spin(d, "mDamageCount", 0, 99);
    mDamageCount->setValue(1);
    mDamageDie = ReadOnlyBox(d, "mDamageDie");
    TextDamage2 = Caption(tr("/"), d, "TextDamage2");
    mDamageCount2 = Spin(d, "mDamageCount2", 0, 99);
    mDamageCount2->setValue(1);
    mDamageDie2 = ReadOnlyBox(d, "mDamageDie2");
    TextCritical = Caption(tr("Critical:"), d, "TextCritical");
    // The spin box holds the low end of the threat range, and the suffix shows the range. For
    // example, 19 reads "19-20", and the minimum 0 shows the special text "20". With wrapping,
    // stepping up from 19 goes back to 0.
    mCriticalMin = Spin(d, "mCriticalMin", 0, 19);
    mCriticalMin->setSuffix(QStringLiteral("-20"));
    mCriticalMin->setSpecialValueText(QStringLiteral("20"));
    mCriticalMin->setWrapping(true);
    // Multipliers run from 2 to 99 and read as "x2" up to "x99", so a critical can never multiply
    // by less than two.
    mCriticalX = Spin(d, "mCriticalX", 2, 99);
    mCriticalX->setPrefix(QStringLiteral("x"));
    TextCritical2 = Caption(tr("/"), d, "TextCritical2");
    mCriticalX2 = Spin(d, "mCriticalX2", 2, 99);
    mCriticalX2->setPrefix(QStringLiteral("x"));
    TextStrengthBonus = Caption(tr("Str Bonus:"), d, "TextStrengthBonus");
    mStrengthBonus = ReadOnlyBox(d, "mStrengthBonus");
    auto* attack = new QGridLayout;
    attack->addWidget(TextDamage, 0, 0);
    attack->addWidget(mDamageCount, 0, 1);
    attack->addWidget(mDamageDie, 0, 2);
    attack->addWidget(TextDamage2, 0, 3);
    attack->addWidget(mDamageCount2, 0, 4);
    attack->addWidget(mDamageDie2, 0, 5);
    attack->addWidget(TextCritical, 1, 0);
    attack->addWidget(mCriticalMin, 1, 1);
    attack->addWidget(mCriticalX, 1, 2);
    attack->addWidget(TextCritical2, 1, 3);
    attack->addWidget(mCriticalX2, 1, 4);
    attack->addWidget(TextStrengthBonus, 2, 0);
    // The strength bonus box spans the five value columns of the attack grid, to the width of the
    // damage row above it.
    attack->addWidget(mStrengthBonus, 2, 1, 1, 5);

    mTwoHandBonus = Named(new QCheckBox(tr("T&wo Hand Bonus"), d), "mTwoHandBonus");
    mMasterwork = Named(new QCheckBox(tr("Can be &Masterwork"), d), "mMasterwork");
    mActsAsCheck = Named(new QCheckBox(tr("Acts A&s"), d), "mActsAsCheck");
    mActsAs = ReadOnlyBox(d, "mActsAs");
    // The minimum width, together with stretch factor 1 in its row, keeps the acts-as choice
    // readable beside its check box.
    mActsAs->setMinimumWidth(245);
    GroupBox1 = Named(new QGroupBox(tr("Magic"), d), "GroupBox1");
    mMagical = Named(new QCheckBox(tr("Ma&gical"), GroupBox1), "mMagical");
    TextMagicBonus = Caption(tr("Magic Bonus:"), GroupBox1, "TextMagicBonus");
    // The magic bonus is limited to -10 through 10.
    mMagicBonus = Spin(GroupBox1, "mMagicBonus", -10, 10);
    auto* magic = new QHBoxLayout(GroupBox1);
    magic->addWidget(mMagical);
    magic->addWidget(TextMagicBonus);
    magic->addWidget(mMagicBonus);

    TextText = Named(new QLabel(tr("Text:"), d), "TextText");
    TextText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    mText = Named(new QTextEdit(d), "mText");
    // Only plain text is accepted, so pasted formatting does not enter the stored text.
    mText->setAcceptRichText(false);
    // The list, not the text, takes the page's spare height.
    mText->setMaximumHeight(90);

    // The grid uses columns 0 to 7. Labels sit in even columns and values in the odd ones, and
    // full-width rows span columns 1 to 7.
    auto* grid = new QGridLayout(d);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(TextName, 0, 0);
    grid->addWidget(mName, 0, 1, 1, 7);
    grid->addWidget(TextClassification, 1, 0);
    grid->addWidget(mClassification, 1, 1);
    grid->addWidget(TextType, 1, 2);
    grid->addWidget(mType, 1, 3);
    grid->addWidget(TextPrice, 1, 4);
    grid->addWidget(mCoinValue, 1, 5, 1, 2);
    grid->addWidget(mCoinType, 1, 7);
    grid->addWidget(TextWeight, 2, 0);
    auto* weight = new QHBoxLayout;
    weight->addWidget(mWeight);
    weight->addWidget(TextPounds);
    grid->addLayout(weight, 2, 1);
    grid->addWidget(TextRange, 2, 2);
    grid->addWidget(mRange, 2, 3);
    grid->addWidget(TextIncr, 2, 4);
    grid->addWidget(mIncr, 2, 5);
    grid->addWidget(mCanBeThrown, 2, 6, 1, 2);
    grid->addWidget(TabWidget4, 3, 0, 1, 3);
    grid->addLayout(attack, 3, 3, 1, 5);
    auto* flags1 = new QVBoxLayout;
    flags1->addWidget(mTwoHandBonus);
    flags1->addWidget(mMasterwork);
    auto* acts = new QHBoxLayout;
    acts->addWidget(mActsAsCheck);
    acts->addWidget(mActsAs, 1);
    flags1->addLayout(acts);
    grid->addLayout(flags1, 4, 0, 1, 4);
    grid->addWidget(GroupBox1, 4, 4, 1, 4);
    grid->addWidget(TextText, 5, 0);
    grid->addWidget(mText, 5, 1, 1, 7);
    // Only columns 1 and 3 take extra width, so the name, classification and range values widen
    // while labels stay compact.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the list all spare height; the buttons and data frame keep their natural
    // size.
    layout->addWidget(mList, 1);
    layout->addLayout(buttons);
    layout->addWidget(mDataFrame);

    // The widgets are listed in the order Tab visits them, with the tab widget last after the
    // Bonus button.
    QWidget* order[] = {mList,       mNewButton,     mDeleteButton, mName,         mClassification, mType,        mCoinValue,
                        mCoinType,   mRange,         mIncr,         mCanBeThrown,  mSize,           mUse,         mWielderSize,
                        mWieldType,  mDamageCount,   mDamageDie,    mDamageCount2, mDamageDie2,     mCriticalMin, mCriticalX,
                        mCriticalX2, mStrengthBonus, mTwoHandBonus, mMasterwork,   mActsAsCheck,    mActsAs,      mMagical,
                        mMagicBonus, mText,          mAcceptButton, mBonusButton,  TabWidget4};
    // Each widget is linked to the next, starting from index 1 so every pair is consecutive.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // mWeight is left out of the chain, and click focus keeps Tab from landing on it.
    mWeight->setFocusPolicy(Qt::ClickFocus);
}

DB_CustomWeaponBase::~DB_CustomWeaponBase() = default;
