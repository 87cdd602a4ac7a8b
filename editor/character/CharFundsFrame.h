#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFundsFrameBase.h"

// The character's "Funds" page: the purse's four coin counts, coins added or taken, and an
// exchange of coins into another coin at the rules database's rates.
class VALTOR_EDITOR_EXPORT CharFundsFrame : public CharFundsFrameBase
{
    Q_OBJECT

public:
    CharFundsFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    int GetHelpId() override;

public slots:
    void AddTypeChanged(int) override;
    void AddAmountChanged(int) override;
    void ConvertAmountChanged(int) override;
    void ConvertTypeChanged(int) override;
    void ConvertToTypeChanged(int) override;
    void PerformAddAction(int id) override;
    void ConvertMoney() override;

private:
    void FillConvertAmounts();
    void UpdateCounts();
    void UpdateSubtractButton();
    void UpdateExchange();
    // The coins the current exchange gives; false without a rate for the coin given.
    bool ExchangeResult(int& received) const;
    // Refuses, with a message, a count that would not fit.
    bool CanHold(int type, qint64 added);
};
