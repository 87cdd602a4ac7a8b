/*
 * Builds the armor form and, with the shield flag, the shield form on a DB_RecordPage: a record
 * list, a row of record buttons and a frame with the record's values. The shield form leaves out
 * the Type and Max Dex columns, captions and fields, and their members stay null, so each later
 * step that places them checks for null first. The constructor only creates, places and orders the
 * widgets; filling, showing and writing records is left to the pages built on this form.
 */
#include "Customize/D_UI/DB_CustomArmorBase.h"

#include "Customize/D_UI/DB_Records.h"
#include "Customize/D_UI/FormWidgets.h"
#include "System/UISpinBoxFloat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

using namespace formwidgets;

// With no name given, the object name follows the form, so the armor and shield forms keep
// different names.
DB_CustomArmorBase::DB_CustomArmorBase(QWidget* parent, const char* name, Qt::WindowFlags flags, bool shield)
    : DB_RecordPage(parent, name != nullptr ? name : (shield ? "DB_CustomShieldBase" : "DB_CustomArmorBase"), flags)
{
    formwidgets::RecordPageFrame(this);

    mList = Named(new QTreeWidget(this), "mList");
    mList->setMinimumSize(520, 270);
    // The shield list has twelve columns and the armor list fourteen; without Type and Max Dex,
    // Market Price is column 4 on the shield list and column 5 on the armor list.
    if (shield)
        DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Size"), tr("Weight"), tr("Market Price"), tr("Armor Bonus"),
                                          tr("Check Penalty"), tr("Spell Failure"), tr("Masterwork"), tr("Magical"),
                                          tr("Magic Bonus"), tr("Text")});
    else
        DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Size"), tr("Weight"), tr("Type"), tr("Market Price"),
                                          tr("Armor Bonus"), tr("Max Dex"), tr("Check Penalty"), tr("Spell Failure"),
                                          tr("Masterwork"), tr("Magical"), tr("Magic Bonus"), tr("Text")});

    // Runs before the button row is built, because that row places mNewButton, mDeleteButton and
    // mAcceptButton. The row puts New and Delete at the left, Accept between two stretches and
    // Bonus at the right.
    MakeRecordButtons();
    mBonusButton = Named(new QPushButton(tr("&Bonus"), this), "mBonusButton");
    mBonusButton->setFixedSize(80, 25);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    buttons->addStretch();
    buttons->addWidget(mAcceptButton);
    buttons->addStretch();
    buttons->addWidget(mBonusButton);

    mDataFrame = Named(new QFrame(this), "mDataFrame");
    QFrame* d = mDataFrame;
    TextName = Caption(tr("Name:"), d, "TextName");
    mName = Named(new QLineEdit(d), "mName");
    TextSize = Caption(tr("Size:"), d, "TextSize");
    mSize = Named(new QComboBox(d), "mSize");
    TextWeight = Caption(tr("Weight:"), d, "TextWeight");
    mWeight = new UISpinBoxFloat(d, "mWeight");
    TextPounds = Named(new QLabel(tr("lb(s)."), d), "TextPounds");
    TextPrice = Caption(tr("Market Price:"), d, "TextPrice");
    // Market price takes up to nine digits; its coin unit is chosen in the separate box beside it.
    mCoinValue = Spin(d, "mCoinValue", 0, 999999999);
    mCoinType = Named(new QComboBox(d), "mCoinType");
    TextBonus = Caption(tr("Armor Bonus:"), d, "TextBonus");
    mBonus = Spin(d, "mBonus", 0, 99);
    if (!shield) {
        TextMaxDex = Caption(tr("Max Dex:"), d, "TextMaxDex");
        mMaxDex = Spin(d, "mMaxDex", 0, 99);
    }
    TextCheckPenalty = Caption(tr("Check Penalty:"), d, "TextCheckPenalty");
    // Check penalty runs from -99 up to 0, while the other numbers on this form start at 0 and go
    // up.
    mCheckPenalty = Spin(d, "mCheckPenalty", -99, 0);
    TextSpellFailure = Caption(tr("Spell Failure:"), d, "TextSpellFailure");
    mSpellFailure = Spin(d, "mSpellFailure", 0, 99);
    if (!shield) {
        TextType = Caption(tr("Type:"), d, "TextType");
        mType = Named(new QComboBox(d), "mType");
    }
    mMasterwork = Named(new QCheckBox(shield ? tr("&Masterwork") : tr("Can be &Masterwork"), d), "mMasterwork");
    mMagical = Named(new QCheckBox(tr("Ma&gical"), d), "mMagical");
    TextMagicBonus = Caption(tr("Magic Bonus:"), d, "TextMagicBonus");
    // Magic bonus can go either way, from -10 to +10.
    mMagicBonus = Spin(d, "mMagicBonus", -10, 10);
    TextText = Named(new QLabel(tr("Text:"), d), "TextText");
    TextText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    mText = Named(new QTextEdit(d), "mText");
    mText->setAcceptRichText(false);
    // The list, not the text, takes the page's spare height.
    mText->setMaximumHeight(90);

    // The grid has eight columns, 0 to 7. Row 0 spans the name over columns 1 to 7, and row 1
    // holds size, weight with its unit, price over two columns and the coin type.
    auto* grid = new QGridLayout(d);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(TextName, 0, 0);
    grid->addWidget(mName, 0, 1, 1, 7);
    grid->addWidget(TextSize, 1, 0);
    grid->addWidget(mSize, 1, 1);
    grid->addWidget(TextWeight, 1, 2);
    auto* weight = new QHBoxLayout;
    weight->addWidget(mWeight);
    weight->addWidget(TextPounds);
    grid->addLayout(weight, 1, 3);
    grid->addWidget(TextPrice, 1, 4);
    grid->addWidget(mCoinValue, 1, 5, 1, 2);
    grid->addWidget(mCoinType, 1, 7);
    // The pair helper puts a caption and its field in the next two columns and moves column on by
    // two, so a missing shield field leaves no gap. On the armor form, row 2 holds bonus at 0-1,
    // max dex at 2-3, check penalty at 4-5 and spell failure at 6-7. On the shield form it holds
    // bonus at 0-1, check penalty at 2-3 and spell failure at 4-5.
    int column = 0;
    auto pair = [&](QLabel* label, QWidget* field, int row) {
        grid->addWidget(label, row, column++);
        grid->addWidget(field, row, column++);
    };
    pair(TextBonus, mBonus, 2);
    if (mMaxDex != nullptr)
        pair(TextMaxDex, mMaxDex, 2);
    pair(TextCheckPenalty, mCheckPenalty, 2);
    pair(TextSpellFailure, mSpellFailure, 2);
    // Row 3 starts again at column 0. Armor puts type at 0-1, the two check boxes at 2 and 3 and
    // magic bonus at 4-5. Shield starts with the check boxes at 0 and 1 and puts magic bonus at
    // 2-3.
    column = 0;
    if (mType != nullptr)
        pair(TextType, mType, 3);
    grid->addWidget(mMasterwork, 3, column++);
    grid->addWidget(mMagical, 3, column++);
    pair(TextMagicBonus, mMagicBonus, 3);
    grid->addWidget(TextText, 4, 0);
    grid->addWidget(mText, 4, 1, 1, 7);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList, 1);
    layout->addLayout(buttons);
    layout->addWidget(mDataFrame);

    // The tab order is collected in a vector so the armor-only widgets can be left out on the
    // shield form. It runs from the list through New, Delete and the fields, and ends on Accept.
    std::vector<QWidget*> order{mList, mNewButton, mDeleteButton, mName, mSize, mCoinValue, mCoinType, mBonus};
    if (mMaxDex != nullptr)
        order.push_back(mMaxDex);
    order.insert(order.end(), {mCheckPenalty, mSpellFailure});
    if (mType != nullptr)
        order.push_back(mType);
    order.insert(order.end(), {mMasterwork, mMagical, mMagicBonus, mText, mAcceptButton});
    // Starting at 1 links each neighbouring pair once, so n widgets give n-1 setTabOrder calls.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

DB_CustomArmorBase::~DB_CustomArmorBase() = default;
