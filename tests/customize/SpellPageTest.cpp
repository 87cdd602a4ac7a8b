/*
 * Drives the spell page of the customize window against a small rules database, checking both the
 * rows the page lists and what it writes back. init builds that database from SpellFixture before
 * each test function and data row, and cleanup tears it down. Each test creates a DB_CustomSpell,
 * usually calls ActivatePage, then selects rows through PickSpell or real clicks and picks combo
 * entries through ChooseEntry. The widgets are then compared with SQL counts and rows read back
 * through the shared helpers, with level rows counted per spell by Levels. Two tests load the
 * bundled database instead, one to reach the spell picker and one to save a screenshot.
 */
#include "tests/customize/SpellPageTest.h"

#include "tests/common/ClickRow.h"
#include "tests/common/Settle.h"
#include "tests/customize/CustomizeWorld.h"
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomSpell.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIListItems.h"
#include "editor/common/PickerSpells.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace cw;

namespace {

// Fixed GUIDs for the fixture's set, a class, the disciplines, the schools and the spells; the
// trailing comments give the level rows later checks expect to see listed.
const QUuid kSpellOldSet = G(500);
const QUuid kSpellFighter = G(510);
const QUuid kTelepathy = G(520);
const QUuid kClairsentience = G(521);
const QUuid kEvocation = G(530);
const QUuid kAbjuration = G(531);
const QUuid kFireball = G(540); // shipped: Wizard 3, War 3
const QUuid kSpark = G(541); // the user's: Wizard 1, Telepathy 2, and a shipped Cleric 1
const QUuid kWard = G(542); // the user's, no levels

// Builds one SQL script that fills every lookup the spell list joins on, then the spells and their
// levels. Only Fireball, Spark and Ward find every lookup they point to. Old Bolt sits in a set
// stored with Load 0, and each Odd row points one column at an Id or GUID that its lookup lacks,
// so the list must hide all of them.
QString SpellFixture()
{
    // The null GUID in quotes, used for the "None" rows of classes and disciplines, for a level
    // row with no class or no domain, and as the Guid of Ghost Bolt.
    const QString none = QStringLiteral("'{00000000-0000-0000-0000-000000000000}'");
    QString sql;
    sql += QStringLiteral("INSERT INTO [types Set] (Guid, Name, Title, Load) VALUES (%1, 'Old Set', 'Old', 0);\n")
               .arg(Q(kSpellOldSet));
    // Fighter and the "None" row have CastType 0, while Wizard, Cleric and Psion have a non-zero
    // CastType.
    sql +=
        QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, CastType) VALUES (%1, 'None', 'None', 0, 0),"
                       " (%2, 'Wizard', 'Wiz', 0, 1), (%3, 'Cleric', 'Clr', 0, 1), (%4, 'Psion', 'Psi', 0, 2),"
                       " (%5, 'Fighter', 'Ftr', 0, 0);\n")
            .arg(none, Q(kClassWizard), Q(kClassCleric), Q(kClassPsion), Q(kSpellFighter));
    sql += QStringLiteral("INSERT INTO [info Psion Disciplines] (Guid, Name, NickName) VALUES (%1, 'None', 'None'),"
                          " (%2, 'Telepathy', 'Telepath'), (%3, 'Clairsentience', 'Seer');\n")
               .arg(none, Q(kTelepathy), Q(kClairsentience));
    sql +=
        QStringLiteral("INSERT INTO [info Spell Schools] (Id, Guid, Name) VALUES (1, %1, 'Evocation'), (2, %2, 'Abjuration');\n")
            .arg(Q(kEvocation), Q(kAbjuration));
    sql += QStringLiteral("INSERT INTO [types Time] (Id, Name) VALUES (1, 'standard action'), (2, 'round');\n");
    // Only Ids 0, 1, 3 and 7 exist, so a spell with Components 99 misses this join, and a stored 5
    // finds no entry in the components box.
    sql += QStringLiteral("INSERT INTO [types Spell Component Flags] (Id, Name) VALUES (0, 'None'), (1, 'V'), (3, 'V, S'),"
                          " (7, 'V, S, M');\n");
    sql += QStringLiteral("INSERT INTO [types Spell Range] (Id, Name) VALUES (1, 'Close'), (2, 'Touch');\n");
    sql += QStringLiteral("INSERT INTO [types Spell Duration] (Id, Name) VALUES (1, 'Instantaneous'), (2, '1 min./level');\n");
    sql += QStringLiteral("INSERT INTO [types Spell Save] (Id, Name) VALUES (0, 'None'), (1, 'Reflex half');\n");
    sql += QStringLiteral("INSERT INTO [types Spell Resistance] (Id, Name) VALUES (0, 'No'), (1, 'Yes');\n");
    sql += QStringLiteral("INSERT INTO [types Spell Descriptors] (Id, Name) VALUES (0, 'None'), (1, 'Fire');\n");
    // The column list is shared by the three value chunks below. The first two chunks end with a
    // comma, so all three join into one INSERT that only the last chunk closes with a semicolon.
    const QString spells = QStringLiteral(
        "INSERT INTO [info Spell] (Guid, Name, SetType, SchoolId, CastTime, TimeType, Components, [Target/Area], Range, Duration,"
        " Save, [Spell Resistance], Descriptors, HelpText) VALUES ");
    // Apostrophes are stored as backticks: the page shows Spark's stored target as "One creature's
    // hand", and later checks expect typed apostrophes to be written back as backticks.
    sql += spells + QStringLiteral("(%1, 'Fireball', %2, %3, 1, 1, 7, '20-ft. radius', 1, 1, 1, 1, 1, 'A blast'),"
                                   " (%4, 'Spark', %5, %6, 1, 2, 3, 'One creature`s hand', 2, 2, 0, 0, 0, 'Spark` text'),"
                                   " (%7, 'Ward', %5, %6, 1, 1, 1, '', 2, 1, 0, 0, 0, ''),"
                                   " (%8, 'Old Bolt', %9, %3, 1, 1, 7, '', 1, 1, 1, 1, 1, ''),")
                        .arg(Q(kFireball), Q(kSetCore), Q(kEvocation), Q(kSpark), Q(kSetUser), Q(kAbjuration), Q(kWard),
                             Q(G(543)), Q(kSpellOldSet));
    // Each of these misses one row the list joins on.
    sql += QStringLiteral(" (%1, 'Ghost Bolt', %2, %3, 1, 1, 7, '', 1, 1, 1, 1, 1, ''),"
                          " (%4, 'Odd School', %2, %5, 1, 1, 7, '', 1, 1, 1, 1, 1, ''),"
                          " (%6, 'Odd Time', %2, %3, 1, 9, 7, '', 1, 1, 1, 1, 1, ''),"
                          " (%7, 'Odd Components', %2, %3, 1, 1, 99, '', 1, 1, 1, 1, 1, ''),"
                          " (%8, 'Odd Range', %2, %3, 1, 1, 7, '', 9, 1, 1, 1, 1, ''),"
                          " (%9, 'Odd Duration', %2, %3, 1, 1, 7, '', 1, 9, 1, 1, 1, ''),")
               .arg(none, Q(kSetUser), Q(kEvocation), Q(G(544)), Q(G(599)), Q(G(545)), Q(G(546)), Q(G(547)), Q(G(548)));
    sql += QStringLiteral(" (%1, 'Odd Save', %4, %5, 1, 1, 7, '', 1, 1, 9, 1, 1, ''),"
                          " (%2, 'Odd Resistance', %4, %5, 1, 1, 7, '', 1, 1, 1, 9, 1, ''),"
                          " (%3, 'Odd Descriptor', %4, %5, 1, 1, 7, '', 1, 1, 1, 1, 9, ''),"
                          " (%6, 'Odd Set', %7, %5, 1, 1, 7, '', 1, 1, 1, 1, 1, '');\n")
               .arg(Q(G(549)), Q(G(550)), Q(G(551)), Q(kSetUser), Q(kEvocation), Q(G(552)), Q(G(598)));
    // Fireball gets four level rows but lists two. One row names a class GUID absent from [info
    // Class], and another names a set absent from [types Set]. So only Wizard 3 and War 3 show,
    // while Levels(kFireball) is 4. Spark's three rows all join: Wizard 1 and Telepathy 2 in the
    // user set, Cleric 1 in the core set. The first arg call fills %1 to %9 and leaves the
    // two-digit markers, which the second call fills with the user set and Telepathy.
    sql += QStringLiteral("INSERT INTO [info Spell Level] (Id, ClassId, DomainId, Level, SetType) VALUES"
                          " (%1, %2, %3, 3, %4), (%1, %3, %5, 3, %4), (%1, %6, %3, 5, %4), (%1, %7, %3, 4, %8),"
                          " (%9, %2, %3, 1, %10), (%9, %3, %11, 2, %10), (%9, %7, %3, 1, %4);\n")
               .arg(Q(kFireball), Q(kClassWizard), none, Q(kSetCore), Q(kDomainWar), Q(G(597)), Q(kClassCleric), Q(G(598)),
                    Q(kSpark))
               .arg(Q(kSetUser), Q(kTelepathy));
    return sql;
}

// Makes the spell with this GUID the list's current row, with no mouse event; the page is expected
// to follow the current row and show that spell in its form.
void PickSpell(QTreeWidget* list, const QUuid& guid)
{
    QTreeWidgetItem* row = RowWithGuid(list, guid);
    QVERIFY(row != nullptr);
    list->setCurrentItem(row);
}

// A pick by the user: the entry becomes current and the box says it was activated.
bool ChooseEntry(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    // An unknown entry returns false, so the caller's QVERIFY2 can name the pick that failed.
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    // QComboBox::setCurrentIndex does not emit activated, which Qt sends only for user choices, so
    // it is emitted by hand to run the page's handlers as a real pick would.
    emit box->activated(index);
    return true;
}

// Reads the data an item of the page's lists carries, which the checks expect to be 100 on the
// user's rows. A missing row gives -2, so a comparison fails instead of dereferencing null. Any
// row passed in is taken to be a UIListViewItem.
int Data(QTreeWidgetItem* row) { return row == nullptr ? -2 : dynamic_cast<UIListViewItem*>(row)->GetData(); }

// Counts the level rows stored for a spell across all sets. The where text is appended right after
// the Id test, so it must start with " AND", as in " AND ClassId=...".
int Levels(const QUuid& spell, const QString& where = QString())
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell Level] WHERE Id=%1%2").arg(Q(spell), where));
}

// Sets DDatabase::bUsingRevisedPsionics for one scope and restores the previous value on
// destruction, so a data row that turns it on leaves later tests with the value they started with.
struct RevisedPsionics
{
    explicit RevisedPsionics(bool on) : before(DDatabase::bUsingRevisedPsionics) { DDatabase::bUsingRevisedPsionics = on; }
    ~RevisedPsionics() { DDatabase::bUsingRevisedPsionics = before; }
    bool before;
};

} // namespace

// The reason Start gives for a failure becomes the QVERIFY2 message, so a broken fixture script is
// reported by name.
void SpellPageTest::init()
{
    QString why;
    QVERIFY2(Start(&why, SpellFixture()), qPrintable(why));
}

void SpellPageTest::cleanup()
{
    // Every test must leave QApplication with no override cursor, so any cursor the page sets
    // while working must be restored on each path; this check runs before Stop.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    Stop();
}

// Checks the page's object name, minimum size, captions, column count, spin box maxima and the tab
// order of the 24 listed widgets.
void SpellPageTest::formNamesAndFocusChain()
{
    DB_CustomSpell page;
    QCOMPARE(page.objectName(), QStringLiteral("DB_CustomSpellBase"));
    QCOMPARE(page.minimumSize(), QSize(530, 530));
    // Captions are found by object name as they stand; the label named TextDuration_2 must read
    // "Components:".
    const QList<QPair<const char*, const char*>> captions = {{"TextName", "Name:"},
                                                             {"TextSchool", "School:"},
                                                             {"TextDescriptor", "Descriptor:"},
                                                             {"TextDuration_2", "Components:"},
                                                             {"TextDuration", "Duration:"},
                                                             {"TextTargetArea", "Target/Area:"},
                                                             {"TextCastingTime", "Casting Time:"},
                                                             {"TextRange", "Range:"},
                                                             {"TextResistance", "Resistance:"},
                                                             {"TextSave", "Save:"},
                                                             {"TextText", "Text:"},
                                                             {"TextClass", "Class:"},
                                                             {"TextDomain", "Domain:"},
                                                             {"TextDiscipline", "Discipline:"},
                                                             {"TextLevel", "Level:"}};
    // A missing label fails with its object name as the message.
    for (const auto& [name, text] : captions) {
        auto* label = page.findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(label != nullptr, name);
        QCOMPARE(label->text(), QString::fromLatin1(text));
    }
    QCOMPARE(page.mTab->tabText(0), QStringLiteral("Spell Class"));
    QCOMPARE(page.mTab->widget(0)->objectName(), QStringLiteral("tab"));
    QCOMPARE(page.mList->columnCount(), 12);
    QCOMPARE(page.mToList->headerItem()->text(0), QStringLiteral("Class/Domain"));
    QCOMPARE(page.mCastingTime->maximum(), 999);
    QCOMPARE(page.mTabLevel->maximum(), 9);
    const QList<QWidget*> chain = {page.mList,
                                   page.mNewButton,
                                   page.mDeleteButton,
                                   page.mName,
                                   page.mSchool,
                                   page.mDescriptor,
                                   page.mComponents,
                                   page.mDuration,
                                   page.mTargetArea,
                                   page.mCastingTime,
                                   page.mCastingTimeUnits,
                                   page.mRange,
                                   page.mResistance,
                                   page.mSave,
                                   page.mText,
                                   page.mTabClass,
                                   page.mTabDomain,
                                   page.mTabDiscipline,
                                   page.mTabLevel,
                                   page.mTabAddButton,
                                   page.mToList,
                                   page.mTabDeleteButton,
                                   page.mTab,
                                   page.mAcceptButton};
    // The widget after each listed one in the focus chain must be the next listed one, once
    // widgets inside the previous one are stepped past. Any other widget in between fails with the
    // pair's object names, joined by an arrow.
    for (int i = 1; i < int(chain.size()); ++i) {
        QWidget* next = chain.at(i - 1)->nextInFocusChain();
        // The parts of a list, spin box or tab widget come between in the chain.
        while (next != chain.at(i) && chain.at(i - 1)->isAncestorOf(next))
            next = next->nextInFocusChain();
        QVERIFY2(next == chain.at(i),
                 qPrintable(chain.at(i - 1)->objectName() + QStringLiteral(" -> ") + chain.at(i)->objectName()));
    }
}

// Checks which spells the joins let through, the twelve column texts of a row, how shipped and
// user rows are marked, and what the form allows for each.
void SpellPageTest::joinsHideRowsAndRowsAreMarked()
{
    DB_CustomSpell page;
    page.ActivatePage();
    // Unloaded set, null GUID and every lookup the joins miss: not listed.
    QCOMPARE(Texts(page.mList), QStringList({QStringLiteral("Fireball"), QStringLiteral("Spark"), QStringLiteral("Ward")}));
    QTreeWidgetItem* fireball = RowWithGuid(page.mList, kFireball);
    QVERIFY(Greyed(fireball));
    QStringList texts;
    for (int column = 0; column < page.mList->columnCount(); ++column)
        texts.append(fireball->text(column));
    // Column texts come from the lookups. "1 standard action" joins CastTime 1 with the name of
    // TimeType 1, "V, S, M" is Components 7, and Set, Descriptor, School, Duration, Range, Save
    // and Resistance show their lookup names.
    QCOMPARE(texts, QStringList({"Fireball", "Core Rules", "Fire", "Evocation", "1 standard action", "Instantaneous", "V, S, M",
                                 "20-ft. radius", "Close", "Reflex half", "Yes", "A blast"}));
    // Spark, in the user set, carries 100 in its row data, and its stored backtick reads back as
    // an apostrophe in column 7, Target/Area.
    QCOMPARE(Data(RowWithGuid(page.mList, kSpark)), 100);
    QCOMPARE(RowWithGuid(page.mList, kSpark)->text(7), QStringLiteral("One creature's hand"));

    // The shipped first row is shown read-only; its levels are listed once each, read-only.
    QCOMPARE(page.GetRecordGuid(), kFireball);
    QCOMPARE(page.mName->text(), QStringLiteral("Fireball"));
    QVERIFY(!page.mDataFrame->isEnabled());
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    // The level tab stays enabled for a shipped spell; only its level rows are greyed and the
    // level Remove button is off.
    QVERIFY(page.mTab->isEnabled());
    // Two of Fireball's four stored level rows are listed, War and Wizard, both at 3, in name
    // order.
    QCOMPARE(Texts(page.mToList), QStringList({QStringLiteral("War"), QStringLiteral("Wizard")}));
    QCOMPARE(Texts(page.mToList, 2), QStringList({QStringLiteral("3"), QStringLiteral("3")}));
    QVERIFY(Greyed(page.mToList->topLevelItem(0)) && Greyed(page.mToList->topLevelItem(1)));
    QVERIFY(!page.mTabDeleteButton->isEnabled());

    PickSpell(page.mList, kSpark);
    QVERIFY(page.IsUserRecord());
    QVERIFY(page.mDataFrame->isEnabled());
    QVERIFY(page.mAcceptButton->isEnabled());
    QVERIFY(page.mDeleteButton->isEnabled());
    QCOMPARE(page.mTargetArea->text(), QStringLiteral("One creature's hand"));
    QCOMPARE(page.mText->toPlainText(), QStringLiteral("Spark' text"));
    QCOMPARE(page.mSchool->currentText(), QStringLiteral("Abjuration"));
    QCOMPARE(page.mComponents->currentText(), QStringLiteral("V, S"));
    QCOMPARE(page.mCastingTimeUnits->currentText(), QStringLiteral("round"));
    QCOMPARE(page.mDuration->currentText(), QStringLiteral("1 min./level"));
    // Spark's levels from two sets are mixed. The shipped Cleric row is greyed, the user's
    // Telepathy row carries 100, and the Wizard row shows the set "User" in column 1.
    QCOMPARE(Texts(page.mToList), QStringList({QStringLiteral("Cleric"), QStringLiteral("Telepathy"), QStringLiteral("Wizard")}));
    QVERIFY(Greyed(RowNamed(page.mToList, QStringLiteral("Cleric"))));
    QCOMPARE(Data(RowNamed(page.mToList, QStringLiteral("Telepathy"))), 100);
    QCOMPARE(RowNamed(page.mToList, QStringLiteral("Wizard"))->text(1), QStringLiteral("User"));
}

// The page keeps the spells it read for its next opening, yet a spell written since, through
// the program or by another program, is listed when the page opens again.
void SpellPageTest::reopenedPageShowsSpellsWrittenSince()
{
    // The message log is emptied first, so the final count covers only this test's openings and
    // writes.
    Reports().messages.clear();
    const QString insert = QStringLiteral(
        "INSERT INTO [info Spell] (Guid, Name, SetType, SchoolId, CastTime, TimeType, Components, [Target/Area], Range,"
        " Duration, Save, [Spell Resistance], Descriptors, HelpText) VALUES (%1, '%2', %3, %4, 1, 1, 1, '', 2, 1, 0, 0, 0, '')");
    // Each call builds and destroys a page; the constructor alone fills the list, with no
    // ActivatePage.
    const auto listed = [] {
        DB_CustomSpell page;
        return Texts(page.mList);
    };
    // Two openings with nothing written in between must list the same three spells, so the kept
    // list neither loses nor doubles rows.
    QCOMPARE(listed(), QStringList({QStringLiteral("Fireball"), QStringLiteral("Spark"), QStringLiteral("Ward")}));
    QCOMPARE(listed(), QStringList({QStringLiteral("Fireball"), QStringLiteral("Spark"), QStringLiteral("Ward")}));

    // Glow, written through the program's own connection, must sort between Fireball and Spark on
    // the next opening.
    QVERIFY(Exec(insert.arg(Q(G(560)), QStringLiteral("Glow"), Q(kSetUser), Q(kAbjuration))));
    QCOMPARE(listed(),
             QStringList({QStringLiteral("Fireball"), QStringLiteral("Glow"), QStringLiteral("Spark"), QStringLiteral("Ward")}));

    // A second ODBC connection to the same SQLite file plays the other program; its insert of Hush
    // must show as well.
    std::unique_ptr<odbc::Connection> other(
        odbc::DriverManager::getConnection(QStringLiteral("Driver=SQLite3;Database=") + QString(DDatabase::GetPath())));
    QVERIFY(other != nullptr);
    std::unique_ptr<odbc::Statement> statement(other->createStatement());
    QCOMPARE(statement->executeUpdate(insert.arg(Q(G(561)), QStringLiteral("Hush"), Q(kSetUser), Q(kAbjuration))), 1);
    QCOMPARE(listed(), QStringList({QStringLiteral("Fireball"), QStringLiteral("Glow"), QStringLiteral("Hush"),
                                    QStringLiteral("Spark"), QStringLiteral("Ward")}));
    // None of the openings or writes may have raised a message.
    QCOMPARE(Reports().count(), 0);
}

// The checks treat Components as a bit set read in the order the 255 row lists: 1 V, 2 S, 4 M, 8
// F, 16 DF, 32 XP, 64 MDF, 128 FDF. So 7 = 1+2+4 gives "V, S, M" and 48 = 16+32 gives "DF, XP".
// Zero gives an empty text, not "None".
void SpellPageTest::componentsText_data()
{
    QTest::addColumn<int>("components");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "";
    QTest::newRow("V, S, M") << 7 << "V, S, M";
    QTest::newRow("divine focus and experience") << 48 << "DF, XP";
    QTest::newRow("every bit") << 255 << "V, S, M, F, DF, XP, MDF, FDF";
}

void SpellPageTest::componentsText()
{
    QFETCH(int, components);
    QFETCH(QString, text);
    // ComponentsText is called as a static function, with no page built.
    QCOMPARE(DB_CustomSpell::ComponentsText(components), text);
}

// Creates a spell through the shown form with real clicks, then checks the stored row, the list
// row that replaces it, and a fresh page's reading of it.
void SpellPageTest::newSpellIsStoredAsTyped()
{
    {
        DB_CustomSpell page;
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.ActivatePage();
        QVERIFY(ClickRow(page.mList, RowWithGuid(page.mList, kSpark)));
        // New is pressed while Spark is shown. Mode 0 and a null GUID mark an unsaved record, and
        // combos such as the school keep Spark's entries.
        QTest::mouseClick(page.mNewButton, Qt::LeftButton);
        QCOMPARE(page.GetMode(), 0);
        QVERIFY(page.GetRecordGuid().isNull());
        QVERIFY(page.mName->text().isEmpty());
        // Nothing stored yet to remove, and no levels for a spell not stored.
        QVERIFY(!page.mDeleteButton->isEnabled());
        QCOMPARE(page.mToList->topLevelItemCount(), 0);
        QVERIFY(!page.mTab->isEnabled());
        QVERIFY(page.mDataFrame->isEnabled());
        QCOMPARE(page.mSchool->currentText(), QStringLiteral("Abjuration"));

        const QString typed = QStringLiteral("Łukasz's Orb");
        TypeText(page.mName, typed);
        // The components entry is found by its data 7, not by its text, and is then clicked like a
        // user would.
        QVERIFY(ClickComboEntry(page.mComponents, page.mComponents->itemText(Util::GetIndexOfItemWithData(page.mComponents, 7))));
        // Target/Area and Text keep the row the list showed before New: typed over.
        RetypeText(page.mTargetArea, QStringLiteral("caster's palm"));
        RetypeText(page.mText, QStringLiteral("Mage's note"));
        QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);

        // Rows joins the selected columns with '|'. The typed name is looked up with its
        // apostrophe stored as a backtick.
        const QStringList rows = Rows(QStringLiteral("SELECT Guid, SetType, SchoolId, Components, [Target/Area], HelpText, Range,"
                                                     " TimeType FROM [info Spell] WHERE Name='Łukasz`s Orb'"));
        QCOMPARE(rows.size(), 1);
        const QStringList values = rows.first().split(QLatin1Char('|'));
        const QUuid guid = QUuid::fromString(values.at(0));
        // GUIDs come back lower-case and in braces. Range 2 and TimeType 2 are Spark's values,
        // kept in the form that New left.
        QCOMPARE(values.mid(1),
                 QStringList({kSetUser.toString(QUuid::WithBraces).toLower(), kAbjuration.toString(QUuid::WithBraces).toLower(),
                              "7", "caster`s palm", "Mage`s note", "2", "2"}));
        // After Accept the page is in mode 1 on the stored GUID. The new row, a
        // UIListViewCompositeItem, is current and selected, and shows the name with its apostrophe
        // again.
        QCOMPARE(page.GetMode(), 1);
        QCOMPARE(page.GetRecordGuid(), guid);
        QTreeWidgetItem* row = page.mList->currentItem();
        QVERIFY(row != nullptr && row->isSelected());
        QVERIFY(dynamic_cast<UIListViewCompositeItem*>(row) != nullptr);
        QCOMPARE(row->text(0), typed);
        QCOMPARE(row->text(1), QStringLiteral("User"));
        QCOMPARE(row->text(6), QStringLiteral("V, S, M"));
        QCOMPARE(row->text(7), QStringLiteral("caster's palm"));
        QCOMPARE(Data(row), 100);
        QVERIFY(page.mDeleteButton->isEnabled());
        QVERIFY(page.mTab->isEnabled());
    }
    // Read again, the row shows the lookup's names.
    DB_CustomSpell again;
    QTreeWidgetItem* row = RowNamed(again.mList, QStringLiteral("Łukasz's Orb"));
    QVERIFY(row != nullptr);
    QCOMPARE(row->text(1), QStringLiteral("User"));
    QCOMPARE(row->text(6), QStringLiteral("V, S, M"));
}

void SpellPageTest::acceptWritesOnlyChangedFields()
{
    DB_CustomSpell shown;
    shown.ActivatePage();
    // Components 5 has no entry in the box, which keeps the shipped spell's entry: an Accept
    // of the name and the save must keep the stored 5.
    QVERIFY(Exec(QStringLiteral("UPDATE [info Spell] SET Components=5 WHERE Guid=%1").arg(Q(kSpark))));
    PickSpell(shown.mList, kSpark);
    QCOMPARE(shown.mComponents->currentText(), QStringLiteral("V, S, M"));
    shown.mName->setText(QStringLiteral("Spark Renamed"));
    shown.mSave->setCurrentIndex(shown.mSave->findText(QStringLiteral("Reflex half")));
    // Columns named with a slash and a blank are written too.
    shown.mTargetArea->setText(QStringLiteral("A dwarf's beard"));
    shown.mResistance->setCurrentIndex(shown.mResistance->findText(QStringLiteral("Yes")));
    // Name, Save, Target/Area and Resistance changed while Components did not, so the row must
    // keep 5. The changed columns store 1, the Ids of "Reflex half" and "Yes", and the typed
    // apostrophe as a backtick.
    shown.mAcceptButton->click();
    QCOMPARE(Rows(QStringLiteral("SELECT Name, Components, Save, [Target/Area], [Spell Resistance] FROM [info Spell] WHERE"
                                 " Guid=%1")
                      .arg(Q(kSpark))),
             QStringList(QStringLiteral("Spark Renamed|5|1|A dwarf`s beard|1")));
    // The list row is updated in place with the new name and the Save name in column 9.
    QTreeWidgetItem* row = shown.mList->currentItem();
    QCOMPARE(row->text(0), QStringLiteral("Spark Renamed"));
    QCOMPARE(row->text(1), QStringLiteral("User"));
    QCOMPARE(row->text(9), QStringLiteral("Reflex half"));

    // Removed meanwhile: Accept says so and writes nothing.
    QVERIFY(Exec(QStringLiteral("DELETE FROM [info Spell] WHERE Guid=%1").arg(Q(kSpark))));
    // The message count before this Accept is kept, since earlier steps may have added messages;
    // exactly one more is expected.
    const int messages = Reports().count();
    shown.mName->setText(QStringLiteral("Again"));
    shown.mAcceptButton->click();
    QCOMPARE(Reports().count(), messages + 1);
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("no longer in the database")));
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell] WHERE Name='Again'")), 0);
}

// answer is the button the recorder returns to the confirmation. levelsRefused adds a trigger that
// aborts every delete on the level table.
void SpellPageTest::removalTakesTheLevels_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("levelsRefused");
    QTest::newRow("No") << int(QMessageBox::No) << false;
    QTest::newRow("Yes") << int(QMessageBox::Yes) << false;
    QTest::newRow("Yes, levels refused") << int(QMessageBox::Yes) << true;
}

void SpellPageTest::removalTakesTheLevels()
{
    QFETCH(int, answer);
    QFETCH(bool, levelsRefused);
    // With the trigger in place, SQLite aborts any DELETE of level rows with the message 'kept'.
    if (levelsRefused)
        QVERIFY(Exec(
            QStringLiteral("CREATE TRIGGER Kept BEFORE DELETE ON [info Spell Level] BEGIN SELECT RAISE(ABORT, 'kept'); END;")));
    DB_CustomSpell page;
    page.ActivatePage();
    PickSpell(page.mList, kSpark);
    const int rows = page.mList->topLevelItemCount();
    const int messages = Reports().count();
    // answerNext primes the recorder to answer the next question box; that box must be the
    // deletion confirmation, defaulting to No.
    Reports().answerNext(QMessageBox::StandardButton(answer));
    page.mDeleteButton->click();
    QCOMPARE(Reports().messages.at(messages).title, QStringLiteral("Item deletion confirmation"));
    QCOMPARE(Reports().messages.at(messages).defaultButton, QMessageBox::No);
    // Only Yes with no trigger removes anything. With the trigger, a "Query failed" message
    // follows the confirmation.
    const bool gone = answer == QMessageBox::Yes && !levelsRefused;
    if (levelsRefused) {
        QCOMPARE(Reports().count(), messages + 2);
        QCOMPARE(Reports().messages.last().title, QStringLiteral("Query failed"));
    }
    // The spell goes with its levels of every set, shipped ones too, or nothing goes.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell] WHERE Guid=%1").arg(Q(kSpark))), gone ? 0 : 1);
    // Spark's three rows include the shipped Cleric 1, and they go along with it, while Fireball's
    // four rows stay.
    QCOMPARE(Levels(kSpark), gone ? 0 : 3);
    QCOMPARE(Levels(kFireball), 4);
    QCOMPARE(page.mList->topLevelItemCount(), gone ? rows - 1 : rows);
    QCOMPARE(RowWithGuid(page.mList, kSpark) != nullptr, !gone);
    // The list shows the levels of the spell now shown.
    QCOMPARE(page.GetRecordGuid(), dynamic_cast<UIListViewGuidItem*>(page.mList->currentItem())->GetGuid());
    // After a removal the page shows a remaining spell. Fireball lists its two joined levels and
    // Ward none, so 2 or 0; if Spark stays, its three.
    QCOMPARE(page.mToList->topLevelItemCount(), gone ? (page.GetRecordGuid() == kFireball ? 2 : 0) : 3);
}

// Each pick is a box letter (C class, D domain, P discipline), a colon and the entry text.
// expected is class|domain|discipline after the picks run in order. For example, "C:Wizard D:War
// C:Wizard": War clears Wizard, then Wizard clears War, leaving "Wizard|None|None".
void SpellPageTest::levelChoicesClearEachOther_data()
{
    QTest::addColumn<bool>("revised");
    QTest::addColumn<QString>("picks");
    QTest::addColumn<QString>("expected");
    QTest::newRow("class clears domain") << false << "C:Wizard D:War C:Wizard"
                                         << "Wizard|None|None";
    QTest::newRow("class clears discipline") << false << "P:Telepathy C:Wizard"
                                             << "Wizard|None|None";
    QTest::newRow("domain clears class and discipline") << false << "C:Wizard D:War"
                                                        << "None|War|None";
    QTest::newRow("discipline clears class") << false << "C:Psion P:Telepathy"
                                             << "None|None|Telepathy";
    QTest::newRow("discipline clears domain") << false << "D:War P:Telepathy"
                                              << "None|None|Telepathy";
    QTest::newRow("none clears nothing") << false << "D:War C:None"
                                         << "None|War|None";
    QTest::newRow("psion clears discipline") << false << "P:Telepathy C:Psion"
                                             << "Psion|None|None";
    // With revised psionics a Psion class and a discipline stand together, whichever is picked
    // first; other classes still exclude a discipline.
    QTest::newRow("revised: psion keeps discipline") << true << "P:Telepathy C:Psion"
                                                     << "Psion|None|Telepathy";
    QTest::newRow("revised: discipline keeps psion") << true << "C:Psion P:Telepathy"
                                                     << "Psion|None|Telepathy";
    QTest::newRow("revised: discipline clears wizard") << true << "C:Wizard P:Telepathy"
                                                       << "None|None|Telepathy";
    QTest::newRow("revised: wizard clears discipline") << true << "P:Telepathy C:Wizard"
                                                       << "Wizard|None|None";
    QTest::newRow("revised: domain clears psion and discipline") << true << "C:Psion P:Telepathy D:War"
                                                                 << "None|War|None";
}

void SpellPageTest::levelChoicesClearEachOther()
{
    QFETCH(bool, revised);
    QFETCH(QString, picks);
    QFETCH(QString, expected);
    // The switch is declared before the page, so it outlives it and the page sees it for its whole
    // life.
    RevisedPsionics psionics(revised);
    DB_CustomSpell page;
    page.ActivatePage();
    // Every choice starts at its "none" entry; classes are the casters, "None" on top.
    QCOMPARE(page.mTabClass->itemText(0), QStringLiteral("None"));
    // Four classes are offered: None, Wizard, Cleric and Psion. Fighter, with CastType 0 like
    // None, is left out.
    QCOMPARE(page.mTabClass->count(), 4);
    QCOMPARE(page.mTabClass->currentText() + QLatin1Char('|') + page.mTabDomain->currentText() + QLatin1Char('|') +
                 page.mTabDiscipline->currentText(),
             QStringLiteral("None|None|None"));
    // Add starts disabled, with no class, domain or discipline chosen.
    QVERIFY(!page.mTabAddButton->isEnabled());
    // Picks go through ChooseEntry, so the activated signal runs the clearing logic. A missing
    // entry fails with the pick's text.
    for (const QString& pick : picks.split(QLatin1Char(' '))) {
        QComboBox* box = pick.startsWith(QLatin1Char('C'))   ? page.mTabClass
                         : pick.startsWith(QLatin1Char('D')) ? page.mTabDomain
                                                             : page.mTabDiscipline;
        QVERIFY2(ChooseEntry(box, pick.mid(2)), qPrintable(pick));
    }
    QCOMPARE(page.mTabClass->currentText() + QLatin1Char('|') + page.mTabDomain->currentText() + QLatin1Char('|') +
                 page.mTabDiscipline->currentText(),
             expected);
}

void SpellPageTest::levelsAreAddedAndRemoved()
{
    DB_CustomSpell page;
    page.ActivatePage();
    PickSpell(page.mList, kSpark);
    // Add stays disabled until a class, domain or discipline is chosen that the spell has no level
    // row for yet.
    QVERIFY(!page.mTabAddButton->isEnabled());
    // One row per class whatever its level: the Wizard has his.
    QVERIFY(ChooseEntry(page.mTabClass, QStringLiteral("Wizard")));
    QVERIFY(!page.mTabAddButton->isEnabled());
    QVERIFY(ChooseEntry(page.mTabClass, QStringLiteral("Psion")));
    QVERIFY(page.mTabAddButton->isEnabled());
    page.mTabLevel->setValue(4);
    page.mTabAddButton->click();
    // The Psion row is stored in the user set, with the null GUID as its domain and the spin box's
    // level 4.
    QCOMPARE(Levels(kSpark, QStringLiteral(" AND ClassId=%1 AND DomainId='{00000000-0000-0000-0000-000000000000}' AND Level=4"
                                           " AND SetType=%2")
                                .arg(Q(kClassPsion), Q(kSetUser))),
             1);
    QTreeWidgetItem* psion = RowNamed(page.mToList, QStringLiteral("Psion"));
    QVERIFY(psion != nullptr);
    QCOMPARE(psion->text(1) + QLatin1Char('|') + psion->text(2), QStringLiteral("User|4"));
    QCOMPARE(Data(psion), 100);
    // Add turns off again once Psion has its row. Choosing the Dreams domain, which the spell
    // lacks, turns it back on.
    QVERIFY(!page.mTabAddButton->isEnabled());
    QVERIFY(ChooseEntry(page.mTabDomain, QStringLiteral("Dreams")));
    QVERIFY(page.mTabAddButton->isEnabled());
    page.mTabLevel->setValue(2);
    page.mTabAddButton->click();
    QTreeWidgetItem* dreams = RowNamed(page.mToList, QStringLiteral("Dreams"));
    QVERIFY(dreams != nullptr);

    // Remove takes the row it deleted, which is the selected one even when another is current.
    page.mToList->setCurrentItem(psion);
    QVERIFY(psion->isSelected());
    // NoUpdate moves the current item to Dreams without selecting it, so Psion stays selected
    // while Dreams is current.
    page.mToList->setCurrentItem(dreams, 0, QItemSelectionModel::NoUpdate);
    QVERIFY(psion->isSelected() && !dreams->isSelected());
    QVERIFY(page.mTabDeleteButton->isEnabled());
    const int messages = Reports().count();
    page.mTabDeleteButton->click();
    // Removing a level asks nothing, so no message is added.
    QCOMPARE(Reports().count(), messages);
    QCOMPARE(Levels(kSpark, QStringLiteral(" AND ClassId=%1").arg(Q(kClassPsion))), 0);
    QCOMPARE(Levels(kSpark, QStringLiteral(" AND DomainId=%1").arg(Q(kDomainDreams))), 1);
    QVERIFY(RowNamed(page.mToList, QStringLiteral("Psion")) == nullptr);
    QVERIFY(RowNamed(page.mToList, QStringLiteral("Dreams")) != nullptr);

    // A shipped level cannot be removed.
    page.mToList->setCurrentItem(RowNamed(page.mToList, QStringLiteral("Cleric")));
    QVERIFY(!page.mTabDeleteButton->isEnabled());
    // With nothing selected, the slot is called directly. It must remove nothing, leaving Spark's
    // Wizard, Telepathy, Cleric and Dreams rows: 4.
    page.mToList->clearSelection();
    page.slot_tab_delete();
    QCOMPARE(Levels(kSpark), 4);
}

// Under revised psionics, a Psion level with a discipline is one row with ClassId Psion and the
// discipline in DomainId, listed as "Psion/Clairsentience".
void SpellPageTest::revisedPsionLevelKeepsBothNames()
{
    RevisedPsionics psionics(true);
    DB_CustomSpell page;
    page.ActivatePage();
    PickSpell(page.mList, kSpark);
    QVERIFY(ChooseEntry(page.mTabClass, QStringLiteral("Psion")));
    QVERIFY(ChooseEntry(page.mTabDiscipline, QStringLiteral("Clairsentience")));
    QVERIFY(page.mTabAddButton->isEnabled());
    page.mTabLevel->setValue(3);
    page.mTabAddButton->click();
    QCOMPARE(
        Levels(kSpark, QStringLiteral(" AND ClassId=%1 AND DomainId=%2 AND Level=3").arg(Q(kClassPsion), Q(kClairsentience))), 1);
    QVERIFY(RowNamed(page.mToList, QStringLiteral("Psion/Clairsentience")) != nullptr);
    // Showing Fireball and then Spark again rebuilds the level list from the database, so the
    // combined name and the level 3 are read back rather than kept from the add.
    PickSpell(page.mList, kFireball);
    PickSpell(page.mList, kSpark);
    QTreeWidgetItem* row = RowNamed(page.mToList, QStringLiteral("Psion/Clairsentience"));
    QVERIFY(row != nullptr);
    QCOMPARE(row->text(1) + QLatin1Char('|') + row->text(2), QStringLiteral("User|3"));
    QVERIFY(!page.mTabAddButton->isEnabled());
}

void SpellPageTest::noLevelWithoutASpell()
{
    // Counts level rows whose spell Id is the null GUID, which an add with no stored spell would
    // write.
    const QString nullSpell =
        QStringLiteral("SELECT COUNT(*) FROM [info Spell Level] WHERE Id='{00000000-0000-0000-0000-000000000000}'");
    {
        DB_CustomSpell page;
        page.ActivatePage();
        PickSpell(page.mList, kSpark);
        const int rows = page.mList->topLevelItemCount();
        // After New no stored spell stands behind the form, so Add stays off with Psion chosen,
        // and calling its slot directly writes nothing.
        page.mNewButton->click();
        QVERIFY(ChooseEntry(page.mTabClass, QStringLiteral("Psion")));
        QVERIFY(!page.mTabAddButton->isEnabled());
        page.slot_tab_add();
        QCOMPARE(Count(nullSpell), 0);
        // Remove while a new spell is entered asks nothing and removes nothing.
        const int messages = Reports().count();
        page.slot_delete();
        QCOMPARE(Reports().count(), messages);
        QCOMPARE(page.mList->topLevelItemCount(), rows);
        QCOMPARE(Levels(kSpark), 3);
    }
    // With no spell at all nothing is shown and no level can be added; New and Accept store
    // the first spell.
    QVERIFY(Exec(QStringLiteral("DELETE FROM [info Spell]")));
    DB_CustomSpell page;
    page.ActivatePage();
    QCOMPARE(page.mList->topLevelItemCount(), 0);
    QVERIFY(page.GetRecordGuid().isNull());
    // With the list empty, the form, Accept and Remove are all off, yet New still works.
    QVERIFY(!page.mDataFrame->isEnabled());
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(ChooseEntry(page.mTabClass, QStringLiteral("Wizard")));
    QVERIFY(!page.mTabAddButton->isEnabled());
    page.slot_tab_add();
    QCOMPARE(Count(nullSpell), 0);
    page.mNewButton->click();
    page.mName->setText(QStringLiteral("First"));
    page.mAcceptButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell] WHERE Name='First'")), 1);
    QCOMPARE(Texts(page.mList), QStringList(QStringLiteral("First")));
    // Once stored, the first spell takes levels, and choosing Wizard turns Add on.
    QVERIFY(ChooseEntry(page.mTabClass, QStringLiteral("Wizard")));
    QVERIFY(page.mTabAddButton->isEnabled());
}

void SpellPageTest::bundledSpellsReachThePicker()
{
    QString why;
    QVERIFY2(StartBundled(&why), qPrintable(why));
    // The picker offers the classes of the cached map, which earlier databases filled.
    Class::reloadMap();
    DB_Window window;
    DB_WindowFrame* frame = window.GetFrame();
    // Choosing the "Spells" entry in the frame list brings up the page that GetPage(kPageSpells)
    // returns; no override cursor may remain afterwards.
    const QList<QListWidgetItem*> kinds = frame->mFrameList->findItems(QStringLiteral("Spells"), Qt::MatchExactly);
    QCOMPARE(kinds.size(), 1);
    frame->mFrameList->setCurrentItem(kinds.first());
    auto* page = qobject_cast<DB_CustomSpell*>(frame->GetPage(DB_WindowFrame::kPageSpells));
    QVERIFY(page != nullptr);
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Every shipped spell is listed: its lookups are all there.
    const int spells =
        Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell] WHERE Guid<>'{00000000-0000-0000-0000-000000000000}'"));
    // The count leaves out a null-GUID row, which the list never shows; the lower bound only
    // checks that the bundled spells were loaded.
    QVERIFY(spells > 600);
    QCOMPARE(page->mList->topLevelItemCount(), spells);
    // A spell's levels are listed once each: class-only rows are not doubled by the union.
    for (const QString& name : {QStringLiteral("Fireball"), QStringLiteral("Cure Light Wounds"), QStringLiteral("Mind Thrust")}) {
        QTreeWidgetItem* row = RowNamed(page->mList, name);
        QVERIFY2(row != nullptr, qPrintable(name));
        page->mList->setCurrentItem(row);
        // The level list must show exactly as many rows as the table holds for the spell, and at
        // least one.
        QCOMPARE(page->mToList->topLevelItemCount(), Levels(page->GetRecordGuid()));
        QVERIFY(page->mToList->topLevelItemCount() > 0);
    }

    // A new user spell with a Wizard level 1 must then be offered by the spell picker.
    page->mNewButton->click();
    page->mName->setText(QStringLiteral("Zeno Spark"));
    page->mAcceptButton->click();
    QCOMPARE(page->mList->currentItem()->text(0), QStringLiteral("Zeno Spark"));
    QVERIFY(ChooseEntry(page->mTabClass, QStringLiteral("Wizard")));
    page->mTabLevel->setValue(1);
    QVERIFY(page->mTabAddButton->isEnabled());
    page->mTabAddButton->click();

    // Setup gets an empty array. Then Level 1 and Wizard are chosen, each followed by a direct
    // call of its change handler, and Zeno Spark must appear among the spells offered.
    PickerSpells picker(nullptr, "PickerSpells", true, 0, 3, 1);
    FCPointerArray<DSpell> none(kFCCounting);
    picker.Setup(none);
    const int level = picker.mCombo1->findText(QStringLiteral("Level 1"));
    QVERIFY(level >= 0);
    picker.mCombo1->setCurrentIndex(level);
    picker.Combo1Changed(level);
    const int wizard = picker.mCombo2->findText(QStringLiteral("Wizard"));
    QVERIFY(wizard >= 0);
    picker.mCombo2->setCurrentIndex(wizard);
    picker.Combo2Changed(wizard);
    QVERIFY(RowNamed(picker.mFromList, QStringLiteral("Zeno Spark")) != nullptr);
}

// A text of several paragraphs leaves its row one line high, as every other row: the list
// shows many spells at once, and the clicked spell's Text field below it the whole text.
void SpellPageTest::rowsShowTheTextOnOneLine()
{
    // Fireball's text has a blank line and Spark's a CRLF break; both must collapse to single
    // spaces in the list column.
    const QString fireball =
        QStringLiteral("A blast of flame.\n\nIt deals 1d6 points of fire damage per caster level.\nReflex half.");
    QVERIFY(Exec(QStringLiteral("UPDATE [info Spell] SET HelpText='%1' WHERE Guid=%2").arg(fireball, Q(kFireball))));
    QVERIFY(Exec(
        QStringLiteral("UPDATE [info Spell] SET HelpText='Sparks.' || char(13) || char(10) || 'Dazzled 1 round.' WHERE Guid=%1")
            .arg(Q(kSpark))));
    DB_CustomSpell page;
    page.resize(700, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.ActivatePage();
    // Row heights are measured only after Settled reports that the shown page has settled.
    QVERIFY(Settled(&page));
    QTreeWidgetItem* ward = RowWithGuid(page.mList, kWard);
    QTreeWidgetItem* blast = RowWithGuid(page.mList, kFireball);
    QTreeWidgetItem* spark = RowWithGuid(page.mList, kSpark);
    QVERIFY(ward != nullptr && blast != nullptr && spark != nullptr);
    // Ward's empty text gives the height of a plain one-line row, which the two multi-line texts
    // must match.
    const int line = page.mList->visualItemRect(ward).height();
    QCOMPARE(page.mList->visualItemRect(blast).height(), line);
    QCOMPARE(page.mList->visualItemRect(spark).height(), line);
    // The text is the last column, index 11 of 12.
    const int text = page.mList->columnCount() - 1;
    // Each run of line breaks becomes one space, so the blank line after "flame." leaves a single
    // space before "It".
    QCOMPARE(blast->text(text),
             QStringLiteral("A blast of flame. It deals 1d6 points of fire damage per caster level. Reflex half."));
    QCOMPARE(spark->text(text), QStringLiteral("Sparks. Dazzled 1 round."));

    QVERIFY(ClickRow(page.mList, blast));
    // The Text field shows the stored text with all its line breaks.
    QCOMPARE(page.mText->toPlainText(), fireball);

    // The user's own spell, its text retyped over two lines, keeps a one-line row.
    QVERIFY(ClickRow(page.mList, spark));
    page.mText->setPlainText(QStringLiteral("Sparks fly.\nDazzled 2 rounds."));
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
    spark = RowWithGuid(page.mList, kSpark);
    QVERIFY(spark != nullptr);
    QCOMPARE(spark->text(text), QStringLiteral("Sparks fly. Dazzled 2 rounds."));
    QCOMPARE(page.mList->visualItemRect(spark).height(), line);
    // The database keeps the typed line break; only the list row joins the lines.
    QCOMPARE(Rows(QStringLiteral("SELECT HelpText FROM [info Spell] WHERE Guid=%1").arg(Q(kSpark))),
             QStringList({QStringLiteral("Sparks fly.\nDazzled 2 rounds.")}));
}

void SpellPageTest::screenshot()
{
    // Runs only when VALTOR_SCREENSHOT_DIR names a folder, and saves customize-spell.png there.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    QString why;
    QVERIFY2(StartBundled(&why), qPrintable(why));
    // A user spell with a class and a domain level among the shipped spells.
    DB_CustomSpell page;
    page.ActivatePage();
    page.resize(900, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Fireball is made current first, so New starts from its form entries.
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Fireball")));
    page.mNewButton->click();
    page.mName->setText(QStringLiteral("Zeno's Spark"));
    page.mTargetArea->setText(QStringLiteral("One creature's hand"));
    page.mText->setPlainText(QStringLiteral("A spark leaps from the caster's hand."));
    page.mAcceptButton->click();
    QVERIFY(ChooseEntry(page.mTabClass, QStringLiteral("Wizard")));
    page.mTabLevel->setValue(1);
    page.mTabAddButton->click();
    QVERIFY(ChooseEntry(page.mTabDomain, QStringLiteral("Fire")));
    page.mTabLevel->setValue(2);
    page.mTabAddButton->click();
    // Every column but the last, the text, is fitted to its contents; the level list is fitted in
    // full.
    for (int column = 0; column < page.mList->columnCount() - 1; ++column)
        page.mList->resizeColumnToContents(column);
    for (int column = 0; column < page.mToList->columnCount(); ++column)
        page.mToList->resizeColumnToContents(column);
    QVERIFY(page.grab().save(folder + QStringLiteral("/customize-spell.png")));
}
