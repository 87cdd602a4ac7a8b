// The customisation tests: the record pages, the god and domain links, the favoured weapon
// dialog, the window, and the bundled database, each test on a fresh copy of its database.
#include "tests/common/TestRun.h"
#include "tests/customize/BonusDialogsTest.h"
#include "tests/customize/BundledSkillFeatTest.h"
#include "tests/customize/BundledTest.h"
#include "tests/customize/ClassDialogsTest.h"
#include "tests/customize/ClassPageTest.h"
#include "tests/customize/CustomizeWorld.h"
#include "tests/customize/EquipmentPagesTest.h"
#include "tests/customize/FavoredWeaponTest.h"
#include "tests/customize/FeatPageTest.h"
#include "tests/customize/GodDomainPagesTest.h"
#include "tests/customize/ItemPagesTest.h"
#include "tests/customize/LanguagePageTest.h"
#include "tests/customize/RecordPageTest.h"
#include "tests/customize/SkillPageTest.h"
#include "tests/customize/SpellPageTest.h"
#include "tests/customize/TemplatePageTest.h"
#include "tests/customize/WindowTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QString why;
    if (!cw::Prepare(&why)) {
        qCritical("The test database was not made: %s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    {
        LanguagePageTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        GodDomainPagesTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        FavoredWeaponTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        WindowTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        BundledTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        RecordPageTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        SkillPageTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        FeatPageTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        BundledSkillFeatTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        ClassPageTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        ClassDialogsTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        ItemPagesTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        BonusDialogsTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        EquipmentPagesTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        SpellPageTest test;
        failures += ExecTests(&test, argc, argv);
    }
    {
        TemplatePageTest test;
        failures += ExecTests(&test, argc, argv);
    }
    cw::Stop();
    return failures == 0 ? 0 : 1;
}
