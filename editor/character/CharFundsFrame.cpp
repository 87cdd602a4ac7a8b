/*
 * Drives the funds page on top of its form: the constructor wires the combos, spin box and buttons
 * to slots, and SetCharacter fills the three coin combos and the exchange amounts once per
 * NeedsUpdate. Every change of the add or exchange choices recomputes only the button states and
 * the exchange preview. Adding, subtracting and exchanging adjust the character's coins through
 * AdjustCurrencyAmount and then refresh the counts, the subtract button and the exchange, in that
 * order, before emitting dataChanged. ExchangeResult is the single place where the exchange rate
 * is turned into a coin count, and CanHold keeps every count within int.
 */
#include "editor/character/CharFundsFrame.h"

#include "System/FCReport.h"
#include "System/UIListItems.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/records/DCoinInfo.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <climits>
#include <cmath>

namespace {

CharFrame* MakeFundsPage(QWidget* parent) { return new CharFundsFrame(parent); }
// Registration runs during static initialisation of this file and hands the page window a factory
// for the funds page.
const bool gFundsRegistered = CharPages::Register(CharPages::kFunds, &MakeFundsPage);

} // namespace

CharFundsFrame::CharFundsFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharFundsFrameBase(parent, name, flags)
{
    // Names the registration flag so the variable counts as used.
    Q_UNUSED(gFundsRegistered);
    // Caps a single add or subtract at 999999, which also bounds the added value CanHold checks.
    mAddAmount->setRange(0, 999999);
    connect(mAddType, &QComboBox::activated, this, &CharFundsFrame::AddTypeChanged);
    connect(mAddAmount, &QSpinBox::valueChanged, this, &CharFundsFrame::AddAmountChanged);
    connect(mConvertAmount, &QComboBox::activated, this, &CharFundsFrame::ConvertAmountChanged);
    connect(mConvertType, &QComboBox::activated, this, &CharFundsFrame::ConvertTypeChanged);
    connect(mConvertToType, &QComboBox::activated, this, &CharFundsFrame::ConvertToTypeChanged);
    // The button group ids are 0 for Add and 1 for Subtract, as the form assigns them.
    connect(mAddButtonGroup, &QButtonGroup::idClicked, this, &CharFundsFrame::PerformAddAction);
    connect(mConvertButton, &QPushButton::clicked, this, &CharFundsFrame::ConvertMoney);
}

int CharFundsFrame::GetHelpId() { return DHelp::GetFrameHelpId(11); }

void CharFundsFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    if (mCharacter == nullptr)
        return;
    // The combos are refilled only while the page is flagged; otherwise the user's coin choices
    // survive a new call with the same page.
    if (NeedsUpdate()) {
        for (QComboBox* combo : {mAddType, mConvertType, mConvertToType}) {
            Util::ListBox(combo)->clear();
            Util::FillComboWithCoins(combo);
        }
        // The defaults are adding gold and exchanging silver into gold.
        Util::SetCurrentItemWithData(mAddType, kCoinGold);
        Util::SetCurrentItemWithData(mConvertType, kCoinSilver);
        Util::SetCurrentItemWithData(mConvertToType, kCoinGold);
        FillConvertAmounts();
        SetNeedsUpdate(false);
    }
    UpdateCounts();
    UpdateSubtractButton();
    UpdateExchange();
}

void CharFundsFrame::FillConvertAmounts()
{
    QListWidget* list = Util::ListBox(mConvertAmount);
    list->clear();
    // The amount goes 1, 10, 100, 1000 and stops when it reaches 10000, so the combo holds four
    // entries whose item data equals their text.
    for (int amount = 1; amount <= 1000; amount *= 10) {
        auto* item = new UIListBoxItem(QString::number(amount));
        list->addItem(item);
        item->SetData(amount);
    }
    mConvertAmount->setCurrentIndex(0);
}

void CharFundsFrame::UpdateCounts()
{
    if (mCharacter == nullptr)
        return;
    mPP->setText(QString::number(mCharacter->GetCurrencyAmount(kCoinPlatinum)));
    mGP->setText(QString::number(mCharacter->GetCurrencyAmount(kCoinGold)));
    mSP->setText(QString::number(mCharacter->GetCurrencyAmount(kCoinSilver)));
    mCP->setText(QString::number(mCharacter->GetCurrencyAmount(kCoinCopper)));
}

void CharFundsFrame::UpdateSubtractButton()
{
    const int type = Util::GetCurrentItemData(mAddType);
    // Any coin data outside copper to platinum counts as no coin, which also covers an empty
    // combo.
    const bool known = mCharacter != nullptr && type >= kCoinCopper && type <= kCoinPlatinum;
    // Subtracting is allowed only when the typed amount does not exceed the coins held, so a count
    // never goes below zero through this button.
    mSubMoneyButton->setEnabled(known && mAddAmount->value() <= mCharacter->GetCurrencyAmount(DCoinType(type)));
}

bool CharFundsFrame::ExchangeResult(int& received) const
{
    received = 0;
    const int from = Util::GetCurrentItemData(mConvertType);
    const int to = Util::GetCurrentItemData(mConvertToType);
    const float amount = float(Util::GetCurrentItemData(mConvertAmount));
    DCoinInfo* coin = from >= kCoinCopper && from <= kCoinPlatinum ? DDatabase::GetCoinInfo(from) : nullptr;
    if (coin == nullptr || to < kCoinCopper || to > kCoinPlatinum)
        return false;
    // The product is taken in single precision, so 10 silver at 0.1 give exactly 1 gold.
    float result = coin->GetExchange(DCoinType(to)) * amount;
    // The negated test also turns a NaN or negative product into 0.
    if (!(result > 0.0f))
        result = 0.0f;
    // Truncation drops fractions: with a rate of 0.1, an amount of 1 gives 0.1 and so 0 coins,
    // which disables the exchange button.
    received = result >= float(INT_MAX) ? INT_MAX : int(std::trunc(result));
    return true;
}

void CharFundsFrame::UpdateExchange()
{
    int received = 0;
    const bool rated = ExchangeResult(received);
    const int from = Util::GetCurrentItemData(mConvertType);
    const int amount = Util::GetCurrentItemData(mConvertAmount);
    // The character must hold at least the amount offered in the coin given.
    const bool enough = mCharacter != nullptr && from >= kCoinCopper && from <= kCoinPlatinum && amount > 0 &&
                        mCharacter->GetCurrencyAmount(DCoinType(from)) >= amount;
    // An exchange that yields no coin would only lose the coins given.
    mConvertButton->setEnabled(rated && enough && received > 0);
    mConvertToAmount->setText(QString::number(received));
}

bool CharFundsFrame::CanHold(int type, qint64 added)
{
    // The sum is taken in 64 bits so it cannot wrap: 2147000000 held plus 999999 added exceeds
    // INT_MAX and is refused, while a negative added always passes.
    if (qint64(mCharacter->GetCurrencyAmount(DCoinType(type))) + added <= qint64(INT_MAX))
        return true;
    FCReport::Warning(nullptr, QStringLiteral("Valtor"), tr("The purse cannot hold that many coins."));
    return false;
}

void CharFundsFrame::PerformAddAction(int id)
{
    if (mCharacter == nullptr)
        return;
    const int type = Util::GetCurrentItemData(mAddType);
    if (type < kCoinCopper || type > kCoinPlatinum)
        return;
    // Leaving the box takes over a number still being typed.
    mAddAmount->clearFocus();
    mAddAmount->interpretText();
    int amount = mAddAmount->value();
    // For Subtract the button state is recomputed from the value just taken over, and the action
    // stops if that value exceeds the coins held. Any other id adds.
    if (id == 1) {
        UpdateSubtractButton();
        if (!mSubMoneyButton->isEnabled())
            return;
        amount = -amount;
    } else if (!CanHold(type, amount)) {
        return;
    }
    mCharacter->AdjustCurrencyAmount(DCoinType(type), amount);
    UpdateCounts();
    UpdateSubtractButton();
    UpdateExchange();
    // Emitted with empty change flags.
    emit dataChanged();
}

void CharFundsFrame::ConvertMoney()
{
    if (mCharacter == nullptr)
        return;
    // Recomputed first so the enabled check below reflects the current combos, not a stale state.
    UpdateExchange();
    int received = 0;
    if (mConvertButton->isEnabled() && ExchangeResult(received) && received > 0) {
        const int from = Util::GetCurrentItemData(mConvertType);
        const int to = Util::GetCurrentItemData(mConvertToType);
        const int amount = Util::GetCurrentItemData(mConvertAmount);
        // Into the same coin the coins given come back first.
        const qint64 added = from == to ? qint64(received) - amount : received;
        if (CanHold(to, added)) {
            // The coins given are taken before those received are added; nothing changes when
            // CanHold refuses.
            mCharacter->AdjustCurrencyAmount(DCoinType(from), -amount);
            mCharacter->AdjustCurrencyAmount(DCoinType(to), received);
        }
    }
    UpdateCounts();
    UpdateSubtractButton();
    UpdateExchange();
    // Emitted even when no exchange took place.
    emit dataChanged();
}

void CharFundsFrame::AddTypeChanged(int) { UpdateSubtractButton(); }
void CharFundsFrame::AddAmountChanged(int) { UpdateSubtractButton(); }
void CharFundsFrame::ConvertAmountChanged(int) { UpdateExchange(); }
void CharFundsFrame::ConvertTypeChanged(int) { UpdateExchange(); }
void CharFundsFrame::ConvertToTypeChanged(int) { UpdateExchange(); }
