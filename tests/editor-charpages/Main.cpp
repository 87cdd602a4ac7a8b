// The Feats, Templates, Skills and Languages pages of the character window, on one world.
#include "tests/common/TestRun.h"
#include "tests/editor-charpages/FeatsPageTest.h"
#include "tests/editor-charpages/LanguagesPageTest.h"
#include "tests/editor-charpages/PagesWorld.h"
#include "tests/editor-charpages/SkillsPageTest.h"
#include "tests/editor-charpages/TemplatesPageTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QString why;
    if (!pages::Start(&why)) {
        qCritical("The test world did not start: %s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    {
        FeatsPageTest feats;
        failures += ExecTests(&feats, argc, argv);
    }
    {
        TemplatesPageTest templates;
        failures += ExecTests(&templates, argc, argv);
    }
    {
        SkillsPageTest skills;
        failures += ExecTests(&skills, argc, argv);
    }
    {
        LanguagesPageTest languages;
        failures += ExecTests(&languages, argc, argv);
    }
    world::Stop();
    return failures == 0 ? 0 : 1;
}
