/*
 * Builds the widgets and layout of the magic items record page. A seven-column list fills the top,
 * with a row of record buttons and a Bonus button below it. A data frame at the bottom holds the
 * name, the market price with its coin type, the type, a subframe with subtype and weight, and
 * free text. Each widget is made a child of the page or of one of its frames and kept in a public
 * member, so a derived page can fill and read it; this file only sets sizes, ranges, layout and
 * tab order.
 */
#include "Customize/D_UI/DB_CustomMagicItemBase.h"

#include "Customize/D_UI/DB_Records.h"
#include "Customize/D_UI/FormWidgets.h"
#include "System/UISpinBoxFloat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
// Gives the caption a fixed width so it never grows when the form is resized. Unless another
// alignment is passed, the text sits right-aligned and vertically centred next to its field.
QLabel* MagicItemBaseLabel(const QString& text, QWidget* parent, const char* name, int width,
                           Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    label->setFixedWidth(width);
    return label;
}

// Returns the same widget it was given, so a widget can be created, named and stored in one
// expression.
template <typename T> T* MagicItemBaseNamed(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

// When no name is given, the page's object name falls back to the class's own name.
DB_CustomMagicItemBase::DB_CustomMagicItemBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_RecordPage(parent, name != nullptr ? name : "DB_CustomMagicItemBase", flags)
{
    formwidgets::RecordPageFrame(this);

    mList = MagicItemBaseNamed(new QTreeWidget(this), "mList");
    mList->setMinimumSize(520, 300);
    DB_Records::SetupListView(mList,
                              {tr("Name"), tr("Set"), tr("Market Price"), tr("Type"), tr("Subtype"), tr("Weight"), tr("Text")});
    // Names are the longest texts: room for them beside the narrow columns.
    mList->setColumnWidth(0, 190);

    MakeRecordButtons();
    mBonusButton = MagicItemBaseNamed(new QPushButton(tr("&Bonus"), this), "mBonusButton");
    mBonusButton->setFixedSize(80, 25);
    // This row uses mNewButton, mDeleteButton and mAcceptButton only after MakeRecordButtons has
    // been called above.
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("Layout22"));
    buttons->setSpacing(6);
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    // The 50-pixel gap sets Accept apart from New and Delete, and the stretch pushes Bonus to the
    // right edge.
    buttons->addSpacing(50);
    buttons->addWidget(mAcceptButton);
    buttons->addStretch();
    buttons->addWidget(mBonusButton);

    mDataFrame = MagicItemBaseNamed(new QFrame(this), "mDataFrame");
    mDataFrame->setMinimumSize(435, 120);
    TextName = MagicItemBaseLabel(tr("Name:"), mDataFrame, "TextName", 35);
    mName = MagicItemBaseNamed(new QLineEdit(mDataFrame), "mName");
    mName->setMinimumWidth(470);
    TextPrice = MagicItemBaseLabel(tr("Market Price:"), mDataFrame, "TextPrice", 70);
    mCoinValue = MagicItemBaseNamed(new QSpinBox(mDataFrame), "mCoinValue");
    // The upper bound stays below the int maximum that a QSpinBox can hold.
    mCoinValue->setRange(0, 999999999);
    mCoinValue->setMinimumWidth(110);
    mCoinValue->setMaximumWidth(150);
    mCoinType = MagicItemBaseNamed(new QComboBox(mDataFrame), "mCoinType");
    mCoinType->setMinimumWidth(50);
    mCoinType->setMaximumWidth(80);
    TextType = MagicItemBaseLabel(tr("Type:"), mDataFrame, "TextType", 35);
    mType = MagicItemBaseNamed(new QComboBox(mDataFrame), "mType");
    mType->setMinimumWidth(120);
    // Subtype and weight share this frame, so enabling, disabling or hiding the frame acts on both
    // at once.
    mSubframe = MagicItemBaseNamed(new QFrame(mDataFrame), "mSubframe");
    mSubframe->setMinimumSize(355, 20);
    TextSubtype = MagicItemBaseLabel(tr("Subtype:"), mSubframe, "TextSubtype", 50);
    mSubtype = MagicItemBaseNamed(new QComboBox(mSubframe), "mSubtype");
    mSubtype->setMinimumWidth(130);
    TextWeight = MagicItemBaseLabel(tr("Weight:"), mSubframe, "TextWeight", 45);
    mWeight = new UISpinBoxFloat(mSubframe, "mWeight");
    mWeight->setMinimumWidth(60);
    mWeight->setMaximumWidth(90);
    TextPounds = MagicItemBaseLabel(tr("lb(s)."), mSubframe, "TextPounds", 35, Qt::AlignLeft | Qt::AlignVCenter);
    auto* sub = new QHBoxLayout(mSubframe);
    sub->setObjectName(QStringLiteral("mSubframeLayout"));
    sub->setContentsMargins(0, 0, 0, 0);
    sub->setSpacing(4);
    sub->addWidget(TextSubtype);
    // With stretch factor 1, the subtype box takes the spare width, while the weight box stays
    // between 60 and 90 pixels.
    sub->addWidget(mSubtype, 1);
    sub->addWidget(TextWeight);
    sub->addWidget(mWeight);
    sub->addWidget(TextPounds);
    TextText = MagicItemBaseLabel(tr("Text:"), mDataFrame, "TextText", 30, Qt::AlignRight | Qt::AlignTop);
    TextText->setFixedHeight(60);
    mText = MagicItemBaseNamed(new QTextEdit(mDataFrame), "mText");
    // Only plain text is accepted, so pasted formatting never reaches the item text.
    mText->setAcceptRichText(false);
    mText->setMinimumSize(470, 60);

    auto* data = new QGridLayout(mDataFrame);
    data->setObjectName(QStringLiteral("mDataFrameLayout"));
    data->setContentsMargins(0, 0, 0, 0);
    data->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(TextName);
    nameRow->addWidget(mName);
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(TextPrice);
    priceRow->addWidget(mCoinValue);
    priceRow->addWidget(mCoinType);
    priceRow->addStretch();
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(TextType);
    typeRow->addWidget(mType);
    typeRow->addWidget(mSubframe, 1);
    auto* textRow = new QHBoxLayout;
    // The caption is pinned to the top so it lines up with the first line of the text box; its
    // 60-pixel height matches the box's minimum height.
    textRow->addWidget(TextText, 0, Qt::AlignTop);
    textRow->addWidget(mText);
    data->addLayout(nameRow, 0, 0);
    data->addLayout(priceRow, 1, 0);
    data->addLayout(typeRow, 2, 0);
    data->addLayout(textRow, 3, 0);

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("DB_CustomMagicItemBaseLayout"));
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(mList, 0, 0);
    layout->addLayout(buttons, 1, 0);
    layout->addWidget(mDataFrame, 2, 0);
    // Only row 0 stretches, so the list takes all extra height and the buttons and data frame keep
    // their size.
    layout->setRowStretch(0, 1);

    // Focus moves from the list through New and Delete, then through the fields from top to
    // bottom, and ends at Accept. The Bonus button and the weight box are not placed in this
    // chain.
    setTabOrder(mList, mNewButton);
    setTabOrder(mNewButton, mDeleteButton);
    setTabOrder(mDeleteButton, mName);
    setTabOrder(mName, mCoinValue);
    setTabOrder(mCoinValue, mCoinType);
    setTabOrder(mCoinType, mType);
    setTabOrder(mType, mSubtype);
    setTabOrder(mSubtype, mText);
    setTabOrder(mText, mAcceptButton);
}

DB_CustomMagicItemBase::~DB_CustomMagicItemBase() = default;
