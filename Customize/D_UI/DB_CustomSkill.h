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

    // The record GUID is the skill's; for a sub-skill the skill it belongs to. The sub-skill;
    // null for a skill.
    const QUuid& GetSubRecordGuid() const { return mSubRecordGuid; }

public slots:
    void slot_tab_class_add();
    void slot_tab_prohibited_add();
    void slot_tab_delete();
    void slot_tab_selected(QTreeWidgetItem* item);
    void slot_SubtypeChanged(int index);

protected:
    Upkeep ListUpkeep() const override { return Upkeep::OwnRows; }
    void EditModeChanged(int mode) override;
    void FillAbilityBox();
    void FillClassList();
    void FillUsabilityList();
    void AddUsability(int usability);
    void UpdateTabButtons();
    void FillList() override;
    bool ShowRecord(UIListViewItem* row) override;
    void RecordShown(bool found) override;
    void ClearForNew() override;
    // Keeps the skill and sub-skill written as the page's.
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::Skill; }
    void RecordsChanged() override;
    void ShowInserted(const QUuid& guid) override;
    // Enables the ability box and the check boxes, which only a skill has.
    void SetSkillFieldsEnabled(bool enabled);
    // Shows a skill's ability and flags.
    void ShowSkillFields(const QUuid& skill);

    QUuid mSubRecordGuid;
};
