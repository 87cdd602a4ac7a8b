/*
 * Tests the skill customisation page, DB_CustomSkill, against a fresh world built from the sf
 * rows: init starts that world before each test and cleanup stops it after. Each test drives the
 * page only through its widgets and slots: it picks rows in the skill list and the class list and
 * clicks buttons. It then checks both the database rows, read back through Rows and Count, and
 * what the page shows. Failure paths stop the world and start it again with an extra SQLite
 * trigger that aborts one kind of insert or delete. Those tests check that the page reports "Query
 * failed" and that the tables and the form stay as they were. The last tests pin the form's
 * widgets, captions, sizes and tab order.
 */
#include "tests/customize/SkillPageTest.h"

#include "tests/customize/CustomizeWorld.h"
#include "Customize/D_UI/DB_CustomSkill.h"
#include "tests/common/Settle.h"
#include "tests/common/ReportRecorder.h"
#include "tests/customize/SkillFeatRows.h"
#include "System/UIListItems.h"
#include "editor/common/EditorListItems.h"
#include "core/database/DDatabase.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

using namespace cw;
using namespace sf;

namespace {

// Braced, lower-case form of a guid, matching how guid columns come back in the row strings the
// tests compare against; the null QUuid stands for "no discipline" or "no sub-skill" in usability
// rows.
QString SkillGuid(const QUuid& guid) { return guid.toString(QUuid::WithBraces).toLower(); }

// With an empty child this picks the top-level row named parent, otherwise that row's child;
// making it current lets the page load the record, as the later GetRecordGuid checks show. A
// failed QVERIFY2 returns from this helper only, so the calling test goes on after the failure has
// been recorded.
void PickSkill(DB_CustomSkill& page, const QString& parent, const QString& child = QString())
{
    QTreeWidgetItem* row = child.isEmpty() ? RowNamed(page.mList, parent) : ChildNamed(page.mList, parent, child);
    QVERIFY2(row != nullptr, qPrintable(parent + QLatin1Char('/') + child));
    page.mList->setCurrentItem(row);
}

// Scans the top-level class rows by column 0; if a class has no matching discipline child, the
// scan moves on to any later row with the same name. It returns nullptr when nothing matches.
QTreeWidgetItem* ClassRow(DB_CustomSkill& page, const QString& name, const QString& discipline = QString())
{
    for (int i = 0; i < page.mFromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = page.mFromList->topLevelItem(i);
        if (row->text(0) != name)
            continue;
        if (discipline.isEmpty())
            return row;
        for (int j = 0; j < row->childCount(); ++j)
            if (row->child(j)->text(0) == discipline)
                return row->child(j);
    }
    return nullptr;
}

// Same as PickSkill for the class list: making the row current is what enables or disables the
// usability buttons the tests check.
void PickClass(DB_CustomSkill& page, const QString& name, const QString& discipline = QString())
{
    QTreeWidgetItem* row = ClassRow(page, name, discipline);
    QVERIFY2(row != nullptr, qPrintable(name));
    page.mFromList->setCurrentItem(row);
}

// Every usability row of one skill, as class name, SubId (the discipline, per
// disciplinesOfThePsion), SubSkillId and Usability (1 shows as "Class Skill", 0 as "Prohibited").
// It is ordered by class name and then sub-skill, so expected lists have a fixed order.
QStringList Usability(const QUuid& skill)
{
    return Rows(QStringLiteral("SELECT c.Name, u.SubId, u.SubSkillId, u.Usability FROM [info Class Skill Usability] u"
                               " JOIN [info Class] c ON c.Guid=u.ClassId WHERE u.SkillId=%1 ORDER BY c.Name, u.SubSkillId")
                    .arg(Q(skill)));
}

// Column 0 and column 1 of each top-level row, joined by '|', e.g. "Wizard|Class Skill"; the tests
// use it on mToList, whose header reads Class|Usability.
QStringList Shown(QTreeWidget* view)
{
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows << view->topLevelItem(i)->text(0) + QLatin1Char('|') + view->topLevelItem(i)->text(1);
    return rows;
}

} // namespace

// A failed start puts its reason in why, and QVERIFY2 prints it.
void SkillPageTest::init()
{
    QString why;
    QVERIFY2(Start(&why, sf::Sql()), qPrintable(why));
}

// Tests that restart the world with a trigger are also stopped here, so every test ends with no
// world open.
void SkillPageTest::cleanup() { Stop(); }

void SkillPageTest::listShowsSubSkillsOnlyUnderMultiSkills()
{
    DB_CustomSkill page;
    // Sorted by name; the two sub-skills under Climb and under no skill add no rows, and Basket
    // Weaving is the user's Dex skill.
    QCOMPARE(Texts(page.mList), QStringList({QStringLiteral("Basket Weaving"), QStringLiteral("Climb"),
                                             QStringLiteral("Knowledge"), QStringLiteral("Lore")}));
    // Climb has a sub-skill row pointing at it, yet it gets no children because it is not a skill
    // with sub-skills.
    QCOMPARE(RowNamed(page.mList, QStringLiteral("Climb"))->childCount(), 0);
    QTreeWidgetItem* lore = RowNamed(page.mList, QStringLiteral("Lore"));
    QCOMPARE(lore->childCount(), 2);
    // A sub-skill's name stands in the list as stored, in the name field as typed.
    QVERIFY(ChildNamed(page.mList, QStringLiteral("Lore"), QStringLiteral("Elves` Songs")) != nullptr);
    QVERIFY(dynamic_cast<SkillItem*>(lore)->GetIsMultiSkillHeader());
    QTreeWidgetItem* weaving = RowNamed(page.mList, QStringLiteral("Basket Weaving"));
    QCOMPARE(weaving->text(1), QStringLiteral("User"));
    QCOMPARE(weaving->text(2), QStringLiteral("Dexterity"));
    // Columns 3 to 6 are Untrained, AC Penalty, Non Prof. Penalty and Text, in the header order
    // given in formWidgets_data.
    QCOMPARE(QStringList({weaving->text(3), weaving->text(4), weaving->text(5), weaving->text(6)}),
             QStringList({QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("Of reeds")}));
    QStringList parents;
    for (int i = 0; i < page.mSubSkill->count(); ++i)
        parents << page.mSubSkill->itemText(i);
    // The parent box offers "None" first, then only the skills that have sub-skills.
    QCOMPARE(parents, QStringList({QStringLiteral("None"), QStringLiteral("Knowledge"), QStringLiteral("Lore")}));

    PickSkill(page, QStringLiteral("Lore"), QStringLiteral("Elves` Songs"));
    // For a sub-skill the record guid is its parent skill and the sub-record guid is the sub-skill
    // itself.
    QCOMPARE(page.GetRecordGuid(), kSkillLore);
    QCOMPARE(page.GetSubRecordGuid(), kSubElves);
    QCOMPARE(page.mName->text(), QStringLiteral("Elves' Songs"));
    QCOMPARE(page.mText->toPlainText(), QStringLiteral("Sung"));
    QCOMPARE(page.mSubSkill->currentText(), QStringLiteral("Lore"));
    // Ability and the untrained flag belong to the parent skill, so they are shown but locked
    // while a sub-skill is picked; only the parent can be changed.
    QVERIFY(page.mSubSkill->isEnabled());
    QVERIFY(!page.mAbility->isEnabled());
    QVERIFY(!page.mUntrained->isEnabled());
    // The racial class is not offered; the psion heads its disciplines.
    QCOMPARE(Texts(page.mFromList),
             QStringList({QStringLiteral("Fighter"), QStringLiteral("Monk"), QStringLiteral("Psion"), QStringLiteral("Wizard")}));
    // Only usability rows for the picked sub-skill are shown: the fighter's row for the whole of
    // Lore does not appear here.
    QCOMPARE(Shown(page.mToList), QStringList(QStringLiteral("Wizard|Class Skill")));
}

void SkillPageTest::shippedSkillIsReadOnly()
{
    DB_CustomSkill page;
    PickSkill(page, QStringLiteral("Climb"));
    QCOMPARE(page.GetRecordGuid(), sf::kSkillClimb);
    // A shipped skill's row is greyed, and its form, Accept and Remove stay disabled.
    QVERIFY(Greyed(RowNamed(page.mList, QStringLiteral("Climb"))));
    QCOMPARE(page.mName->text(), QStringLiteral("Climb"));
    QCOMPARE(page.mAbility->currentText(), QStringLiteral("Strength"));
    QVERIFY(page.mUntrained->isChecked());
    QVERIFY(page.mACPenalty->isChecked());
    QVERIFY(!page.mNPPenalty->isChecked());
    QVERIFY(!page.mDataFrame->isEnabled());
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QCOMPARE(Shown(page.mToList), QStringList(QStringLiteral("Fighter|Class Skill")));
    PickClass(page, QStringLiteral("Wizard"));
    // Even with a class picked, none of the usability buttons work for a shipped skill.
    QVERIFY(!page.mTabAddClassButton->isEnabled());
    QVERIFY(!page.mTabAddProhibitedButton->isEnabled());
    QVERIFY(!page.mTabDeleteButton->isEnabled());
    // A shipped skill's sub-skill may be changed.
    PickSkill(page, QStringLiteral("Knowledge"), QStringLiteral("History"));
    QVERIFY(page.GetEditable());
    QVERIFY(page.mAcceptButton->isEnabled());
    QVERIFY(page.mTabAddClassButton->isEnabled());
}

void SkillPageTest::newRecordUnderNoneOrSkill_data()
{
    QTest::addColumn<QString>("parent");
    // An empty parent means a new top-level skill; the other rows make a sub-skill under a shipped
    // skill and under the user's skill.
    QTest::newRow("skill") << QString();
    QTest::newRow("sub-skill of a shipped skill") << QStringLiteral("Knowledge");
    QTest::newRow("sub-skill of a user skill") << QStringLiteral("Lore");
}

void SkillPageTest::newRecordUnderNoneOrSkill()
{
    QFETCH(QString, parent);
    DB_CustomSkill page;
    // The page is shown at a fixed size so the final check, that the new row is scrolled into
    // view, has a real viewport.
    page.resize(560, 420);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PickSkill(page, QStringLiteral("Basket Weaving"));
    page.mNewButton->click();
    // New switches to edit mode 0 with no record yet. The usability tab is disabled and the class
    // rows are cleared, since no record exists for them to attach to.
    QCOMPARE(page.GetEditMode(), 0);
    QVERIFY(!page.mTab->isEnabled());
    QVERIFY(page.mSubSkill->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(page.mToList->topLevelItemCount() == 0);
    const int before = page.mList->topLevelItemCount();
    if (!parent.isEmpty()) {
        page.mSubSkill->setCurrentIndex(page.mSubSkill->findText(parent));
        // The slot is called by hand after the index change; the form then shows the parent
        // skill's own values, checked below.
        page.slot_SubtypeChanged(page.mSubSkill->currentIndex());
        // The skill's own values show, disabled.
        QVERIFY(!page.mAbility->isEnabled());
        QVERIFY(!page.mACPenalty->isEnabled());
        QCOMPARE(page.mAbility->currentText(), QStringLiteral("Intelligence"));
        QVERIFY(!page.mUntrained->isChecked());
    } else {
        QVERIFY(page.mAbility->isEnabled());
        page.mAbility->setCurrentIndex(page.mAbility->findText(QStringLiteral("Strength")));
        page.mACPenalty->setChecked(true);
        page.mUntrained->setChecked(false);
    }
    // The apostrophe is stored as a backquote, which is why the queries below match NAME='Giant`s
    // Tongue'.
    page.mName->setText(QStringLiteral("Giant's Tongue"));
    page.mText->setPlainText(QStringLiteral("Loud"));
    page.mAcceptButton->click();

    // A successful accept moves to edit mode 1 and opens the tab, so usability can now be set.
    QCOMPARE(page.GetEditMode(), 1);
    QVERIFY(page.mTab->isEnabled());
    auto* current = dynamic_cast<SkillItem*>(page.mList->currentItem());
    QVERIFY(current != nullptr);
    QVERIFY(current->isSelected());
    QCOMPARE(page.mName->text(), QStringLiteral("Giant's Tongue"));
    if (parent.isEmpty()) {
        // StatId 0 is Strength, next to Intelligence as 3 in skillChangeUpdatesRowAndFlags; the
        // row is in the user set and carries the page's new record guid.
        QCOMPARE(Rows(QStringLiteral("SELECT StatId, Untrain, ACPen, NPACPen, HelpText, SetType, Guid FROM [info Skill]"
                                     " WHERE NAME='Giant`s Tongue'")),
                 QStringList(QStringLiteral("0|0|1|1|Loud|%1|%2").arg(SkillGuid(kSetUser), SkillGuid(page.GetRecordGuid()))));
        QVERIFY(page.GetSubRecordGuid().isNull());
        QCOMPARE(current->GetSkillGuid(), page.GetRecordGuid());
        QCOMPARE(page.mList->topLevelItemCount(), before + 1);
        // The skill map knows the new skill at once.
        QVERIFY(DDatabase::GetSkillInfo(page.GetRecordGuid()) != nullptr);
    } else {
        // For a sub-skill the row's Guid is the parent skill and SubGuid is the new sub-skill. It
        // adds a child row, not a top-level one, and no row in [info Skill].
        const QUuid skill = parent == QLatin1String("Lore") ? kSkillLore : kKnowledge;
        QCOMPARE(
            Rows(QStringLiteral("SELECT Guid, HelpText, SetType, SubGuid FROM [info Skill Sub] WHERE NAME='Giant`s Tongue'")),
            QStringList(
                QStringLiteral("%1|Loud|%2|%3").arg(SkillGuid(skill), SkillGuid(kSetUser), SkillGuid(page.GetSubRecordGuid()))));
        QCOMPARE(page.GetRecordGuid(), skill);
        QCOMPARE(current->parent()->text(0), parent);
        QCOMPARE(current->GetSubSkillGuid(), page.GetSubRecordGuid());
        QCOMPARE(page.mList->topLevelItemCount(), before);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Skill] WHERE NAME='Giant`s Tongue'")), 0);
    }
    QVERIFY(Settled(&page));
    // Once layout has settled, the new current row must lie inside the list's visible area.
    QVERIFY(page.mList->viewport()->rect().intersects(page.mList->visualItemRect(current)));
}

void SkillPageTest::failedInsertKeepsTheNewRecord()
{
    Stop();
    QString why;
    // The world is restarted with a trigger that aborts every insert into [info Skill Sub], so
    // accepting a new sub-skill must fail.
    QVERIFY2(Start(&why, sf::Sql() + QStringLiteral("\nCREATE TRIGGER NoNewSubSkills BEFORE INSERT ON [info Skill Sub] BEGIN"
                                                    " SELECT RAISE(ABORT, 'sub-skills are closed'); END;")),
             qPrintable(why));
    DB_CustomSkill page;
    PickSkill(page, QStringLiteral("Lore"), QStringLiteral("Dwarves"));
    const QStringList before = Rows(QStringLiteral("SELECT * FROM [info Skill Sub] ORDER BY SubGuid"));
    page.mNewButton->click();
    page.mName->setText(QStringLiteral("Giants"));
    page.mAcceptButton->click();
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Query failed"));
    // The table matches its snapshot, and the page stays in new mode with the typed name and
    // Accept enabled, so the user can try again.
    QCOMPARE(Rows(QStringLiteral("SELECT * FROM [info Skill Sub] ORDER BY SubGuid")), before);
    QCOMPARE(page.GetEditMode(), 0);
    QVERIFY(page.GetSubRecordGuid().isNull());
    QCOMPARE(page.mName->text(), QStringLiteral("Giants"));
    QCOMPARE(page.mSubSkill->currentText(), QStringLiteral("Lore"));
    QVERIFY(page.mAcceptButton->isEnabled());
    QVERIFY(!page.mTab->isEnabled());
}

void SkillPageTest::acceptKeepsSubSkillParent()
{
    DB_CustomSkill page;
    PickSkill(page, QStringLiteral("Lore"), QStringLiteral("Dwarves"));
    const QStringList knowledge = Rows(QStringLiteral("SELECT * FROM [info Skill] WHERE Guid=%1").arg(Q(kKnowledge)));
    // The parent box is moved to Knowledge before accepting, but an existing sub-skill keeps its
    // parent.
    page.mSubSkill->setCurrentIndex(page.mSubSkill->findText(QStringLiteral("Knowledge")));
    page.slot_SubtypeChanged(page.mSubSkill->currentIndex());
    page.mName->setText(QStringLiteral("Dwarves' Sagas"));
    page.mText->setPlainText(QStringLiteral("Long"));
    page.mAcceptButton->click();
    // The row keeps Lore as its Guid and takes the new name with a backquote; the Knowledge row is
    // compared to its snapshot to show it was not touched.
    QCOMPARE(Rows(QStringLiteral("SELECT Guid, NAME, HelpText FROM [info Skill Sub] WHERE SubGuid=%1").arg(Q(kSubDwarves))),
             QStringList(QStringLiteral("%1|Dwarves` Sagas|Long").arg(SkillGuid(kSkillLore))));
    QCOMPARE(Rows(QStringLiteral("SELECT * FROM [info Skill] WHERE Guid=%1").arg(Q(kKnowledge))), knowledge);
    QCOMPARE(page.mList->currentItem()->parent()->text(0), QStringLiteral("Lore"));
    QCOMPARE(page.mList->currentItem()->text(0), QStringLiteral("Dwarves' Sagas"));
    // The parent box is set back to Lore after the accept.
    QCOMPARE(page.mSubSkill->currentText(), QStringLiteral("Lore"));
}

void SkillPageTest::skillChangeUpdatesRowAndFlags()
{
    DB_CustomSkill page;
    PickSkill(page, QStringLiteral("Basket Weaving"));
    page.mAbility->setCurrentIndex(page.mAbility->findText(QStringLiteral("Intelligence")));
    page.mUntrained->setChecked(false);
    page.mACPenalty->setChecked(true);
    page.mName->setText(QStringLiteral("Weaving"));
    page.mAcceptButton->click();
    QCOMPARE(Rows(QStringLiteral("SELECT NAME, StatId, Untrain, ACPen, NPACPen, SetType FROM [info Skill] WHERE Guid=%1")
                      .arg(Q(kSkillWeaving))),
             QStringList(QStringLiteral("Weaving|3|0|1|1|%1").arg(SkillGuid(kSetUser))));
    QTreeWidgetItem* row = page.mList->currentItem();
    // Columns 0, 2, 3 and 4 are Name, Ability, Untrained and AC Penalty.
    QCOMPARE(
        QStringList({row->text(0), row->text(2), row->text(3), row->text(4)}),
        QStringList({QStringLiteral("Weaving"), QStringLiteral("Intelligence"), QStringLiteral("No"), QStringLiteral("Yes")}));
    // Characters read skills from the loaded skills: they see the change at once.
    const DSkillInfo* loaded = DDatabase::GetSkillInfo(kSkillWeaving);
    QVERIFY(loaded != nullptr);
    QCOMPARE(QString(loaded->GetSkillName()), QStringLiteral("Weaving"));
    QCOMPARE(loaded->GetAbilityModId(), 3);
    QVERIFY(!loaded->GetUseUntrained());
    QVERIFY(loaded->GetDoesACPenaltyApply());
}

void SkillPageTest::removalTakesItsRows_data()
{
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("subSkill");
    QTest::newRow("skill with its sub-skills") << QStringLiteral("Lore") << QString();
    QTest::newRow("sub-skill") << QStringLiteral("Lore") << QStringLiteral("Elves` Songs");
}

void SkillPageTest::removalTakesItsRows()
{
    QFETCH(QString, skill);
    QFETCH(QString, subSkill);
    DB_CustomSkill page;
    PickSkill(page, skill, subSkill);
    Reports().answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Item deletion confirmation"));
    // Removing a whole skill also takes its sub-skills, every usability row and the loaded skill
    // info.
    if (subSkill.isEmpty()) {
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Skill] WHERE Guid=%1").arg(Q(kSkillLore))), 0);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Skill Sub] WHERE Guid=%1").arg(Q(kSkillLore))), 0);
        QCOMPARE(Usability(kSkillLore), QStringList());
        QVERIFY(RowNamed(page.mList, QStringLiteral("Lore")) == nullptr);
        QVERIFY(DDatabase::GetSkillInfo(kSkillLore) == nullptr);
    } else {
        QCOMPARE(Rows(QStringLiteral("SELECT NAME FROM [info Skill Sub] WHERE Guid=%1").arg(Q(kSkillLore))),
                 QStringList(QStringLiteral("Dwarves")));
        // The wizard's row for the sub-skill went with it; the fighter's for the whole skill stays.
        QCOMPARE(Usability(kSkillLore), QStringList(QStringLiteral("Fighter|%1|%1|0").arg(SkillGuid(QUuid()))));
        QCOMPARE(RowNamed(page.mList, QStringLiteral("Lore"))->childCount(), 1);
    }
    // The world's skill table holds five rows; only removing the whole skill drops one of them.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Skill]")), 5 - (subSkill.isEmpty() ? 1 : 0));
    // Some row is still current after the removal.
    QVERIFY(page.mList->currentItem() != nullptr);
}

void SkillPageTest::failedRemovalChangesNothing()
{
    Stop();
    QString why;
    // The trigger aborts any delete of usability rows. Removing Lore must delete its usability
    // rows, so the whole removal has to roll back, and the skill and sub-skill tables are compared
    // to snapshots.
    QVERIFY2(Start(&why,
                   sf::Sql() + QStringLiteral("\nCREATE TRIGGER KeepUsability BEFORE DELETE ON [info Class Skill Usability] BEGIN"
                                              " SELECT RAISE(ABORT, 'usability is kept'); END;")),
             qPrintable(why));
    DB_CustomSkill page;
    PickSkill(page, QStringLiteral("Lore"));
    const QStringList skills = Rows(QStringLiteral("SELECT * FROM [info Skill] ORDER BY Guid"));
    const QStringList subSkills = Rows(QStringLiteral("SELECT * FROM [info Skill Sub] ORDER BY SubGuid"));
    Reports().answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Query failed"));
    // The report carries the trigger's message and says nothing was changed.
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("usability is kept")));
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("Nothing was changed.")));
    QCOMPARE(Rows(QStringLiteral("SELECT * FROM [info Skill] ORDER BY Guid")), skills);
    QCOMPARE(Rows(QStringLiteral("SELECT * FROM [info Skill Sub] ORDER BY SubGuid")), subSkills);
    QVERIFY(RowNamed(page.mList, QStringLiteral("Lore")) != nullptr);
}

void SkillPageTest::wholeSkillAndSubSkillRowsExcludeEachOther()
{
    DB_CustomSkill page;
    // The wizard has Lore (Elves) as a class skill: no row for the whole of Lore.
    PickSkill(page, QStringLiteral("Lore"));
    PickClass(page, QStringLiteral("Wizard"));
    // A sub-skill row blocks both kinds of row for the whole skill.
    QVERIFY(!page.mTabAddClassButton->isEnabled());
    QVERIFY(!page.mTabAddProhibitedButton->isEnabled());
    PickClass(page, QStringLiteral("Monk"));
    // The monk has no row for Lore, so both buttons are enabled.
    QVERIFY(page.mTabAddClassButton->isEnabled());
    QVERIFY(page.mTabAddProhibitedButton->isEnabled());
    // The fighter may not use Lore at all: none of its sub-skills can get a row for him.
    PickSkill(page, QStringLiteral("Lore"), QStringLiteral("Dwarves"));
    PickClass(page, QStringLiteral("Fighter"));
    // The fighter's whole-skill row blocks rows for each sub-skill.
    QVERIFY(!page.mTabAddClassButton->isEnabled());
    QVERIFY(!page.mTabAddProhibitedButton->isEnabled());
    PickClass(page, QStringLiteral("Wizard"));
    QVERIFY(page.mTabAddClassButton->isEnabled());
    page.mTabAddClassButton->click();
    // The wizard now has class-skill rows for both sub-skills, sorted by SubSkillId; the fighter's
    // whole-skill row is unchanged.
    QCOMPARE(Usability(kSkillLore),
             QStringList({QStringLiteral("Fighter|%1|%1|0").arg(SkillGuid(QUuid())),
                          QStringLiteral("Wizard|%1|%2|1").arg(SkillGuid(QUuid()), SkillGuid(kSubElves)),
                          QStringLiteral("Wizard|%1|%2|1").arg(SkillGuid(QUuid()), SkillGuid(kSubDwarves))}));
    QCOMPARE(Shown(page.mToList), QStringList(QStringLiteral("Wizard|Class Skill")));
    // The picked class already has a class-skill row, so only Prohibited remains enabled, to
    // switch that row.
    QVERIFY(!page.mTabAddClassButton->isEnabled());
    QVERIFY(page.mTabAddProhibitedButton->isEnabled());
}

void SkillPageTest::classSkillReplacesProhibited()
{
    DB_CustomSkill page;
    PickSkill(page, QStringLiteral("Lore"));
    PickClass(page, QStringLiteral("Fighter"));
    // The fighter's row is "Prohibited": only a class-skill row may replace it.
    QVERIFY(page.mTabAddClassButton->isEnabled());
    QVERIFY(!page.mTabAddProhibitedButton->isEnabled());
    page.mTabAddClassButton->click();
    // The fighter's row keeps its null keys and only its Usability changes from 0 to 1.
    QCOMPARE(Usability(kSkillLore),
             QStringList({QStringLiteral("Fighter|%1|%1|1").arg(SkillGuid(QUuid())),
                          QStringLiteral("Wizard|%1|%2|1").arg(SkillGuid(QUuid()), SkillGuid(kSubElves))}));
    QCOMPARE(Shown(page.mToList), QStringList(QStringLiteral("Fighter|Class Skill")));
    QVERIFY(!page.mTabAddClassButton->isEnabled());
    QVERIFY(page.mTabAddProhibitedButton->isEnabled());
    // Removing it leaves the fighter without a row.
    page.mToList->setCurrentItem(page.mToList->topLevelItem(0));
    QVERIFY(page.mTabDeleteButton->isEnabled());
    page.mTabDeleteButton->click();
    QCOMPARE(Usability(kSkillLore), QStringList(QStringLiteral("Wizard|%1|%2|1").arg(SkillGuid(QUuid()), SkillGuid(kSubElves))));
    QCOMPARE(page.mToList->topLevelItemCount(), 0);
    // With the fighter's row gone, both kinds can be added again.
    QVERIFY(page.mTabAddClassButton->isEnabled());
    QVERIFY(page.mTabAddProhibitedButton->isEnabled());
}

void SkillPageTest::disciplinesOfThePsion()
{
    DB_CustomSkill page;
    PickSkill(page, QStringLiteral("Basket Weaving"));
    QTreeWidgetItem* psion = ClassRow(page, QStringLiteral("Psion"));
    QVERIFY(psion != nullptr);
    QCOMPARE(psion->childCount(), 2);
    page.mFromList->setCurrentItem(psion);
    // The psion's own row cannot take a usability row; a discipline must be picked.
    QVERIFY(!page.mTabAddClassButton->isEnabled());
    QVERIFY(!page.mTabAddProhibitedButton->isEnabled());
    PickClass(page, QStringLiteral("Psion"), QStringLiteral("Seer"));
    QVERIFY(page.mTabAddClassButton->isEnabled());
    page.mTabAddClassButton->click();
    // The discipline goes in SubId and the sub-skill stays null because Basket Weaving has none.
    QCOMPARE(Usability(kSkillWeaving),
             QStringList(QStringLiteral("Psion|%1|%2|1").arg(SkillGuid(kDisciplineSeer), SkillGuid(QUuid()))));
    // A discipline row shows as "class (discipline)".
    QCOMPARE(Shown(page.mToList), QStringList(QStringLiteral("Psion (Seer)|Class Skill")));
    // The other discipline has its own row.
    PickClass(page, QStringLiteral("Psion"), QStringLiteral("Shaper"));
    QVERIFY(page.mTabAddClassButton->isEnabled());
    // Each discipline has its own row, so the shaper can be prohibited while the seer keeps its
    // class-skill row.
    page.mTabAddProhibitedButton->click();
    QCOMPARE(Shown(page.mToList),
             QStringList({QStringLiteral("Psion (Seer)|Class Skill"), QStringLiteral("Psion (Shaper)|Prohibited")}));
}

void SkillPageTest::failedUsabilityChangeKeepsOldRow()
{
    Stop();
    QString why;
    QVERIFY2(Start(&why, sf::Sql() +
                             QStringLiteral("\nCREATE TRIGGER NoNewUsability BEFORE INSERT ON [info Class Skill Usability] BEGIN"
                                            " SELECT RAISE(ABORT, 'no new rows'); END;")),
             qPrintable(why));
    DB_CustomSkill page;
    PickSkill(page, QStringLiteral("Lore"));
    PickClass(page, QStringLiteral("Fighter"));
    page.mTabAddClassButton->click();
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Query failed"));
    // The delete before the failed insert is undone: the fighter is still barred.
    QCOMPARE(Usability(kSkillLore),
             QStringList({QStringLiteral("Fighter|%1|%1|0").arg(SkillGuid(QUuid())),
                          QStringLiteral("Wizard|%1|%2|1").arg(SkillGuid(QUuid()), SkillGuid(kSubElves))}));
    // The shown row also keeps its old usability.
    QCOMPARE(Shown(page.mToList), QStringList(QStringLiteral("Fighter|Prohibited")));
}

void SkillPageTest::formWidgets_data()
{
    // Lists give their columns, the tab widget its pages; 0 is no bound.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    // QWIDGETSIZE_MAX is Qt's default maximum size, so "any" means no upper bound.
    const int any = QWIDGETSIZE_MAX;
    // The row name doubles as the widget's object name. The caption is a button's or label's text,
    // a list's header columns joined by '|', or the tab widget's one page title; for other widgets
    // it is empty.
    auto row = [](const char* name, const char* caption, QSize minimum, QSize maximum) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << minimum << maximum;
    };
    row("mList", "Name|Set|Ability|Untrained|AC Penalty|Non Prof. Penalty|Text", {520, 190}, {any, any});
    row("mNewButton", "&New", {60, 25}, {60, 25});
    row("mDeleteButton", "&Remove", {60, 25}, {60, 25});
    row("mAcceptButton", "&Accept", {80, 25}, {80, any});
    row("mDataFrame", "", {520, 130}, {any, any});
    row("TextName", "Name:", {0, 0}, {any, any});
    row("mName", "", {320, 0}, {any, any});
    row("mSubSkill", "", {130, 0}, {any, any});
    row("TextAbility", "Ability:", {0, 0}, {any, any});
    row("mAbility", "", {110, 0}, {any, any});
    row("mUntrained", "&Use Untrained", {0, 0}, {any, any});
    row("mACPenalty", "Armor Chec&k Penalty", {0, 0}, {any, any});
    row("mNPPenalty", "Non Pr&of. Penalty", {0, 0}, {any, any});
    row("TextText", "Text:", {0, 0}, {any, any});
    row("mText", "", {465, 60}, {any, 90});
    row("mTab", "Class", {520, 160}, {any, any});
    row("mFromList", "Class", {170, 115}, {any, any});
    row("mTabAddClassButton", "C&lass Skill", {80, 25}, {80, 25});
    row("mTabAddProhibitedButton", "&Prohibited", {80, 25}, {80, 25});
    row("mTabDeleteButton", "R&emove", {80, 25}, {80, 25});
    row("mToList", "Class|Usability", {230, 115}, {any, any});
}

void SkillPageTest::formWidgets()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    DB_CustomSkill page;
    // These object names map to the page's member pointers, so each data row can reach its widget.
    const QHash<QString, QWidget*> members{
        {QStringLiteral("mList"), page.mList},
        {QStringLiteral("mNewButton"), page.mNewButton},
        {QStringLiteral("mDeleteButton"), page.mDeleteButton},
        {QStringLiteral("mAcceptButton"), page.mAcceptButton},
        {QStringLiteral("mDataFrame"), page.mDataFrame},
        {QStringLiteral("TextName"), page.TextName},
        {QStringLiteral("mName"), page.mName},
        {QStringLiteral("mSubSkill"), page.mSubSkill},
        {QStringLiteral("TextAbility"), page.TextAbility},
        {QStringLiteral("mAbility"), page.mAbility},
        {QStringLiteral("mUntrained"), page.mUntrained},
        {QStringLiteral("mACPenalty"), page.mACPenalty},
        {QStringLiteral("mNPPenalty"), page.mNPPenalty},
        {QStringLiteral("TextText"), page.TextText},
        {QStringLiteral("mText"), page.mText},
        {QStringLiteral("mTab"), page.mTab},
        {QStringLiteral("mFromList"), page.mFromList},
        {QStringLiteral("mTabAddClassButton"), page.mTabAddClassButton},
        {QStringLiteral("mTabAddProhibitedButton"), page.mTabAddProhibitedButton},
        {QStringLiteral("mTabDeleteButton"), page.mTabDeleteButton},
        {QStringLiteral("mToList"), page.mToList},
    };
    QWidget* widget = members.value(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->objectName(), name);
    // The object name must be unique among the page's descendants.
    QCOMPARE(page.findChildren<QWidget*>(name), QList<QWidget*>({widget}));

    QString shown;
    // QCheckBox is a QAbstractButton, so the check boxes are compared by their text here, mnemonic
    // ampersands included.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        shown = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        shown = label->text();
        // Labels sit right-aligned and vertically centred next to their fields.
        QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    } else if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
        QStringList columns;
        for (int column = 0; column < list->columnCount(); ++column)
            columns << list->headerItem()->text(column);
        shown = columns.join(QLatin1Char('|'));
        QVERIFY(list->allColumnsShowFocus());
        QVERIFY(list->header()->isSortIndicatorShown());
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        // The tab widget holds exactly one page, the member named "tab".
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->widget(0), page.tab);
        QCOMPARE(page.tab->objectName(), QStringLiteral("tab"));
        shown = tabs->tabText(0);
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // Combo boxes only offer fixed entries, and their caption stays empty.
        QVERIFY(!box->isEditable());
    }
    QCOMPARE(shown, caption);
    QCOMPARE(widget->minimumSize(), minimum);
    QCOMPARE(widget->maximumSize(), maximum);
}

void SkillPageTest::formFrameAndFocusChain()
{
    DB_CustomSkill page;
    QCOMPARE(page.objectName(), QStringLiteral("DB_CustomSkillBase"));
    // The constructor's second argument replaces the default object name.
    QCOMPARE(DB_CustomSkill(nullptr, "Skills").objectName(), QStringLiteral("Skills"));
    QCOMPARE(page.windowTitle(), QStringLiteral("QFrameForm"));
    QCOMPARE(page.minimumSize(), QSize(530, 530));
    QCOMPARE(page.size(), QSize(530, 530));
    QCOMPARE(page.frameShape(), QFrame::Panel);
    QCOMPARE(page.frameShadow(), QFrame::Raised);
    QCOMPARE(page.mList->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(page.mList->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QVERIFY(!page.mText->acceptRichText());
    // The form's least size holds every widget at its least size.
    QVERIFY2(
        page.layout()->minimumSize().width() <= 530 && page.layout()->minimumSize().height() <= 530,
        qPrintable(QStringLiteral("%1x%2").arg(page.layout()->minimumSize().width()).arg(page.layout()->minimumSize().height())));
    // The data frame's contents must fit in its 130-pixel minimum height.
    QVERIFY(page.mDataFrame->layout()->minimumSize().height() <= 130);

    // Tab goes through the widgets that take focus in this order, the parent box last.
    auto* tabBar = page.mTab->findChild<QTabBar*>();
    QVERIFY(tabBar != nullptr);
    QStringList chain;
    QWidget* widget = page.mList;
    // This walks the focus chain once around from mList. It keeps only widgets that Tab can reach
    // directly, with no focus proxy, inside this window and visible.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr && widget->window() == &page &&
            widget->isVisibleTo(&page))
            chain << (widget == tabBar ? page.mTab->objectName() : widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != page.mList && widget != nullptr);
    QCOMPARE(chain,
             QStringList({QStringLiteral("mList"), QStringLiteral("mNewButton"), QStringLiteral("mDeleteButton"),
                          QStringLiteral("mName"), QStringLiteral("mAbility"), QStringLiteral("mUntrained"),
                          QStringLiteral("mACPenalty"), QStringLiteral("mNPPenalty"), QStringLiteral("mText"),
                          QStringLiteral("mTab"), QStringLiteral("mFromList"), QStringLiteral("mTabAddClassButton"),
                          QStringLiteral("mTabAddProhibitedButton"), QStringLiteral("mToList"),
                          QStringLiteral("mTabDeleteButton"), QStringLiteral("mAcceptButton"), QStringLiteral("mSubSkill")}));
}
