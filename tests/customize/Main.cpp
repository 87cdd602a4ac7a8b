// The customisation tests: the record pages, the god and domain links, the favoured weapon
// dialog, the window, and the bundled database, each test on a fresh copy of its database.
#include "BonusDialogsTest.h"
#include "BundledSkillFeatTest.h"
#include "BundledTest.h"
#include "ClassDialogsTest.h"
#include "ClassPageTest.h"
#include "CustomizeWorld.h"
#include "EquipmentPagesTest.h"
#include "FavoredWeaponTest.h"
#include "FeatPageTest.h"
#include "GodDomainPagesTest.h"
#include "ItemPagesTest.h"
#include "LanguagePageTest.h"
#include "RecordPageTest.h"
#include "SkillPageTest.h"
#include "SpellPageTest.h"
#include "TemplatePageTest.h"
#include "WindowTest.h"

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
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        GodDomainPagesTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        FavoredWeaponTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        WindowTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        BundledTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        RecordPageTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        SkillPageTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        FeatPageTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        BundledSkillFeatTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        ClassPageTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        ClassDialogsTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        ItemPagesTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        BonusDialogsTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        EquipmentPagesTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        SpellPageTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        TemplatePageTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    cw::Stop();
    return failures == 0 ? 0 : 1;
}
