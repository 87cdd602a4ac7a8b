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
QLabel* GoodsBaseLabel(const QString& text, QWidget* parent, const char* name, Qt::Alignment vertical = Qt::AlignVCenter)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | vertical);
    return label;
}

template <typename T> T* GoodsBaseNamed(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

DB_CustomGoodsBase::DB_CustomGoodsBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_Frame(parent, name != nullptr ? name : "DB_CustomGoodsBase", flags)
{
    formwidgets::RecordPageFrame(this);

    mList = GoodsBaseNamed(new QTreeWidget(this), "mList");
    mList->setMinimumSize(520, 320);
    DB_Records::SetupListView(mList,
                              {tr("Name"), tr("Set"), tr("Type"), tr("Value"), tr("Weight"), tr("Capacity"),
                               tr("Masterwork"), tr("Text")});
    // Names are the longest texts: room for them beside the narrow columns.
    mList->setColumnWidth(0, 190);

    mNewButton = GoodsBaseNamed(new QPushButton(tr("&New"), this), "mNewButton");
    mNewButton->setFixedSize(60, 25);
    mDeleteButton = GoodsBaseNamed(new QPushButton(tr("&Remove"), this), "mDeleteButton");
    mDeleteButton->setFixedSize(60, 25);
    mAcceptButton = GoodsBaseNamed(new QPushButton(tr("&Accept"), this), "mAcceptButton");
    mAcceptButton->setFixedSize(80, 25);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    buttons->addSpacing(50);
    buttons->addWidget(mAcceptButton);
    buttons->addStretch();

    mEditFrame = GoodsBaseNamed(new QFrame(this), "mEditFrame");
    mEditFrame->setMinimumSize(435, 120);
    TextName = GoodsBaseLabel(tr("Name:"), mEditFrame, "TextName");
    mName = GoodsBaseNamed(new QLineEdit(mEditFrame), "mName");
    mName->setMinimumWidth(465);
    TextType = GoodsBaseLabel(tr("Type:"), mEditFrame, "TextType");
    mType = GoodsBaseNamed(new QComboBox(mEditFrame), "mType");
    TextWeight = GoodsBaseLabel(tr("Weight:"), mEditFrame, "TextWeight");
    mWeight = new UISpinBoxFloat(mEditFrame, "mWeight");
    TextWeight_2 = GoodsBaseLabel(tr("Capacity:"), mEditFrame, "TextWeight_2");
    mCapacity = new UISpinBoxFloat(mEditFrame, "mCapacity");
    mCapacityUnits = GoodsBaseNamed(new QComboBox(mEditFrame), "mCapacityUnits");
    TextValue = GoodsBaseLabel(tr("Value:"), mEditFrame, "TextValue");
    mValue = GoodsBaseNamed(new QSpinBox(mEditFrame), "mValue");
    mValue->setRange(0, 999999999);
    mValueUnits = GoodsBaseNamed(new QComboBox(mEditFrame), "mValueUnits");
    mValueUnits->setFixedWidth(61);
    TextMasterwork = GoodsBaseLabel(tr("Masterwork:"), mEditFrame, "TextMasterwork");
    mMasterwork = GoodsBaseNamed(new QComboBox(mEditFrame), "mMasterwork");
    TextText = GoodsBaseLabel(tr("Text:"), mEditFrame, "TextText", Qt::AlignTop);
    mText = GoodsBaseNamed(new QTextEdit(mEditFrame), "mText");
    mText->setAcceptRichText(false);
    mText->setMinimumSize(465, 60);

    auto* fields = new QVBoxLayout(mEditFrame);
    fields->setContentsMargins(0, 0, 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(TextName);
    nameRow->addWidget(mName);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(TextType);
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
    layout->addWidget(mEditFrame, 2);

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
