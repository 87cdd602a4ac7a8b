#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomSkillBase.h"

#include <QUuid>

class QTreeWidgetItem;

// The skills page: the user adds, changes and removes his own skills and the sub-skills of
// skills that have them, and sets for each class (a psion also by discipline) whether a
// skill or sub-skill is a class skill or may not be used. Shipped skills are read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomSkill : public DB_CustomSkillBase
{
    Q_OBJECT

public:
    explicit DB_CustomSkill(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomSkill() override;

    void ActivatePage() override;

    // The skill; for a sub-skill the skill it belongs to.
    const QUuid& GetRecordGuid() const { return mRecordGuid; }
    // The sub-skill; null for a skill.
    const QUuid& GetSubRecordGuid() const { return mSubRecordGuid; }
    int GetEditMode() const { return mEditMode; }
    bool GetEditable() const { return mEditable; }

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);
    void slot_tab_class_add();
    void slot_tab_prohibited_add();
    void slot_tab_delete();
    void slot_tab_selected(QTreeWidgetItem* item);
    void slot_SubtypeChanged(int index);

protected:
    void SetEditMode(int mode);
    void FillAbilityBox();
    void FillClassList();
    void FillUsabilityList();
    void AddUsability(int usability);
    void UpdateTabButtons();
    void FillList();
    void LoadRecord();
    void ClearForNew();
    // The new record's GUID; null when nothing was written.
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();
    void SetEditEnabled(bool enabled);
    // Enables the ability box and the check boxes, which only a skill has.
    void SetSkillFieldsEnabled(bool enabled);
    // Shows a skill's ability and flags.
    void ShowSkillFields(const QUuid& skill);

    QUuid mRecordGuid;
    QUuid mSubRecordGuid;
    int mEditMode = 1;
    bool mEditable = false;
};
