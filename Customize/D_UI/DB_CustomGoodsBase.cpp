/*
 * Builds the goods page form in code. It holds a list of goods, the record buttons laid out in one
 * row, and a frame of labelled fields: name, type, weight, capacity with its unit, value with its
 * coin, masterwork and text. Widgets are only created, named and laid out here; the derived page
 * fills the list and boxes. The list and frame share the page height 3 to 2, with the buttons
 * between them.
 */
#include "Customize/D_UI/DB_CustomGoodsBase.h"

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
#include <QVBoxLayout>

namespace {
// Labels are right-aligned against their field. The text label passes AlignTop so it sits at the
// top of the tall text box instead of its middle.
QLabel* GoodsBaseLabel(const QString& text, QWidget* parent, const char* name, Qt::Alignment vertical = Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | vertical);
    return label;
}

// Sets the object name and returns the same widget, so creation and naming fit in one expression.
template <typename T> T* GoodsBaseNamed(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

DB_CustomGoodsBase::DB_CustomGoodsBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_RecordPage(parent, name != nullptr ? name : "DB_CustomGoodsBase", flags)
{
    formwidgets::RecordPageFrame(this);

    mList = GoodsBaseNamed(new QTreeWidget(this), "mList");
    mList->setMinimumSize(520, 320);
    // Eight columns, in the order the goods page writes its row texts.
    DB_Records::SetupListView(
        mList, {tr("Name"), tr("Set"), tr("Type"), tr("Value"), tr("Weight"), tr("Capacity"), tr("Masterwork"), tr("Text")});
    // Names are the longest texts: room for them beside the narrow columns.
    mList->setColumnWidth(0, 190);

    // mNewButton, mDeleteButton and mAcceptButton are used right after this call, so it must come
    // before the button row.
    MakeRecordButtons();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    // Accept is set apart from New and Remove by 50 pixels.
    buttons->addSpacing(50);
    buttons->addWidget(mAcceptButton);
    buttons->addStretch();

    mDataFrame = GoodsBaseNamed(new QFrame(this), "mEditFrame");
    mDataFrame->setMinimumSize(435, 120);
    TextName = GoodsBaseLabel(tr("Name:"), mDataFrame, "TextName");
    mName = GoodsBaseNamed(new QLineEdit(mDataFrame), "mName");
    mName->setMinimumWidth(465);
    TextType = GoodsBaseLabel(tr("Type:"), mDataFrame, "TextType");
    mType = GoodsBaseNamed(new QComboBox(mDataFrame), "mType");
    TextWeight = GoodsBaseLabel(tr("Weight:"), mDataFrame, "TextWeight");
    // The float spinners take their object name in their constructor rather than through
    // GoodsBaseNamed.
    mWeight = new UISpinBoxFloat(mDataFrame, "mWeight");
    TextWeight_2 = GoodsBaseLabel(tr("Capacity:"), mDataFrame, "TextWeight_2");
    mCapacity = new UISpinBoxFloat(mDataFrame, "mCapacity");
    mCapacityUnits = GoodsBaseNamed(new QComboBox(mDataFrame), "mCapacityUnits");
    TextValue = GoodsBaseLabel(tr("Value:"), mDataFrame, "TextValue");
    mValue = GoodsBaseNamed(new QSpinBox(mDataFrame), "mValue");
    // Value accepts 0 up to 999,999,999 coins.
    mValue->setRange(0, 999999999);
    mValueUnits = GoodsBaseNamed(new QComboBox(mDataFrame), "mValueUnits");
    mValueUnits->setFixedWidth(61);
    TextMasterwork = GoodsBaseLabel(tr("Masterwork:"), mDataFrame, "TextMasterwork");
    mMasterwork = GoodsBaseNamed(new QComboBox(mDataFrame), "mMasterwork");
    TextText = GoodsBaseLabel(tr("Text:"), mDataFrame, "TextText", Qt::AlignTop);
    mText = GoodsBaseNamed(new QTextEdit(mDataFrame), "mText");
    mText->setAcceptRichText(false);
    mText->setMinimumSize(465, 60);

    // Four rows with no outer margin: name; type, weight and capacity; value and masterwork; text.
    auto* fields = new QVBoxLayout(mDataFrame);
    fields->setContentsMargins(0, 0, 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(TextName);
    nameRow->addWidget(mName);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(TextType);
    // The stretch factor 1 lets the type box take the row's spare width; the masterwork box gets
    // the same on its row.
    typeRow->addWidget(mType, 1);
    typeRow->addWidget(TextWeight);
    typeRow->addWidget(mWeight);
    typeRow->addWidget(TextWeight_2);
    typeRow->addWidget(mCapacity);
    typeRow->addWidget(mCapacityUnits);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(TextValue);
    valueRow->addWidget(mValue);
    valueRow->addWidget(mValueUnits);
    valueRow->addWidget(TextMasterwork);
    valueRow->addWidget(mMasterwork, 1);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(TextText);
    textRow->addWidget(mText);
    fields->addLayout(nameRow);
    fields->addLayout(typeRow);
    fields->addLayout(valueRow);
    fields->addLayout(textRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList, 3);
    layout->addLayout(buttons);
    layout->addWidget(mDataFrame, 2);

    // Focus runs from the list through New and Remove into the fields and ends on Accept.
    setTabOrder(mList, mNewButton);
    setTabOrder(mNewButton, mDeleteButton);
    setTabOrder(mDeleteButton, mName);
    setTabOrder(mName, mType);
    setTabOrder(mType, mCapacityUnits);
    setTabOrder(mCapacityUnits, mValue);
    setTabOrder(mValue, mValueUnits);
    setTabOrder(mValueUnits, mMasterwork);
    setTabOrder(mMasterwork, mText);
    setTabOrder(mText, mAcceptButton);
}

DB_CustomGoodsBase::~DB_CustomGoodsBase() = default;
