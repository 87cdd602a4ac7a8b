/*
 * Drives the class feature dialog and the spell table dialog against a test database, checking
 * both what the widgets offer and what ends up in [info Class Features], [info Spells Per Day] and
 * [info Spells Can Know] for the user class. Each test inserts its rows with Exec, builds a dialog
 * with SetupForClass, then changes widgets and calls the dialog's slots directly, in the order a
 * user's choice would fire them. The helpers below read the tables back as pipe-joined rows, which
 * are compared with expected strings. init starts the database and reloads the class map before
 * each test, and cleanup stops it afterwards.
 */
#include "tests/customize/ClassDialogsTest.h"

#include "Customize/ClassFeature.h"
#include "tests/customize/ClassRows.h"
#include "tests/customize/CustomizeWorld.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/CutCaptions.h"
#include "Customize/SpellTable.h"
#include "editor/common/Util.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>

using namespace cw;
using namespace cr;

namespace {

// Lower-case braced text, the form in which the expected row strings spell GUIDs.
QString ClassGuid(const QUuid& guid) { return guid.toString(QUuid::WithBraces).toLower(); }
// The null GUID in that same form; a row with no chosen entry expects it in DataGuid.
const QString kClassNull = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

// Selects a feature kind as a user would: the combo index is set first and the slot called after,
// so the slot reads the new entry. A QVERIFY here returns only from this helper, so a missing
// feature lets the test run on and fail at a later check.
void ChooseFeature(ClassFeature& dialog, const QUuid& feature)
{
    const int index = Util::GetIndexOfItemWithGuid(dialog.mFeature, feature);
    QVERIFY(index >= 0);
    dialog.mFeature->setCurrentIndex(index);
    dialog.slot_FeatureChanged(index);
}

// The user class's feature rows in insertion order as Level|Data|DataGuid|Var1|Var2, the layout of
// every stored string in featureBoxesAndStoredColumns.
QStringList Features()
{
    return Rows(
        QStringLiteral("SELECT Level, Data, DataGuid, Var1, Var2 FROM [info Class Features] WHERE ClassId=%1 ORDER BY rowid")
            .arg(Q(kClassUser)));
}

// One row per level as SubId, the ten spell-level counts and LevelNeedingBonus; the table defaults
// to spells per day, and the same query reads spells known.
QStringList SpellRows(const QString& table = QStringLiteral("[info Spells Per Day]"))
{
    return Rows(QStringLiteral("SELECT SubId, [0], [1], [2], [3], [4], [5], [6], [7], [8], [9], LevelNeedingBonus FROM %1"
                               " WHERE Id=%2 ORDER BY SubId")
                    .arg(table, Q(kClassUser)));
}

// Reads the ten spin cells of one table row; a missing cell gives -99, a value no cell holds, so
// an absent editor cannot pass for an empty count of -1.
QList<int> RowValues(SpellTable& table, int row)
{
    QList<int> values;
    for (int column = 0; column < 10; ++column)
        values.append(table.Cell(row, column) != nullptr ? table.Cell(row, column)->GetValue() : -99);
    return values;
}

} // namespace

void ClassDialogsTest::init()
{
    QString why;
    QVERIFY2(Start(&why, Sql()), qPrintable(why));
    // The class map outlives the database it was read from.
    Class::reloadMap();
    Class::preloadMap();
    // Cleared so that saw and count see only what this test reports, and no queued answer is left
    // over from another test.
    Reports().messages.clear();
    Reports().answers.clear();
}

void ClassDialogsTest::cleanup() { Stop(); }

// Each row names a feature kind, the boxes enabled once its Data entry is chosen, the entries to
// pick, the spin value, and the single row expected as Level|Data|DataGuid|Var1|Var2. Level is
// always 2 from the test's level spin; Data -1, Var -1 and the null GUID mark columns that a kind
// does not use.
void ClassDialogsTest::featureBoxesAndStoredColumns_data()
{
    // Boxes: D(ata), 1 (Var1), 2 (Var2), v(alue); then the entry texts chosen and the row stored.
    QTest::addColumn<QUuid>("feature");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("var1");
    QTest::addColumn<QString>("var2");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("feat") << kFeatureBonusFeat << "D"
                          << "Dodge"
                          << ""
                          << "" << 0 << QStringLiteral("2|-1|%1|-1|-1").arg(ClassGuid(kFeatDodge));
    QTest::newRow("no parameter") << kFeatureEvasion << ""
                                  << ""
                                  << ""
                                  << "" << 0 << QStringLiteral("2|-1|%1|-1|-1").arg(kClassNull);
    // Choosing Large stores 5 in Data with the null GUID: a size keeps its choice as a number, not
    // as an entry GUID.
    QTest::newRow("size") << kFeatureSize << "D"
                          << "Large"
                          << ""
                          << "" << 0 << QStringLiteral("2|5|%1|-1|-1").arg(kClassNull);
    // Choosing Rage in the first variable box stores 3 in Var1; no data entry is used.
    QTest::newRow("variable") << kFeatureVariable << "1"
                              << ""
                              << "Rage"
                              << "" << 0 << QStringLiteral("2|-1|%1|3|-1").arg(kClassNull);
    // With %d in the attack's name, the spin value 3 goes to Data next to the attack's GUID;
    // without it, as for Scent in the next row, Data stays -1.
    QTest::newRow("special attack with %d") << kFeatureAttack << "Dv"
                                            << "Breath %d"
                                            << ""
                                            << "" << 3 << QStringLiteral("2|3|%1|-1|-1").arg(ClassGuid(kSpecialBreath));
    QTest::newRow("special attack") << kFeatureAttack << "D"
                                    << "Scent"
                                    << ""
                                    << "" << 0 << QStringLiteral("2|-1|%1|-1|-1").arg(ClassGuid(kSpecialScent));
    // The expected Data 30206 matches 3×10000 + 2×100 + 6: the spin value, the count picked in the
    // first variable box, and the d6 die.
    QTest::newRow("natural attack") << kFeatureNatural << "D12v"
                                    << "Claw"
                                    << "2"
                                    << "d6" << 3 << QStringLiteral("2|30206|%1|-1|-1").arg(ClassGuid(kAttackClaw));
    QTest::newRow("land speed") << kFeatureSpeed << "Dv"
                                << "Land"
                                << ""
                                << "" << 30 << QStringLiteral("2|30|%1|-1|-1").arg(kClassNull);
    // Picking Good in the first variable box puts that entry's GUID in DataGuid, where Land leaves
    // the null GUID; in both cases the spin value goes to Data.
    QTest::newRow("fly speed") << kFeatureSpeed << "D1v"
                               << "Fly"
                               << "Good"
                               << "" << 60 << QStringLiteral("2|60|{00000004-0002-0000-0000-000000000000}|-1|-1");
    // Skills and sub-skills alike store the chosen entry's GUID and put the spin value in Data.
    QTest::newRow("sub-skill") << kFeatureSkill << "Dv"
                               << "Knowledge: Arcana"
                               << ""
                               << "" << 2 << QStringLiteral("2|2|%1|-1|-1").arg(ClassGuid(cr::kSubArcana));
    QTest::newRow("skill") << kFeatureSkill << "Dv"
                           << "Climb"
                           << ""
                           << "" << 4 << QStringLiteral("2|4|%1|-1|-1").arg(ClassGuid(cr::kSkillClimb));
    // Smite goes to Var1 as 7 and Rage to Var2 as 3, and Data stays -1.
    QTest::newRow("generic two variables") << kFeatureGeneric << "12"
                                           << ""
                                           << "Smite"
                                           << "Rage" << 0 << QStringLiteral("2|-1|%1|7|3").arg(kClassNull);
    QTest::newRow("generic without variables") << kFeatureAbility << ""
                                               << ""
                                               << ""
                                               << "" << 0 << QStringLiteral("2|-1|%1|-1|-1").arg(kClassNull);
}

void ClassDialogsTest::featureBoxesAndStoredColumns()
{
    QFETCH(QUuid, feature);
    QFETCH(QString, boxes);
    QFETCH(QString, data);
    QFETCH(QString, var1);
    QFETCH(QString, var2);
    QFETCH(int, value);
    QFETCH(QString, stored);
    ClassFeature dialog;
    dialog.SetupForClass(kClassUser, true);
    ChooseFeature(dialog, feature);
    QVERIFY(dialog.mAddButton->isEnabled());
    // Picks an entry by its text and then calls the matching slot; an empty text leaves the box
    // alone, so rows skip the boxes they don't use. The second variable box has no slot to call.
    auto choose = [](QComboBox* combo, const QString& text, auto slot) {
        if (text.isEmpty())
            return;
        const int index = combo->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        combo->setCurrentIndex(index);
        slot(index);
    };
    choose(dialog.mComboDataGuid, data, [&](int i) { dialog.slot_DataChanged(i); });
    // The boxes offered once the Data entry is chosen.
    QCOMPARE(dialog.mComboDataGuid->isEnabled(), boxes.contains(QLatin1Char('D')));
    QCOMPARE(dialog.mComboVariable1->isEnabled(), boxes.contains(QLatin1Char('1')));
    QCOMPARE(dialog.mComboVariable2->isEnabled(), boxes.contains(QLatin1Char('2')));
    QCOMPARE(dialog.mSpinVariable1->isEnabled(), boxes.contains(QLatin1Char('v')));
    choose(dialog.mComboVariable1, var1, [&](int i) { dialog.slot_VarChanged(i); });
    choose(dialog.mComboVariable2, var2, [](int) {});
    // The spin is set only when it is offered, so a disabled spin keeps its value and the row's
    // expected Data stays -1.
    if (dialog.mSpinVariable1->isEnabled())
        dialog.mSpinVariable1->setValue(value);
    dialog.mSpinLevel->setValue(2);
    // slot_add both writes the row and lists it; both are checked, so a row that is stored but not
    // listed, or listed but not stored, fails.
    dialog.slot_add();
    QCOMPARE(Features(), QStringList{stored});
    QCOMPARE(dialog.mFeatureList->topLevelItemCount(), 1);
}

void ClassDialogsTest::featureInfoTexts()
{
    const QString u = Q(kClassUser);
    // Fourteen rows, one per level, each a case of turning stored columns into list text: a count
    // or a domain, known and unknown sizes, one or two variables, packed attack Data with a count
    // of 0, speeds with a known and an unknown DataGuid, an unknown Var2, and a feature GUID the
    // rules lack.
    QVERIFY(Exec(
        QStringLiteral("INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data, DataGuid, Notes, Var1, Var2) VALUES"
                       " (%1, 1, %2, 2, %3, '', -1, -1), (%1, 2, %4, 2, %5, '', -1, -1),"
                       " (%1, 3, %6, 4, %3, '', -1, -1), (%1, 4, %6, 9, %3, '', -1, -1),"
                       " (%1, 5, %7, -1, %3, '', 3, 7), (%1, 6, %7, -1, %3, '', 3, -1),"
                       " (%1, 7, %8, 20206, %9, '', -1, -1), (%1, 8, %8, 0, %9, '', -1, -1),"
                       " (%1, 9, %10, 60, '{00000004-0002-0000-0000-000000000000}', '', -1, -1),"
                       " (%1, 10, %10, 30, '{00000009-0000-0000-0000-000000000000}', '', -1, -1),"
                       " (%1, 11, %11, -1, %3, '', 7, 99), (%1, 12, %12, -1, %3, '', -1, -1),"
                       " (%1, 13, %13, -1, %3, '', -1, -1), (%1, 14, %14, -1, %3, '', -1, -1);")
            .arg(u, Q(kFeatureDomain), Q(QUuid()), Q(kFeatureDomain), Q(kDomainWar), Q(kFeatureSize), Q(kFeatureVariable),
                 Q(kFeatureNatural), Q(kAttackClaw))
            .arg(Q(kFeatureSpeed), Q(kFeatureGeneric), Q(kFeatureAbility), Q(kFeatureEvasion), Q(G(599)))));
    ClassFeature dialog;
    dialog.SetupForClass(kClassUser, true);
    QStringList rows;
    // Joins the first five columns of each listed row with |, Level first.
    for (int i = 0; i < dialog.mFeatureList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = dialog.mFeatureList->topLevelItem(i);
        QStringList texts;
        for (int column = 0; column < 5; ++column)
            texts.append(row->text(column));
        rows.append(texts.join(QLatin1Char('|')));
    }
    QCOMPARE(rows, (QStringList{
                       "1|Domain||2|2", // a number of domains
                       "2|Domain||2|War", // a domain
                       "3|Size Change||4|Size:Medium",
                       "4|Size Change||9|Size:9",
                       "5|Variable|||Rage/Smite",
                       "6|Variable|||Rage",
                       "7|Natural Attack||2|Claw 2d6", // count 2, two d6
                       "8|Natural Attack||1|Claw ", // count 0 shows 1, no dice
                       "9|Speed||60|Fly (Good)", // with its modifier
                       "10|Speed||30|9", // unknown speed: the number
                       "11|Smite %d/%d|||Smite/VAR:99",
                       "12|Wisdom Bonus|||Ability: Wisdom",
                       "13|Evasion|Ki||",
                       QStringLiteral("14|'%1'|||").arg(ClassGuid(G(599))),
                   }));
    // Nothing is current after loading, so Remove starts disabled.
    QVERIFY(!dialog.mRemoveButton->isEnabled());
}

void ClassDialogsTest::domainValueAndEntryExcludeEachOther()
{
    ClassFeature dialog;
    dialog.SetupForClass(kClassUser, true);
    ChooseFeature(dialog, kFeatureDomain);
    QVERIFY(dialog.mComboDataGuid->isEnabled());
    QVERIFY(dialog.mSpinVariable1->isEnabled());
    QVERIFY(dialog.mComboDataGuid->findText(QStringLiteral("None")) >= 0);
    // A number picks the null-GUID entry; a domain sets the number back to -1.
    dialog.mSpinVariable1->setValue(2);
    QVERIFY(Util::GetCurrentItemGuid(dialog.mComboDataGuid).isNull());
    const int war = dialog.mComboDataGuid->findText(QStringLiteral("War"));
    dialog.mComboDataGuid->setCurrentIndex(war);
    dialog.slot_DataChanged(war);
    QCOMPARE(dialog.mSpinVariable1->value(), -1);
    // The expected row has Level 1 and Data -1: choosing the domain entry reset the number.
    dialog.slot_add();
    QCOMPARE(Features(), QStringList{QStringLiteral("1|-1|%1|-1|-1").arg(ClassGuid(kDomainWar))});
}

// The features' list heads its columns whole, "Level" first, at the dialog's size.
void ClassDialogsTest::featureHeadingsShowWhole()
{
    ClassFeature dialog;
    dialog.SetupForClass(kClassUser, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // CutCaptions returns each heading drawn narrower than its text; if any are cut, the failure
    // message lists them, one per line.
    const QStringList cut = CutCaptions(&dialog, QStringLiteral("Class Features"), dialog.mFeatureList);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// Removal must take the current row alone. The first pair differs only in Data and the second pair
// is identical, so deleting by fewer columns, or every equal row, would remove too much.
void ClassDialogsTest::removeTakesExactlyTheRow()
{
    const QString u = Q(kClassUser);
    // Two size rows differing only in Data and two identical rows.
    QVERIFY(Exec(
        QStringLiteral("INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data, DataGuid, Notes, Var1, Var2) VALUES"
                       " (%1, 1, %2, 3, %4, '', -1, -1), (%1, 1, %2, 5, %4, '', -1, -1),"
                       " (%1, 2, %3, -1, %4, '', -1, -1), (%1, 2, %3, -1, %4, '', -1, -1);")
            .arg(u, Q(kFeatureSize), Q(kFeatureEvasion), Q(QUuid()))));
    ClassFeature dialog;
    dialog.SetupForClass(kClassUser, true);
    QCOMPARE(dialog.mFeatureList->topLevelItemCount(), 4);
    // Row 1 is the size row with Data 5; its fourth-column text confirms which row is current
    // before Remove.
    dialog.mFeatureList->setCurrentItem(dialog.mFeatureList->topLevelItem(1));
    QCOMPARE(dialog.mFeatureList->currentItem()->text(3), QStringLiteral("5"));
    QVERIFY(dialog.mRemoveButton->isEnabled());
    dialog.slot_remove();
    QCOMPARE(Features(),
             (QStringList{QStringLiteral("1|3|%1|-1|-1").arg(kClassNull), QStringLiteral("2|-1|%1|-1|-1").arg(kClassNull),
                          QStringLiteral("2|-1|%1|-1|-1").arg(kClassNull)}));
    // After the first removal three rows remain; index 2 is the second Evasion row, and its
    // identical twin at index 1 must survive.
    dialog.mFeatureList->setCurrentItem(dialog.mFeatureList->topLevelItem(2));
    dialog.slot_remove();
    QCOMPARE(Features(),
             (QStringList{QStringLiteral("1|3|%1|-1|-1").arg(kClassNull), QStringLiteral("2|-1|%1|-1|-1").arg(kClassNull)}));
    QCOMPARE(dialog.mFeatureList->topLevelItemCount(), 2);
    QVERIFY(!dialog.mRemoveButton->isEnabled() || dialog.mFeatureList->currentItem() != nullptr);
}

void ClassDialogsTest::spellRowsLoadByLevel()
{
    const QString u = Q(kClassUser);
    // Levels 1, 2 and 5; a row of level 0 and a repeated level 2, whose last row counts.
    QVERIFY(Exec(
        QStringLiteral("INSERT INTO [info Spells Per Day] (Id, SubId, [0], [1], [2], [3], [4], [5], [6], [7], [8], [9]) VALUES"
                       " (%1, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9), (%1, 1, 3, 1, -1, -1, -1, -1, -1, -1, -1, -1),"
                       " (%1, 2, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1), (%1, 2, 4, 2, -1, -1, -1, -1, -1, -1, -1, -1),"
                       " (%1, 5, 4, 3, 2, 1, 0, -1, -1, -1, -1, -1);")
            .arg(u)));
    SpellTable table;
    table.SetupForClass(kClassUser, kTableInfoSpellsPerDay, true);
    // The row count is the highest level, 5, not the number of stored rows: level 0 is not shown,
    // and the missing levels 3 and 4 are filled in.
    QCOMPARE(table.Table1->rowCount(), 5);
    QCOMPARE(table.mRowCount->value(), 5);
    // Row index 1 is level 2 and holds the later of its two stored rows, 4 and 2.
    QCOMPARE(RowValues(table, 1), (QList<int>{4, 2, -1, -1, -1, -1, -1, -1, -1, -1}));
    QCOMPARE(RowValues(table, 2), QList<int>(10, -1));
    // A count of -1 is displayed as ---, as in level 4's first cell.
    QCOMPARE(table.Table1->item(3, 0)->text(), QStringLiteral("---"));
    QCOMPARE(table.Table1->item(4, 3)->text(), QStringLiteral("1"));
    QCOMPARE(table.Table1->horizontalHeaderItem(3)->text(), QStringLiteral("3rd"));
    // OK rewrites the class's rows as one per level from 1 to 5, without the level-0 row or the
    // duplicate. Level 5's LevelNeedingBonus comes out 4, the 0 that follows its count of 1; the
    // other levels get -1.
    table.accept();
    QCOMPARE(table.result(), int(QDialog::Accepted));
    const QString none = QStringLiteral("-1|-1|-1|-1|-1|-1|-1|-1|-1|-1");
    QCOMPARE(SpellRows(), (QStringList{"1|3|1|-1|-1|-1|-1|-1|-1|-1|-1|-1", "2|4|2|-1|-1|-1|-1|-1|-1|-1|-1|-1",
                                       "3|" + none + "|-1", "4|" + none + "|-1", "5|4|3|2|1|0|-1|-1|-1|-1|-1|4"}));
    // The other table was not touched; an empty class opens empty.
    QVERIFY(SpellRows(QStringLiteral("[info Spells Can Know]")).isEmpty());
    // A class with no rows opens with none; raising the count to 1 adds a level whose cells all
    // start at -1.
    SpellTable known;
    known.SetupForClass(kClassUser, kTableInfoSpellsCanKnow, true);
    QCOMPARE(known.Table1->rowCount(), 0);
    known.mRowCount->setValue(1);
    QCOMPARE(RowValues(known, 0), QList<int>(10, -1));
}

void ClassDialogsTest::levelNeedingBonus_data()
{
    // These cases trace the rule: a 0 that follows a positive count is returned, as at index 4
    // after the 2, or index 9 after the fives. Zeros before any count, as in the fourth row, and
    // rows with no 0 give -1.
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("level");
    QTest::newRow("0 0 2 0") << QList<int>{-1, 0, 0, 2, 0, -1, -1, -1, -1, -1} << 4;
    QTest::newRow("3 2 1") << QList<int>{3, 2, 1, -1, -1, -1, -1, -1, -1, -1} << -1;
    QTest::newRow("all none") << QList<int>(10, -1) << -1;
    QTest::newRow("0 then count") << QList<int>{0, 0, 1, -1, -1, -1, -1, -1, -1, -1} << -1;
    QTest::newRow("ninth") << QList<int>{5, 5, 5, 5, 5, 5, 5, 5, 5, 0} << 9;
}

void ClassDialogsTest::levelNeedingBonus()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, level);
    QCOMPARE(SpellTable::LevelNeedingBonus(counts), level);
}

void ClassDialogsTest::shrinkingAsksAndGrowingCopies()
{
    QVERIFY(Exec(
        QStringLiteral("INSERT INTO [info Spells Can Know] (Id, SubId, [0], [1], [2], [3], [4], [5], [6], [7], [8], [9]) VALUES"
                       " (%1, 1, 4, 2, -1, -1, -1, -1, -1, -1, -1, -1), (%1, 2, 5, 3, 0, -1, -1, -1, -1, -1, -1, -1);")
            .arg(Q(kClassUser))));
    SpellTable table;
    table.SetupForClass(kClassUser, kTableInfoSpellsCanKnow, true);
    // Growing copies the last level into each new one; new cells go up to 99.
    table.mRowCount->setValue(4);
    QCOMPARE(table.Table1->rowCount(), 4);
    QCOMPARE(RowValues(table, 3), (QList<int>{5, 3, 0, -1, -1, -1, -1, -1, -1, -1}));
    // Cells added by growing are capped at 99, and cells loaded from the database at 999.
    QCOMPARE(table.Cell(3, 0)->GetMaximum(), 99);
    QCOMPARE(table.Cell(0, 0)->GetMaximum(), 999);
    // No keeps every row and the count.
    Reports().answerNext(QMessageBox::No);
    // Shrinking asks once; the recorder answers No, which keeps the four rows and puts the spin
    // back at 4.
    table.mRowCount->setValue(1);
    QCOMPARE(Reports().count(), 1);
    QCOMPARE(Reports().messages.first().text, QStringLiteral("You are about to delete levels. Are you sure?"));
    QCOMPARE(Reports().messages.first().title, QStringLiteral("Warning"));
    QCOMPARE(table.Table1->rowCount(), 4);
    QCOMPARE(table.mRowCount->value(), 4);
    // Yes drops the last rows at once; OK writes what is left.
    Reports().answerNext(QMessageBox::Yes);
    table.mRowCount->setValue(1);
    QCOMPARE(table.Table1->rowCount(), 1);
    // Only level 1 remains to be written; level 2 is gone from the stored rows.
    table.accept();
    QCOMPARE(SpellRows(QStringLiteral("[info Spells Can Know]")), QStringList{"1|4|2|-1|-1|-1|-1|-1|-1|-1|-1|-1"});
}

void ClassDialogsTest::editedCellIsWritten()
{
    QVERIFY(Exec(
        QStringLiteral("INSERT INTO [info Spells Per Day] (Id, SubId, [0], [1], [2], [3], [4], [5], [6], [7], [8], [9]) VALUES"
                       " (%1, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1);")
            .arg(Q(kClassUser))));
    SpellTable table;
    table.SetupForClass(kClassUser, kTableInfoSpellsPerDay, true);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The cell's editor opens as it becomes current.
    table.Table1->setCurrentCell(0, 1);
    auto* editor = qobject_cast<SpinBoxSpellTable*>(table.Table1->indexWidget(table.Table1->model()->index(0, 1)));
    // The open editor is a SpinBoxSpellTable showing the cell's -1 as ---.
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->objectName(), QStringLiteral("qt_editor_sb"));
    QCOMPARE(editor->text(), QStringLiteral("---"));
    // Setting the editor's value reaches the table's cell at once, before the editor closes.
    editor->setValue(7);
    QCOMPARE(table.Cell(0, 1)->GetValue(), 7);
    // "---" typed reads as -1.
    QCOMPARE(editor->valueFromText(QStringLiteral("---")), -1);
    table.accept();
    QCOMPARE(SpellRows(), QStringList{"1|2|7|-1|-1|-1|-1|-1|-1|-1|-1|-1"});
}

void ClassDialogsTest::failingInsertKeepsOldRows()
{
    QVERIFY(Exec(
        QStringLiteral("INSERT INTO [info Spells Per Day] (Id, SubId, [0], [1], [2], [3], [4], [5], [6], [7], [8], [9]) VALUES"
                       " (%1, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1);")
            .arg(Q(kClassUser))));
    // A trigger refuses the level-2 insert, so the write on OK fails partway through.
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER refuse_level BEFORE INSERT ON [info Spells Per Day] WHEN NEW.SubId=2"
                                " BEGIN SELECT RAISE(ABORT, 'no second level'); END;")));
    SpellTable table;
    table.SetupForClass(kClassUser, kTableInfoSpellsPerDay, true);
    table.mRowCount->setValue(2);
    table.Cell(0, 0)->SetValue(6);
    table.accept();
    // The database error and the nothing-changed notice are both reported, and the dialog ends
    // Rejected rather than Accepted.
    QVERIFY(Reports().saw(QStringLiteral("no second level")));
    QVERIFY(Reports().saw(QStringLiteral("Nothing was changed.")));
    QCOMPARE(table.result(), int(QDialog::Rejected));
    // The dialog keeps the user's edits, two rows and the 6. The database still holds the old
    // level 1 with 2, not 6, although level 1's insert alone would pass the trigger.
    QCOMPARE(table.Table1->rowCount(), 2);
    QCOMPARE(table.Cell(0, 0)->GetValue(), 6);
    QCOMPARE(SpellRows(), QStringList{"1|2|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1"});
}
