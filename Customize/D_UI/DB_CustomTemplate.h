#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomTemplateBase.h"
#include "Customize/D_UI/DB_Records.h"

#include <QUuid>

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

    void ActivatePage() override;

    // 0 while a new template is entered, 1 while a stored one is shown.
    int GetMode() const { return mMode; }
    const QUuid& GetGuid() const { return mGuid; }
    bool GetIsUserRecord() const { return mIsUserRecord; }

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);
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
    void FillList();
    void FillCombos();
    void ShowRecord();
    void PrepareNewRecord();
    // The new template's GUID; null when none could be made.
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();
    void SetMode(int mode);
    void EnableEditing(bool on);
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

    int mMode = 1;
    QUuid mGuid;
    bool mIsUserRecord = false;
    // The fields as shown when the record was read: Accept writes only what differs.
    QList<DB_Records::Field> mShown;
};
