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

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return RunOnWorld<LanguagePageTest, GodDomainPagesTest, FavoredWeaponTest, WindowTest, BundledTest, RecordPageTest,
                      SkillPageTest, FeatPageTest, BundledSkillFeatTest, ClassPageTest, ClassDialogsTest, ItemPagesTest,
                      BonusDialogsTest, EquipmentPagesTest, SpellPageTest, TemplatePageTest>(argc, argv, cw::Prepare, cw::Stop);
}
