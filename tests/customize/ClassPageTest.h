#pragma once

#include <QObject>

// The class page on a small rules database with a shipped and a user class: the General and
// Misc. values as stored, the read-only shipped class, the dialogs' captions, the requirement
// editor, the bonus feats and the allowed alignments.
class ClassPageTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void init();
    void cleanup();
    void listAndReadOnlyShippedClass();
    void attackProgression_data();
    void attackProgression();
    void casterHalvingAndValues();
    void dialogCaptionsUseTypedName();
    void skillRequirementSwitchesToSubSkillAndBack();
    void requirementRows_data();
    void requirementRows();
    void requirementFromEmptyListCannotBeAdded();
    void bonusFeatsGreyedAddedAndRemoved();
    void refusedBonusFeatLeavesListsAlone();
    void alignmentRestrictions();
    void bundledClassesShowTheirRequirements();
    void screenshots();
};
