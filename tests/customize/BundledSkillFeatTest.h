#pragma once

#include <QObject>

// The skill and feat pages on the bundled rules database: its kinds, skills with their
// sub-skills, class skills by class and discipline, and shipped feats with their
// prerequisites.
class BundledSkillFeatTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void kindsOpenTheirPages();
    void skillsWithSubSkillsAndClassSkills();
    void shippedFeatsShowTheirPrerequisites();
    void screenshots();
};
