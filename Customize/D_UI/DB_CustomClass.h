#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomClassBase.h"

#include <QUuid>

class ClassFeature;
class QTreeWidgetItem;
class SpellTable;

// The classes page: main and spell-casting values of the user's classes, their requirements,
// bonus feats and allowed alignments; the spell tables and class features are edited in their
// own dialogs. Classes are neither made nor removed here; shipped ones are shown read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomClass : public DB_CustomClassBase
{
    Q_OBJECT

public:
    explicit DB_CustomClass(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomClass() override;

    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mRecordGuid; }
    bool GetEditable() const { return mEditable; }

    bool HasUnacceptedChange() const override;
    QString UnacceptedRecordName() const override;
    bool AcceptChange() override;

    // The dialogs as the "..." and "Features" buttons open them, set up for the class shown;
    // the caller runs and owns them.
    SpellTable* CreateSpellTable(bool known);
    ClassFeature* CreateClassFeature();

public slots:
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);
    void reqRecordSelected(QTreeWidgetItem* item);
    void reqTypeChanged(int index);
    void reqDataChanged(int index);
    void deleteReq();
    void acceptReq();
    void addBonusFeat();
    void removeBonusFeat();
    void FromBonusFeatItemSelected(QTreeWidgetItem* item);
    void ToBonusFeatItemSelected(QTreeWidgetItem* item);
    void ClickAddBonusFeatItem(QTreeWidgetItem* item);
    void ClickRemoveBonusFeatItem(QTreeWidgetItem* item);
    void spellTypeChanged(int index);
    void editKnownSpells();
    void editSpellsPerDay();
    void editClassFeatures();

protected:
    void FillList();
    void FillCombos();
    void LoadRecord();
    void UpdateRecord();
    void SetEditEnabled(bool enabled);

    void FillRequirementList();
    void UpdateRequirementButtons();
    void InsertRequirement();
    void DeleteRequirement();

    void FillBonusFeatLists();
    void LoadRestrictions();
    void UpdateBonusFeatButtons();

    QUuid mRecordGuid;
    int mEditMode = 1;
    bool mEditable = false;
    // Whether the requirement type in the editor takes its value from the data box.
    bool mReqComboUsed = false;

private:
    // The tabs Accept writes (the requirements and bonus feats are written as they are added).
    QList<const QWidget*> AcceptedFields() const { return {tab, tab_4, tab_5}; }
    QStringList mShownValues;
};
