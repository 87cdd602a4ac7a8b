#pragma once

#include "editor/editor_export.h"
#include "System/FCObject.h"
#include "editor/character/CharFeatureFrameBase.h"

#include <QPixmap>
#include <QUuid>
#include <vector>

class ChosenFeatureItem;
class DChosenFeature;
class FCObject;
class QTreeWidgetItem;

// The Features page: one kind of list at a time (class features by class, special attacks,
// special qualities, racial features, template effects, the companion's features), with the
// pickers of the features that ask the player to choose.
class VALTOR_EDITOR_EXPORT CharFeatureFrame : public CharFeatureFrameBase
{
    Q_OBJECT

public:
    CharFeatureFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharFeatureFrame() override;

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    int GetHelpId() override;
    void ClearHelpText() override;

    int GetFeatureListType() const { return mFeatureListType; }
    QUuid GetHelpFeature() const { return mHelpFeature; }

public slots:
    void FeatureTypeChanged(int index) override;
    void PickRangerEnemies() override;
    void PickRogueSpecials() override;
    void PickBardWeaponProfs() override;
    void PickLoremasterSecrets() override;
    void PickCommonerWeaponProf() override;
    void PickRacialWeaponProf() override;
    void ItemSelected(QTreeWidgetItem* item) override;
    void ItemClicked(QTreeWidgetItem* item) override;

private:
    void UpdateFeatureView();
    void FillFeatureList();
    void FillClassTree();
    void AddClassFeatures(int array, const QUuid& classGuid, QTreeWidgetItem* parent);
    // The features of one array of a creature: the character's or one of his animals'.
    void AddClassFeatures(DCharacter* creature, int array, const QUuid& classGuid, QTreeWidgetItem* parent);
    void AddAnimalFeatures(QTreeWidgetItem* parent);
    QTreeWidgetItem* FindDynamicParent(DChosenFeature* feature, QTreeWidgetItem* row);
    void AddRaceSubtypes();
    void FillTemplateEffects();
    void UpdateClassPicks();
    void UpdateRacialPick();
    void HandleFeatureItem(QTreeWidgetItem* item, bool clicked);
    void SetHelpFeature(const QUuid& feature);
    // Runs the multi-picker of a pick type; true when it was accepted.
    bool RunPicker(const QString& caption, int pickType);
    void AfterPick(bool racial);
    // Empties the list and lets go of what the page made for its rows.
    void ClearList();

    int mFeatureListType = 0;
    QUuid mHelpFeature;
    QPixmap mChoicePixmap;
    // Attacks and qualities made from template effects for the rows that show them.
    std::vector<FCRef<FCObject>> mMadeForRows;
};
