#pragma once

#include "generator/generator_export.h"
#include "generator/DiceFrameBase.h"

// Rolls a die expression a number of times, or one of the nine quick-roll sets of the rules
// database, into a list grouped by expression; Append keeps the earlier rolls.
class VALTOR_GENERATOR_EXPORT DiceFrame : public DiceFrameBase
{
    Q_OBJECT

public:
    explicit DiceFrame(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~DiceFrame() override;

    QObject* qObject() { return this; }
    void UpdateStatblock();

    // "2d6+1", "1d20", "3d6-2": the number of dice always written.
    static QString RollLabel(int count, int die, int modifier);
    // "Quick d20", "Quick 2d6+1": one die without its number.
    static QString QuickLabel(int count, int die, int modifier);

public slots:
    void slotRoll();
    void slotTabSelected(QWidget* page);
    void slotDieCombo(int index);
    void slotQuickButton(int id);
    void slotPrintButton();

private:
    void ReadQuickSets();
    void DieRoll(int count, int die, int modifier, int times);

    // By set id 1 to 9; index 0 unused.
    int mQuickCount[kQuickCount + 1] = {};
    int mQuickDie[kQuickCount + 1] = {};
    int mQuickModifier[kQuickCount + 1] = {};
};
