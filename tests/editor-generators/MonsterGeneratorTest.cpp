// The monster generator: the tree of monster documents, the advancement, the stat block and
// Jump.
#include "tests/common/ClickRow.h"
#include "tests/common/Shot.h"
#include "tests/editor-generators/MonsterGeneratorTest.h"

#include "System/DOptions.h"
#include "generator/GeneratorPanel.h"
#include "tests/editor-generators/GeneratorWorld.h"
#include "generator/MonsterFrame.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIFileDialog.h"
#include "System/UIWindowManager.h"
#include "editor/character/CharWindow.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTest>

namespace {

// Gives the tests the frame's protected insertName, so they can build a tree from bare names
// without any documents.
class MonsterPanel : public MonsterFrame
{
public:
    using MonsterFrame::insertName;

    // Clicks the row at path as the user does; the panel is shown for it.
    bool click(const QString& path);
};

// Records every window the panel opens, so a test can inspect the Jump window. The other
// notifications do nothing and saveFailed answers 0.
class MonsterRecordingManager : public UIWindowManager
{
public:
    void windowMinimized(UIDocWindowBase*) override {}
    void windowClosed(UIDocWindowBase*) override {}
    void documentFileChanged(UIDocWindowBase*) override {}
    void windowOpened(UIDocWindowBase* window) override { opened.append(window); }
    void windowActivated(UIDocWindowBase*) override {}
    int saveFailed() override { return 0; }
    // Holds the windows without owning them: the test deletes the window it opened itself.
    QList<UIDocWindowBase*> opened;
};

// The tree as text: "name" for a leaf, "name{children}" for a group, siblings joined by ",".
QString Shape(QTreeWidgetItem* item)
{
    // Builds the text recursively; a group "Goblin" with leaves "Goblin" and "Chief" gives
    // "Goblin{Goblin,Chief}", and a leaf adds no braces.
    QString text = item->text(0);
    if (item->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i)
            children << Shape(item->child(i));
        text += QLatin1Char('{') + children.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    return text;
}

QString Shape(QTreeWidget* view)
{
    // Top-level rows are joined with no braces, so two separate monsters give "Wolf,Bear".
    QStringList top;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        top << Shape(view->topLevelItem(i));
    return top.join(QLatin1Char(','));
}

// "Dragon/Black/Adult" becomes three labels, one for each level of the tree; the tests expect
// nullptr when no row matches.
QTreeWidgetItem* FindPath(QTreeWidget* view, const QString& path) { return TreeRow(view, path.split(QLatin1Char('/'))); }

bool MonsterPanel::click(const QString& path)
{
    // The panel is shown first because the row must be exposed on screen before it can be clicked.
    // If the window never becomes exposed, click returns false; on later calls the panel is
    // already visible and this step is skipped.
    if (!isVisible()) {
        resize(900, 700);
        show();
        if (!QTest::qWaitForWindowExposed(this))
            return false;
    }
    return ClickRow(mList, FindPath(mList, path));
}

} // namespace

// Clearing here lets each test count only the reports its own panel raises, including those raised
// by the constructor.
void MonsterGeneratorTest::init() { gworld::Reports().messages.clear(); }

// jumpOpensTheMonsterAdvanced registers a manager that lives on its own stack; resetting here
// keeps the panel class from holding that pointer after the test returns.
void MonsterGeneratorTest::cleanup() { GeneratorPanel::SetWindowManager(nullptr); }

void MonsterGeneratorTest::namesGroupByTheirParts()
{
    const struct
    {
        QStringList names;
        QString shape;
    } cases[] = {
        {{"Goblin", "Goblin, Chief"}, "Goblin{Goblin,Chief}"},
        {{"Goblin, Chief", "Goblin"}, "Goblin{Chief,Goblin}"},
        {{"Dragon, Black, Adult", "Dragon, Black, Young"}, "Dragon{Black{Adult,Young}}"},
        {{"Orc", "Orc"}, "Orc{Orc,Orc}"},
        {{"Orc", "Orc", "Orc"}, "Orc{Orc,Orc,Orc}"},
        {{"Wolf", "Bear"}, "Wolf,Bear"},
        // Names that use up to nothing still end (once per call) in a leaf.
        {{"", ""}, "{,}"},
        {{", X", "", ""}, "{X,,}"},
    };
    MonsterPanel panel;
    // With sorting off, Shape shows the insertion order, so the second case keeps "Chief" before
    // "Goblin".
    panel.mList->setSortingEnabled(false);
    for (const auto& c : cases) {
        // Each case starts from an empty tree, so no group left by one case can take in the next
        // case's names.
        panel.mList->clear();
        for (const QString& name : c.names)
            QVERIFY(panel.insertName(name) != nullptr);
        QCOMPARE(Shape(panel.mList), c.shape);
    }
}

// The list sorted as the panel shows it: a dragon's ages by age, youngest first.
void MonsterGeneratorTest::dragonAgesListedByAge()
{
    MonsterPanel panel;
    panel.mList->setSortingEnabled(false);
    panel.mList->clear();
    for (const char* age : {"Great Wyrm", "Adult", "Ancient", "Juvenile", "Mature Adult", "Old", "Very Old", "Very Young", "Wyrm",
                            "Wyrmling", "Young", "Young Adult"})
        QVERIFY(panel.insertName(QStringLiteral("Dragon, Red, ") + QLatin1String(age)) != nullptr);
    QVERIFY(panel.insertName(QStringLiteral("Dragon, Blue, Adult")) != nullptr);
    // Sorting is turned on only after all inserts, so the compared order comes from the sort
    // alone. The red ages then run by age, not alphabetically: Wyrmling comes first and Great Wyrm
    // last.
    panel.mList->setSortingEnabled(true);
    QCOMPARE(Shape(panel.mList), QStringLiteral("Dragon{Blue{Adult},Red{Wyrmling,Very Young,Young,Juvenile,Young Adult,"
                                                "Adult,Mature Adult,Old,Very Old,Ancient,Wyrm,Great Wyrm}}"));
}

void MonsterGeneratorTest::theTreeListsEveryMonsterWithARace()
{
    MonsterPanel panel;
    QCOMPARE(panel.windowTitle(), QStringLiteral("Monster Generator"));
    QCOMPARE(panel.mMainTabs->tabText(0), QStringLiteral("Monster"));
    // The monster whose race document is missing is named by its race's path and left out.
    QCOMPARE(gworld::Reports().count(), 1);
    QCOMPARE(gworld::Reports().messages.at(0).title, QStringLiteral("File not found"));
    QVERIFY(gworld::Reports().messages.at(0).text.endsWith(QStringLiteral("Nowhere.rac")));
    QVERIFY(FindPath(panel.mList, QStringLiteral("Lost Thing")) == nullptr);

    QTreeWidgetItem* adult = FindPath(panel.mList, QStringLiteral("Dragon/Black/Adult"));
    QVERIFY(adult != nullptr);
    QCOMPARE(adult->text(1), QStringLiteral("Dragon"));
    // Column 1 holds the type and column 2 the hit dice, shown as "2.5" for a fractional count.
    QCOMPARE(adult->text(2), QStringLiteral("2.5"));
    QTreeWidgetItem* chief = FindPath(panel.mList, QStringLiteral("Goblin/Chief"));
    QVERIFY(chief != nullptr);
    QVERIFY(FindPath(panel.mList, QStringLiteral("Goblin/Goblin")) != nullptr);
    QTreeWidgetItem* wolf = FindPath(panel.mList, QStringLiteral("Winter Wolf"));
    QVERIFY(wolf != nullptr);
    QCOMPARE(wolf->text(1), QStringLiteral("Magical Beast"));
    QCOMPARE(wolf->text(2), QStringLiteral("6"));
    // The set tells a user's monster from a shipped one of the same name.
    QCOMPARE(panel.mList->headerItem()->text(3), QStringLiteral("Set"));
    QCOMPARE(wolf->text(3), QStringLiteral("Core Rules"));
    QVERIFY(dynamic_cast<FileObjectItem*>(wolf)->GetFileObject() != nullptr);
    // Right after construction the first top-level row is current.
    QVERIFY(panel.mList->currentItem() == panel.mList->topLevelItem(0));
}

void MonsterGeneratorTest::groupsAndLeavesSetThePages()
{
    MonsterPanel panel;
    QVERIFY(panel.click(QStringLiteral("Goblin")));
    // Tab 1 holds the stat block, and a group leaves it disabled along with Jump.
    QVERIFY(!panel.mMainTabs->isTabEnabled(1));
    QVERIFY(!panel.mJumpButton->isEnabled());
    // The hit dice box stays in view, off for a group.
    QVERIFY(!panel.mAdvance->isHidden());
    QVERIFY(!panel.mAdvance->isEnabled());
    QVERIFY(panel.click(QStringLiteral("Goblin/Chief")));
    QVERIFY(panel.mMainTabs->isTabEnabled(1));
    QVERIFY(panel.mJumpButton->isEnabled());
    // A goblin cannot advance: no advancement, and the box says so.
    QVERIFY(!panel.mAdvance->isEnabled());
    QVERIFY(!panel.LabelAdvance->isHidden());
    QCOMPARE(panel.LabelHD->text(), QStringLiteral("(it does not advance)"));
    // "Dragon/Black" has the leaves Adult and Young, so it counts as a group here.
    QVERIFY(panel.click(QStringLiteral("Dragon/Black")));
    QVERIFY(!panel.mMainTabs->isTabEnabled(1));
    QVERIFY(!panel.mJumpButton->isEnabled());
}

void MonsterGeneratorTest::advancementRunsWithinTheRace()
{
    MonsterPanel panel;
    QVERIFY(panel.click(QStringLiteral("Dragon/Black/Young")));
    QVERIFY(!panel.mAdvance->isHidden());
    QVERIFY(panel.mAdvance->isEnabled());
    // The box's range is the race's advancement range, and its value starts at the minimum. A
    // young black dragon gets 2 to 10, and a winter wolf 6 to 18.
    QCOMPARE(panel.LabelHD->text(), QStringLiteral("(2 to 10)"));
    QCOMPARE(panel.mAdvance->minimum(), 2);
    QCOMPARE(panel.mAdvance->maximum(), 10);
    QCOMPARE(panel.mAdvance->value(), 2);
    QVERIFY(panel.click(QStringLiteral("Winter Wolf")));
    QCOMPARE(panel.mAdvance->minimum(), 6);
    QCOMPARE(panel.mAdvance->maximum(), 18);
}

void MonsterGeneratorTest::theStatBlockShowsTheMonsterAdvanced()
{
    MonsterPanel panel;
    QVERIFY(panel.click(QStringLiteral("Dragon/Black/Adult")));
    // The value is set before switching to tab 1, because the stat block is built when the tab is
    // shown; it therefore reads level 6.
    panel.mAdvance->setValue(6);
    panel.mMainTabs->setCurrentIndex(1);
    CharWindow* hidden = panel.StatBlockWindow();
    QVERIFY(hidden != nullptr);
    QVERIFY(!hidden->isVisible());
    QVERIFY(hidden->GetCharacter() != nullptr);
    QVERIFY(hidden->GetCharacter()->GetRaceClassPointer() != nullptr);
    QCOMPARE(hidden->GetCharacter()->GetRaceClassPointer()->GetLevel(), 6.0f);
    QCOMPARE(GeneratorPanel::BlockOf(panel.mBlock), QStringLiteral("Monster <b>Dragon, Black, Adult</b>"));
    QVERIFY(panel.mPrintButton->isEnabled());
    // A new value waits for the next showing.
    panel.mAdvance->setValue(8);
    QCOMPARE(hidden->GetCharacter()->GetRaceClassPointer()->GetLevel(), 6.0f);
    QPointer<CharWindow> guard(hidden);
    // Leaving the tab deletes the block window, which the guard confirms, and showing the tab
    // again builds a new one at 8.
    panel.mMainTabs->setCurrentIndex(0);
    QVERIFY(guard.isNull());
    QVERIFY(panel.StatBlockWindow() == nullptr);
    panel.mMainTabs->setCurrentIndex(1);
    QCOMPARE(panel.StatBlockWindow()->GetCharacter()->GetRaceClassPointer()->GetLevel(), 8.0f);
    // The document in the tree is as it was.
    auto* leaf = dynamic_cast<FileObjectItem*>(FindPath(panel.mList, QStringLiteral("Dragon/Black/Adult")));
    // Advancing in the panel leaves the loaded document's race at its own 2.5 hit dice.
    auto* stored = dynamic_cast<DCharacter*>(leaf->GetFileObject()->GetCoreObjectRaw());
    QVERIFY(stored != nullptr);
    QCOMPARE(stored->GetRace()->GetHitDieCount(), 2.5f);
    // Still only the report from construction: building and rebuilding the block reported nothing.
    QCOMPARE(gworld::Reports().count(), 1);
}

void MonsterGeneratorTest::aMonsterThatNoLongerLoadsGivesNoStatBlock()
{
    MonsterPanel panel;
    QTreeWidgetItem* wolf = FindPath(panel.mList, QStringLiteral("Winter Wolf"));
    QVERIFY(panel.click(QStringLiteral("Winter Wolf")));
    // The wolf's file is overwritten after the click, so the tab switch below reloads from disk
    // and fails. The original bytes are written back at the end so the later tests find the wolf
    // intact.
    const QString path = dynamic_cast<FileObjectItem*>(wolf)->GetFileObject()->GetAccessFilePath();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("broken");
    file.close();
    // Cleared so that saw() looks only at what the failed load reported.
    gworld::Reports().messages.clear();
    panel.mMainTabs->setCurrentIndex(1);
    QVERIFY(gworld::Reports().saw(QStringLiteral("File not found, or error loading file")));
    QVERIFY(panel.StatBlockWindow() == nullptr);
    QVERIFY(panel.mBlock->toPlainText().isEmpty());
    QVERIFY(!panel.mPrintButton->isEnabled());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
}

void MonsterGeneratorTest::jumpOpensTheMonsterAdvanced()
{
    MonsterRecordingManager manager;
    GeneratorPanel::SetWindowManager(&manager);
    // Created on the heap so it can be deleted before the window, which shows that the Jump window
    // outlives the panel and is the test's to delete.
    auto* panel = new MonsterPanel;
    QVERIFY(panel->click(QStringLiteral("Winter Wolf")));
    panel->mAdvance->setValue(9);
    // Jump opens the monster at the box's value of 9 as an unsaved document named "Generated
    // Monster".
    QTest::mouseClick(panel->mJumpButton, Qt::LeftButton);
    QCOMPARE(manager.opened.size(), 1);
    auto* window = dynamic_cast<CharWindow*>(manager.opened.first());
    QVERIFY(window != nullptr);
    QPointer<CharWindow> guard(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->getFileName(), QStringLiteral("Generated Monster"));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window->GetCharacter()->GetRaceClassPointer()->GetLevel(), 9.0f);
    delete panel;
    QVERIFY(!guard.isNull());
    delete guard.data();
}

// No manager is registered here, because cleanup cleared it. The window is therefore found by
// scanning the top-level widgets, and the row is clicked through the viewport at the item's
// centre, as a mouse would.
void MonsterGeneratorTest::jumpWindowSavesAsANewDocument()
{
    auto* panel = new MonsterPanel;
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QTreeWidgetItem* wolf = FindPath(panel->mList, QStringLiteral("Winter Wolf"));
    panel->mList->scrollToItem(wolf);
    QTest::mouseClick(panel->mList->viewport(), Qt::LeftButton, {}, panel->mList->visualItemRect(wolf).center());
    QVERIFY(panel->mJumpButton->isEnabled());
    QTest::mouseClick(panel->mJumpButton, Qt::LeftButton);
    CharWindow* window = nullptr;
    // If more than one CharWindow is visible, the last one in the list is the one kept.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* opened = qobject_cast<CharWindow*>(widget); opened != nullptr && opened->isVisible())
            window = opened;
    QVERIFY(window != nullptr);
    QPointer<CharWindow> guard(window);
    QCOMPARE(window->getFileName(), QStringLiteral("Generated Monster"));

    // File > Save asks for a name in the user's monster folder, as for a new monster.
    QList<UIFileDialog::Request> asked;
    // The hook answers the save dialog instead of showing it, records each request and picks
    // "Frost Wolf" in the offered folder.
    UIFileDialog::SetHook([&asked](const UIFileDialog::Request& request) {
        asked.append(request);
        return request.directory + QStringLiteral("/Frost Wolf");
    });
    auto* save = window->findChild<QAction*>(QStringLiteral("mSaveAction"));
    QVERIFY(save != nullptr && save->isEnabled());
    save->trigger();
    // Removed right away, so no later dialog is answered by this lambda.
    UIFileDialog::SetHook({});
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().save);
    QCOMPARE(asked.first().directory, QString(DOptions::GetUserDataPath()) + QStringLiteral("/Monsters"));
    // The suffix is appended to the picked name, so "Frost Wolf" is saved as "Frost Wolf.mon".
    QCOMPARE(asked.first().defaultSuffix, QStringLiteral("mon"));
    const QString saved = QString(DOptions::GetUserDataPath()) + QStringLiteral("/Monsters/Frost Wolf.mon");
    QVERIFY(QFileInfo::exists(saved));
    QCOMPARE(window->getFileName(), saved);
    // The placeholder name is never written as a file in the working folder.
    QVERIFY(!QFileInfo::exists(QStringLiteral("Generated Monster")));
    // Saved once, it saves to its file without asking again.
    save->trigger();
    QCOMPARE(asked.size(), 1);
    // Removing the file leaves the user's monster folder as the test found it.
    QVERIFY(QFile::remove(saved));
    delete panel;
    delete guard.data();
}

// A winter wolf advanced to 9 hit dice in the generator, opened and saved over its document:
// a new panel lists it with 9 hit dice, offers 9 and shows its stat block at 9.
void MonsterGeneratorTest::aSavedAdvancedMonsterShowsAsSaved()
{
    auto* panel = new MonsterPanel;
    QVERIFY(panel->click(QStringLiteral("Winter Wolf")));
    const QString path = dynamic_cast<FileObjectItem*>(FindPath(panel->mList, QStringLiteral("Winter Wolf")))
                             ->GetFileObject()
                             ->GetAccessFilePath();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The shipped document's bytes are kept so it can be rewritten after being saved over.
    const QByteArray original = file.readAll();
    file.close();
    // Selecting first makes the typed "9" replace the old value instead of adding to it.
    panel->mAdvance->selectAll();
    QTest::keyClicks(panel->mAdvance, QStringLiteral("9"));
    QCOMPARE(panel->mAdvance->value(), 9);
    QTest::mouseClick(panel->mJumpButton, Qt::LeftButton);
    CharWindow* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* opened = qobject_cast<CharWindow*>(widget); opened != nullptr && opened->isVisible())
            window = opened;
    QVERIFY(window != nullptr);
    // Ignores the request and always returns the wolf's own path, so the save overwrites the
    // listed document.
    UIFileDialog::SetHook([path](const UIFileDialog::Request&) { return path; });
    window->findChild<QAction*>(QStringLiteral("mSaveAction"))->trigger();
    UIFileDialog::SetHook({});
    QCOMPARE(window->getFileName(), path);
    delete window;
    delete panel;

    // A new panel reads the saved file. It lists 9 hit dice and offers 9, but the range is still
    // the race's 6 to 18.
    MonsterPanel again;
    QTreeWidgetItem* wolf = FindPath(again.mList, QStringLiteral("Winter Wolf"));
    QVERIFY(wolf != nullptr);
    QCOMPARE(wolf->text(2), QStringLiteral("9"));
    QVERIFY(again.click(QStringLiteral("Winter Wolf")));
    QCOMPARE(again.mAdvance->value(), 9);
    QCOMPARE(again.mAdvance->minimum(), 6);
    QCOMPARE(again.mAdvance->maximum(), 18);
    QTabBar* tabs = again.mMainTabs->tabBar();
    // Clicks the tab itself on the tab bar, instead of calling setCurrentIndex, so the block is
    // built through the user's path.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QVERIFY(again.StatBlockWindow() != nullptr);
    QCOMPARE(again.StatBlockWindow()->GetCharacter()->GetRaceClassPointer()->GetLevel(), 9.0f);
    SaveShot(&again, QStringLiteral("monster-generator-saved-advanced"));

    // The original bytes are written back and then passed through the object manager's save
    // handling for that path, as after a save from the editor.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(original);
    file.close();
    DObjectManager::HandleCharacterSave(FCString(path));
}
