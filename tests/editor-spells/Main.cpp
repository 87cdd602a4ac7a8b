// The spell pages of the character window on a copy of the bundled rules.
#include "tests/editor-spells/SpellPagesTest.h"
#include "tests/editor-spells/SpellWorld.h"

#include <QApplication>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QString why;
    if (!spellworld::Start(&why)) {
        qCritical("The test world did not start: %s", qPrintable(why));
        return 1;
    }
    int failures = 0;
    {
        SpellPagesTest pages;
        failures += QTest::qExec(&pages, argc, argv);
    }
    spellworld::Stop();
    return failures == 0 ? 0 : 1;
}
