#pragma once

#include "editor/editor_export.h"
#include "System/UIListItems.h"

#include <QUuid>

// A skill, or a sub-skill of a skill, in a list box or combo box. Its row GUID is the skill,
// so the GUID readers give the skill; the sub-skill is null for a skill without sub-skills.
class VALTOR_EDITOR_EXPORT SkillListBoxItem : public UIListBoxGuidItem
{
public:
    explicit SkillListBoxItem(const QString& text = QString()) : UIListBoxGuidItem(text) {}
    SkillListBoxItem(const SkillListBoxItem&) = default;
    QListWidgetItem* clone() const override { return new SkillListBoxItem(*this); }

    QUuid GetSkillGuid() const { return GetGuid(); }
    void SetSkillGuid(const QUuid& skill) { SetGuid(skill); }
    QUuid GetSubSkillGuid() const { return mSubSkill; }
    void SetSubSkillGuid(const QUuid& subSkill) { mSubSkill = subSkill; }

private:
    QUuid mSubSkill;
};
