// The Feats, Templates, Skills and Languages pages of the character window, on one world.
#include "tests/common/TestRun.h"
#include "tests/editor-charpages/FeatsPageTest.h"
#include "tests/editor-charpages/LanguagesPageTest.h"
#include "tests/editor-charpages/PagesWorld.h"
#include "tests/editor-charpages/SkillsPageTest.h"
#include "tests/editor-charpages/TemplatesPageTest.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return RunOnWorld<FeatsPageTest, TemplatesPageTest, SkillsPageTest, LanguagesPageTest>(argc, argv, pages::Start, world::Stop);
}
