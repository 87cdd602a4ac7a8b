// The character window's Features, Schools, God & Domains and Companions pages.
#include "tests/common/TestRun.h"
#include "tests/editor-features/BestiaryPagesTest.h"
#include "tests/editor-features/FeaturePagesTest.h"
#include "tests/editor-features/FeaturesWorld.h"
#include "tests/editor-features/MonkBonusFeatsTest.h"
#include "tests/editor-features/RangerEnemiesTest.h"
#include "tests/editor-features/TemplatesOnBestiaryTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QString why;
    if (!fworld::Start(&why)) {
        qCritical("The test world did not start: %s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    {
        FeaturePagesTest pages;
        failures += ExecTests(&pages, argc, argv);
    }
    {
        RangerEnemiesTest enemies;
        failures += ExecTests(&enemies, argc, argv);
    }
    {
        MonkBonusFeatsTest monks;
        failures += ExecTests(&monks, argc, argv);
    }
    {
        BestiaryPagesTest bestiary;
        failures += ExecTests(&bestiary, argc, argv);
    }
    {
        TemplatesOnBestiaryTest templates;
        failures += ExecTests(&templates, argc, argv);
    }
    fworld::Stop();
    return failures == 0 ? 0 : 1;
}
