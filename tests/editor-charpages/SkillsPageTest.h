#pragma once

#include <QObject>

// The Skills page in the character window: the skill list with sub-skills and class rows, rank
// steps and their points, Max Ranks within the points and above the maximum, the Jump speed
// adjustment, help, the change-flag words and the saved document.
class SkillsPageTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everySkillIsListed();
    void steps_data();
    void steps();
    void maxRanksWithinThePoints();
    void maxRanksAboveTheMaximum();
    void buttonsFollowTheClickedSkill();
    void openBranchesStayOpen();
    void removeOnlyForActiveClassRanks();
    void jumpSpeedAdjustment_data();
    void jumpSpeedAdjustment();
    void subSkillsAndHelp();
    void highlightAndHelpStayTogether();
    void pickClassSkills_data();
    void pickClassSkills();
    void changeFlags_data();
    void changeFlags();
    void savedDocumentHoldsTheRanks();
};
