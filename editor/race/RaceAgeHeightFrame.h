/*
 * Declares the age, height and weight page in two layers. RaceAgeHeightFrameBase owns the widgets
 * as public members that its constructor builds and lays out. RaceAgeHeightFrame fills those
 * widgets from the race and connects their signals. It writes age thresholds on each change, and
 * writes the remaining values when the window commits the page. The private mFilling flag
 * separates the code's own widget updates from the user's edits.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QComboBox;
class QSpinBox;

// The form of the race's age, height and weight page.
class VALTOR_EDITOR_EXPORT RaceAgeHeightFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceAgeHeightFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Public, so that the page class and the window can reach the widgets directly.
    QSpinBox* mAgeAdult;
    QSpinBox* mAgeMiddle;
    QSpinBox* mAgeOld;
    QSpinBox* mAgeVenerable;
    QSpinBox* mAgeMaximumDieCount;
    QComboBox* mAgeMaximumDieType;
    QSpinBox* mHeightFeetMale;
    QSpinBox* mHeightFeetFemale;
    QSpinBox* mHeightInchesMale;
    QSpinBox* mHeightInchesFemale;
    QSpinBox* mHeightDieCountMale;
    QSpinBox* mHeightDieCountFemale;
    QComboBox* mHeightDieTypeMale;
    QComboBox* mHeightDieTypeFemale;
    QSpinBox* mWeightMale;
    QSpinBox* mWeightFemale;
    QSpinBox* mWeightDieCountMale;
    QSpinBox* mWeightDieCountFemale;
    QComboBox* mWeightDieTypeMale;
    QComboBox* mWeightDieTypeFemale;
};

// The race's age thresholds (written at once) and its heights, weights and maximum-age dice
// (written when the window commits the pages before saving).
class VALTOR_EDITOR_EXPORT RaceAgeHeightFrame : public RaceAgeHeightFrameBase
{
    Q_OBJECT

public:
    RaceAgeHeightFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    void CommitChanges() override;
    int GetHelpId() override;

public slots:
    // The four age slots each pass a fixed threshold index (0 adult, 1 middle, 2 old, 3 venerable)
    // to AgeChanged.
    void AdultAgeChanged(int value);
    void MiddleAgeChanged(int value);
    void OldAgeChanged(int value);
    void VenerableAgeChanged(int value);
    void MaxAgeChanged(int value);
    void HeightWeightChanged(int value);

private:
    void FillAges();
    void FillHeights();
    void FillWeights();
    // Writes one threshold, lets the race adjust all of them, reloads the spin boxes and emits
    // dataChanged.
    void AgeChanged(int threshold, int value);

    // True while the page sets widget values itself. Every change slot returns early while it is
    // true.
    bool mFilling = false;
};
