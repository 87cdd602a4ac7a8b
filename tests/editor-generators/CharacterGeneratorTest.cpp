// The character generator: choices and rolls into rows, rows into characters from the
// pre-built documents, the stat block, Jump and Print.
#include "tests/editor-generators/CharacterGeneratorTest.h"

#include "generator/CharacterFrame.h"
#include "generator/GeneratorPanel.h"
#include "tests/editor-generators/GeneratorWorld.h"
#include "app/host/MainWindow.h"
#include "generator/MonsterFrame.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"
#include "System/UIWindowManager.h"
#include "editor/character/CharWindow.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/documents/DTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>
#include <memory>

namespace {

// The panel's protected steps, for the tests.
class Panel : public CharacterFrame
{
public:
    using CharacterFrame::decodeItem;
    using CharacterFrame::Generate;
};


// Window manager that ignores every notification except windowOpened, whose windows it keeps in
// order so the Jump tests can reach what the panel opened; saveFailed answers 0.
class RecordingManager : public UIWindowManager
{
public:
    void windowMinimized(UIDocWindowBase*) override {}
    void windowClosed(UIDocWindowBase*) override {}
    void documentFileChanged(UIDocWindowBase*) override {}
    void windowOpened(UIDocWindowBase* window) override { opened.append(window); }
    void windowActivated(UIDocWindowBase*) override {}
    int saveFailed() override { return 0; }
    // Raw pointers, never removed: an entry dangles once the test deletes its window, so each test
    // reads only the entries it has just seen added.
    QList<UIDocWindowBase*> opened;
};

// Reads the five columns a row carries, in the order AddRow builds them: race, class, alignment,
// level and the count that later reaches ExportToComposite.
QStringList Row(QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < 5; ++i)
        texts << item->text(i);
    return texts;
}

// Fixed choices: the boxes' texts, rolled nothing.
void Choose(Panel& panel, const QString& race, const QString& className, const QString& alignment, int level)
{
    // The random boxes go off first so Generate takes the combo texts instead of rolling; a name
    // findText misses gives index -1, which leaves that combo with no current item.
    panel.mRandomClass->setChecked(false);
    panel.mRandomRace->setChecked(false);
    panel.mRandomAlignment->setChecked(false);
    panel.mClassCombo->setCurrentIndex(panel.mClassCombo->findText(className));
    panel.mRaceCombo->setCurrentIndex(panel.mRaceCombo->findText(race));
    panel.mAlignmentCombo->setCurrentIndex(panel.mAlignmentCombo->findText(alignment));
    panel.mLevel->setValue(level);
}

// Puts a row straight into the list, bypassing Generate, so tests can build rows the boxes would
// never offer: level 25, races without documents, alignment text with quotes. The tree owns the
// item.
QTreeWidgetItem* AddRow(Panel& panel, const QStringList& texts)
{
    auto* row = new QTreeWidgetItem(texts);
    panel.mList->addTopLevelItem(row);
    return row;
}

} // namespace

// The recorder is shared by every test, so each one starts from zero messages and its counts cover
// only its own steps.
void CharacterGeneratorTest::init() { gworld::Reports().messages.clear(); }

// Undoes what single tests change for everyone: the level cap raised to 40, the print dialog
// runner, the window manager for Jump, and the progress delay dropped to 0.
void CharacterGeneratorTest::cleanup()
{
    QVERIFY(gworld::SetMaxCharacterLevel(20));
    DOutput::SetDialogRunner({});
    GeneratorPanel::SetWindowManager(nullptr);
    CharacterFrame::SetProgressDelay(500);
}

// The word is Good, Evil or Neutral. "Evil turned Good" gives Good, so Good is looked for before
// Evil; lower-case "good" gives Neutral, so the match is case-sensitive and anything unmatched is
// Neutral.
void CharacterGeneratorTest::alignmentWords_data()
{
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<QString>("word");
    QTest::newRow("chaotic evil") << "Chaotic Evil"
                                  << "Evil";
    QTest::newRow("lawful good") << "Lawful Good"
                                 << "Good";
    QTest::newRow("neutral") << "Neutral"
                             << "Neutral";
    QTest::newRow("lawful neutral") << "Lawful Neutral"
                                    << "Neutral";
    QTest::newRow("good before evil") << "Evil turned Good"
                                      << "Good";
    QTest::newRow("lower case") << "good"
                                << "Neutral";
}

void CharacterGeneratorTest::alignmentWords()
{
    QFETCH(QString, alignment);
    QFETCH(QString, word);
    QCOMPARE(CharacterFrame::AlignmentWord(alignment), word);
}

// The suffix follows the last digit (1st, 22nd, 23rd) except where the last two digits are 11 to
// 13, which take "th": 11th, 12th, 13th, yet 21st and 111th. The name is "Race, Class, Nth
// Level.chr".
void CharacterGeneratorTest::documentNames_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");
    for (auto [level, ordinal] : {std::pair{1, "1st"},
                                  {2, "2nd"},
                                  {3, "3rd"},
                                  {4, "4th"},
                                  {11, "11th"},
                                  {12, "12th"},
                                  {13, "13th"},
                                  {21, "21st"},
                                  {22, "22nd"},
                                  {23, "23rd"},
                                  {111, "111th"}})
        QTest::newRow(ordinal) << level << QStringLiteral("Elf, Bard, %1 Level.chr").arg(QLatin1String(ordinal));
}

void CharacterGeneratorTest::documentNames()
{
    QFETCH(int, level);
    QFETCH(QString, name);
    QCOMPARE(CharacterFrame::CharacterFileName(QStringLiteral("Elf"), QStringLiteral("Bard"), level), name);
}

// A fresh panel fills its boxes from what the test world's documents can build, with every random
// box on and no row to jump to or print.
void CharacterGeneratorTest::boxesOfferWhatCanBeBuilt()
{
    Panel panel;
    QCOMPARE(panel.windowTitle(), QStringLiteral("Character Generator"));
    // Only the fighter has a first-level human; the racial classes are no player classes.
    QCOMPARE(panel.mClassCombo->count(), 1);
    QCOMPARE(panel.mClassCombo->itemText(0), QStringLiteral("Fighter"));
    QCOMPARE(panel.mRaceCombo->currentText(), QStringLiteral("Human"));
    QVERIFY(panel.mRaceCombo->findText(QStringLiteral("Ogre")) >= 0);
    // By SortNum, without "Any" (Id 0).
    QStringList alignments;
    for (int i = 0; i < panel.mAlignmentCombo->count(); ++i)
        alignments << panel.mAlignmentCombo->itemText(i);
    QCOMPARE(alignments, (QStringList{"Lawful Good", "Neutral Good", "Neutral", "Chaotic Evil"}));
    QCOMPARE(panel.mLevel->maximum(), 20);
    // The class box starts disabled because random class starts checked; Jump waits for a selected
    // row and Print for a stat block.
    QVERIFY(!panel.mClassCombo->isEnabled());
    QVERIFY(!panel.mJumpButton->isEnabled());
    QVERIFY(!panel.mPrintButton->isEnabled());
    panel.mRandomRace->setChecked(false);
    QVERIFY(panel.mRaceCombo->isEnabled());
    panel.mRandomRace->setChecked(true);
    QVERIFY(!panel.mRaceCombo->isEnabled());
    // The box asked for names only: no race was loaded for it.
    DFileObject* human = DObjectManager::FindObject(kObjectSetRaces, FCString(QStringLiteral("Human")), QUuid());
    QVERIFY(human != nullptr);
    QVERIFY(human->GetCoreObjectRaw() == nullptr);
    QCOMPARE(gworld::Reports().count(), 0);
}

// With Append on, generating the same five choices again raises the count column of the existing
// row instead of adding one: two runs at level 3 give one row with count 2. Level 4 differs, so it
// goes to the end with count 1.
void CharacterGeneratorTest::identicalRowsCountUp()
{
    Panel panel;
    Choose(panel, QStringLiteral("Elf"), QStringLiteral("Fighter"), QStringLiteral("Neutral Good"), 3);
    panel.mAppendBox->setChecked(true);
    panel.Generate();
    panel.Generate();
    QCOMPARE(panel.mList->topLevelItemCount(), 1);
    QCOMPARE(Row(panel.mList->topLevelItem(0)), (QStringList{"Elf", "Fighter", "Neutral Good", "3", "2"}));
    panel.mLevel->setValue(4);
    panel.Generate();
    QCOMPARE(panel.mList->topLevelItemCount(), 2);
    QCOMPARE(Row(panel.mList->topLevelItem(1)), (QStringList{"Elf", "Fighter", "Neutral Good", "4", "1"}));
    QCOMPARE(gworld::Reports().count(), 0);
}

// Without Append, each Generate clears the list first, so the Elf row is gone and only Human
// remains.
void CharacterGeneratorTest::appendKeepsRowsAndGenerateWithoutItClears()
{
    Panel panel;
    Choose(panel, QStringLiteral("Elf"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), 2);
    panel.Generate();
    panel.mRaceCombo->setCurrentIndex(panel.mRaceCombo->findText(QStringLiteral("Human")));
    panel.Generate();
    QCOMPARE(panel.mList->topLevelItemCount(), 1);
    QCOMPARE(panel.mList->topLevelItem(0)->text(0), QStringLiteral("Human"));
    // With Append the list is kept: the Elf row is added after Human, and the second Human matches
    // the first row, whose count goes from 1 to 2.
    panel.mAppendBox->setChecked(true);
    panel.mRaceCombo->setCurrentIndex(panel.mRaceCombo->findText(QStringLiteral("Elf")));
    panel.Generate();
    panel.mRaceCombo->setCurrentIndex(panel.mRaceCombo->findText(QStringLiteral("Human")));
    panel.Generate();
    QCOMPARE(panel.mList->topLevelItemCount(), 2);
    QCOMPARE(panel.mList->topLevelItem(0)->text(4), QStringLiteral("2"));
    QCOMPARE(panel.mList->topLevelItem(1)->text(0), QStringLiteral("Elf"));
}

// With all three random boxes left on, race, class and alignment come from the world's tables,
// which here roll Elf, Fighter and Lawful Good; the level still comes from the spin box.
void CharacterGeneratorTest::randomRollsFollowTheTables()
{
    Panel panel;
    panel.mLevel->setValue(5);
    panel.Generate();
    QCOMPARE(panel.mList->topLevelItemCount(), 1);
    QCOMPARE(Row(panel.mList->topLevelItem(0)), (QStringList{"Elf", "Fighter", "Lawful Good", "5", "1"}));
    QCOMPARE(gworld::Reports().count(), 0);
}

// Chaotic Evil gives the word Evil, so the class table looked for is "Random NPC, Class - Evil";
// missing, it is an Error and the class stays empty.
void CharacterGeneratorTest::missingTablesWarnAndGoOn()
{
    Panel panel;
    // No class table for the evil: an empty class, then no race table for it: Human.
    panel.mRandomAlignment->setChecked(false);
    panel.mAlignmentCombo->setCurrentIndex(panel.mAlignmentCombo->findText(QStringLiteral("Chaotic Evil")));
    panel.Generate();
    ReportRecorder& reports = gworld::Reports();
    QCOMPARE(reports.count(), 2);
    QCOMPARE(reports.messages.at(0).title, QStringLiteral("Error"));
    QCOMPARE(reports.messages.at(0).text, QStringLiteral("Couldn't find table:\nRandom NPC, Class - Evil"));
    QCOMPARE(reports.messages.at(1).title, QStringLiteral("Warning"));
    // The race table name is made of the alignment word and the class, here empty, so it ends in
    // "Evil - "; missing, it is only a Warning and the race falls back to Human.
    QCOMPARE(reports.messages.at(1).text, QStringLiteral("Couldn't find table:\nRandom NPC, Race, Evil - \nUsing Human"));
    QCOMPARE(Row(panel.mList->topLevelItem(0)), (QStringList{"Human", "", "Chaotic Evil", "1", "1"}));
}

// Generate(table, depth) follows an entry that names another table; "Chain A 1" heads a chain of
// 33 tables whose last holds "deep", "Chain B 1" heads one of 34.
void CharacterGeneratorTest::chainsOfThirtyThreeTablesRollAndLongerOnesDoNot()
{
    QVERIFY(gworld::SaveTableChain(QStringLiteral("Chain A"), 33, QStringLiteral("deep")));
    QVERIFY(gworld::SaveTableChain(QStringLiteral("Chain B"), 34, QStringLiteral("too deep")));
    Panel panel;
    FCRef<DTable> a(gworld::LoadTable(QStringLiteral("Chain A 1")));
    FCRef<DTable> b(gworld::LoadTable(QStringLiteral("Chain B 1")));
    QVERIFY(a && b);
    // The 33-table chain from depth 0 yields its final text, the 34-table one yields nothing, a
    // null table yields nothing, and starting at depth 33 yields nothing, so the walk stops once
    // the depth reaches 33.
    QCOMPARE(QString(panel.Generate(a.get(), 0)), QStringLiteral("deep"));
    QVERIFY(QString(panel.Generate(b.get(), 0)).isEmpty());
    QVERIFY(QString(panel.Generate(nullptr, 0)).isEmpty());
    QVERIFY(QString(panel.Generate(a.get(), 33)).isEmpty());
}

void CharacterGeneratorTest::aRollBetweenRowsYieldsNothing()
{
    // One die plus 5 rolls 6, which no row holds.
    QVERIFY(gworld::SaveTable(QStringLiteral("Random NPC, Class - Neutral"), 1, 0, {{1, 1, QStringLiteral("Fighter")}}));
    // The only Neutral class is Fighter, so the race table the panel asks for is exactly "Random
    // NPC, Race, Neutral - Fighter".
    QVERIFY(gworld::SaveTable(QStringLiteral("Random NPC, Race, Neutral - Fighter"), 1, 5,
                              {{1, 3, QStringLiteral("Elf")}, {7, 9, QStringLiteral("Ogre")}}));
    Panel panel;
    FCRef<DTable> table(gworld::LoadTable(QStringLiteral("Random NPC, Race, Neutral - Fighter")));
    QVERIFY(table);
    // Asked directly, a roll that falls between the rows' ranges returns an empty text rather than
    // the nearest row.
    QVERIFY(QString(panel.Generate(table.get(), 0)).isEmpty());
    panel.mRandomAlignment->setChecked(false);
    panel.mAlignmentCombo->setCurrentIndex(panel.mAlignmentCombo->findText(QStringLiteral("Neutral")));
    panel.Generate();
    // The race table was found: no "Using Human", just no race.
    QCOMPARE(gworld::Reports().count(), 0);
    QCOMPARE(Row(panel.mList->topLevelItem(0)), (QStringList{"", "Fighter", "Neutral", "1", "1"}));
}

// The level loaded is the row's level less the race's hit dice and level adjustment: Ogre 20 − 2 −
// 2 = 16, Human 20 since its single die is not counted, Half-Giant's 2.5 dice bring 20 down to 17.
// The document is always the human one.
void CharacterGeneratorTest::levelsStayWithinTheMaximum_data()
{
    QTest::addColumn<QString>("race");
    QTest::addColumn<QString>("loaded");
    // Ogre: two hit dice and level adjustment 2; the human: one die (not counted).
    QTest::newRow("hit dice 2, adjustment 2") << "Ogre"
                                              << "Human, Fighter, 16th Level";
    QTest::newRow("hit dice 1, adjustment 0") << "Human"
                                              << "Human, Fighter, 20th Level";
    QTest::newRow("hit dice 2.5, adjustment 0") << "Half-Giant"
                                                << "Human, Fighter, 17th Level";
}

// decodeItem loads the pre-built human document for the reduced level and then sets the row's race
// on it; the race document it needed is loaded only for that walk.
void CharacterGeneratorTest::levelsStayWithinTheMaximum()
{
    QFETCH(QString, race);
    QFETCH(QString, loaded);
    Panel panel;
    QTreeWidgetItem* row = AddRow(
        panel, {race, QStringLiteral("Fighter"), QStringLiteral("Lawful Good"), QStringLiteral("20"), QStringLiteral("1")});
    DFileObject* document = DObjectManager::FindObject(kObjectSetRaces, FCString(race), QUuid());
    QVERIFY(document != nullptr);
    // Whether the race was loaded beforehand is noted so the end can check that the walk restored
    // that state, whatever earlier tests left.
    const bool wasLoaded = document->GetCoreObjectRaw() != nullptr;
    FCRef<DCharacter> character(panel.decodeItem(row));
    QVERIFY(character);
    QCOMPARE(QString(character->GetCharacterName()), loaded);
    QVERIFY(character->GetRace() != nullptr);
    QCOMPARE(QString(character->GetRace()->GetRaceName()), race);
    QCOMPARE(gworld::Reports().count(), 0);
    // What the walk loaded for the moment it unloaded again, and only that.
    QCOMPARE(document->GetCoreObjectRaw() != nullptr, wasLoaded);
}

// A cap of 40 lets the spin box reach 40; a level-25 row loads the 20th-level human fighter and
// adds history up to 25, keeping the fighter as last class, Neutral Good as alignment ID 12 and
// the race set to Elf.
void CharacterGeneratorTest::aboveTwentiethLevelTheTwentiethIsPaddedAndTheRaceChanged()
{
    QVERIFY(gworld::SetMaxCharacterLevel(40));
    Panel panel;
    QCOMPARE(panel.mLevel->maximum(), 40);
    QTreeWidgetItem* row = AddRow(panel, {QStringLiteral("Elf"), QStringLiteral("Fighter"), QStringLiteral("Neutral Good"),
                                          QStringLiteral("25"), QStringLiteral("1")});
    FCRef<DCharacter> character(panel.decodeItem(row));
    QVERIFY(character);
    QCOMPARE(QString(character->GetCharacterName()), QStringLiteral("Human, Fighter, 20th Level"));
    QCOMPARE(character->GetHistoryCharacterLevel(), 25);
    QCOMPARE(character->GetLastHistoryClassGuid(), gworld::kFighter);
    QCOMPARE(character->GetAlignmentId(), 12);
    QVERIFY(character->GetRace() != nullptr);
    QCOMPARE(QString(character->GetRace()->GetRaceName()), QStringLiteral("Elf"));
    QCOMPARE(gworld::Reports().count(), 0);
}

void CharacterGeneratorTest::alignmentIsBoundAndBarsTheClass()
{
    Panel panel;
    // An apostrophe is part of the text looked for: no alignment of that name, no failure.
    QTreeWidgetItem* quoted = AddRow(panel, {QStringLiteral("Human"), QStringLiteral("Fighter"),
                                             QStringLiteral("Lawful Good' OR '1'='1"), QStringLiteral("1"), QStringLiteral("1")});
    // The quoted text matches no alignment, so the character keeps alignment ID 9 from its
    // document, and the lookup reports no failed query.
    FCRef<DCharacter> kept(panel.decodeItem(quoted));
    QVERIFY(kept);
    QCOMPARE(kept->GetAlignmentId(), 9);
    QVERIFY(!gworld::Reports().saw(QStringLiteral("Query failed")));

    // The fighter may not be chaotic evil: its levels become ex-class levels.
    QTreeWidgetItem* evil = AddRow(panel, {QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Chaotic Evil"),
                                           QStringLiteral("16"), QStringLiteral("1")});
    // Chaotic Evil is alignment ID 18, which the world's rules forbid the fighter, so the level-16
    // history is marked as ex-class levels.
    FCRef<DCharacter> fallen(panel.decodeItem(evil));
    QVERIFY(fallen);
    QCOMPARE(fallen->GetAlignmentId(), 18);
    FCPointerArray<DCharHistory>& history = fallen->GetHistoryArray();
    QVERIFY(history.GetSize() > 2);
    // The first entry of one level stays as it was; the others are barred.
    QVERIFY(!history.GetAt(0)->GetIsExClass());
    for (int i = 1; i < history.GetSize(); ++i)
        QVERIFY(history.GetAt(i)->GetIsExClass());
    QCOMPARE(gworld::Reports().count(), 0);
}

// A stat block's rows share one reading of the rules (the alignment's ID, whether the class
// bars it): rules written meanwhile count from the next stat block on, and outside one at once.
void CharacterGeneratorTest::aStatBlockAsksTheRulesOnceAndTheNextAsksAgain()
{
    Panel panel;
    QTreeWidgetItem* row = AddRow(panel, {QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Neutral Good"),
                                          QStringLiteral("16"), QStringLiteral("1")});
    // -1 when the row is not built; else how many of its levels are ex-class levels.
    const auto barred = [&] {
        FCRef<DCharacter> character(panel.decodeItem(row));
        if (!character)
            return -1;
        FCPointerArray<DCharHistory>& history = character->GetHistoryArray();
        int count = 0;
        for (int i = 0; i < history.GetSize(); ++i)
            count += history.GetAt(i)->GetIsExClass() ? 1 : 0;
        return count;
    };
    // Writes straight into the test database file, past the program's own lookups, so only a fresh
    // reading of the rules can see the change.
    const auto write = [](const QString& sql) { return TestDatabase::Build(gworld::DatabasePath(), sql); };
    // Adds a restriction row for the fighter's ID with alignment 12, Neutral Good, the row's own
    // alignment, so the row's fighter levels become barred.
    const QString bar = QStringLiteral("INSERT INTO [info Class Restrictions] ([Id], [Type], [AlignmentId]) "
                                       "VALUES ('%1', 4, 12);")
                            .arg(gworld::kFighter.toString(QUuid::WithBraces).toLower());
    // Removes that restriction again, leaving the database as the other tests expect it.
    const QString unbar = QStringLiteral("DELETE FROM [info Class Restrictions] WHERE [AlignmentId]=12;");
    // Outside a stat block the unbarred row has no ex-class levels; inside one, the first reading
    // is kept, so the restriction written meanwhile still gives 0.
    QCOMPARE(barred(), 0);
    {
        DDatabase::LookupScope statBlock;
        QCOMPARE(barred(), 0);
        QVERIFY(write(bar));
        QCOMPARE(barred(), 0);
    }
    // Once the scope ends, the next build reads the rules afresh and sees the bar; more than one
    // level is barred, the first entry staying as it was.
    const int fallen = barred();
    QVERIFY(fallen > 1);
    {
        DDatabase::LookupScope next;
        // A new scope reads the rules at its first row, so it sees the bar too; removing it inside
        // this scope changes nothing until the scope ends.
        QCOMPARE(barred(), fallen);
        QVERIFY(write(unbar));
    }
    // Outside a stat block every row reads the rules afresh.
    QCOMPARE(barred(), 0);
    QVERIFY(write(bar));
    // Without a scope each build reads the rules afresh, so the bar takes effect at once and its
    // removal at once; the final unbar restores the database.
    QCOMPARE(barred(), fallen);
    QVERIFY(write(unbar));
    QCOMPARE(gworld::Reports().count(), 0);
}

// Each bad row yields a null character and exactly one warning: a race without a usable document
// gives "Race Error", a class with no pre-built document gives "Character Error".
void CharacterGeneratorTest::rowsThatCannotBeBuiltSayWhy()
{
    Panel panel;
    const struct
    {
        QString race;
        QString className;
        QString title;
        QString text;
    } cases[] = {
        {QStringLiteral("Dwarf"), QStringLiteral("Fighter"), QStringLiteral("Race Error"),
         QStringLiteral("Couldn't find race file.")},
        {QStringLiteral("Broken"), QStringLiteral("Fighter"), QStringLiteral("Race Error"),
         QStringLiteral("Couldn't find race file.")},
        {QStringLiteral("Elf"), QStringLiteral("Wizard"), QStringLiteral("Character Error"),
         QStringLiteral("Couldn't find character file.")},
    };
    for (const auto& c : cases) {
        // Cleared on each pass so the one-message check belongs to this row alone; the rows
        // themselves pile up in the panel and do no harm.
        gworld::Reports().messages.clear();
        QTreeWidgetItem* row =
            AddRow(panel, {c.race, c.className, QStringLiteral("Neutral"), QStringLiteral("3"), QStringLiteral("1")});
        QVERIFY(panel.decodeItem(row) == nullptr);
        QCOMPARE(gworld::Reports().count(), 1);
        QCOMPARE(gworld::Reports().messages.at(0).title, c.title);
        QCOMPARE(gworld::Reports().messages.at(0).text, c.text);
        QCOMPARE(gworld::Reports().messages.at(0).icon, QMessageBox::Warning);
    }
}

// Jump is enabled by a change of selection, not by a row merely being selected.
void CharacterGeneratorTest::jumpFollowsTheSelection()
{
    Panel panel;
    Choose(panel, QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), 1);
    panel.Generate();
    QVERIFY(!panel.mJumpButton->isEnabled());
    panel.mList->setCurrentItem(panel.mList->topLevelItem(0));
    QVERIFY(panel.mJumpButton->isEnabled());
    // Generating with Append keeps the same row selected, yet Jump goes off and stays off until
    // the selection changes again.
    panel.mAppendBox->setChecked(true);
    panel.Generate();
    // The row stays selected, yet Jump waits for the selection to change.
    QVERIFY(!panel.mJumpButton->isEnabled());
}

// The panel lives on the heap so it can be deleted before the window it opened, showing the window
// is not its child; the QPointer tells whether the window survived that.
void CharacterGeneratorTest::jumpOpensAListedCharacterWindow()
{
    RecordingManager manager;
    GeneratorPanel::SetWindowManager(&manager);
    auto* panel = new Panel;
    Choose(*panel, QStringLiteral("Elf"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), 1);
    panel->Generate();
    panel->mList->setCurrentItem(panel->mList->topLevelItem(0));
    // Jump builds the selected row and hands the new CharWindow to the registered manager, which
    // records it as opened.
    QTest::mouseClick(panel->mJumpButton, Qt::LeftButton);
    QCOMPARE(manager.opened.size(), 1);
    auto* window = dynamic_cast<CharWindow*>(manager.opened.first());
    QVERIFY(window != nullptr);
    QPointer<CharWindow> guard(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QVERIFY(window->parentWidget() == nullptr);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window->getFileName(), QStringLiteral("Generated Character"));
    QVERIFY(window->windowTitle().contains(QStringLiteral("Generated Character")));
    QVERIFY(window->GetCharacter() != nullptr);
    QCOMPARE(QString(window->GetCharacter()->GetRace()->GetRaceName()), QStringLiteral("Elf"));
    // No wait cursor is left behind once the window is open.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // The panel goes; the window stays.
    delete panel;
    QVERIFY(!guard.isNull());
    delete guard.data();
}

// An elf fighter is the human fighter's document with its race changed, which rolls hit
// points anew: the row keeps its dice, so every Jump opens the same character.
void CharacterGeneratorTest::aRowBuildsTheSameCharacterEveryTime()
{
    RecordingManager manager;
    GeneratorPanel::SetWindowManager(&manager);
    Panel panel;
    // The panel is shown and exposed so the real mouse click on the viewport lands on the row's
    // laid-out rectangle and selects it.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    Choose(panel, QStringLiteral("Elf"), QStringLiteral("Fighter"), QStringLiteral("Lawful Good"), 16);
    QTest::mouseClick(panel.mGenerateButton, Qt::LeftButton);
    QCOMPARE(panel.mList->topLevelItemCount(), 1);
    QTreeWidgetItem* row = panel.mList->topLevelItem(0);
    QTest::mouseClick(panel.mList->viewport(), Qt::LeftButton, {}, panel.mList->visualItemRect(row).center());
    QStringList shown;
    // Three Jumps on the same row: each opens a new window, whose hit point label is noted before
    // the window is deleted.
    for (int jump = 0; jump < 3; ++jump) {
        QTest::mouseClick(panel.mJumpButton, Qt::LeftButton);
        QCOMPARE(manager.opened.size(), jump + 1);
        auto* window = dynamic_cast<CharWindow*>(manager.opened.last());
        QVERIFY(window != nullptr && window->GetCharacter() != nullptr);
        QCOMPARE(QString(window->GetCharacter()->GetRace()->GetRaceName()), QStringLiteral("Elf"));
        auto* hitPoints = window->findChild<QLabel*>(QStringLiteral("mHP"));
        QVERIFY(hitPoints != nullptr);
        shown << hitPoints->text();
        window->setHasChanged(false);
        delete window;
    }
    // Every noted hit point text equals the first; on failure all three are printed.
    QVERIFY2(shown.count(shown.first()) == shown.size(), qPrintable(shown.join(QLatin1Char(' '))));
}

void CharacterGeneratorTest::statBlockShowsEveryRowWithoutTabsOrLineFeeds()
{
    Panel panel;
    // Page 1 is the stat block page; opening it with no rows leaves the block empty and Print off.
    panel.mMainTabs->setCurrentIndex(1);
    // No rows: the sheet makes nothing of the empty document and Print stays off.
    QVERIFY(panel.mBlock->toPlainText().isEmpty());
    QVERIFY(!panel.mPrintButton->isEnabled());
    panel.mMainTabs->setCurrentIndex(0);

    Choose(panel, QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), 1);
    panel.mAppendBox->setChecked(true);
    panel.Generate();
    panel.Generate();
    panel.mRaceCombo->setCurrentIndex(panel.mRaceCombo->findText(QStringLiteral("Dwarf")));
    // Two Human rows merged into one with count 2, then a Dwarf row, whose race has no document.
    panel.Generate();
    panel.mMainTabs->setCurrentIndex(1);
    // The dwarf has no race document: said once, left out.
    QCOMPARE(gworld::Reports().count(), 1);
    // Switching to page 1 builds the block: one entry, marked "x2" for the count, each entry
    // ending in a <br/> with no tabs or line feeds left, and Print now on.
    const QString text = GeneratorPanel::BlockOf(panel.mBlock);
    QVERIFY2(text.count(QLatin1Char('[')) == 1, qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("1st Level x2]<br/>")));
    QVERIFY(!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')));
    QVERIFY(panel.mPrintButton->isEnabled());
    // Back on the first page nothing changes.
    panel.mMainTabs->setCurrentIndex(0);
    // Leaving the page neither rebuilds the block nor reports the dwarf a second time.
    QCOMPARE(GeneratorPanel::BlockOf(panel.mBlock), text);
    QCOMPARE(gworld::Reports().count(), 1);
}

// The rows are turned into text on worker threads while the next rows are built: many rows,
// far more than are ever in flight, still come out in their order, each whole.
void CharacterGeneratorTest::statBlockOfRowsIsTheirCompositeDocumentAsOne()
{
    Panel panel;
    // Eight copies of five rows make 40 entries; the human counts alternate 1 and 2, the elf row
    // has count 3, so "Level x3]" shows 8 times.
    for (int copy = 0; copy < 8; ++copy) {
        for (const char* level : {"1", "16", "17", "20"})
            AddRow(panel, {QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), QLatin1String(level),
                           QString::number(1 + copy % 2)});
        AddRow(panel, {QStringLiteral("Elf"), QStringLiteral("Fighter"), QStringLiteral("Lawful Good"), QStringLiteral("16"),
                       QStringLiteral("3")});
    }
    panel.UpdateStatblock();
    const QString shown = GeneratorPanel::BlockOf(panel.mBlock);

    // The same rows written into one composite document and turned into text at once.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("composite.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    {
        QTextStream stream(&file);
        // The composite is written as UTF-8, the encoding the transformation then reads.
        stream.setEncoding(QStringConverter::Utf8);
        DOutput::ExportToCompositeStart(stream);
        for (int i = 0; i < panel.mList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = panel.mList->topLevelItem(i);
            FCRef<DCharacter> character(panel.decodeItem(row));
            QVERIFY(character != nullptr);
            DOutput::ExportToComposite(character.get(), stream, row->text(4).toInt());
        }
        DOutput::ExportToCompositeEnd(stream);
    }
    file.close();
    QString whole;
    QVERIFY(DOutput::ExportToCompositeTransform(FCString(DOutput::kCharacterFolder), FCString(path), whole));
    QVERIFY2(shown.count(QLatin1Char('[')) == 40, qPrintable(shown));
    QCOMPARE(shown.count(QStringLiteral("Level x3]")), 8);
    QCOMPARE(shown, GeneratorPanel::BlockText(whole));
    QCOMPARE(gworld::Reports().count(), 0);
}

// A transformation that fails on one row, after others went well, leaves no part of a stat
// block: the block is cleared, Print is off, and nothing more is said. Mended, all rows show.
void CharacterGeneratorTest::aFailedTransformationClearsTheStatBlock()
{
    Panel panel;
    // Six copies of three rows, then one 17th-level row, then six more: 25 entries in all, with
    // the failing row after 18 good ones.
    for (int copy = 0; copy < 6; ++copy)
        for (const char* level : {"1", "16", "20"})
            AddRow(panel, {QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), QLatin1String(level),
                           QStringLiteral("1")});
    AddRow(panel, {QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), QStringLiteral("17"),
                   QStringLiteral("1")});
    for (int copy = 0; copy < 6; ++copy)
        AddRow(panel, {QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), QStringLiteral("1"),
                       QStringLiteral("1")});
    panel.UpdateStatblock();
    const QString whole = GeneratorPanel::BlockOf(panel.mBlock);
    QVERIFY2(whole.count(QLatin1Char('[')) == 25, qPrintable(whole));
    QVERIFY(panel.mPrintButton->isEnabled());

    // The sheet stops at the seventeenth level.
    const QString path = QString(DOutput::GetCompositeStyleSheet(FCString(DOutput::kCharacterFolder)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray sheet = file.readAll();
    file.close();
    // The root template is made to stop the transformation when the generated name contains
    // "17th", so only the 17th-level row fails.
    const QByteArray stopping = QByteArray(sheet).replace(
        "<xsl:template match=\"/\">", "<xsl:template match=\"/\"><xsl:if test=\"contains(generated/*/name, '17th')\">"
                                      "<xsl:message terminate=\"yes\">no 17th level</xsl:message></xsl:if>");
    // Had the sheet lacked that template text, nothing would fail and the test would prove
    // nothing.
    QVERIFY(stopping != sheet);
    const auto write = [&path](const QByteArray& bytes) {
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    QVERIFY(write(stopping));
    panel.UpdateStatblock();
    // The sheet is put back before any check, so a failing check cannot leave the broken sheet for
    // later tests; its success is checked afterwards.
    const bool mended = write(sheet);
    // One failed row empties the whole block, turns Print off and reports nothing.
    QVERIFY(GeneratorPanel::BlockOf(panel.mBlock).isEmpty());
    QVERIFY(panel.mBlock->toPlainText().isEmpty());
    QVERIFY(!panel.mPrintButton->isEnabled());
    QCOMPARE(gworld::Reports().count(), 0);

    QVERIFY(mended);
    panel.UpdateStatblock();
    // With the sheet mended, the same rows give exactly the block built before.
    QCOMPARE(GeneratorPanel::BlockOf(panel.mBlock), whole);
}

void CharacterGeneratorTest::cancellingTheProgressKeepsTheCharactersBuiltSoFar()
{
    Panel panel;
    panel.show();
    // Six rows, levels mixed so that building takes long enough for the progress dialog to appear.
    for (const char* level : {"1", "16", "17", "20", "1", "16"})
        AddRow(panel, {QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), QLatin1String(level),
                       QStringLiteral("1")});
    QCOMPARE(panel.mList->topLevelItemCount(), 6);
    // Without Cancel every row is built, the dialog shown at once and gone afterwards.
    CharacterFrame::SetProgressDelay(0);
    int shown = 0;
    Qt::WindowModality modality = Qt::NonModal;
    bool clicked = false;
    bool cancel = false;
    // A zero-interval timer runs while UpdateStatblock works, noting each time the dialog is
    // visible, its modality, and, once cancel is set, clicking its Cancel button a single time.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = panel.findChild<QProgressDialog*>();
        if (dialog == nullptr || !dialog->isVisible())
            return;
        ++shown;
        modality = dialog->windowModality();
        if (cancel && !clicked) {
            QPushButton* button = nullptr;
            for (QPushButton* candidate : dialog->findChildren<QPushButton*>())
                if (candidate->text() == QStringLiteral("Cancel"))
                    button = candidate;
            QVERIFY(button != nullptr);
            clicked = true;
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    watch.start();
    panel.UpdateStatblock();
    QVERIFY(shown > 0);
    QCOMPARE(modality, Qt::WindowModal);
    const QString whole = GeneratorPanel::BlockOf(panel.mBlock);
    // Without Cancel every row is built and all six entries show.
    QVERIFY2(whole.count(QLatin1Char('[')) == 6, qPrintable(whole));

    // Cancel stops building: the characters built so far show, the rows stay.
    cancel = true;
    panel.UpdateStatblock();
    watch.stop();
    QVERIFY(clicked);
    const QString part = GeneratorPanel::BlockOf(panel.mBlock);
    const int built = int(part.count(QLatin1Char('[')));
    // After Cancel at least one entry shows, but not all six.
    QVERIFY2(built >= 1 && built < 6, qPrintable(part));
    // Whole rows from the first on: every row built had its text back before the block showed.
    QVERIFY2(whole.startsWith(part) && part.endsWith(QStringLiteral("<br/>")), qPrintable(part));
    QVERIFY(panel.mPrintButton->isEnabled());
    QCOMPARE(panel.mList->topLevelItemCount(), 6);
    // The rows are kept, Print is on for what was built, and the dialog is gone.
    QVERIFY(panel.findChild<QProgressDialog*>() == nullptr);
    QCOMPARE(gworld::Reports().count(), 0);
}

void CharacterGeneratorTest::printShowsThePreview()
{
    int previews = 0;
    // The runner receives each dialog in place of showing it; it counts print previews and rejects
    // everything, so no printing happens.
    DOutput::SetDialogRunner([&previews](QDialog& dialog) {
        if (dialog.inherits("QPrintPreviewDialog"))
            ++previews;
        return int(QDialog::Rejected);
    });
    Panel panel;
    Choose(panel, QStringLiteral("Human"), QStringLiteral("Fighter"), QStringLiteral("Neutral"), 1);
    panel.Generate();
    // Print needs the stat block, which is built when page 1 is opened.
    panel.mMainTabs->setCurrentIndex(1);
    QVERIFY(panel.mPrintButton->isEnabled());
    QTest::mouseClick(panel.mPrintButton, Qt::LeftButton);
    QCOMPARE(previews, 1);
}

void CharacterGeneratorTest::theGeneratorsMenuOpensPanelsOfTheirOwn()
{
    // The main window lives on the heap so deleting it can be shown to take the remaining panel
    // with it.
    auto* main = new MainWindow;
    QMenu* menu = main->generatorsMenu();
    QVERIFY(menu != nullptr);
    QVERIFY(menu->actions().size() >= 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("&Character Generator\u2026"));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&Monster Generator\u2026"));
    // Each action opens its own panel as a top-level window with no parent widget.
    menu->actions().at(0)->trigger();
    menu->actions().at(1)->trigger();
    QList<QWidget*> panels;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CharacterFrame*>(widget) != nullptr || qobject_cast<MonsterFrame*>(widget) != nullptr)
            panels.append(widget);
    QCOMPARE(panels.size(), 2);
    QPointer<QWidget> first(panels.at(0));
    QPointer<QWidget> second(panels.at(1));
    for (QWidget* panel : panels) {
        QVERIFY(panel->isVisible());
        QVERIFY(panel->isWindow());
        QVERIFY(panel->parentWidget() == nullptr);
    }
    // Closed, a panel is gone; the main window takes the rest with it.
    first->close();
    // Closing removes the panel, though possibly later in the event loop, hence the waiting check.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!second.isNull());
    // Though it has no parent widget, the second panel goes with the main window.
    delete main;
    QVERIFY(second.isNull());
}
