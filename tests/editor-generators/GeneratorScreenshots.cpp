/*
 * Takes pictures of the character and monster generator panels, first on their list and then on
 * their second tab. The pictures are saved as PNG files in the folder named by
 * VALTOR_SCREENSHOT_DIR, and the test is skipped when that variable is unset. Before any panel is
 * built, the style sheets staged below VALTOR_STAGE_DIR/xml are copied over the world's own. Find
 * picks the monster by its path in the tree.
 */
#include "tests/editor-generators/GeneratorScreenshots.h"

#include "tests/common/Settle.h"
#include "generator/CharacterFrame.h"
#include "tests/editor-generators/GeneratorWorld.h"
#include "generator/MonsterFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>

namespace {

// The staged style sheets in place of the tests' own.
void UseProgramStyleSheets()
{
    const QString stage = qEnvironmentVariable("VALTOR_STAGE_DIR") + QStringLiteral("/xml");
    QDirIterator sheets(stage, QDir::Files, QDirIterator::Subdirectories);
    while (sheets.hasNext()) {
        const QString from = sheets.next();
        // Keeps the path below the staged folder, so stage/xml/Character/Stat Block.xsl lands at
        // xml/Character/Stat Block.xsl under the app path.
        const QString to = gworld::AppPath() + QStringLiteral("/xml") + from.mid(stage.size());
        QDir().mkpath(QFileInfo(to).path());
        // QFile::copy does not overwrite an existing file, so any target already there is removed
        // first.
        QFile::remove(to);
        QFile::copy(from, to);
    }
}

// Walks one tree level per part, starting from the top-level items, and takes the first exact
// match in column 0. It returns nullptr if any part has no match, and also for an empty path,
// since item then stays null.
QTreeWidgetItem* Find(QTreeWidget* view, const QStringList& path)
{
    QTreeWidgetItem* item = nullptr;
    for (const QString& part : path) {
        QTreeWidgetItem* next = nullptr;
        const int count = item != nullptr ? item->childCount() : view->topLevelItemCount();
        for (int i = 0; i < count && next == nullptr; ++i) {
            QTreeWidgetItem* candidate = item != nullptr ? item->child(i) : view->topLevelItem(i);
            if (candidate->text(0) == part)
                next = candidate;
        }
        item = next;
        if (item == nullptr)
            return nullptr;
    }
    return item;
}

} // namespace

void GeneratorScreenshots::panels()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    UseProgramStyleSheets();

    CharacterFrame characters;
    characters.show();
    QVERIFY(QTest::qWaitForWindowExposed(&characters));
    // Append is checked before the first run and stays on for all three Generate calls: two at
    // level 16, then one at level 20 fixed to Ogre and Chaotic Evil.
    characters.mAppendBox->setChecked(true);
    characters.mLevel->setValue(16);
    characters.Generate();
    characters.Generate();
    characters.mRandomClass->setChecked(false);
    characters.mRandomRace->setChecked(false);
    characters.mRaceCombo->setCurrentIndex(characters.mRaceCombo->findText(QStringLiteral("Ogre")));
    characters.mRandomAlignment->setChecked(false);
    characters.mAlignmentCombo->setCurrentIndex(characters.mAlignmentCombo->findText(QStringLiteral("Chaotic Evil")));
    characters.mLevel->setValue(20);
    characters.Generate();
    // Selects the first row and waits for the panel to settle, so the grab shows that row.
    characters.mList->setCurrentItem(characters.mList->topLevelItem(0));
    QVERIFY(Settled(&characters));
    QVERIFY(characters.grab().save(folder + QStringLiteral("/character-generator.png")));
    characters.mMainTabs->setCurrentIndex(1);
    QVERIFY(Settled(&characters));
    QVERIFY(characters.grab().save(folder + QStringLiteral("/character-generator-block.png")));

    MonsterFrame monsters;
    monsters.show();
    QVERIFY(QTest::qWaitForWindowExposed(&monsters));
    // Expanded so the selected item is visible in the picture; if Find returns nullptr,
    // setCurrentItem leaves nothing selected.
    monsters.mList->expandAll();
    monsters.mList->setCurrentItem(
        Find(monsters.mList, {QStringLiteral("Dragon"), QStringLiteral("Black"), QStringLiteral("Adult")}));
    monsters.mAdvance->setValue(7);
    QVERIFY(Settled(&monsters));
    QVERIFY(monsters.grab().save(folder + QStringLiteral("/monster-generator.png")));
    monsters.mMainTabs->setCurrentIndex(1);
    QVERIFY(Settled(&monsters));
    QVERIFY(monsters.grab().save(folder + QStringLiteral("/monster-generator-block.png")));
}
