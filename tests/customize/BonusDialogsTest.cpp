/*
 * Qt Test cases for the item and feat bonus dialogs, run against a small rules database built by
 * WorldSql. StartWorld starts that database with optional extra statements, reloads the feat map
 * and clears recorded reports, and cleanup stops it after each test. Helpers open a dialog on a
 * GUID, choose combo entries as a user would, select list rows, and read rows back from both the
 * list and the bonus tables. The tests check what is listed and enabled, what OK writes or leaves
 * alone, read-only cases, inserts the database refuses, column widths, and optional screenshots.
 */
#include "tests/customize/BonusDialogsTest.h"

#include "tests/customize/CustomizeWorld.h"
#include "Customize/D_UI/DB_CustomFeat.h"
#include "Customize/EquipmentBonus.h"
#include "Customize/FeatBonus.h"
#include "tests/common/Settle.h"
#include "tests/common/ReportRecorder.h"
#include "editor/common/Util.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace cw;

namespace {

// Its three stored rows: Competence +2 to Climb for fighters, Resistance +1 to all saves, and a
// bonus type missing from the lookup table.
const QUuid kItem = G(700); // the user's item with three bonus rows
const QUuid kBare = G(701); // an item without rows
// Its four stored rows: two skill bonuses, an Intelligence bonus, and a row of Type 1 that the
// dialog does not list.
const QUuid kFeat = G(710); // the user's feat with four bonus rows
const QUuid kCoreFeat = G(711); // a shipped feat
const QUuid kClimb = G(720);
// Knowledge is the one skill with IsMulti set, so only it enables the sub-skill box.
const QUuid kKnow = G(721); // with sub-skills
const QUuid kArcana = G(722);
const QUuid kHistory = G(723);
const QUuid kHidden = G(724); // a sub-skill of a set not loaded
const QUuid kBonusFighter = G(730);
const QUuid kWizard = G(731);
// A set inserted with Load 0. It owns the Planes sub-skill, so that sub-skill must stay out of the
// sub-skill list.
const QUuid kBonusOldSet = G(740);
const QString kNull = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

// ItemRows and FeatRows compare Id as text against this lower-case braced form.
QString Text(const QUuid& guid) { return guid.toString(QUuid::WithBraces).toLower(); }

// Builds one newline-joined script with the lookup tables, three skills, Knowledge's sub-skills,
// two classes and two feats. Bookish is in the user set and Alertness in the core set. It also
// holds the stored bonus rows of kItem and kFeat. Modify type 4 (All Saves) and bonus type 99 are
// stored but not offered in the dialog's combos.
QString WorldSql()
{
    const QString core = Q(kSetCore);
    const QString user = Q(kSetUser);
    QStringList sql;
    sql << QStringLiteral("INSERT INTO [types Set] (Guid, Name, Title, Load) VALUES (%1, 'Old', 'Old', 0);").arg(Q(kBonusOldSet));
    sql << QStringLiteral(
        "INSERT INTO [lookup Magic Bonus Type] (Id, Name) VALUES (0, 'None'), (5, 'Competence'), (6, 'Enhancement'),"
        " (15, 'Resistance');");
    sql << QStringLiteral(
        "INSERT INTO [lookup Magic Modify Type] (Id, Name) VALUES (0, 'Skill'), (1, 'Armor Class'), (2, 'Ability'),"
        " (4, 'All Saves'), (10, 'Weapon Enhancement'), (16, 'Variable');");
    sql << QStringLiteral("INSERT INTO [lookup Feat Bonus Type] (Id, Name) VALUES (0, 'None'), (1, 'Special'), (5, 'Initiative'),"
                          " (6, 'Skill'), (8, 'Ability'), (9, 'Variable');");
    sql << QStringLiteral("INSERT INTO [types Abilities] (Id, Name) VALUES (-1, 'None'), (0, 'Strength'), (3, 'Intelligence');");
    sql << QStringLiteral("INSERT INTO [info Variable Names] (Id, Name) VALUES (24, 'Natural Armor');");
    sql << QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME, IsMulti, StatId, SetType) VALUES"
                          " (0, '%1', 'None', 0, -1, %2), (1, %3, 'Climb', 0, 0, %2), (2, %4, 'Knowledge', 1, 3, %2);")
               .arg(kNull, core, Q(kClimb), Q(kKnow));
    sql << QStringLiteral("INSERT INTO [info Skill Sub] (Guid, SubGuid, NAME, SetType) VALUES (%1, %2, 'History', %4),"
                          " (%1, %3, 'Arcana', %4), (%1, %5, 'Planes', %6);")
               .arg(Q(kKnow), Q(kHistory), Q(kArcana), core, Q(kHidden), Q(kBonusOldSet));
    sql << QStringLiteral("INSERT INTO [info Class] (Guid, Name, SetType) VALUES (%1, 'Fighter', %3), (%2, 'Wizard', %3);")
               .arg(Q(kBonusFighter), Q(kWizard), core);
    // Competence +2 to Climb for fighters; all saves (not offered) +1; a bonus type not listed.
    sql << QStringLiteral(
               "INSERT INTO [info Equipment Bonuses] (Id, BonusType, Bonus, ModifyType, AbilityType, SkillId, ClassId) VALUES"
               " (%1, 5, 2, 0, -1, %2, %3), (%1, 15, 1, 4, -1, '%4', '%4'), (%1, 99, 3, 1, -1, '%4', '%4');")
               .arg(Q(kItem), Q(kClimb), Q(kBonusFighter), kNull);
    // The feat's target skill +2, Arcana +1, Intelligence +1, and a row of kind 1.
    sql << QStringLiteral("INSERT INTO [info Feat Bonuses] (Id, Type, Target, SkillId, Data) VALUES (%1, 6, 0, '%2', 2),"
                          " (%1, 6, 0, %3, 1), (%1, 8, 3, '%2', 1), (%1, 1, 7, '%2', 4);")
               .arg(Q(kFeat), kNull, Q(kArcana));
    sql << QStringLiteral("INSERT INTO [types Feat] (Id, Name) VALUES (0, 'General');");
    sql << QStringLiteral("INSERT INTO [types Feat Stacking] (Id, Name) VALUES (0, 'Once');");
    sql << QStringLiteral("INSERT INTO [types Feat Targets] (Id, Name) VALUES (0, 'None');");
    sql << QStringLiteral("INSERT INTO [info Feat] (Guid, Name, SetType, Type, StackType, Target, Description) VALUES"
                          " (%1, 'Bookish', %3, 0, 0, 0, ''), (%2, 'Alertness', %4, 0, 0, 0, '');")
               .arg(Q(kFeat), Q(kCoreFeat), user, core);
    return sql.join(QLatin1Char('\n'));
}

// Any extra statements run after WorldSql, so they can add triggers or rows. Clearing the messages
// after start-up means each test counts only the reports its own steps cause.
void StartWorld(const QString& extra = QString())
{
    QString why;
    QVERIFY2(Start(&why, WorldSql() + QLatin1Char('\n') + extra), qPrintable(why));
    // The feat map of an earlier database goes.
    Feat::reloadMap();
    Reports().messages.clear();
}

// Rows are ordered by BonusType and then Bonus, so comparisons do not depend on write order. An
// example row is 5|1|2|3|<skill>|<class>.
QStringList ItemRows(const QUuid& item)
{
    return Rows(QStringLiteral("SELECT BonusType, Bonus, ModifyType, AbilityType, SkillId, ClassId FROM [info Equipment Bonuses]"
                               " WHERE Id='%1' ORDER BY BonusType, Bonus")
                    .arg(Text(item)));
}

// Ordered by Type and then Data. An example row is 6|0|<skill>|2.
QStringList FeatRows(const QUuid& feat)
{
    return Rows(QStringLiteral("SELECT Type, Target, SkillId, Data FROM [info Feat Bonuses] WHERE Id='%1' ORDER BY Type, Data")
                    .arg(Text(feat)));
}

// Each top-level row becomes its column texts joined by '|', for example
// "Skill:Climb|2|Competence|Fighter".
QStringList ListRows(QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList texts;
        for (int column = 0; column < list->columnCount(); ++column)
            texts << list->topLevelItem(i)->text(column);
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

// The second constructor argument becomes the dialog's object name, as featPageBonusOpensDialog
// checks. The name passed to LoadBonuses appears in the window title.
std::unique_ptr<EquipmentBonus> OpenItem(const QUuid& item, bool editable = true)
{
    auto dialog = std::make_unique<EquipmentBonus>(nullptr, "Bonus Edit", true);
    dialog->LoadBonuses(item, FCString("Ring of Climbing"), editable);
    return dialog;
}

std::unique_ptr<FeatBonus> OpenFeat(const QUuid& feat, bool editable = true)
{
    auto dialog = std::make_unique<FeatBonus>(nullptr, "Bonus Edit", true);
    dialog->LoadBonuses(feat, FCString("Bookish"), editable);
    return dialog;
}

// setCurrentIndex alone does not emit activated, which Qt sends only on user interaction. Emitting
// it here runs the dialog's handlers as a real choice would. A missing entry fails the test.
void PickCombo(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// RowNamed matches the text of the first column. The row is made both current and selected.
void SelectRow(QTreeWidget* list, const QString& first)
{
    QTreeWidgetItem* row = RowNamed(list, first);
    QVERIFY2(row != nullptr, qPrintable(first));
    list->setCurrentItem(row);
    row->setSelected(true);
}

} // namespace

// Runs after every test function, stopping whichever database StartWorld or StartBundled started.
void BonusDialogsTest::cleanup() { Stop(); }

void BonusDialogsTest::itemRowsShowAndAreWrittenBack()
{
    StartWorld();
    auto dialog = OpenItem(kItem);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Bonuses for item: Ring of Climbing"));
    // All Saves exists in the lookup table but is not offered, and the class combo starts at None.
    QCOMPARE(dialog->mModifyType->findText(QStringLiteral("All Saves")), -1);
    QCOMPARE(dialog->mClass->itemText(0), QStringLiteral("None"));
    QCOMPARE(dialog->mClass->currentText(), QStringLiteral("None"));
    // The bonus type 99 has no row but stays.
    QCOMPARE(ListRows(dialog->mBonusList),
             QStringList({QStringLiteral("???|1|Resistance|None"), QStringLiteral("Skill:Climb|2|Competence|Fighter")}));
    QCOMPARE(dialog->GetBonusCount(), 3);

    // +1 Intelligence for wizards, then the Climb bonus goes.
    PickCombo(dialog->mModifyType, QStringLiteral("Ability"));
    QVERIFY(dialog->mAbilityType->isEnabled());
    QVERIFY(!dialog->mSkillId->isEnabled());
    PickCombo(dialog->mAbilityType, QStringLiteral("Intelligence"));
    PickCombo(dialog->mClass, QStringLiteral("Wizard"));
    dialog->mBonusAddButton->click();
    // The new row takes the spin's default of 1 and the bonus type still selected, Competence.
    QVERIFY(ListRows(dialog->mBonusList).contains(QStringLiteral("Ability:Intelligence|1|Competence|Wizard")));
    SelectRow(dialog->mBonusList, QStringLiteral("Skill:Climb"));
    QVERIFY(dialog->mBonusDeleteButton->isEnabled());
    dialog->mBonusDeleteButton->click();
    QCOMPARE(dialog->mBonusList->topLevelItemCount(), 2);
    dialog->mOkButton->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // After OK the Climb row is gone. The new row reads 5|1|2|3, meaning Competence, +1, Ability
    // and Intelligence, with Wizard as class. The All Saves row and the unlisted type-99 row are
    // written back unchanged.
    QCOMPARE(ItemRows(kItem),
             QStringList({QStringLiteral("5|1|2|3|%1|%2").arg(kNull, Text(kWizard)), QStringLiteral("15|1|4|-1|%1|%1").arg(kNull),
                          QStringLiteral("99|3|1|-1|%1|%1").arg(kNull)}));
    QCOMPARE(Reports().count(), 0);
}

// The bonus spin starts at 1 and ranges over -99..99. Weapon Enhancement forces the Enhancement
// type and turns off the type box and every target box. Variable turns the type box back on and
// keeps Enhancement selected.
void BonusDialogsTest::weaponEnhancementTakesEnhancementType()
{
    StartWorld();
    auto dialog = OpenItem(kBare);
    QCOMPARE(dialog->mBonusList->topLevelItemCount(), 0);
    QCOMPARE(dialog->mBonusSpin->value(), 1);
    QCOMPARE(dialog->mBonusSpin->minimum(), -99);
    QCOMPARE(dialog->mBonusSpin->maximum(), 99);
    PickCombo(dialog->mModifyType, QStringLiteral("Weapon Enhancement"));
    QCOMPARE(dialog->mBonusType->currentText(), QStringLiteral("Enhancement"));
    QVERIFY(!dialog->mBonusType->isEnabled());
    QVERIFY(!dialog->mSkillId->isEnabled() && !dialog->mAbilityType->isEnabled() && !dialog->mVariable->isEnabled());
    dialog->mBonusSpin->setValue(3);
    dialog->mBonusAddButton->click();
    PickCombo(dialog->mModifyType, QStringLiteral("Variable"));
    QVERIFY(dialog->mBonusType->isEnabled());
    QCOMPARE(dialog->mBonusType->currentText(), QStringLiteral("Enhancement"));
    QVERIFY(dialog->mVariable->isEnabled());
    dialog->mBonusSpin->setValue(-2);
    dialog->mBonusAddButton->click();
    dialog->mOkButton->click();
    // The Variable row stores the variable's id, 24 for Natural Armor, in the AbilityType column.
    // The weapon row stores -1 there.
    QCOMPARE(ItemRows(kBare),
             QStringList({QStringLiteral("6|-2|16|24|%1|%1").arg(kNull), QStringLiteral("6|3|10|-1|%1|%1").arg(kNull)}));
}

// Each of item and feat gets four cases, eight rows in all. The written column means the trigger
// table recorded at least one delete.
void BonusDialogsTest::okCancelAndNoChange_data()
{
    QTest::addColumn<bool>("feat");
    QTest::addColumn<int>("change"); // 0 none, 1 add, 2 add and remove again
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("written");
    for (bool feat : {false, true}) {
        const char* kind = feat ? "feat " : "item ";
        QTest::newRow(QByteArray(kind).append("OK without change").constData()) << feat << 0 << true << false;
        QTest::newRow(QByteArray(kind).append("Cancel after add").constData()) << feat << 1 << false << false;
        QTest::newRow(QByteArray(kind).append("OK after add").constData()) << feat << 1 << true << true;
        QTest::newRow(QByteArray(kind).append("OK after add and remove").constData()) << feat << 2 << true << true;
    }
}

void BonusDialogsTest::okCancelAndNoChange()
{
    QFETCH(bool, feat);
    QFETCH(int, change);
    QFETCH(bool, ok);
    QFETCH(bool, written);
    // Each write is counted; a DELETE on an unchanged dialog would show here.
    StartWorld(QStringLiteral(
        "CREATE TABLE Writes (n INTEGER);"
        "CREATE TRIGGER ItemDeletes BEFORE DELETE ON [info Equipment Bonuses] BEGIN INSERT INTO Writes VALUES (1); END;"
        "CREATE TRIGGER FeatDeletes BEFORE DELETE ON [info Feat Bonuses] BEGIN INSERT INTO Writes VALUES (1); END;"));
    const QStringList before = feat ? FeatRows(kFeat) : ItemRows(kItem);
    std::unique_ptr<BonusDialog> dialog;
    if (feat)
        dialog = OpenFeat(kFeat);
    else
        dialog = OpenItem(kItem);
    const int rows = dialog->mBonusList->topLevelItemCount();
    if (change >= 1) {
        dialog->mBonusSpin->setValue(5);
        dialog->mBonusAddButton->click();
        QCOMPARE(dialog->mBonusList->topLevelItemCount(), rows + 1);
    }
    if (change == 2) {
        // SelectRow makes row 0 current. The selection is then cleared, so only the added row,
        // found by its bonus text "5", is selected when Delete is clicked.
        SelectRow(dialog->mBonusList, dialog->mBonusList->topLevelItem(0)->text(0));
        const QTreeWidgetItem* added = nullptr;
        for (int i = 0; i < dialog->mBonusList->topLevelItemCount(); ++i)
            if (dialog->mBonusList->topLevelItem(i)->text(1) == QStringLiteral("5"))
                added = dialog->mBonusList->topLevelItem(i);
        QVERIFY(added != nullptr);
        dialog->mBonusList->clearSelection();
        const_cast<QTreeWidgetItem*>(added)->setSelected(true);
        dialog->mBonusDeleteButton->click();
        QCOMPARE(dialog->mBonusList->topLevelItemCount(), rows);
    }
    (ok ? dialog->mOkButton : dialog->mCancelButton)->click();
    QCOMPARE(dialog->result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM Writes")) > 0, written);
    const QStringList after = feat ? FeatRows(kFeat) : ItemRows(kItem);
    // Only adding and then pressing OK changes the stored rows, by exactly one. Cancel, no change,
    // and add-then-remove all leave them equal to before.
    if (change == 1 && ok)
        QCOMPARE(after.size(), before.size() + 1);
    else
        QCOMPARE(after, before);
    QCOMPARE(Reports().count(), 0);
}

void BonusDialogsTest::readOnly_data()
{
    QTest::addColumn<bool>("feat");
    QTest::addColumn<bool>("nullGuid");
    QTest::newRow("shipped item") << false << false;
    QTest::newRow("new item") << false << true;
    QTest::newRow("shipped feat") << true << false;
    QTest::newRow("new feat") << true << true;
}

void BonusDialogsTest::readOnly()
{
    QFETCH(bool, feat);
    QFETCH(bool, nullGuid);
    StartWorld();
    // The shipped cases open a real GUID with editable false. The new cases open a null GUID with
    // editable true. Both must end read-only.
    const QUuid guid = nullGuid ? QUuid() : feat ? kFeat : kItem;
    // A record without a GUID is read-only even where the page would let it be changed.
    std::unique_ptr<BonusDialog> dialog;
    if (feat)
        dialog = OpenFeat(guid, nullGuid);
    else
        dialog = OpenItem(guid, nullGuid);
    QVERIFY(!dialog->GetEditable());
    QVERIFY(dialog->mBonusAddButton->isHidden());
    QVERIFY(dialog->mBonusDeleteButton->isHidden());
    const QStringList before = ListRows(dialog->mBonusList);
    // A null GUID loads nothing, and a real GUID loads at least one row.
    QCOMPARE(before.isEmpty(), nullGuid);
    if (!nullGuid) {
        QTreeWidgetItem* row = dialog->mBonusList->topLevelItem(0);
        row->setSelected(true);
        // Double-clicking, removing and adding are all tried directly. None of them may change the
        // list or mark the dialog changed.
        emit dialog->mBonusList->itemDoubleClicked(row, 0);
        dialog->slot_remove();
        dialog->slot_add();
        QCOMPARE(ListRows(dialog->mBonusList), before);
    }
    QVERIFY(!dialog->GetChanged());
    dialog->mOkButton->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // OK on a read-only dialog writes no rows under the null GUID and leaves the stored counts at
    // 4 and 3.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Feat Bonuses] WHERE Id='%1'").arg(kNull)), 0);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Equipment Bonuses] WHERE Id='%1'").arg(kNull)), 0);
    QCOMPARE(FeatRows(kFeat).size(), 4);
    QCOMPARE(ItemRows(kItem).size(), 3);
}

void BonusDialogsTest::featRowsShowAndZeroIsDropped()
{
    StartWorld();
    auto dialog = OpenFeat(kFeat);
    // Neither None nor Special is offered as a bonus type, and the title has no space after the
    // colon.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Bonuses for feat:Bookish"));
    QCOMPARE(dialog->mBonusType->findText(QStringLiteral("None")), -1);
    QCOMPARE(dialog->mBonusType->findText(QStringLiteral("Special")), -1);
    // Kind 1 has no row; the list is sorted by its first column, then as added.
    QCOMPARE(ListRows(dialog->mBonusList).size(), 3);
    QVERIFY(ListRows(dialog->mBonusList).contains(QStringLiteral("Skill|2|Target of Feat")));
    QVERIFY(ListRows(dialog->mBonusList).contains(QStringLiteral("Skill|1|Knowledge (Arcana)")));
    QVERIFY(ListRows(dialog->mBonusList).contains(QStringLiteral("Ability|1|Intelligence")));

    // A bonus of 0 is listed but not written; Initiative takes no target.
    PickCombo(dialog->mBonusType, QStringLiteral("Initiative"));
    QVERIFY(!dialog->mSkillId->isEnabled() && !dialog->mSubSkillId->isEnabled() && !dialog->mAbilityType->isEnabled());
    dialog->mBonusSpin->setValue(0);
    dialog->mBonusAddButton->click();
    dialog->mBonusSpin->setValue(2);
    dialog->mBonusAddButton->click();
    // Initiative takes no target, so the third column is empty.
    QVERIFY(ListRows(dialog->mBonusList).contains(QStringLiteral("Initiative|0|")));
    PickCombo(dialog->mBonusType, QStringLiteral("Variable"));
    PickCombo(dialog->mVariable, QStringLiteral("Natural Armor"));
    dialog->mBonusAddButton->click();
    QVERIFY(ListRows(dialog->mBonusList).contains(QStringLiteral("Variable|2|Natural Armor")));
    dialog->mOkButton->click();
    // The saved rows are the unlisted Type 1 row, Initiative +2 and the three original listed
    // rows. The Variable row reads 9|24|...|2, for Natural Armor +2.
    QCOMPARE(FeatRows(kFeat), QStringList({QStringLiteral("1|7|%1|4").arg(kNull), QStringLiteral("5|0|%1|2").arg(kNull),
                                           QStringLiteral("6|0|%1|1").arg(Text(kArcana)), QStringLiteral("6|0|%1|2").arg(kNull),
                                           QStringLiteral("8|3|%1|1").arg(kNull), QStringLiteral("9|24|%1|2").arg(kNull)}));
    // Opened again, the bonus of 0 is gone.
    auto again = OpenFeat(kFeat);
    // The six rows are the four stored ones plus Initiative +2 and Natural Armor +2. The row of 0
    // was never written.
    QCOMPARE(again->GetBonusCount(), 6);
}

// Only Knowledge turns on the sub-skill box and its label. The box lists the loaded sets'
// sub-skills by name, leaving out Planes. A bonus added under Skill stores the chosen sub-skill's
// GUID.
void BonusDialogsTest::featSubSkillTarget()
{
    StartWorld();
    auto dialog = OpenFeat(kFeat);
    PickCombo(dialog->mBonusType, QStringLiteral("Skill"));
    QVERIFY(dialog->mSkillId->isEnabled());
    PickCombo(dialog->mSkillId, QStringLiteral("Climb"));
    QVERIFY(!dialog->mSubSkillId->isEnabled());
    PickCombo(dialog->mSkillId, QStringLiteral("Knowledge"));
    QVERIFY(dialog->mSubSkillId->isEnabled());
    QVERIFY(dialog->lblSubSkill->isEnabled());
    // The sub-skills of the loaded sets, by name.
    QStringList subs;
    for (int i = 0; i < dialog->mSubSkillId->count(); ++i)
        subs << dialog->mSubSkillId->itemText(i);
    QCOMPARE(subs, QStringList({QStringLiteral("Arcana"), QStringLiteral("History")}));
    PickCombo(dialog->mSubSkillId, QStringLiteral("History"));
    dialog->mBonusSpin->setValue(3);
    dialog->mBonusAddButton->click();
    QVERIFY(ListRows(dialog->mBonusList).contains(QStringLiteral("Skill|3|Knowledge (History)")));
    // The four stored bonuses take indexes 0..3, so the new one is at 4.
    QCOMPARE(dialog->GetFeatBonusAt(4)->GetSkillGuid(), kHistory);
    // Away from Skill both boxes go off and a bonus has no skill.
    PickCombo(dialog->mBonusType, QStringLiteral("Ability"));
    QVERIFY(!dialog->mSkillId->isEnabled() && !dialog->mSubSkillId->isEnabled());
    dialog->mBonusAddButton->click();
    QVERIFY(dialog->GetFeatBonusAt(5)->GetSkillGuid().isNull());
    // A bonus added under Ability has no skill GUID. Its target is the data of the current ability
    // entry.
    QCOMPARE(dialog->GetFeatBonusAt(5)->GetTarget(), Util::GetCurrentItemData(dialog->mAbilityType));
}

void BonusDialogsTest::refusedInsertKeepsOldRows_data()
{
    QTest::addColumn<bool>("feat");
    QTest::newRow("item") << false;
    QTest::newRow("feat") << true;
}

void BonusDialogsTest::refusedInsertKeepsOldRows()
{
    QFETCH(bool, feat);
    // The database refuses a bonus of 7, which goes in second.
    StartWorld(QStringLiteral("CREATE TRIGGER NoSevenItem BEFORE INSERT ON [info Equipment Bonuses] WHEN NEW.Bonus=7 "
                              "BEGIN SELECT RAISE(ABORT, 'no seven'); END;"
                              "CREATE TRIGGER NoSevenFeat BEFORE INSERT ON [info Feat Bonuses] WHEN NEW.Data=7 "
                              "BEGIN SELECT RAISE(ABORT, 'no seven'); END;"));
    const QUuid guid = feat ? kFeat : kItem;
    const QStringList before = feat ? FeatRows(guid) : ItemRows(guid);
    std::unique_ptr<BonusDialog> dialog;
    if (feat)
        dialog = OpenFeat(guid);
    else
        dialog = OpenItem(guid);
    // The dialog is shown so that isVisible can prove it stayed open after the failed OK.
    dialog->show();
    // The stored bonuses go in again first, then the refused one.
    dialog->mBonusSpin->setValue(7);
    dialog->mBonusAddButton->click();
    dialog->mBonusSpin->setValue(8);
    dialog->mBonusAddButton->click();
    dialog->mOkButton->click();
    // The failed insert gives both messages, and the dialog neither closes nor accepts. The stored
    // rows match what was there before.
    QVERIFY(Reports().saw(QStringLiteral("Query failed")));
    QVERIFY(Reports().saw(QStringLiteral("Nothing was changed")));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), 0);
    QCOMPARE(feat ? FeatRows(guid) : ItemRows(guid), before);
}

void BonusDialogsTest::featPageBonusOpensDialog_data()
{
    QTest::addColumn<QString>("feat");
    QTest::addColumn<bool>("editable");
    QTest::newRow("user's feat") << QStringLiteral("Bookish") << true;
    QTest::newRow("shipped feat") << QStringLiteral("Alertness") << false;
}

void BonusDialogsTest::featPageBonusOpensDialog()
{
    QFETCH(QString, feat);
    QFETCH(bool, editable);
    StartWorld();
    DB_CustomFeat page;
    page.ActivatePage();
    QVERIFY(page.mBonusButton->isVisibleTo(&page));
    SelectRow(page.mFeatList, feat);
    QString title;
    bool addShown = false;
    int rows = -1;
    QString name;
    QPointer<FeatBonus> opened;
    // The click blocks while the modal dialog runs. This zero-delay timer fires inside that
    // dialog's event loop, records what the dialog shows and rejects it. If the active modal
    // widget is not a FeatBonus, the values keep their defaults and the checks below fail.
    QTimer::singleShot(0, &page, [&] {
        opened = qobject_cast<FeatBonus*>(QApplication::activeModalWidget());
        if (opened == nullptr)
            return;
        title = opened->windowTitle();
        addShown = !opened->mBonusAddButton->isHidden();
        rows = opened->mBonusList->topLevelItemCount();
        name = opened->objectName();
        opened->reject();
    });
    page.mBonusButton->click();
    // Processing deferred deletes lets a dialog deleted with deleteLater go, so the QPointer
    // becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The dialog goes when it closes.
    QVERIFY(opened.isNull());
    QCOMPARE(name, QStringLiteral("Bonus Edit"));
    QCOMPARE(title, QStringLiteral("Bonuses for feat:") + feat);
    QCOMPARE(addShown, editable);
    // Bookish lists its three rows. Alertness has no bonus rows in WorldSql, and its dialog hides
    // Add.
    QCOMPARE(rows, editable ? 3 : 0);
}

// The long-name cases add one or two rows with that skill. The last case uses a 240-character
// name, "Rope" repeated 60 times.
void BonusDialogsTest::everyColumnShows_data()
{
    QTest::addColumn<bool>("feat");
    QTest::addColumn<QString>("skill"); // the target of the bonuses added
    QTest::addColumn<int>("added");
    const QString rope = QStringLiteral("Use Rope on Sheer Walls");
    QTest::newRow("item") << false << rope << 0;
    QTest::newRow("item, long target") << false << rope << 1;
    QTest::newRow("item, long target added twice") << false << rope << 2;
    QTest::newRow("feat") << true << rope << 0;
    QTest::newRow("feat, long target") << true << rope << 1;
    QTest::newRow("item, target wider than the screen") << false << QStringLiteral("Rope").repeated(60) << 1;
}

void BonusDialogsTest::everyColumnShows()
{
    QFETCH(bool, feat);
    QFETCH(QString, skill);
    QFETCH(int, added);
    // Adds a skill with the row's name under GUID 725, so the dialog can offer it as a target.
    StartWorld(
        QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME, IsMulti, StatId, SetType) VALUES (3, %1, '%2', 0, 0, %3);")
            .arg(Q(G(725)), skill, Q(kSetCore)));
    std::unique_ptr<BonusDialog> dialog;
    if (feat)
        dialog = OpenFeat(kFeat);
    else
        dialog = OpenItem(kItem);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(Settled(dialog.get()));
    const int formWidth = dialog->width();
    for (int i = 0; i < added; ++i) {
        // Only the cast that matches the feat flag is used.
        auto* item = dynamic_cast<EquipmentBonus*>(dialog.get());
        auto* featDialog = dynamic_cast<FeatBonus*>(dialog.get());
        PickCombo(feat ? featDialog->mBonusType : item->mModifyType, QStringLiteral("Skill"));
        PickCombo(feat ? featDialog->mSkillId : item->mSkillId, skill);
        if (!feat)
            PickCombo(item->mClass, QStringLiteral("Wizard"));
        dialog->mBonusAddButton->click();
    }
    QVERIFY(Settled(dialog.get()));
    QVERIFY(dialog->width() >= formWidth);
    // The item dialog is at least 590 wide and keeps its width once rows are added.
    QVERIFY(dialog->minimumWidth() >= (feat ? 0 : 590));
    const int screen = dialog->screen()->availableGeometry().width();
    QTreeWidget* list = dialog->mBonusList;
    // When the name alone, at the average character width, is wider than the available screen, the
    // dialog is capped at the screen width and the list scrolls sideways instead.
    if (skill.size() * list->fontMetrics().averageCharWidth() > screen) {
        // No wider than the screen: the list scrolls sideways instead.
        QVERIFY(dialog->width() <= screen);
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);
        return;
    }
    // Every column's texts fit in it and the list needs no sideways scrolling.
    int right = 0;
    for (int column = 0; column < list->columnCount(); ++column) {
        int needed = list->header()->sectionSizeHint(column);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            needed = std::max(needed, list->fontMetrics().horizontalAdvance(list->topLevelItem(i)->text(column)));
        QVERIFY2(list->columnWidth(column) >= needed, qPrintable(list->headerItem()->text(column)));
        // Each column needs the larger of its header hint and its widest text. After the loop,
        // right is where the last column's needed width ends.
        right = list->header()->sectionViewportPosition(column) + needed;
    }
    QVERIFY2(right <= list->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(right).arg(list->viewport()->width())));
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    if (added > 0 && !feat)
        QVERIFY(dialog->width() > 590);
}

// Skipped unless VALTOR_SCREENSHOT_DIR is set. It starts the bundled database with extra rows for
// a ring (GUID 750) and a feat (GUID 751), then saves one picture of each dialog with Skill
// chosen.
void BonusDialogsTest::screenshots()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    // A user's ring with a skill bonus for fighters, a Strength bonus and an armour bonus, and a
    // user's feat with a skill, a sub-skill and an initiative bonus, among the bundled records.
    const QString none = Q(QUuid());
    // INSERT ... SELECT reads the Climb and Fighter GUIDs, and the first sub-skill by name, from
    // the bundled tables.
    const QString sql =
        QStringLiteral(
            "INSERT INTO [info Equipment Bonuses] (Id, BonusType, Bonus, ModifyType, AbilityType, SkillId, ClassId)"
            " SELECT %1, 5, 2, 0, -1, s.Guid, c.Guid FROM [info Skill] s, [info Class] c WHERE s.Name='Climb' AND c.Name='Fighter';"
            "INSERT INTO [info Equipment Bonuses] (Id, BonusType, Bonus, ModifyType, AbilityType, SkillId, ClassId) VALUES"
            " (%1, 6, 2, 2, 0, %2, %2), (%1, 7, 1, 1, -1, %2, %2);"
            "INSERT INTO [info Feat Bonuses] (Id, Type, Target, SkillId, Data) VALUES (%3, 6, 0, %2, 2), (%3, 5, 0, %2, 2);"
            "INSERT INTO [info Feat Bonuses] (Id, Type, Target, SkillId, Data)"
            " SELECT %3, 6, 0, SubGuid, 1 FROM [info Skill Sub] ORDER BY Name LIMIT 1;")
            .arg(Q(G(750)), none, Q(G(751)));
    QString why;
    QVERIFY2(StartBundled(&why, sql), qPrintable(why));
    {
        // Each dialog lives in its own block, so it is destroyed before the next one opens.
        auto dialog = std::make_unique<EquipmentBonus>(nullptr, "Bonus Edit", true);
        dialog->LoadBonuses(G(750), FCString("Ring of the Climber"), true);
        PickCombo(dialog->mModifyType, QStringLiteral("Skill"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(dialog->grab().save(folder + QStringLiteral("/customize-equipment-bonus.png")));
    }
    {
        auto dialog = std::make_unique<FeatBonus>(nullptr, "Bonus Edit", true);
        dialog->LoadBonuses(G(751), FCString("Rope Climber"), true);
        PickCombo(dialog->mBonusType, QStringLiteral("Skill"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(dialog->grab().save(folder + QStringLiteral("/customize-feat-bonus.png")));
    }
}
