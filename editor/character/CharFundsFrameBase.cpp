/*
 * Builds the funds form in code: a row of four captioned coin counts, an Add/Subtract box and an
 * Exchange box, stacked vertically with a trailing stretch. Two local helpers set object names and
 * style the sunken count labels. languageChange sets every caption and placeholder text; the
 * constructor calls it last, once every widget it touches exists. No signals are connected here.
 */
#include "editor/character/CharFundsFrameBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The object name is read as Latin-1 and the widget itself is returned, so creation, naming and
// assignment fit on one line.
template <class T> T* FundsBaseNamed(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Count labels are centred, drawn as a sunken panel and at least 90 pixels wide; the exchange
// result uses the same look.
QLabel* Count(QWidget* parent, const char* name)
{
    auto* label = FundsBaseNamed(new QLabel(parent), name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(90);
    return label;
}
} // namespace

CharFundsFrameBase::CharFundsFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("CharFundsFrameBase"));
    resize(595, 365);

    auto* counts = new QGridLayout;
    TextLabel1 = FundsBaseNamed(new QLabel(this), "TextLabel1");
    TextLabel2 = FundsBaseNamed(new QLabel(this), "TextLabel2");
    TextLabel3 = FundsBaseNamed(new QLabel(this), "TextLabel3");
    TextLabel4 = FundsBaseNamed(new QLabel(this), "TextLabel4");
    mPP = Count(this, "mPP");
    mGP = Count(this, "mGP");
    mSP = Count(this, "mSP");
    mCP = Count(this, "mCP");
    // Captions and values are paired by index, so both arrays must stay in the order PP, GP, SP,
    // CP.
    QLabel* captions[4] = {TextLabel1, TextLabel2, TextLabel3, TextLabel4};
    QLabel* values[4] = {mPP, mGP, mSP, mCP};
    for (int i = 0; i < 4; ++i) {
        captions[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Row 0 holds the pairs side by side: caption i goes in column 2i and its value in 2i+1,
        // so PP takes columns 0–1 and CP takes columns 6–7.
        counts->addWidget(captions[i], 0, 2 * i);
        counts->addWidget(values[i], 0, 2 * i + 1);
    }

    GroupBox1 = FundsBaseNamed(new QGroupBox(this), "GroupBox1");
    mAddType = FundsBaseNamed(new QComboBox(GroupBox1), "mAddType");
    mAddAmount = FundsBaseNamed(new QSpinBox(GroupBox1), "mAddAmount");
    mAddMoneyButton = FundsBaseNamed(new QPushButton(GroupBox1), "mAddMoneyButton");
    mSubMoneyButton = FundsBaseNamed(new QPushButton(GroupBox1), "mSubMoneyButton");
    // The ids 0 and 1 are what idClicked passes to PerformAddAction, where 1 means subtract.
    mAddButtonGroup = new QButtonGroup(this);
    mAddButtonGroup->setObjectName(QStringLiteral("mAddButtonGroup"));
    mAddButtonGroup->addButton(mAddMoneyButton, 0);
    mAddButtonGroup->addButton(mSubMoneyButton, 1);
    auto* add = new QHBoxLayout(GroupBox1);
    // Only the amount spin box has a stretch factor, so it takes the spare width of the row.
    add->addWidget(mAddAmount, 1);
    add->addWidget(mAddType);
    add->addWidget(mAddMoneyButton);
    add->addWidget(mSubMoneyButton);

    GroupBox2 = FundsBaseNamed(new QGroupBox(this), "GroupBox2");
    mConvertAmount = FundsBaseNamed(new QComboBox(GroupBox2), "mConvertAmount");
    mConvertType = FundsBaseNamed(new QComboBox(GroupBox2), "mConvertType");
    TextLabel1_2 = FundsBaseNamed(new QLabel(GroupBox2), "TextLabel1_2");
    mConvertToType = FundsBaseNamed(new QComboBox(GroupBox2), "mConvertToType");
    mConvertToAmount = Count(GroupBox2, "mConvertToAmount");
    mConvertButton = FundsBaseNamed(new QPushButton(GroupBox2), "mConvertButton");
    auto* exchange = new QHBoxLayout(GroupBox2);
    exchange->addWidget(mConvertAmount);
    exchange->addWidget(mConvertType);
    exchange->addWidget(TextLabel1_2);
    // The result label comes before the target coin combo.
    exchange->addWidget(mConvertToAmount);
    exchange->addWidget(mConvertToType);
    exchange->addStretch();
    exchange->addWidget(mConvertButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addLayout(counts);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addStretch();

    // Called from the constructor, so only this class's version runs here, not an override.
    languageChange();
}

CharFundsFrameBase::~CharFundsFrameBase() = default;

void CharFundsFrameBase::languageChange()
{
    setWindowTitle(tr("QFrameForm"));
    GroupBox1->setTitle(tr("Add/Subtract"));
    mAddMoneyButton->setText(tr("&Add"));
    mSubMoneyButton->setText(tr("&Subtract"));
    GroupBox2->setTitle(tr("Exchange"));
    // Empties the amount list; the page fills it with its own amounts afterwards.
    mConvertAmount->clear();
    TextLabel1_2->setText(tr("to"));
    mConvertToAmount->setText(tr("0"));
    mConvertButton->setText(tr("&Exchange"));
    TextLabel1->setText(tr("PP:"));
    TextLabel2->setText(tr("GP:"));
    TextLabel3->setText(tr("SP:"));
    TextLabel4->setText(tr("CP:"));
    for (QLabel* count : {mPP, mGP, mSP, mCP})
        count->setText(tr("9999999"));
}
