/*
 * Builds the widgets of the treasure dialog and stacks them in one vertical column of rows: the
 * coins, goods and items amounts, a separator, the generate button, the generated list, the item
 * buttons, the total, and OK and Cancel. The constructor creates every child with the dialog as
 * parent and gives each an object name. It calls languageChange last, which writes all visible
 * text, including the starting values of the amount labels.
 */
#include "editor/character/CharTreasureDialogBase.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Sets a widget's object name from a Latin-1 C string and returns the same pointer with its own
// type, so creating and naming fit in one assignment.
template <class T> T* TreasureDialogBaseNamed(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The three treasure amounts and the total use this, so each is a sunken panel at least 110 pixels
// wide and they all look alike.
QLabel* TreasureDialogBaseAmount(QWidget* parent, const char* name)
{
    auto* label = TreasureDialogBaseNamed(new QLabel(parent), name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(110);
    return label;
}
} // namespace

CharTreasureDialogBase::CharTreasureDialogBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Without a name, the object name is the class name.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("CharTreasureDialogBase"));
    setModal(modal);
    resize(520, 420);

    TextLabelCoins = TreasureDialogBaseNamed(new QLabel(this), "TextLabelCoins");
    mCoins = TreasureDialogBaseAmount(this, "mCoins");
    TextLabelGoods = TreasureDialogBaseNamed(new QLabel(this), "TextLabelGoods");
    mGoods = TreasureDialogBaseAmount(this, "mGoods");
    TextLabelItems = TreasureDialogBaseNamed(new QLabel(this), "TextLabelItems");
    mItems = TreasureDialogBaseAmount(this, "mItems");
    // The six labels sit in one row as caption and value pairs; the trailing stretch keeps them
    // packed to the left as the dialog widens.
    auto* amounts = new QHBoxLayout;
    for (QLabel* label : {TextLabelCoins, mCoins, TextLabelGoods, mGoods, TextLabelItems, mItems})
        amounts->addWidget(label);
    amounts->addStretch();

    Line1 = TreasureDialogBaseNamed(new QFrame(this), "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    mGenerateButton = TreasureDialogBaseNamed(new QPushButton(this), "mGenerateButton");
    mGeneratedList = TreasureDialogBaseNamed(new QTreeWidget(this), "mGeneratedList");
    // Focus is drawn across both the treasure and cost columns of a row, not just its first cell.
    mGeneratedList->setAllColumnsShowFocus(true);
    auto* generate = new QHBoxLayout;
    generate->addWidget(mGenerateButton);
    generate->addStretch();

    mAddCustomButton = TreasureDialogBaseNamed(new QPushButton(this), "mAddCustomButton");
    mEditButton = TreasureDialogBaseNamed(new QPushButton(this), "mEditButton");
    mRemoveButton = TreasureDialogBaseNamed(new QPushButton(this), "mRemoveButton");
    auto* items = new QHBoxLayout;
    items->addWidget(mAddCustomButton);
    items->addWidget(mEditButton);
    items->addWidget(mRemoveButton);
    items->addStretch();

    TextLabelTotal = TreasureDialogBaseNamed(new QLabel(this), "TextLabelTotal");
    mTotalGP = TreasureDialogBaseAmount(this, "mTotalGP");
    mTotalGP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(TextLabelTotal);
    total->addWidget(mTotalGP);

    mOkButton = TreasureDialogBaseNamed(new QPushButton(this), "mOkButton");
    // Enter pressed in the dialog activates OK.
    mOkButton->setDefault(true);
    mCancelButton = TreasureDialogBaseNamed(new QPushButton(this), "mCancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOkButton);
    buttons->addWidget(mCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(amounts);
    layout->addWidget(Line1);
    layout->addLayout(generate);
    // Only the list has stretch factor 1, so extra height goes to it and the other rows keep their
    // natural height.
    layout->addWidget(mGeneratedList, 1);
    layout->addLayout(items);
    layout->addLayout(total);
    layout->addLayout(buttons);

    // Must come after every widget above exists, because it dereferences each pointer member to
    // set its text.
    languageChange();
}

CharTreasureDialogBase::~CharTreasureDialogBase() = default;

// Besides captions and the title, this resets the amount labels to "None" and the total to "0 gp",
// so calling it again after they are filled wipes the shown values.
void CharTreasureDialogBase::languageChange()
{
    setWindowTitle(tr("Monster Treasure"));
    TextLabelCoins->setText(tr("Coins"));
    TextLabelGoods->setText(tr("Goods"));
    TextLabelItems->setText(tr("Items"));
    mCoins->setText(tr("None"));
    mGoods->setText(tr("None"));
    mItems->setText(tr("None"));
    mGenerateButton->setText(tr("&Generate"));
    // Two header labels give the tree its two columns, treasure and cost.
    mGeneratedList->setHeaderLabels({tr("Treasure"), tr("Cost")});
    mAddCustomButton->setText(tr("&New Item"));
    mEditButton->setText(tr("&Edit Item"));
    mRemoveButton->setText(tr("&Remove Item"));
    TextLabelTotal->setText(tr("Total Cost:"));
    mTotalGP->setText(tr("0 gp"));
    mOkButton->setText(tr("&Ok"));
    mCancelButton->setText(tr("&Cancel"));
}
