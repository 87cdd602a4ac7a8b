#pragma once

#include <QObject>

// The skill page on a small rules database: skills and their sub-skills, new records under
// "None" and under a skill, changes, removals and the usability rows of classes; the form's
// widgets, captions, sizes and tab order.
class SkillPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShowsSubSkillsOnlyUnderMultiSkills();
    void shippedSkillIsReadOnly();
    void newRecordUnderNoneOrSkill_data();
    void newRecordUnderNoneOrSkill();
    void failedInsertKeepsTheNewRecord();
    void acceptKeepsSubSkillParent();
    void skillChangeUpdatesRowAndFlags();
    void removalTakesItsRows_data();
    void removalTakesItsRows();
    void failedRemovalChangesNothing();
    void wholeSkillAndSubSkillRowsExcludeEachOther();
    void classSkillReplacesProhibited();
    void disciplinesOfThePsion();
    void failedUsabilityChangeKeepsOldRow();
    void formWidgets_data();
    void formWidgets();
    void formFrameAndFocusChain();
};
