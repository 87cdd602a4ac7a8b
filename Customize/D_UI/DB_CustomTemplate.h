#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomTemplateBase.h"
#include "Customize/D_UI/DB_Records.h"

class DSpecialAttackSpellCaster;
class DSpecialAttackSpells;
class QTreeWidgetItem;

// The templates page: the user adds creature templates of his own with the effects they have
// on a creature and the requirements a creature must meet; shipped templates are read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomTemplate : public DB_CustomTemplateBase
{
    Q_OBJECT

public:
    explicit DB_CustomTemplate(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomTemplate() override;

    int GetMode() const { return GetEditMode(); }
    const QUuid& GetGuid() const { return GetRecordGuid(); }
    bool GetIsUserRecord() const { return GetEditable(); }

public slots:
    void effectTypeChanged(int);
    void effectGuid1Changed(int);
    void addEffect();
    void removeEffect();
    void effectsRecordSelected(QTreeWidgetItem* item);
    void reqTypeChanged(int);
    void addRequirement();
    void removeRequirement();
    void requirementRecordSelected(QTreeWidgetItem* item);

protected:
    Upkeep ListUpkeep() const override { return Upkeep::OwnRows; }
    void FillList() override;
    void FillCombos();
    // The label columns as wide as the widest label any kind shows there.
    void FitLabels();
    bool ShowRecord(UIListViewItem* row) override;
    void RecordShown(bool found) override;
    void ClearForNew() override;
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::Template; }
    void RecordsChanged() override;
    void EditModeChanged(int mode) override;
    // Name and text as the widgets hold them, in stored form.
    QList<DB_Records::Field> CurrentFields() const;

    void FillEffectList();
    bool InsertEffect(int type, const QUuid& guid1, const QUuid& guid2, int data1, int data2);
    void UpdateEffectButtons();
    // The pickers of a spell-like or spell-casting attack; true when the user accepted.
    virtual bool PickAttackSpells(QWidget* parent, DSpecialAttackSpells* attack);
    virtual bool PickAttackCaster(QWidget* parent, DSpecialAttackSpellCaster* attack);

    void FillRequirementList();
    void UpdateRequirementButtons();

    // The fields as shown when the record was read: Accept writes only what differs.
    QList<DB_Records::Field> mShown;
};
