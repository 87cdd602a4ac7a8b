#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceMiscFrameBase.h"

class QComboBox;
class QSpinBox;

// Challenge rating, level adjustment and effective level, alignment, face and reach,
// category and family, and the treasure the creature carries. Every widget writes its value
// into the race as it changes; the page fills itself once and is left alone after that.
class VALTOR_EDITOR_EXPORT RaceMiscFrame : public RaceMiscFrameBase
{
    Q_OBJECT

public:
    RaceMiscFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;
    // Lets the level boxes follow the race's hit dice after its type changed; a page not
    // filled yet takes them when it fills itself.
    void UpdateLevelRanges(DRace* race);

public slots:
    void ChallengeRatingChanged(int value);
    void RaceCategoryChanged(int index);
    void RaceFamilyChanged(int index);
    void AlignChanged(int index);
    void AlignModChanged(int index);
    void FaceXChanged(int value);
    void FaceYChanged(int value);
    void ReachChanged(int value);
    void CoinsChanged(int index);
    void GoodsChanged(int index);
    void ItemsChanged(int index);
    void CoinsValueChanged(int value);
    void GoodsValueChanged(int value);
    void ItemsValueChanged(int value);
    void EffectiveCharacterLevelChanged(int value);
    void LevelAdjustmentChanged(int value);

protected:
    void FillRaceFamilies();
    void FillTreasureTypes();
    void UpdateTreasureValues();

private:
    void ApplyLevelRanges(DRace* race);
    void TreasureChanged(int kind, QComboBox* combo);
    void TreasureValueChanged(int kind, int value);
    QSpinBox* TreasureValueBox(int kind) const;
};
