/*
 * Exercises the class page of the customize window over a test database that holds a shipped
 * class, Fighter, and a user class, Spellblade. It covers listing and read-only state, how stored
 * values load and how Accept writes them back, requirement rows, bonus feats and the alignment
 * boxes. Helpers pick entries as a user would, setting a widget's index and then calling the
 * page's slot, and read the tables back as pipe-joined rows. init starts the database and reloads
 * the class map before each test. Two tests stop it and start the bundled rules database instead,
 * then reload the map for it.
 */
#include "tests/customize/ClassPageTest.h"
#include "tests/common/ClickRow.h"
#include "tests/common/Settle.h"

#include "Customize/ClassFeature.h"
#include "tests/customize/ClassRows.h"
#include "tests/customize/CustomizeWorld.h"
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomClass.h"
#include "tests/common/ReportRecorder.h"
#include "Customize/SpellTable.h"
#include "System/UIListItems.h"
#include "editor/common/Util.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace cw;
using namespace cr;

namespace {

// Lower-case braced GUID text, the form in which the expected rows compare.
QString PageGuid(const QUuid& guid) { return guid.toString(QUuid::WithBraces).toLower(); }
const QString kPageNull = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

// Making the row current loads that class into the page; a missing name fails inside this helper
// only, since QVERIFY returns from this function.
void PickClass(DB_CustomClass& page, const QString& name)
{
    QTreeWidgetItem* row = RowNamed(page.mList, name);
    QVERIFY2(row != nullptr, qPrintable(name));
    page.mList->setCurrentItem(row);
}

// The page shown, its Accept button clicked.
void ClickAccept(DB_CustomClass& page)
{
    // The page is shown once at a fixed size so that the click goes through the button's own mouse
    // handling; a page the test already showed is left as it is.
    if (!page.isVisible()) {
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }
    // Accept must be enabled, or the click would silently do nothing.
    QVERIFY(page.mAcceptButton->isEnabled());
    QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
}

// Finds the requirement type by its item data, not its text, then calls reqTypeChanged so that the
// data boxes follow the type.
void ChooseType(DB_CustomClass& page, int type)
{
    const int index = Util::GetIndexOfItemWithData(page.mReqType, type);
    QVERIFY(index >= 0);
    page.mReqType->setCurrentIndex(index);
    page.reqTypeChanged(index);
}

void ChooseClassData(DB_CustomClass& page, const QString& text)
{
    const int index = page.mReqDataCombo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    page.mReqDataCombo->setCurrentIndex(index);
    page.reqDataChanged(index);
}

// The user class's requirement rows as
// Type|RaceId|FeatId|SkillId|AlignmentId|School|Data|DataGuid, in insertion order.
QStringList ClassRequirements()
{
    return Rows(
        QStringLiteral("SELECT Type, RaceId, FeatId, SkillId, AlignmentId, School, Data, DataGuid FROM [info Class Requirements]"
                       " WHERE Id=%1 ORDER BY rowid")
            .arg(Q(kClassUser)));
}

// Bonus feat names sorted by name, so the order in which feats were added does not show.
QStringList BonusFeats()
{
    return Rows(QStringLiteral("SELECT f.Name FROM [info Class Bonus Feats] b JOIN [info Feat] f ON f.Guid=b.FeatId"
                               " WHERE b.ClassId=%1 ORDER BY f.Name")
                    .arg(Q(kClassUser)));
}

} // namespace

void ClassPageTest::init()
{
    QString why;
    QVERIFY2(Start(&why, Sql()), qPrintable(why));
    // The class map outlives the database it was read from.
    Class::reloadMap();
    Class::preloadMap();
    // Cleared so that each test sees only its own reports and queued answers.
    Reports().messages.clear();
    Reports().answers.clear();
}

void ClassPageTest::cleanup() { Stop(); }

void ClassPageTest::listAndReadOnlyShippedClass()
{
    DB_CustomClass page;
    // Two classes in the test database; the user's row shows name, set, type and help text in
    // columns 0 to 3.
    QCOMPARE(page.mList->topLevelItemCount(), 2);
    QTreeWidgetItem* user = RowNamed(page.mList, QStringLiteral("Spellblade"));
    QVERIFY(user != nullptr);
    QCOMPARE(user->text(1), QStringLiteral("User"));
    QCOMPARE(user->text(2), QStringLiteral("Prestige"));
    QCOMPARE(user->text(3), QStringLiteral("Sword and spell"));
    // New and Delete stay disabled whichever class is picked, as the checks after both picks show.
    QVERIFY(!page.mNewButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());

    PickClass(page, QStringLiteral("Fighter"));
    QCOMPARE(page.GetRecordGuid(), kClassShipped);
    QVERIFY(!page.GetEditable());
    QVERIFY(Greyed(RowNamed(page.mList, QStringLiteral("Fighter"))));
    QCOMPARE(page.mName->text(), QStringLiteral("Fighter"));
    QCOMPARE(Util::GetCurrentItemData(page.mHitDieSize), 10);
    // A shipped class is read-only: the data tabs, Accept and the requirement Add are all off.
    QVERIFY(!page.mDataFrame->isEnabled());
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mReqAddButton->isEnabled());

    PickClass(page, QStringLiteral("Spellblade"));
    QVERIFY(page.GetEditable());
    QVERIFY(page.mDataFrame->isEnabled());
    QVERIFY(page.mAcceptButton->isEnabled());
    QVERIFY(!page.mNewButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    // Values as stored: the maximum level and the Misc. tab.
    QCOMPARE(page.mMaxLevel->value(), 10);
    QCOMPARE(page.mMaxEpicLevel->value(), 30);
    QCOMPARE(page.mStartAge->currentIndex(), 2);
    QVERIFY(!page.mFortSave->isChecked());
    QVERIFY(page.mRefSave->isChecked());
    QCOMPARE(Util::GetCurrentItemData(page.mSpellType), 1);
    QCOMPARE(Util::GetCurrentItemData(page.mSpellAbility), 3);
    QVERIFY(page.mPreparesSpells->isChecked());
    QVERIFY(!page.mKnowsSpells->isChecked());
    QCOMPARE(page.mCasterMinLevel->value(), 4);
    QVERIFY(page.mSpellFrame->isEnabled());
}

void ClassPageTest::attackProgression_data()
{
    // Each row gives a stored multiplier, the Poor/Medium/Good index it shows, and the value
    // Accept writes back. 0.6 shows Medium although it is nearer 0.5, and 0.76 shows Medium
    // although it is over 0.75, so values are not mapped to the nearest one; whatever is stored
    // comes back as 0.5, 0.75 or 1.0.
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("written");
    QTest::newRow("0.51 poor") << 0.51 << 0 << QStringLiteral("0.5");
    QTest::newRow("0.6 medium") << 0.6 << 1 << QStringLiteral("0.75");
    QTest::newRow("0.76 medium") << 0.76 << 1 << QStringLiteral("0.75");
    QTest::newRow("0.8 good") << 0.8 << 2 << QStringLiteral("1.0");
}

void ClassPageTest::attackProgression()
{
    QFETCH(double, stored);
    QFETCH(int, shown);
    QFETCH(QString, written);
    QVERIFY(
        Exec(QStringLiteral("UPDATE [info Class] SET AttackBonusMultiplier=%1 WHERE Guid=%2").arg(stored).arg(Q(kClassUser))));
    DB_CustomClass page;
    PickClass(page, QStringLiteral("Spellblade"));
    QCOMPARE(page.mAttackProgression->currentIndex(), shown);
    QCOMPARE(page.mAttackProgression->currentText(), (QStringList{"Poor", "Medium", "Good"}).at(shown));
    ClickAccept(page);
    QCOMPARE(Rows(QStringLiteral("SELECT AttackBonusMultiplier FROM [info Class] WHERE Guid=%1").arg(Q(kClassUser))),
             QStringList{written});
}

void ClassPageTest::casterHalvingAndValues()
{
    // A caster multiplier of 0.75 ticks the halving box, and MaxLevel 25 shows as 20, the value
    // the box holds.
    QVERIFY(Exec(QStringLiteral("UPDATE [info Class] SET SpLevelMultiplier=0.75, MaxLevel=25 WHERE Guid=%1").arg(Q(kClassUser))));
    // Reloaded after the UPDATE, as init does after Start.
    Class::reloadMap();
    Class::preloadMap();
    DB_CustomClass page;
    PickClass(page, QStringLiteral("Spellblade"));
    QVERIFY(page.mSpellMultiplier->isChecked());
    QCOMPARE(page.mMaxLevel->value(), 20);
    // The expected row shows the apostrophes in name and text stored as backticks, the ticked box
    // written as 0.5, and the shown 20 written back as MaxLevel.
    RetypeText(page.mName, QStringLiteral("Bard's Blade"));
    page.mText->setPlainText(QStringLiteral("It's sharp"));
    page.mFortSave->setChecked(true);
    page.mKnowsSpells->setChecked(true);
    page.mSkillPtsPerLevel->setValue(6);
    page.mGoldDieCount->setValue(3);
    Util::SetCurrentItemWithData(page.mGoldDieSize, 6);
    ClickAccept(page);
    QCOMPARE(Rows(QStringLiteral("SELECT Name, HelpText, HIFORT, SpKnows, SpPrepares, SkillPPL, GNumDie, GDieId, MaxLevel,"
                                 " SpLevelMultiplier FROM [info Class] WHERE Guid=%1")
                      .arg(Q(kClassUser))),
             QStringList{QStringLiteral("Bard`s Blade|It`s sharp|1|1|1|6|3|6|20|0.5")});
    // Listed with the apostrophe; the class map follows the change.
    QCOMPARE(page.mList->currentItem()->text(0), QStringLiteral("Bard's Blade"));
    QCOMPARE(page.mList->currentItem()->text(3), QStringLiteral("It's sharp"));
    QVERIFY(Class::getInfo(kClassUser) != nullptr);
    QCOMPARE(QString(Class::getInfo(kClassUser)->GetClassFullName()), QStringLiteral("Bard`s Blade"));

    // Unticked stores 1.0.
    page.mSpellMultiplier->setChecked(false);
    ClickAccept(page);
    QCOMPARE(Rows(QStringLiteral("SELECT SpLevelMultiplier FROM [info Class] WHERE Guid=%1").arg(Q(kClassUser))),
             QStringList{"1.0"});
    QVERIFY(!page.mSpellMultiplier->isChecked());

    // A class that casts nothing closes the spell frame.
    Util::SetCurrentItemWithData(page.mSpellType, 0);
    page.spellTypeChanged(0);
    QVERIFY(!page.mSpellFrame->isEnabled());

    // A class that vanished is not written and leaves no wait cursor.
    QVERIFY(Exec(QStringLiteral("DELETE FROM [info Class] WHERE Guid=%1").arg(Q(kClassUser))));
    ClickAccept(page);
    // A class that was deleted underneath the page also clears the selection: no record GUID, and
    // Accept disabled.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(page.GetRecordGuid().isNull());
    QVERIFY(!page.mAcceptButton->isEnabled());
}

void ClassPageTest::dialogCaptionsUseTypedName()
{
    // One spells-per-day row and no known-spells rows, so the two tables differ in row count.
    QVERIFY(
        Exec(QStringLiteral("INSERT INTO [info Spells Per Day] (Id, SubId, [0], [1]) VALUES (%1, 1, 3, 1);").arg(Q(kClassUser))));
    DB_CustomClass page;
    PickClass(page, QStringLiteral("Spellblade"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    RetypeText(page.mName, QStringLiteral("Hexblade"));
    // The test owns each dialog the page creates. Spell table captions take the name typed but not
    // yet accepted, Hexblade.
    std::unique_ptr<SpellTable> known(page.CreateSpellTable(true));
    QCOMPARE(known->windowTitle(), QStringLiteral("Enter Known Spells for Class: Hexblade"));
    QCOMPARE(known->objectName(), QStringLiteral("Edit Known"));
    QCOMPARE(known->Table1->rowCount(), 0);
    std::unique_ptr<SpellTable> perDay(page.CreateSpellTable(false));
    QCOMPARE(perDay->windowTitle(), QStringLiteral("Enter Spells Per Day Class: Hexblade"));
    QCOMPARE(perDay->Table1->rowCount(), 1);
    // The feature dialog names the class as stored.
    std::unique_ptr<ClassFeature> features(page.CreateClassFeature());
    QCOMPARE(features->windowTitle(), QStringLiteral("Select Class Features: Spellblade"));
}

void ClassPageTest::skillRequirementSwitchesToSubSkillAndBack()
{
    DB_CustomClass page;
    PickClass(page, QStringLiteral("Spellblade"));
    // Type 3 offers skills together with a rank spin.
    ChooseType(page, 3);
    QVERIFY(page.mReqDataCombo->isEnabled());
    QVERIFY(page.mReqDataSpin->isEnabled());
    // Choosing a skill that has sub-skills switches the type to 12 and fills the second box with
    // its two sub-skills.
    ChooseClassData(page, QStringLiteral("Knowledge"));
    QCOMPARE(Util::GetCurrentItemData(page.mReqType), 12);
    QVERIFY(page.mReqDataCombo2->isEnabled());
    QCOMPARE(page.mReqDataCombo2->count(), 2);
    page.mReqDataCombo2->setCurrentIndex(page.mReqDataCombo2->findText(QStringLiteral("History")));
    page.mReqDataSpin->setValue(5);
    page.acceptReq();
    // The sub-skill's GUID goes to SkillId and the rank 5 to Data; RaceId and AlignmentId are 0,
    // and the other GUID columns hold the null GUID.
    QCOMPARE(ClassRequirements(), QStringList{QStringLiteral("12|0|%1|%2|0|%1|5|%1").arg(kPageNull, PageGuid(kSubHistory))});
    QCOMPARE(page.mReqList->topLevelItem(0)->text(0), QStringLiteral("Sub-Skill"));
    QCOMPARE(page.mReqList->topLevelItem(0)->text(1), QStringLiteral("Knowledge (History) (5)"));

    // Back to a skill without sub-skills: type 3 again, sub-skill box cleared and off.
    ChooseClassData(page, QStringLiteral("Climb"));
    QCOMPARE(Util::GetCurrentItemData(page.mReqType), 3);
    QVERIFY(!page.mReqDataCombo2->isEnabled());
    QCOMPARE(page.mReqDataCombo2->count(), 0);
    page.mReqDataSpin->setValue(4);
    page.acceptReq();
    // The plain skill's GUID is in SkillId with rank 4, and the list shows it without brackets for
    // a sub-skill.
    QCOMPARE(ClassRequirements().last(), QStringLiteral("3|0|%1|%2|0|%1|4|%1").arg(kPageNull, PageGuid(cr::kSkillClimb)));
    QCOMPARE(Texts(page.mReqList, 1), (QStringList{"Knowledge (History) (5)", "Climb (4)"}));

    // Removing the sub-skill row takes exactly it.
    page.mReqList->topLevelItem(0)->setSelected(true);
    page.mReqList->setCurrentItem(page.mReqList->topLevelItem(0));
    QVERIFY(page.mReqDeleteButton->isEnabled());
    page.deleteReq();
    QCOMPARE(ClassRequirements(), QStringList{QStringLiteral("3|0|%1|%2|0|%1|4|%1").arg(kPageNull, PageGuid(cr::kSkillClimb))});
}

void ClassPageTest::requirementRows_data()
{
    // Each type stores its choice in its own column: a race family as 2 in RaceId; an alignment as
    // 12, a variable as 3 and a casting kind as 2, all in AlignmentId; a school's GUID in School;
    // a feat in FeatId; and a language in DataGuid. The number always goes to Data.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("dataText");
    const QString n = kPageNull;
    QTest::newRow("race family") << 0 << "Dwarf" << 0 << QStringLiteral("0|2|%1|%1|0|%1|0|%1").arg(n) << "Race+"
                                 << "Dwarf";
    QTest::newRow("school level") << 5 << "Illusion" << 3
                                  << QStringLiteral("5|0|%1|%1|0|%2|3|%1").arg(n, PageGuid(cr::kSchoolIllusion))
                                  << "School Level+"
                                  << "Illusion (3)";
    QTest::newRow("feat") << 2 << "Mobility" << 0 << QStringLiteral("2|0|%2|%1|0|%1|0|%1").arg(n, PageGuid(kFeatMobility))
                          << "Feat"
                          << "Mobility";
    QTest::newRow("alignment") << 4 << "Neutral Good" << 0 << QStringLiteral("4|0|%1|%1|12|%1|0|%1").arg(n) << "Alignment+"
                               << "Neutral Good";
    QTest::newRow("variable") << 13 << "Rage" << 2 << QStringLiteral("13|0|%1|%1|3|%1|2|%1").arg(n) << "Variable"
                              << "Rage (2)";
    QTest::newRow("language") << 14 << "Common" << 0 << QStringLiteral("14|0|%1|%1|0|%1|0|%2").arg(n, PageGuid(kLanguageShipped))
                              << "Language"
                              << "Common";
    QTest::newRow("base attack") << 1 << "" << 6 << QStringLiteral("1|0|%1|%1|0|%1|6|%1").arg(n) << "Base Attack Bonus"
                                 << "6";
    QTest::newRow("school number") << 6 << "Illusion" << 2
                                   << QStringLiteral("6|0|%1|%1|0|%2|2|%1").arg(n, PageGuid(cr::kSchoolIllusion))
                                   << "School Number+"
                                   << "Illusion (2)";
    QTest::newRow("spellcasting") << 15 << "Divine" << 3 << QStringLiteral("15|0|%1|%1|2|%1|3|%1").arg(n) << "Spellcasting"
                                  << "Divine (3)";
}

void ClassPageTest::requirementRows()
{
    QFETCH(int, type);
    QFETCH(QString, choice);
    QFETCH(int, number);
    QFETCH(QString, stored);
    QFETCH(QString, typeText);
    QFETCH(QString, dataText);
    DB_CustomClass page;
    PickClass(page, QStringLiteral("Spellblade"));
    ChooseType(page, type);
    // Base attack has no entry to choose, so its entry box must be off.
    if (!choice.isEmpty())
        ChooseClassData(page, choice);
    else
        QVERIFY(!page.mReqDataCombo->isEnabled());
    if (page.mReqDataSpin->isEnabled())
        page.mReqDataSpin->setValue(number);
    QVERIFY(page.mReqAddButton->isEnabled());
    // Added twice to give two identical rows, both stored and both listed.
    page.acceptReq();
    page.acceptReq();
    QCOMPARE(ClassRequirements(), (QStringList{stored, stored}));
    QCOMPARE(page.mReqList->topLevelItemCount(), 2);
    QCOMPARE(page.mReqList->topLevelItem(0)->text(0), typeText);
    QCOMPARE(page.mReqList->topLevelItem(0)->text(1), dataText);
    // One Remove takes every row alike.
    page.mReqList->topLevelItem(1)->setSelected(true);
    page.deleteReq();
    QVERIFY(ClassRequirements().isEmpty());
    QCOMPARE(page.mReqList->topLevelItemCount(), 0);
    QVERIFY(!page.mReqDeleteButton->isEnabled());
}

void ClassPageTest::requirementFromEmptyListCannotBeAdded()
{
    // Every language except the null-GUID row is deleted; that row is not offered, so the combo
    // ends up empty.
    QVERIFY(Exec(QStringLiteral("DELETE FROM [info Language] WHERE Guid<>%1").arg(Q(QUuid()))));
    DB_CustomClass page;
    PickClass(page, QStringLiteral("Spellblade"));
    ChooseType(page, 14);
    QCOMPARE(page.mReqDataCombo->count(), 0);
    // With nothing to choose, Add is off; a type without an entry box turns it back on.
    QVERIFY(!page.mReqAddButton->isEnabled());
    ChooseType(page, 1);
    QVERIFY(page.mReqAddButton->isEnabled());
}

void ClassPageTest::bonusFeatsGreyedAddedAndRemoved()
{
    DB_CustomClass page;
    PickClass(page, QStringLiteral("Spellblade"));
    // Dodge is already a bonus feat of this class: it is listed on the right and greyed on the
    // left, and None is not offered at all.
    QCOMPARE(Texts(page.mToBonusFeatList), QStringList{"Dodge"});
    QTreeWidgetItem* dodge = RowNamed(page.mFromBonusFeatList, QStringLiteral("Dodge"));
    QTreeWidgetItem* alertness = RowNamed(page.mFromBonusFeatList, QStringLiteral("Alertness"));
    QTreeWidgetItem* mobility = RowNamed(page.mFromBonusFeatList, QStringLiteral("Mobility"));
    QVERIFY(Greyed(dodge));
    QVERIFY(!Greyed(alertness));
    QVERIFY(RowNamed(page.mFromBonusFeatList, QStringLiteral("None")) == nullptr);

    // A greyed feat cannot be added: double click does nothing.
    dodge->setSelected(true);
    page.FromBonusFeatItemSelected(dodge);
    QVERIFY(!page.mBonusFeatAdd->isEnabled());
    page.ClickAddBonusFeatItem(dodge);
    QCOMPARE(BonusFeats(), QStringList{"Dodge"});

    // Two at once, in list order, by double click.
    page.mFromBonusFeatList->clearSelection();
    alertness->setSelected(true);
    mobility->setSelected(true);
    // One call adds both selected feats; afterwards both are greyed and Add goes off, since only
    // greyed feats are still selected.
    page.FromBonusFeatItemSelected(mobility);
    QVERIFY(page.mBonusFeatAdd->isEnabled());
    page.ClickAddBonusFeatItem(mobility);
    QCOMPARE(BonusFeats(), (QStringList{"Alertness", "Dodge", "Mobility"}));
    QVERIFY(Greyed(alertness));
    QVERIFY(Greyed(mobility));
    QCOMPARE(page.mToBonusFeatList->topLevelItemCount(), 3);
    QVERIFY(!page.mBonusFeatAdd->isEnabled());

    // Removal makes the feat selectable again.
    page.mToBonusFeatList->clearSelection();
    RowNamed(page.mToBonusFeatList, QStringLiteral("Dodge"))->setSelected(true);
    QVERIFY(page.mBonusFeatRemove->isEnabled());
    // Removing Dodge ungreys it in the from-list and drops it from the class's list.
    page.removeBonusFeat();
    QCOMPARE(BonusFeats(), (QStringList{"Alertness", "Mobility"}));
    QVERIFY(!Greyed(dodge));
    QVERIFY(RowNamed(page.mToBonusFeatList, QStringLiteral("Dodge")) == nullptr);
}

void ClassPageTest::refusedBonusFeatLeavesListsAlone()
{
    // The triggers make every insert into and delete from the bonus feats fail with a message the
    // test looks for.
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER refuse_add BEFORE INSERT ON [info Class Bonus Feats]"
                                " BEGIN SELECT RAISE(ABORT, 'no feats'); END;")));
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER refuse_remove BEFORE DELETE ON [info Class Bonus Feats]"
                                " BEGIN SELECT RAISE(ABORT, 'keep them'); END;")));
    DB_CustomClass page;
    PickClass(page, QStringLiteral("Spellblade"));
    QTreeWidgetItem* alertness = RowNamed(page.mFromBonusFeatList, QStringLiteral("Alertness"));
    alertness->setSelected(true);
    page.addBonusFeat();
    // After the reported error, Alertness stays selectable and the class's list still holds only
    // Dodge; the lists change only when the database change succeeds.
    QVERIFY(Reports().saw(QStringLiteral("no feats")));
    QVERIFY(!Greyed(alertness));
    QCOMPARE(Texts(page.mToBonusFeatList), QStringList{"Dodge"});
    page.mToBonusFeatList->topLevelItem(0)->setSelected(true);
    page.removeBonusFeat();
    QVERIFY(Reports().saw(QStringLiteral("keep them")));
    QCOMPARE(Texts(page.mToBonusFeatList), QStringList{"Dodge"});
    QVERIFY(Greyed(RowNamed(page.mFromBonusFeatList, QStringLiteral("Dodge"))));
    QCOMPARE(BonusFeats(), QStringList{"Dodge"});
}

void ClassPageTest::alignmentRestrictions()
{
    DB_CustomClass page;
    // The boxes take the database's names where it has them.
    QCOMPARE(page.mAlignment12->text(), QStringLiteral("Neutral Good"));
    // No class is picked yet, so the alignment group is off.
    QVERIFY(!page.ButtonGroup1->isEnabled());
    PickClass(page, QStringLiteral("Fighter"));
    for (QCheckBox* box : page.ButtonGroup1->findChildren<QCheckBox*>())
        QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
    PickClass(page, QStringLiteral("Spellblade"));
    QVERIFY(!page.mAlignment20->isChecked());
    // A row of another type keeps its alignment allowed.
    QVERIFY(page.mAlignment12->isChecked());
    QVERIFY(page.mAlignment9->isChecked());
}

void ClassPageTest::bundledClassesShowTheirRequirements()
{
    // The test database is replaced by the bundled rules database, and the class map is reloaded
    // for it.
    Stop();
    QString why;
    QVERIFY2(StartBundled(&why), qPrintable(why));
    Class::reloadMap();
    Class::preloadMap();
    DB_CustomClass page;
    // The classes whose type has a lookup row, excluding the null-GUID class, are the ones the
    // list should show; the check for more than 50 guards against an empty or wrong database.
    const int listed =
        Count(QStringLiteral("SELECT COUNT(*) FROM [info Class] c JOIN [lookup Creature Class Type] t ON t.Id=c.ClassType"
                             " WHERE c.Guid<>%1")
                  .arg(Q(QUuid())));
    QVERIFY(listed > 50);
    QCOMPARE(page.mList->topLevelItemCount(), listed);
    for (int i = 0; i < page.mList->topLevelItemCount(); ++i)
        QVERIFY2(Greyed(page.mList->topLevelItem(i)), qPrintable(page.mList->topLevelItem(i)->text(0)));
    // Every requirement row of a shipped class is listed: the inner joins find the "None" rows.
    for (const QString& name : {QStringLiteral("Arcane Trickster"), QStringLiteral("Assassin"), QStringLiteral("Loremaster")}) {
        PickClass(page, name);
        QVERIFY(!page.GetEditable());
        QVERIFY(!page.mAcceptButton->isEnabled());
        const int rows =
            Count(QStringLiteral("SELECT COUNT(*) FROM [info Class Requirements] r JOIN [info Class] c ON c.Guid=r.Id"
                                 " WHERE c.Name='%1'")
                      .arg(name));
        QVERIFY(rows > 0);
        QCOMPARE(page.mReqList->topLevelItemCount(), rows);
        QVERIFY(!Texts(page.mReqList, 1).contains(QStringLiteral("???")));
    }
    // The paladin allows only lawful good.
    PickClass(page, QStringLiteral("Paladin"));
    QVERIFY(page.mAlignment9->isChecked());
    QVERIFY(!page.mAlignment4->isChecked());
    QVERIFY(!page.mAlignment18->isChecked());
}

void ClassPageTest::screenshots()
{
    // Runs only when a folder is named; otherwise the test is skipped.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    // A class of the user's modelled on the bard: its spells, features and requirements.
    const QUuid blade = G(590);
    // Spellblade copies the bard's class row under its own id, name, saves, attack and caster
    // values, in the user's set.
    QString sql =
        QStringLiteral("INSERT INTO [info Class] (Id, Guid, Name, ShortName, ClassType, DieId, AgeCat, HIFORT, HIREF, HIWILL,"
                       " AttackBonusMultiplier, SkillPPL, GNumDie, GDieId, GMultiply, CastType, SpAbility, SpPrepares, SpKnows,"
                       " SpMinLevel, SpLevelMultiplier, MaxLevel, MaxEpicLevel, HelpText, SetType)"
                       " SELECT 900, %1, 'Spellblade', 'Spb', ClassType, DieId, AgeCat, 0, 1, 1, 0.75, 4, GNumDie, GDieId,"
                       " GMultiply, CastType, SpAbility, SpPrepares, SpKnows, SpMinLevel, 0.5, 20, 20,"
                       " 'A warrior who weaves spells into the blade.', %2 FROM [info Class] WHERE Name='Bard';")
            .arg(Q(blade), Q(kSetUser));
    // Both spell tables are copied from the bard's rows under Spellblade's GUID.
    for (const QString& table : {QStringLiteral("[info Spells Per Day]"), QStringLiteral("[info Spells Can Know]")})
        sql += QStringLiteral("INSERT INTO %1 (Id, SubId, [0], [1], [2], [3], [4], [5], [6], [7], [8], [9], LevelNeedingBonus)"
                              " SELECT %2, SubId, [0], [1], [2], [3], [4], [5], [6], [7], [8], [9], LevelNeedingBonus FROM %1"
                              " WHERE Id=(SELECT Guid FROM [info Class] WHERE Name='Bard');")
                   .arg(table, Q(blade));
    // Features come from the monk and requirements from the arcane trickster, so each dialog in
    // the pictures has many rows.
    sql += QStringLiteral(
               "INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data, DataGuid, Notes, Var1, Var2)"
               " SELECT %1, Level, FeatureId, Data, DataGuid, Notes, Var1, Var2 FROM [info Class Features]"
               " WHERE ClassId=(SELECT Guid FROM [info Class] WHERE Name='Monk');"
               "INSERT INTO [info Class Requirements] (Id, Type, RaceId, FeatId, SkillId, AlignmentId, School, Data, DataGuid)"
               " SELECT %1, Type, RaceId, FeatId, SkillId, AlignmentId, School, Data, DataGuid FROM [info Class Requirements]"
               " WHERE Id=(SELECT Guid FROM [info Class] WHERE Name='Arcane Trickster');")
               .arg(Q(blade));
    // The bundled database is started together with the extra SQL, and the class map is then
    // reloaded.
    Stop();
    QString why;
    QVERIFY2(StartBundled(&why, sql), qPrintable(why));
    Class::reloadMap();
    Class::preloadMap();

    DB_Window window;
    window.resize(980, 700);
    window.move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    // Choosing the Classes entry in the frame list brings up the class page, which is then fetched
    // by its page id.
    frame->mFrameList->setCurrentItem(frame->mFrameList->findItems(QStringLiteral("Classes"), Qt::MatchExactly).value(0));
    auto* page = qobject_cast<DB_CustomClass*>(frame->GetPage(DB_WindowFrame::kPageClasses));
    QVERIFY(page != nullptr);
    QTreeWidgetItem* row = RowNamed(page->mList, QStringLiteral("Spellblade"));
    QVERIFY(row != nullptr);
    page->mList->setCurrentItem(row);
    page->mList->scrollToItem(row);
    QVERIFY(page->GetEditable());
    // Tab 4 and tab 1 are photographed; Settled must pass before each grab.
    page->mDataFrame->setCurrentIndex(4);
    QVERIFY(Settled(&window));
    QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-class-misc.png"))));
    page->mDataFrame->setCurrentIndex(1);
    QVERIFY(Settled(&window));
    QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-class-requirements.png"))));

    std::unique_ptr<ClassFeature> features(page->CreateClassFeature());
    features->show();
    QVERIFY(QTest::qWaitForWindowExposed(features.get()));
    // More than ten feature rows come from the monk; row 3 is made current for the picture.
    QVERIFY(features->mFeatureList->topLevelItemCount() > 10);
    features->mFeatureList->setCurrentItem(features->mFeatureList->topLevelItem(3));
    QVERIFY(Settled(features.get()));
    QVERIFY(features->grab().save(QDir(folder).filePath(QStringLiteral("customize-class-features.png"))));
    features->close();

    std::unique_ptr<SpellTable> spells(page->CreateSpellTable(false));
    spells->show();
    QVERIFY(QTest::qWaitForWindowExposed(spells.get()));
    // The bard's table it copies: 20 levels and the 20 epic levels above, which keep the 20th's spells.
    QCOMPARE(spells->Table1->rowCount(), 40);
    QVERIFY(Settled(spells.get()));
    QVERIFY(spells->grab().save(QDir(folder).filePath(QStringLiteral("customize-class-spells.png"))));
    spells->close();
}
