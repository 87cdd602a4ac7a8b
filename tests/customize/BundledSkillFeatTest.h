#pragma once

#include <QObject>

// The skill and feat pages on the bundled rules database: its kinds, skills with their
// sub-skills, class skills by class and discipline, and shipped feats with their
// prerequisites.
class BundledSkillFeatTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void init();
    void cleanup();
    void kindsOpenTheirPages();
    void skillsWithSubSkillsAndClassSkills();
    void shippedFeatsShowTheirPrerequisites();
    void screenshots();
};
