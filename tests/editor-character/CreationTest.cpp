/*
 * Qt Test cases that drive the character-creation editor as a user would and check the characters,
 * list states and messages that result. initTestCase fills the test database with classes,
 * restrictions, requirements, a class feature, foes, wondrous sub-items and weapons, and writes
 * six race files. The cases then open CharDialog, Picker, CharWindow, CharXPFrame, RaceDialog,
 * RaceWindow and MonsterDialog, click or signal their widgets, and compare outcomes. The
 * anonymous-namespace helpers run SQL, save races, answer modal dialogs that blocking clicks open,
 * and read tree rows and item states. Every case relies on the rows and races initTestCase adds,
 * and some cases change shared rows, flags or the race catalogue as they go.
 */
#include "tests/editor-character/CreationTest.h"

#include "tests/common/Shot.h"
#include "tests/common/ClickRow.h"
#include "tests/editor-character/EditorWorld.h"
#include "System/FCObject.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/SqlText.h"
#include "tests/common/WidgetTexts.h"
#include "System/UIInputDialog.h"
#include "System/UIFileDialog.h"
#include "System/UIListItems.h"
#include "editor/character/CharDialog.h"
#include "editor/character/CharHeader.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharWindow.h"
#include "editor/character/CharWindowFrame.h"
#include "editor/character/CharXPFrame.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/character/DRaceAdvance.h"
#include "editor/character/MonsterDialog.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Picker.h"
#include "editor/common/Util.h"
#include "editor/race/RaceDialog.h"
#include "core/records/DRulesTypes.h"
#include "editor/race/RaceMiscFrame.h"
#include "editor/race/RaceWindow.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DMagicSpecialAbility.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTargetData.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

using namespace world;

namespace {

// Ids of the classes that initTestCase inserts into [info Class]; the tests compare history and
// target guids against these values.
const QUuid kKnight = W(701);
const QUuid kCaptain = W(702);
const QUuid kSage = W(703);
const QUuid kTheurge = W(704);
const QUuid kCleric = W(705);
const QUuid kGiantClass = W(706);
const QUuid kDrake = W(707);
const QUuid kElfClass = W(708);
const QUuid kCommoner = W(709);
const QUuid kDrakelingClass = W(710);
// The feat that Sage requires through [info Class Requirements]; its name starts with a non-ASCII
// letter so the requirement texts can be checked for unaltered names.
const QUuid kAerobatic = W(720);
// Owner of the three [info Wondrous Items Sub] rows (sub ids 1, 3 and 5), which pick type 2 lists.
const QUuid kWondrous = W(740);
// Deity that pickerTypes gives a War-domain row in [info God Domain Feat] for pick type 13.
const QUuid kGod = W(750);
// Weapons for pick type 13: Longsword and Greataxe act as themselves, Dagger has SkillId 0, and
// Bastard Sword acts as the longsword, so only the first two are listed when the god names no
// weapon.
const QUuid kLongsword = W(760);
const QUuid kGreataxe = W(761);
const QUuid kDagger = W(762);
const QUuid kBastard = W(763);


// Runs one SQL statement on the shared connection. On any std::exception it logs the statement
// with the error through qWarning and returns false, so the caller's QVERIFY fails instead of an
// exception leaving the test function. The unique_ptr deletes the statement on both paths.
bool Run(const QString& sql)
{
    // The statement is created inside the try so that a failure in createStatement is caught as
    // well.
    try {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        statement->execute(sql);
        return true;
    } catch (const std::exception& error) {
        qWarning("%s: %s", qPrintable(sql), error.what());
        return false;
    }
}

// Describes one race file for WriteRace; each field feeds one DRace setter, and file serves as
// both the file name and the race name.
struct RaceSpec
{
    const char* file;
    // Class guid of the race's own racial levels; for example Ogre uses kGiantClass, which is why
    // its first history entry is a giant level.
    QUuid raceClass;
    // Racial hit dice the race starts with, and the most it can advance to; Ogre's 4 and 12 give
    // the 5..12 range in advancementRange.
    float hitDice;
    float maxHitDice;
    // Category id that is matched against [types Race Category]: 1 lists the race under "Player
    // Races", and 2 under "Monsters".
    int category;
    int alignment;
    // Class that must be finished before others are offered; Drakeling names kDrake, which is what
    // advanceClassWarning checks.
    QUuid advanceClass;
    // Advancement rows, copied one by one into the race when WriteRace saves it.
    QList<DRaceAdvance> advances;
};

bool WriteRace(const RaceSpec& spec)
{
    const QString path = AppPath() + QStringLiteral("/Core/Races/") + QString::fromUtf8(spec.file) + QStringLiteral(".rac");
    FCRef<DRace> race(new DRace);
    race->SetRaceName(FCString(QString::fromUtf8(spec.file)));
    race->SetRaceClassGuid(spec.raceClass);
    race->SetHitDieCount(spec.hitDice);
    race->SetMaxHitDieCount(spec.maxHitDice);
    race->SetRaceCategoryId(spec.category);
    race->SetAlignmentId(spec.alignment);
    race->SetAdvanceClass(spec.advanceClass);
    race->SetSizeId(4);
    // Each row is copied into a new DRaceAdvance before it is handed to the race.
    for (const DRaceAdvance& row : spec.advances)
        race->AddAdvance(FCRef<DRaceAdvance>(new DRaceAdvance(row)).get());
    const bool saved = race->SaveToFile(FCString(path));
    if (saved)
        DObjectManager::HandleRaceSave(FCString(path));
    return saved;
}

// Runs the check on the next modal dialog as soon as it is open; it must close it.
void WhenModal(std::function<void(QWidget*)> check)
{
    // Answers a dialog that the next blocking call (a click that runs exec) will open. A timer
    // polls every 5 ms from inside that dialog's own event loop. After 400 ticks with no modal
    // widget (about two seconds) it calls check with null, so the check's QVERIFY fails instead of
    // the test waiting forever. The counter lives in a shared_ptr because the non-mutable lambda
    // copy has to increment it across calls. WhenModal must be called before the blocking click,
    // because nothing runs after the click until the dialog closes.
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, check, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*tries < 400)
            return;
        // The timer is stopped and queued for deletion before check runs, so it cannot fire again
        // while check clicks buttons that process events.
        timer->stop();
        timer->deleteLater();
        check(modal);
        // A failed check leaves the dialog open: close it, so the test goes on to report.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog != nullptr && dialog == modal)
            dialog->done(QDialog::Rejected);
    });
    timer->start(5);
}

// Returns the first row whose column-0 text matches exactly, searching all depths, or null when
// there is none. With duplicate texts only the first match in findItems order is returned.
QTreeWidgetItem* FindRow(QTreeWidget* view, const QString& text)
{
    const QList<QTreeWidgetItem*> found = view->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.constFirst();
}

// Reads the item state of editor rows. It gives -1 for a null item or for a row that is not a
// UIItemBase, so a missing row does not compare equal to the 0 the tests expect for usable rows.
int StateOf(QTreeWidgetItem* item)
{
    const auto* row = dynamic_cast<UIItemBase*>(item);
    return row != nullptr ? row->GetItemState() : -1;
}

// Picks the race by the combo's text, as a click would.
void ChooseRace(CharDialog& dialog, const QString& name)
{
    // setCurrentIndex alone does not emit activated, which is the signal the dialog reacts to, so
    // the helper emits it by hand. A failed QVERIFY2 returns only from this helper; the calling
    // test goes on and fails at its own next check.
    const int index = dialog.mRaceCombo->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    dialog.mRaceCombo->setCurrentIndex(index);
    emit dialog.mRaceCombo->activated(index);
}

// Selects the class row by code and clicks Add. It first checks that Add is enabled, so an
// unusable class fails here, naming the class, instead of the click doing nothing.
void Add(CharDialog& dialog, const QString& className)
{
    QTreeWidgetItem* row = FindRow(dialog.mFromList, className);
    QVERIFY2(row != nullptr, qPrintable(className));
    dialog.mFromList->setCurrentItem(row);
    row->setSelected(true);
    QVERIFY2(dialog.mAddButton->isEnabled(), qPrintable(className));
    dialog.mAddButton->click();
}

// Leaves only the last history row selected, so Remove acts on that row alone. The list must have
// at least one row, because topLevelItem(-1) gives null.
void SelectLastHistoryRow(CharDialog& dialog)
{
    QTreeWidgetItem* last = dialog.mToList->topLevelItem(dialog.mToList->topLevelItemCount() - 1);
    dialog.mToList->clearSelection();
    dialog.mToList->setCurrentItem(last);
    last->setSelected(true);
}

// The dialog test subclass reaches the name grouping directly.
class GroupingDialog : public MonsterDialog
{
public:
    // A test subclass that reaches the name grouping directly, without building a full race list.
    GroupingDialog() : MonsterDialog(nullptr, nullptr, true, 432) {}
    // Feeds each name through insertName in the given order, so a case can check that the grouping
    // does not depend on insertion order.
    void Insert(const QStringList& names)
    {
        for (const QString& name : names)
            insertName(name);
    }
    void Fill() { FillRaceList(); }
};

// The tree as "Group{Leaf,Leaf}" text.
QString Shape(QTreeWidgetItem* item)
{
    // Renders an item and its children recursively: Giant with children Hill and Stone gives
    // "Giant{Hill,Stone}", and a leaf gives only its text. Children appear in the order the tree
    // holds them.
    QString text = item->text(0);
    if (item->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i)
            children << Shape(item->child(i));
        text += QLatin1Char('{') + children.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    return text;
}

// Sorts the whole tree by column 0 first, so the expected text does not depend on the order names
// were inserted, then joins the top-level shapes with ';'. The expected shapes in
// monsterNameGrouping show the order that this sort leaves, for example the dragon ages youngest
// first.
QString Shape(QTreeWidget* view)
{
    view->sortItems(0, Qt::AscendingOrder);
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows << Shape(view->topLevelItem(i));
    return rows.join(QLatin1Char(';'));
}

} // namespace

// Runs before any case. In Qt Test, a failing QVERIFY here stops every test function from running,
// which is wanted, since all cases depend on these rows and race files.
void CreationTest::initTestCase()
{
    QVERIFY(DDatabase::GetConnection() != nullptr);
    // Each value in these rows is read back by some case. Captain's MaxLevel 2 and Drake's 3 set
    // the level caps, Knight's help text is the help line, Sage's two requirements are BAB 5 and
    // the feat, Theurge's level-1 feature triggers the caster picker, the foe rows give Giant
    // (AlignId 0) and Dragon (AlignId 2, "Evil"), and the weapon rows feed pick type 13.
    const QStringList rows{
        QStringLiteral("INSERT INTO [types Race Category] (Id, Name) VALUES (1, 'Player Races'), (2, 'Monsters')"),
        QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (5, 'Large')"),
        QStringLiteral("INSERT INTO [types Alignment Flags] (Id, Name) VALUES (2, 'Evil')"),
        QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId, CastType, MaxLevel, MaxEpicLevel,"
                       " HelpText) VALUES"
                       " (%1, 'Knight', 'Kni', 1, 10, 0, 20, 20, 'Holy warriors of the realm.'),"
                       " (%2, 'Captain', 'Cpt', 1, 10, 0, 2, 2, ''), (%3, 'Sage', 'Sag', 4, 6, 0, 10, 10, ''),"
                       " (%4, 'Theurge', 'The', 4, 4, 0, 10, 10, ''), (%5, 'Cleric', 'Clr', 1, 8, 2, 20, 20, ''),"
                       " (%6, 'Giant', 'Gnt', 2, 8, 0, 0, 0, ''), (%7, 'Drake', 'Drk', 6, 12, 0, 3, 3, ''),"
                       " (%8, 'Elf', 'Elf', 2, 8, 0, 0, 0, ''), (%9, 'Commoner', 'Com', 3, 4, 0, 20, 20, '')")
            .arg(Q(kKnight), Q(kCaptain), Q(kSage), Q(kTheurge), Q(kCleric), Q(kGiantClass), Q(kDrake), Q(kElfClass),
                 Q(kCommoner)),
        QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId) VALUES (%1, 'Drakeling', 'Dkl', 2, 6)")
            .arg(Q(kDrakelingClass)),
        // The knight serves lawful good alone.
        QStringLiteral("INSERT INTO [info Class Restrictions] (Id, Type, AlignmentId) VALUES (%1, 4, 12), (%1, 4, 10),"
                       " (%1, 4, 5), (%1, 4, 4), (%1, 4, 6), (%1, 4, 17), (%1, 4, 20), (%1, 4, 18)")
            .arg(Q(kKnight)),
        QStringLiteral("INSERT INTO [info Feat] (Guid, Name) VALUES (%1, '\u00C6robatic')").arg(Q(kAerobatic)),
        QStringLiteral("INSERT INTO [info Class Requirements] (Id, Type, Data, FeatId) VALUES (%1, 1, 5, %2), (%1, 2, 0, %3)")
            .arg(Q(kSage), Q(QUuid()), Q(kAerobatic)),
        // A theurge level raises an arcane or a divine caster level.
        QStringLiteral("INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data) VALUES (%1, 1, %2, 3)")
            .arg(Q(kTheurge), Q(kFeatureBonusCasterLevel)),
        QStringLiteral(
            "INSERT INTO [Table RFB186 Designated Foe] (Min, Max, Id, AlignId) VALUES (1, 50, %1, 0), (51, 100, %2, 2)")
            .arg(Q(kGiantClass), Q(kDragonClass)),
        QStringLiteral("INSERT INTO [info Wondrous Items Sub] (Id, SubId, Name) VALUES (%1, 1, 'Fire'), (%1, 3, 'Frost'),"
                       " (%1, 5, 'Shock')")
            .arg(Q(kWondrous)),
        QStringLiteral("INSERT INTO [info Weapons] (Guid, Name, SkillId, ActsAs) VALUES (%1, 'Longsword', 1, %1),"
                       " (%2, 'Greataxe', 1, %2), (%3, 'Dagger', 0, %3), (%4, 'Bastard Sword', 1, %1)")
            .arg(Q(kLongsword), Q(kGreataxe), Q(kDagger), Q(kBastard)),
    };
    // The rows run in list order, and the first one that fails ends initTestCase.
    for (const QString& sql : rows)
        QVERIFY(Run(sql));
    // Both maps are reloaded after the inserts, so the class and weapon caches read the rows just
    // added.
    Class::reloadMap();
    DDatabase::LoadWeaponMap(nullptr);

    // Elf, Ogre and Drakeling are category 1 (the three races newCharacterByClicks counts), and
    // the three giants are category 2 (the Giant group in the monster list). Ogre's advance rows
    // 5–8 and 9–12 give advancementRange its two rows and its 5..12 range. The third value 5 of
    // the first row matches the size row 'Large', which that test expects in the first row.
    const QList<RaceSpec> races{
        {"Elf", kElfClass, 1, 0, 1, 31, QUuid(), {}},
        {"Ogre", kGiantClass, 4, 12, 1, 20, QUuid(), {DRaceAdvance(5, 8, 5), DRaceAdvance(9, 12, 6)}},
        {"Drakeling", kDrakelingClass, 1, 0, 1, 4, kDrake, {}},
        {"Giant, Hill", kGiantClass, 12, 16, 2, 20, QUuid(), {DRaceAdvance(13, 16, 6)}},
        {"Giant, Stone", kGiantClass, 14, 20, 2, 4, QUuid(), {}},
        {"Giant", kGiantClass, 10, 12, 2, 4, QUuid(), {}},
    };
    // Each race is written and registered in turn; a failed save ends initTestCase.
    for (const RaceSpec& race : races)
        QVERIFY(WriteRace(race));
}

// One block per pick type; each block builds its own Picker so no state carries over. The value
// SetupForPickType returns equals the number of rows offered in each block: two foes, three
// wondrous sub-items, two or three caster classes, and one or two weapons.
void CreationTest::pickerTypes()
{
    // 0: the custom item's current foe is copied and its row current.
    {
        DCustomMagicItemInfo item;
        FCRef<DTargetData> target(new DTargetData);
        target->SetTargetGuid(kDragonClass);
        target->SetTargetSubLong(2);
        item.SetTargetData(target.get());
        Picker picker(nullptr, "Picker", true, 432, 15);
        DPickTargetValues values;
        values.pickType = 0;
        values.item = &item;
        // Type 0 copies the item's target: the two foe rows give 2, and the item's Dragon with sub
        // long 2 makes "Dragon (Evil)" the current row.
        QCOMPARE(picker.SetupForPickType(values), 2);
        QCOMPARE(picker.mPickList->currentItem()->text(0), QStringLiteral("Dragon (Evil)"));
        // The picker holds its own DTargetData rather than the item's pointer, while keeping the
        // same guid.
        QVERIFY(picker.GetTargetData() != item.GetTargetData());
        QCOMPARE(picker.GetTargetData()->GetTargetGuid(), kDragonClass);
        // Types 0, 1 and 2 keep Cancel, unlike types 9 and 13 below, which hide it.
        QVERIFY(picker.mCancelButton->isVisibleTo(&picker));
    }
    // 1: an ability with a foe of alignment 2 opens on that row; a foe without one sets sub long 0.
    {
        DMagicSpecialAbility ability;
        FCRef<DTargetData> target(new DTargetData);
        target->SetTargetGuid(kDragonClass);
        target->SetTargetSubLong(2);
        ability.SetTargetData(target.get());
        Picker picker(nullptr, "Picker", true, 432, 15);
        DPickTargetValues values;
        values.pickType = 1;
        values.specialAbility = &ability;
        picker.SetupForPickType(values);
        QCOMPARE(picker.mPickList->currentItem()->text(0), QStringLiteral("Dragon (Evil)"));
        QCOMPARE(picker.GetTargetData()->GetTargetSubLong(), 2);
        // Moving the current row rewrites the target at once: Giant's foe row has AlignId 0, so
        // the sub long drops from 2 to 0 and the target string becomes "Giant".
        picker.mPickList->setCurrentItem(FindRow(picker.mPickList, QStringLiteral("Giant")));
        QCOMPARE(picker.GetTargetData()->GetTargetGuid(), kGiantClass);
        QCOMPARE(picker.GetTargetData()->GetTargetSubLong(), 0);
        QCOMPARE(QString(picker.GetTargetData()->GetTargetString()), QStringLiteral("Giant"));
    }
    // 2: the item's target sub-item 3 is current; without targets the first row becomes the target.
    {
        DWondrousInfo item;
        item.SetItemGuid(kWondrous);
        FCRef<DTargetData> target(new DTargetData);
        target->SetTargetLong(3);
        item.AddTargetData(target.get());
        Picker picker(nullptr, "Picker", true, 432, 15);
        DPickTargetValues values;
        values.pickType = 2;
        values.item = &item;
        // The item's target long 3 matches sub id 3, "Frost"; the three sub rows give the return
        // value 3.
        QCOMPARE(picker.SetupForPickType(values), 3);
        QCOMPARE(picker.mPickList->currentItem()->text(0), QStringLiteral("Frost"));
        // An item with no target data gets the first sub row (id 1, "Fire") written as its target
        // as soon as the picker is set up.
        DWondrousInfo bare;
        bare.SetItemGuid(kWondrous);
        Picker first(nullptr, "Picker", true, 432, 15);
        values.item = &bare;
        first.SetupForPickType(values);
        QCOMPARE(first.GetTargetData()->GetTargetLong(), 1);
        QCOMPARE(QString(first.GetTargetData()->GetTargetString()), QStringLiteral("Fire"));
    }
    // 9: exactly the candidates given; from the history without them; no Cancel.
    {
        // Type 9 offers caster classes, and the character is given a cleric level on top of what
        // Make builds.
        FCRef<DCharacter> c(Make(kWizardPsionKind));
        c->AddHistory(kCleric, 1);
        Picker picker(nullptr, "Picker", true, 176, 1);
        DPickTargetValues values;
        values.pickType = 9;
        values.character = c.get();
        values.guids = {kWizard, kCleric};
        // With guids supplied, exactly those two are listed, even though the history holds three
        // caster classes.
        QCOMPARE(picker.SetupForPickType(values), 2);
        QVERIFY(picker.mCancelButton->isHidden());
        Picker history(nullptr, "Picker", true, 176, 1);
        DPickTargetValues fromHistory;
        fromHistory.pickType = 9;
        fromHistory.character = c.get();
        // Without guids the picker derives them from the history and writes them back into
        // values.guids, in history order: wizard, psion, then the cleric added above.
        QCOMPARE(history.SetupForPickType(fromHistory), 3);
        QCOMPARE(fromHistory.guids, (QList<QUuid>{kWizard, kPsion, kCleric}));
    }
    // 13: the god's War-domain weapon alone; a null weapon lists the martial weapons that act
    // as no other.
    {
        // Type 13 reads the god's War-domain row that is inserted just below. That row stays in
        // the database after this block, with its weapon cleared.
        FCRef<DCharacter> c(Make(kFighterKind));
        c->SetGod(kGod);
        QVERIFY(
            Run(QStringLiteral("INSERT INTO [info God Domain Feat] (GodId, DomainId, FeatId, WeaponId) VALUES (%1, %2, %3, %4)")
                    .arg(Q(kGod), Q(kDomainWar), Q(kFeatWeaponFocus), Q(kGreataxe))));
        Picker picker(nullptr, "Picker", true, 176, 1);
        DPickTargetValues values;
        values.pickType = 13;
        values.character = c.get();
        // A War-domain weapon gives exactly one row, already picked as the result.
        QCOMPARE(picker.SetupForPickType(values), 1);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Select Deity Weapon"));
        QCOMPARE(picker.GetPickedGuid(), kGreataxe);
        QVERIFY(picker.mCancelButton->isHidden());
        // Clearing the row's weapon with a null guid switches the picker to listing weapons.
        QVERIFY(Run(QStringLiteral("UPDATE [info God Domain Feat] SET WeaponId=%1 WHERE GodId=%2").arg(Q(QUuid()), Q(kGod))));
        Picker any(nullptr, "Picker", true, 176, 1);
        // Of the four weapons, Dagger (SkillId 0) and Bastard Sword (ActsAs Longsword) drop out,
        // which leaves 2.
        QCOMPARE(any.SetupForPickType(values), 2);
        // Sorted before the comparison, because the picker's row order is not part of what is
        // checked.
        any.mPickList->sortItems(0, Qt::AscendingOrder);
        QCOMPARE(Texts(any.mPickList, 0), (QStringList{"Greataxe", "Longsword"}));
    }
}

// The caster-class pick (type 9) must end in a choice. Escape, a direct reject() and a missing
// close button all leave the dialog open, and only OK closes it.
void CreationTest::pickerCasterClassCannotBeCancelled()
{
    FCRef<DCharacter> c(Make(kWizardPsionKind));
    Picker picker(nullptr, "Picker", true, 176, 1);
    DPickTargetValues values;
    values.pickType = 9;
    values.character = c.get();
    values.guids = {kWizard, kPsion};
    picker.SetupForPickType(values);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClick(&picker, Qt::Key_Escape);
    // reject() is also called directly, so the dialog's own reject handling is tested and not only
    // its Escape key handling.
    picker.reject();
    QVERIFY(picker.isVisible());
    QVERIFY(!(picker.windowFlags() & Qt::WindowCloseButtonHint));
    picker.mPickList->setCurrentItem(FindRow(picker.mPickList, QStringLiteral("Psion")));
    picker.mOkButton->click();
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.GetTargetData()->GetTargetGuid(), kPsion);
}

// Uses real mouse clicks through ClickRow and ClickComboEntry, unlike the Add helper, which sets
// the selection by code.
void CreationTest::newCharacterByClicks()
{
    CharDialog dialog(nullptr, "CharDialog", true, 432);
    dialog.Setup(0, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A new character opens on category 1, whose three races are the Elf, Ogre and Drakeling that
    // initTestCase writes.
    QCOMPARE(Util::GetCurrentItemData(dialog.mRaceFilter), 1);
    QCOMPARE(dialog.mRaceCombo->count(), 3);
    // There is no prerequisite check box, because DDatabase::bAllowClassPrereqOverride was not set
    // when this dialog was built.
    QVERIFY(dialog.mEnforcePrereq == nullptr);
    // QVERIFY2 inside the lambda returns only from the lambda, so a missing row is reported and
    // the test goes on.
    auto add = [&dialog](const QString& className) {
        QVERIFY2(ClickRow(dialog.mFromList, FindRow(dialog.mFromList, className)), qPrintable(className));
        QVERIFY2(dialog.mAddButton->isEnabled(), qPrintable(className));
        QTest::mouseClick(dialog.mAddButton, Qt::LeftButton);
    };
    // Remove is clicked only when it is enabled, so calling this on the racial entry changes
    // nothing; the third call relies on that.
    auto removeLast = [&dialog] {
        QVERIFY(ClickRow(dialog.mToList, dialog.mToList->topLevelItem(dialog.mToList->topLevelItemCount() - 1)));
        if (dialog.mRemoveButton->isEnabled())
            QTest::mouseClick(dialog.mRemoveButton, Qt::LeftButton);
    };

    // One racial hit die: OK waits for a class level.
    QVERIFY(ClickComboEntry(dialog.mRaceCombo, QStringLiteral("Elf")));
    QVERIFY(!dialog.mOkButton->isEnabled());
    add(QStringLiteral("Fighter"));
    QVERIFY(dialog.mOkButton->isEnabled());
    // The elf's single racial die adds no row to this list. Only the class row is shown, with its
    // level count in parentheses.
    QCOMPARE(Texts(dialog.mToList, 1), QStringList{QStringLiteral("Fighter(1)")});
    add(QStringLiteral("Fighter"));
    // Only the newest row of a class carries the count, so the earlier Fighter row loses its
    // "(1)"; column 0 numbers the levels.
    QCOMPARE(Texts(dialog.mToList, 1), (QStringList{QStringLiteral("Fighter"), QStringLiteral("Fighter(2)")}));
    QCOMPARE(Texts(dialog.mToList, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // The help line follows the class clicked.
    QVERIFY(ClickRow(dialog.mFromList, FindRow(dialog.mFromList, QStringLiteral("Knight"))));
    QCOMPARE(dialog.mHelpText->toPlainText(), QStringLiteral("Holy warriors of the realm."));

    // Several racial hit dice are enough alone; the racial class then is offered too.
    QVERIFY(ClickComboEntry(dialog.mRaceCombo, QStringLiteral("Ogre")));
    // Changing to Ogre puts its racial class first in the history, ahead of the two fighter levels
    // that remain.
    QCOMPARE(dialog.GetCharacter()->GetHistoryAtPosition(0)->GetClassGuid(), kGiantClass);
    removeLast();
    removeLast();
    // The racial entry stays.
    removeLast();
    QVERIFY(!dialog.mRemoveButton->isEnabled());
    QCOMPARE(dialog.GetCharacter()->GetHistoryCount(), 1);
    QVERIFY(dialog.mOkButton->isEnabled());
    // With several racial hit dice the race's class is offered as a usable row in the from-list.
    QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Giant"))), 0);

    QTest::mouseClick(dialog.mOkButton, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    DCharacter* made = dialog.GetCharacter();
    QVERIFY(made != nullptr && made->GetRace() != nullptr);
    QCOMPARE(QString(made->GetRace()->GetRaceName()), QStringLiteral("Ogre"));
    // The accepted character takes the Ogre spec's alignment 20.
    QCOMPARE(made->GetAlignmentId(), 20);
}

// Add follows the class the mouse chose, not the one chosen before it.
void CreationTest::addFollowsTheClickedClass()
{
    CharDialog dialog(nullptr, "CharDialog", true, 432);
    dialog.Setup(0, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ChooseRace(dialog, QStringLiteral("Elf"));
    QTreeWidgetItem* fighter = FindRow(dialog.mFromList, QStringLiteral("Fighter"));
    QTreeWidgetItem* sage = FindRow(dialog.mFromList, QStringLiteral("Sage"));
    QVERIFY(fighter != nullptr && sage != nullptr);
    // A new elf meets neither of Sage's requirements, so its row is unusable. Add must switch off
    // whenever Sage is the clicked row.
    QCOMPARE(StateOf(sage), int(UIItemBase::StateUnusable));
    // Alternating clicks check that the Add state follows each click in turn, not the previous
    // one.
    const struct
    {
        QTreeWidgetItem* row;
        bool add;
    } clicks[] = {{fighter, true}, {sage, false}, {fighter, true}, {sage, false}};
    for (const auto& click : clicks) {
        QVERIFY(ClickRow(dialog.mFromList, click.row));
        QVERIFY2(dialog.mAddButton->isEnabled() == click.add, qPrintable(click.row->text(0)));
    }
    // The first click's Add takes the class clicked.
    QVERIFY(ClickRow(dialog.mFromList, fighter));
    QTest::mouseClick(dialog.mAddButton, Qt::LeftButton);
    QCOMPARE(Texts(dialog.mToList, 1), QStringList{QStringLiteral("Fighter(1)")});
}

void CreationTest::raceChangeDropsOldClassesAndMapsAlignment()
{
    CharDialog dialog(nullptr, "CharDialog", true, 432);
    dialog.Setup(0, nullptr);
    ChooseRace(dialog, QStringLiteral("Ogre"));
    Add(dialog, QStringLiteral("Giant"));
    Add(dialog, QStringLiteral("Fighter"));
    // Three entries: the ogre's racial level, the added giant level and the fighter level.
    QCOMPARE(dialog.GetCharacter()->GetHistoryCount(), 3);
    ChooseRace(dialog, QStringLiteral("Elf"));
    // The ogre's giant level went with its race; the fighter level stays.
    QCOMPARE(dialog.GetCharacter()->GetHistoryCount(), 2);
    QCOMPARE(dialog.GetCharacter()->GetHistoryAtPosition(0)->GetClassGuid(), kElfClass);
    QCOMPARE(dialog.GetCharacter()->GetHistoryAtPosition(1)->GetClassGuid(), kFighter);
    // Race alignment 31 preselects lawful evil.
    QCOMPARE(Util::GetCurrentItemData(dialog.mAlignment), 17);
    QCOMPARE(dialog.GetCharacter()->GetAlignmentId(), 17);
    // The old race's class leaves the from-list, and the new race's class appears in it.
    QCOMPARE(FindRow(dialog.mFromList, QStringLiteral("Giant")), nullptr);
    QVERIFY(FindRow(dialog.mFromList, QStringLiteral("Elf")) != nullptr);
}

void CreationTest::barredClassSwitchesAlignment()
{
    CharDialog dialog(nullptr, "CharDialog", true, 432);
    dialog.Setup(0, nullptr);
    ChooseRace(dialog, QStringLiteral("Ogre"));
    // Ogre's spec alignment 20 is preselected.
    QCOMPARE(Util::GetCurrentItemData(dialog.mAlignment), 20);
    // The alignment list runs in sort order, without the "any" alignments.
    QStringList names;
    for (int i = 0; i < dialog.mAlignment->count(); ++i)
        names << dialog.mAlignment->itemText(i);
    QCOMPARE(names.first(), QStringLiteral("Lawful Good"));
    QVERIFY(!names.contains(QStringLiteral("Any Lawful")));
    // Knight's restriction rows list alignment ids 12, 10, 5, 4, 6, 17, 20 and 18. The Ogre's 20
    // is one of them, so adding a knight moves the alignment to 9, which is not.
    Add(dialog, QStringLiteral("Knight"));
    QCOMPARE(Util::GetCurrentItemData(dialog.mAlignment), 9);
    QCOMPARE(dialog.GetCharacter()->GetAlignmentId(), 9);
    QCOMPARE(StateOf(dialog.mToList->topLevelItem(dialog.mToList->topLevelItemCount() - 1)), 0);
    // Choosing a barred alignment again makes the knight an ex-class, shown in error.
    const int neutral = Util::GetIndexOfItemWithData(dialog.mAlignment, 4);
    dialog.mAlignment->setCurrentIndex(neutral);
    emit dialog.mAlignment->activated(neutral);
    QTreeWidgetItem* last = dialog.mToList->topLevelItem(dialog.mToList->topLevelItemCount() - 1);
    QCOMPARE(StateOf(last), int(UIItemBase::StateError));
    QVERIFY(last->text(1).startsWith(QStringLiteral("Ex-")));
}

// Three scenarios: a class at its MaxLevel, prerequisites with and without the override box, and a
// character already at or above the highest level.
void CreationTest::capsMaximumLevelAndPrerequisites()
{
    {
        CharDialog dialog(nullptr, "CharDialog", true, 432);
        dialog.Setup(0, nullptr);
        ChooseRace(dialog, QStringLiteral("Elf"));
        Add(dialog, QStringLiteral("Captain"));
        // After one level of two the Captain row is still usable (state 0).
        QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Captain"))), 0);
        Add(dialog, QStringLiteral("Captain"));
        // The captain stops at its second level.
        QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Captain"))), int(UIItemBase::StateUnusable));
        QVERIFY(!dialog.mAddButton->isEnabled());
        // The sage's prerequisites are not met.
        QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Sage"))), int(UIItemBase::StateUnusable));
        // Theurge has no requirement rows, so it stays usable.
        QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Theurge"))), 0);
    }
    // With the override allowed the check box waives the prerequisites.
    DDatabase::bAllowClassPrereqOverride = true;
    {
        CharDialog dialog(nullptr, "CharDialog", true, 432);
        // The flag is cleared right after construction, yet the box exists below, so the flag is
        // read when the dialog is built. Clearing it keeps the next dialogs without the box.
        DDatabase::bAllowClassPrereqOverride = false;
        dialog.Setup(0, nullptr);
        ChooseRace(dialog, QStringLiteral("Elf"));
        QVERIFY(dialog.mEnforcePrereq != nullptr && dialog.mEnforcePrereq->isChecked());
        QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Sage"))), int(UIItemBase::StateUnusable));
        // Toggling the box updates the row states immediately, in both directions.
        dialog.mEnforcePrereq->setChecked(false);
        QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Sage"))), 0);
        dialog.mEnforcePrereq->setChecked(true);
        QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Sage"))), int(UIItemBase::StateUnusable));
    }
    // At the maximum character level nothing more is offered; above it OK is off.
    FCRef<DCharacter> c(Make(kFighterKind));
    // Ten more fighter levels on top of Make's character; the dialog opens in mode 1 on this
    // existing character.
    c->AddHistory(kFighter, 10);
    {
        CharDialog dialog(nullptr, "Character", true, 432);
        dialog.Setup(1, c.get());
        // No level can be added, so there is nothing to accept.
        QVERIFY(!dialog.mOkButton->isEnabled());
        for (const char* name : {"Fighter", "Knight", "Commoner", "Theurge"})
            QCOMPARE(StateOf(FindRow(dialog.mFromList, QString::fromLatin1(name))), int(UIItemBase::StateUnusable));
        // For an existing character the race and its category cannot be changed.
        QVERIFY(!dialog.mRaceCombo->isEnabled() && !dialog.mRaceFilter->isEnabled());
    }
    // One level more puts the character above the cap; OK must still stay off.
    c->AddHistory(kFighter, 1);
    CharDialog above(nullptr, "Character", true, 432);
    above.Setup(1, c.get());
    QVERIFY(!above.mOkButton->isEnabled());
}

void CreationTest::advanceClassWarning()
{
    ReportRecorder& reports = Reports();
    CharDialog dialog(nullptr, "CharDialog", true, 432);
    dialog.Setup(0, nullptr);
    ChooseRace(dialog, QStringLiteral("Drakeling"));
    // Until the drake's levels are done only the advance class is offered.
    QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Fighter"))), int(UIItemBase::StateUnusable));
    Add(dialog, QStringLiteral("Drake"));
    Add(dialog, QStringLiteral("Drake"));
    Add(dialog, QStringLiteral("Drake"));
    // Drake's MaxLevel of 3 makes the row unusable after three levels; only then does Fighter
    // open.
    QCOMPARE(StateOf(FindRow(dialog.mFromList, QStringLiteral("Drake"))), int(UIItemBase::StateUnusable));
    Add(dialog, QStringLiteral("Fighter"));
    // The report count is taken here so that only the removals below are counted.
    const int before = reports.count();
    // Removing a drake level while the fighter level stays breaks the rules.
    dialog.mToList->clearSelection();
    // Row 2 is a drake level that comes before the fighter. Removing it is refused with one
    // warning, and all 5 history entries stay.
    dialog.mToList->topLevelItem(2)->setSelected(true);
    dialog.mRemoveButton->click();
    QCOMPARE(reports.count(), before + 1);
    QCOMPARE(reports.messages.last().title, QStringLiteral("Warning"));
    QVERIFY(reports.messages.last().text.startsWith(QStringLiteral("Removing this class would violate")));
    QCOMPARE(dialog.GetCharacter()->GetHistoryCount(), 5);
    // Removing from the end (fighter first, then the last drake) breaks no rule, so no further
    // warning is raised, and 3 entries remain.
    SelectLastHistoryRow(dialog);
    dialog.mRemoveButton->click();
    SelectLastHistoryRow(dialog);
    dialog.mRemoveButton->click();
    QCOMPARE(reports.count(), before + 1);
    QCOMPARE(dialog.GetCharacter()->GetHistoryCount(), 3);
}

void CreationTest::requirementsBoxAndDebugLog()
{
    ReportRecorder& reports = Reports();
    CharDialog dialog(nullptr, "CharDialog", true, 432);
    dialog.Setup(0, nullptr);
    ChooseRace(dialog, QStringLiteral("Elf"));
    // Sage's requirements are read from the current row; the button opens a message box, which the
    // recorder captures instead of showing.
    dialog.mFromList->setCurrentItem(FindRow(dialog.mFromList, QStringLiteral("Sage")));
    const int before = reports.count();
    dialog.mRequirementButton->click();
    QCOMPARE(reports.count(), before + 1);
    const FCReport::Message sage = reports.messages.last();
    QCOMPARE(sage.title, QStringLiteral("Requirements for class: Sage"));
    QCOMPARE(sage.icon, QMessageBox::NoIcon);
    QCOMPARE(sage.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    const QString text = sage.text;
    // Each requirement line is wrapped in its own FONT colour, and an unmet one is marked with a
    // cross.
    QVERIFY(text.startsWith(QStringLiteral("<html><FONT color=#")));
    // In words, one a line, each marked: a new elf has no base attack bonus of +5.
    QVERIFY2(text.contains(QStringLiteral("\u2718 Base attack bonus +5</FONT><br><FONT color=#")), qPrintable(text));
    // Names stay as they are written, whatever their letters.
    QVERIFY2(text.contains(QStringLiteral("Feat: \u00C6robatic")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("<1>")) && !text.contains(QStringLiteral("<3>")));

    dialog.mFromList->setCurrentItem(FindRow(dialog.mFromList, QStringLiteral("Knight")));
    dialog.mRequirementButton->click();
    QCOMPARE(reports.count(), before + 2);
    // The expected colour is the dialog palette's active text colour as upper-case #RRGGBB; for
    // black text this gives "#000000".
    const QString active = QString::asprintf("#%02X%02X%02X", dialog.palette().color(QPalette::Active, QPalette::Text).red(),
                                             dialog.palette().color(QPalette::Active, QPalette::Text).green(),
                                             dialog.palette().color(QPalette::Active, QPalette::Text).blue());
    // A class with no requirement rows shows only "None" in that colour.
    QCOMPARE(reports.messages.last().text, QStringLiteral("<html><FONT color=%1>None</FONT></html>").arg(active));

    // The debug listing goes to the log in the user's cache folder, one line per class.
    const QString log = CharDialog::DebugLogPath();
    QVERIFY(log.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    // The old log is deleted first, so the checks below read only what this run writes.
    QFile::remove(log);
    // Debug bit 1 is set only while the scoped dialog is built and set up, then cleared, so no
    // other dialog writes to the log.
    DDatabase::DebugFlags |= 1;
    {
        CharDialog debug(nullptr, "CharDialog", true, 432);
        debug.Setup(0, nullptr);
    }
    DDatabase::DebugFlags &= ~1u;
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString listing = QString::fromUtf8(file.readAll());
    // The log holds plain text: one tab-separated line per class, with the requirements in short
    // form and no FONT markup.
    QVERIFY(listing.contains(QStringLiteral("Knight:\tNone\n")));
    QVERIFY2(listing.contains(QStringLiteral("Sage:\tBAB >= 5; Feat:\u00C6robatic\n")), qPrintable(listing));
    QVERIFY(!listing.contains(QStringLiteral("FONT")));
    file.close();
    QFile::remove(log);
}

void CreationTest::bonusCasterLevelOpensThePicker()
{
    // A wizard-cleric's theurge level: two candidates, so the picker asks.
    CharDialog dialog(nullptr, "CharDialog", true, 432);
    dialog.Setup(0, nullptr);
    ChooseRace(dialog, QStringLiteral("Elf"));
    Add(dialog, QStringLiteral("Wizard"));
    Add(dialog, QStringLiteral("Cleric"));
    Add(dialog, QStringLiteral("Theurge"));
    QStringList offered;
    bool cancelShown = true;
    // Registered before the OK click, because the click blocks in the picker's exec until the
    // picker closes.
    WhenModal([&](QWidget* modal) {
        auto* picker = qobject_cast<Picker*>(modal);
        QVERIFY(picker != nullptr);
        QCOMPARE(picker->objectName(), QStringLiteral("Picker"));
        cancelShown = picker->mCancelButton->isVisible();
        offered = Texts(picker->mPickList, 0);
        // Escape must not close the picker, so the test checks it is still visible and then
        // answers with Cleric.
        QTest::keyClick(picker, Qt::Key_Escape);
        QVERIFY(picker->isVisible());
        picker->mPickList->setCurrentItem(FindRow(picker->mPickList, QStringLiteral("Cleric")));
        picker->mOkButton->click();
    });
    dialog.mOkButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    offered.sort();
    QCOMPARE(offered, (QStringList{"Cleric", "Wizard"}));
    QVERIFY(!cancelShown);
    DCharHistory* theurge = dialog.GetCharacter()->GetHistoryAtPosition(dialog.GetCharacter()->GetHistoryCount() - 1);
    // The chosen caster class is stored on the theurge's history entry.
    QCOMPARE(theurge->GetSpecialClassCount(), 1);

    // One candidate is taken without asking.
    CharDialog single(nullptr, "CharDialog", true, 432);
    single.Setup(0, nullptr);
    ChooseRace(single, QStringLiteral("Elf"));
    Add(single, QStringLiteral("Wizard"));
    Add(single, QStringLiteral("Theurge"));
    single.mOkButton->click();
    QCOMPARE(single.result(), int(QDialog::Accepted));
    // Position 2 follows the elf's racial entry (0) and the wizard level (1).
    QCOMPARE(single.GetCharacter()->GetHistoryAtPosition(2)->GetSpecialClassCount(), 1);
}

void CreationTest::levelUpFromTheExperiencePage()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    // The fighter's ten levels are class levels already.
    c->GetHistoryAtPosition(0)->AddHistoryFlag(DCharHistory::kFlagApplied);
    // Experience is set to exactly the amount needed for level 11, which enables Level Up on the
    // experience page.
    c->SetCharacterStat(46, DHandBook::ComputeNeededExperiencePoints(11));
    CharWindow window(nullptr, nullptr, false, {}, 1);
    window.SetCharacter(c.get());
    window.setupForModeType(UIDocumentMode);
    window.Setup();
    // The changed flag is cleared after setup, so the check after Cancel sees only what Cancel
    // did.
    window.setHasChanged(false);
    CharWindowFrame* frame = window.GetFrame();
    frame->ActivateSpecificFrame(CharPages::kExperience);
    auto* page = qobject_cast<CharXPFrame*>(frame->GetPage(CharPages::kExperience));
    QVERIFY(page != nullptr);
    QVERIFY(page->mLevelUpButton->isEnabled());

    // Cancel: the level added in the dialog goes, and the page is shown again.
    frame->ActivateSpecificFrame(CharPages::kStats);
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CharDialog*>(modal);
        QVERIFY(dialog != nullptr);
        QVERIFY(!dialog->mRaceCombo->isEnabled());
        Add(*dialog, QStringLiteral("Fighter"));
        // A level up adds one level only: after one fighter level Add switches off and Knight
        // stays unusable.
        QVERIFY(!dialog->mAddButton->isEnabled());
        QCOMPARE(StateOf(FindRow(dialog->mFromList, QStringLiteral("Knight"))), int(UIItemBase::StateUnusable));
        dialog->mCancelButton->click();
    });
    page->mLevelUpButton->click();
    QCOMPARE(c->GetHistoryCount(), 1);
    QCOMPARE(frame->GetCurrentPage(), int(CharPages::kExperience));
    QVERIFY(!window.getHasChanged());

    // OK: one level only, turned into class levels; the pages follow.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CharDialog*>(modal);
        QVERIFY(dialog != nullptr);
        Add(*dialog, QStringLiteral("Fighter"));
        QTreeWidgetItem* knight = FindRow(dialog->mFromList, QStringLiteral("Knight"));
        // Double-clicking Knight after the single allowed level adds nothing; the history stays at
        // the original entry plus the fighter.
        emit dialog->mFromList->itemDoubleClicked(knight, 0);
        QCOMPARE(dialog->GetCharacter()->GetHistoryCount(), 2);
        dialog->mOkButton->click();
    });
    page->mLevelUpButton->click();
    QCOMPARE(c->GetHistoryCount(), 2);
    // On OK the new entry is marked as applied and turns into fighter level 11; the header and the
    // history list show it.
    QVERIFY(c->GetHistoryAtPosition(1)->HasHistoryFlag(DCharHistory::kFlagApplied));
    QCOMPARE(c->GetClassPointer(kFighter)->GetLevel(), 11.0f);
    QCOMPARE(frame->GetCharHeader()->mLevel->text(), QStringLiteral("11th"));
    QCOMPARE(page->mHistoryList->topLevelItem(1)->text(1), QStringLiteral("Fighter(11)"));
    QVERIFY(window.getHasChanged());
    // The changed flag is cleared before the window is destroyed at the end of the test.
    window.setHasChanged(false);
}

// A level up names the race's own category, not the first category by name ("Monsters").
void CreationTest::levelUpShowsTheRacesCategory()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    // The race is loaded from the Elf file that initTestCase writes, so the character holds a
    // category-1 race.
    FCRef<DRace> elf(DRace::CreateFromFile(FCString(AppPath() + QStringLiteral("/Core/Races/Elf.rac")), false));
    QVERIFY(elf.get() != nullptr);
    c->SetRace(elf.get());
    c->GetHistoryAtPosition(0)->AddHistoryFlag(DCharHistory::kFlagApplied);
    c->SetCharacterStat(46, DHandBook::ComputeNeededExperiencePoints(11));
    CharWindow window(nullptr, nullptr, false, {}, 1);
    window.SetCharacter(c.get());
    window.setupForModeType(UIDocumentMode);
    window.Setup();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CharWindowFrame* frame = window.GetFrame();
    frame->ActivateSpecificFrame(CharPages::kExperience);
    auto* page = qobject_cast<CharXPFrame*>(frame->GetPage(CharPages::kExperience));
    QVERIFY(page != nullptr && page->mLevelUpButton->isEnabled());
    QString category;
    QString title;
    bool locked = false;
    bool okBeforeAdd = true;
    bool okAfterAdd = false;
    // Everything is captured into locals inside the modal callback and compared after the dialog
    // closes, because the dialog exists only while the click blocks.
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<CharDialog*>(modal);
        QVERIFY(dialog != nullptr);
        category = dialog->mRaceFilter->currentText();
        title = dialog->windowTitle();
        locked = !dialog->mRaceFilter->isEnabled();
        okBeforeAdd = dialog->mOkButton->isEnabled();
        SaveShot(dialog, QStringLiteral("level-up-dialog"));
        // The one level a level up adds, chosen with the mouse.
        QVERIFY(ClickRow(dialog->mFromList, FindRow(dialog->mFromList, QStringLiteral("Fighter"))));
        QTest::mouseClick(dialog->mAddButton, Qt::LeftButton);
        okAfterAdd = dialog->mOkButton->isEnabled();
        dialog->mCancelButton->click();
    });
    QTest::mouseClick(page->mLevelUpButton, Qt::LeftButton);
    QCOMPARE(category, QStringLiteral("Player Races"));
    QCOMPARE(title, QStringLiteral("Level Up"));
    QVERIFY(locked);
    QVERIFY(!okBeforeAdd);
    QVERIFY(okAfterAdd);
    // The changed flag is cleared before the window is destroyed at the end of the test.
    window.setHasChanged(false);
}

// File > New Race..., OK; the race's Misc. page shows the category the race holds (a new race
// holds none of the database's); the user picks "Player Races" and saves the race into a race
// folder; New Character then offers it among the player races.
void CreationTest::userPlayerRaceReachesNewCharacter()
{
    // With no race passed in, the dialog starts a new race.
    RaceDialog dialog(nullptr, "RaceDialog", true);
    // A new race starts at the common size.
    QCOMPARE(dialog.mSize->currentText(), QStringLiteral("Medium"));
    SaveShot(&dialog, QStringLiteral("new-race-dialog"));
    QTest::mouseClick(dialog.mOkButton, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Created on the heap with WA_DeleteOnClose, so the close() below frees it.
    auto* window = new RaceWindow(nullptr, nullptr, false, {});
    window->setAttribute(Qt::WA_DeleteOnClose);
    QCOMPARE(dialog.GetRace()->GetSizeId(), int(kSizeMedium));
    window->SetRace(dialog.GetRace());
    window->setupForModeType(UIDocumentMode);
    window->Setup();
    window->setHasChanged(true);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* frame = dynamic_cast<RaceWindowFrame*>(window->getDocFrame());
    QVERIFY(frame != nullptr);
    // Exactly one "Misc." entry is expected; clicking it shows the RaceMiscFrame page.
    const QList<QListWidgetItem*> entries = frame->mCategoryList->findItems(QStringLiteral("Misc."), Qt::MatchExactly);
    QCOMPARE(entries.size(), 1);
    QVERIFY(ClickRow(frame->mCategoryList, entries.first()));
    auto* misc = window->findChild<RaceMiscFrame*>();
    QVERIFY(misc != nullptr && misc->isVisible());
    // A new race holds no category: the box shows none, not a number.
    QCOMPARE(misc->mRaceCategoryCombo->currentText(), QString());
    QVERIFY(ClickComboEntry(misc->mRaceCategoryCombo, QStringLiteral("Player Races")));
    // Picking "Player Races" stores category id 1, the id that row has in [types Race Category].
    QCOMPARE(window->GetRace()->GetRaceCategoryId(), 1);
    SaveShot(misc, QStringLiteral("race-misc-player-races"));

    // Saved where the user keeps races: the user set's race folder.
    QVERIFY(QDir().mkpath(AppPath() + QStringLiteral("/User/Races")));
    const QString path = AppPath() + QStringLiteral("/User/Races/Skyfolk.rac");
    // The hook answers saveAs's file dialog with the fixed path, and it is removed right after, so
    // later file dialogs are not answered by it.
    UIFileDialog::SetHook([path](const UIFileDialog::Request&) { return path; });
    const FCResult saved = window->saveAs();
    UIFileDialog::SetHook(nullptr);
    QCOMPARE(saved, FCResultSuccess);
    window->setHasChanged(false);
    window->close();

    CharDialog creation(nullptr, "CharDialog", true, 432);
    creation.Setup(0, nullptr);
    // A new character opens on "Player Races", and the saved race is found there because saving
    // registers it with the race catalogue.
    QCOMPARE(creation.mRaceFilter->currentText(), QStringLiteral("Player Races"));
    QVERIFY(creation.mRaceCombo->findText(QStringLiteral("Skyfolk")) >= 0);
    creation.mRaceCombo->setCurrentIndex(creation.mRaceCombo->findText(QStringLiteral("Skyfolk")));
    SaveShot(&creation, QStringLiteral("new-character-user-race"));
}

// For a level-1 character at XP x, the adjust box runs from -x (back to zero) up to 99999999 - x.
// For example, x = 999 gives -999 and 99999000. Level Up switches on at the 1000 threshold.
void CreationTest::experiencePage_data()
{
    QTest::addColumn<int>("experience");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("levelUp");
    // A 1st-level human fighter.
    QTest::newRow("new") << 0 << "1000 - 2999" << 0 << 99999999 << false;
    QTest::newRow("one below") << 999 << "1000 - 2999" << -999 << 99999000 << false;
    QTest::newRow("threshold") << 1000 << "1000 - 2999" << -1000 << 99998999 << true;
    QTest::newRow("ceiling") << 99999999 << "1000 - 2999" << -99999999 << 0 << true;
}

void CreationTest::experiencePage()
{
    QFETCH(int, experience);
    QFETCH(QString, next);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(bool, levelUp);
    FCRef<DCharacter> c(Make(kFighterKind));
    // Level 1 is set in the history entry, the class and the character alike, so the page uses
    // level-1 thresholds whatever Make built.
    c->GetHistoryAtPosition(0)->SetLevel(1);
    c->GetClassPointer(kFighter)->SetLevel(1);
    c->SetCharacterLevel(1);
    // Stat 46 is the value the page shows as its XP text.
    c->SetCharacterStat(46, experience);
    CharXPFrame page;
    page.SetCharacter(c.get());
    QCOMPARE(page.mXP->text(), QString::number(experience));
    QCOMPARE(page.mNextLevelXP->text(), next);
    QCOMPARE(page.mAmount->minimum(), minimum);
    QCOMPARE(page.mAmount->maximum(), maximum);
    QCOMPARE(page.mLevelUpButton->isEnabled(), levelUp);
    // A single class with no rolls gives neither a reroll option nor the penalty box.
    QVERIFY(!page.mRollHPButton->isEnabled());
    QVERIFY(page.mApplyXpPenalty->isHidden());
}

void CreationTest::penaltyAndHitPoints()
{
    FCRef<DCharacter> c(Make(kWizardPsionKind));
    // Any class is a human's favoured one, the highest: the psion lags the fighter by four.
    c->GetClassPointer(kWizard)->SetLevel(6);
    c->AddClass(kFighter)->SetLevel(6);
    // Wizard and fighter at 6 with the psion at 2 leave one class lagging, and the multiplier is
    // 0.8, shown as 20%.
    c->GetClassPointer(kPsion)->SetLevel(2);
    // Experience taken away stops at the 5th level's threshold.
    c->SetCharacterStat(46, DHandBook::ComputeNeededExperiencePoints(5));
    CharXPFrame page;
    // The spy is attached before SetCharacter, so any signal sent while loading the character
    // would also be counted.
    QSignalSpy changed(&page, &CharFrame::dataChanged);
    page.SetCharacter(c.get());
    const float multiplier = DHandBook::GetXPMultiplier(c.get());
    QCOMPARE(multiplier, 0.8f);
    QVERIFY(!page.mApplyXpPenalty->isHidden() && page.mApplyXpPenalty->isChecked());
    QCOMPARE(page.mApplyXpPenalty->text(), QStringLiteral("Apply &XP Penalty (20%)"));
    const int start = c->GetCharacterStat(46);
    // With the penalty on, +1000 adds int(0.8 × 1000) = 800.
    page.mAmount->setValue(1000);
    page.mAdjustXPButton->click();
    QCOMPARE(c->GetCharacterStat(46), start + int(multiplier * 1000.0f));
    // With the box unchecked the full 1000 is added.
    page.mApplyXpPenalty->setChecked(false);
    page.mAmount->setValue(1000);
    page.mAdjustXPButton->click();
    QCOMPARE(c->GetCharacterStat(46), start + int(multiplier * 1000.0f) + 1000);
    page.mApplyXpPenalty->setChecked(true);
    // A loss is taken whole even with the penalty on: -500 subtracts 500, which leaves start + 800
    // + 500.
    page.mAmount->setValue(-500);
    page.mAdjustXPButton->click();
    QCOMPARE(c->GetCharacterStat(46), start + int(multiplier * 1000.0f) + 500);
    // One dataChanged signal per Adjust click, and the first one carries 0.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.first().first().toInt(), 0);

    // Rerolling counts and drops the entered-roll adjustment.
    c->SetCharacterRKStat(2, 5);
    const int rerolls = c->GetCharacterRKStat(1);
    QVERIFY(page.mRollHPButton->isEnabled());
    page.mRollHPButton->click();
    QCOMPARE(c->GetCharacterRKStat(1), rerolls + 1);
    QCOMPARE(c->GetCharacterRKStat(2), 0);

    // The user adjustment is part of the total.
    const int before = c->GetCharacterStat(kStatHitPoints);
    // The user HP box writes through to stat 34 and raises the hit-point total by the same 3.
    page.mUserHP->setValue(page.mUserHP->value() + 3);
    QCOMPARE(c->GetCharacterStat(34), page.mUserHP->value());
    QCOMPARE(c->GetCharacterStat(kStatHitPoints), before + 3);
}

// Each lagging class adds 20% to the penalty. Two give 40%, so 1000 yields 600; five give 100%, so
// it yields 0.
void CreationTest::penaltyShares_data()
{
    QTest::addColumn<int>("lagging");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("gained");
    QTest::newRow("two") << 2 << "Apply &XP Penalty (40%)" << 600;
    QTest::newRow("five") << 5 << "Apply &XP Penalty (100%)" << 0;
}

void CreationTest::penaltyShares()
{
    QFETCH(int, lagging);
    QFETCH(QString, text);
    QFETCH(int, gained);
    FCRef<DCharacter> c(Make(kFighterKind));
    // The fighter is the highest class, any class a human's favoured one: the others lag.
    const QUuid behind[] = {kWizard, kCleric, kKnight, kCommoner, kPsion};
    // The first "lagging" entries of behind get one level each, well below the fighter.
    for (int i = 0; i < lagging; ++i)
        c->AddClass(behind[i])->SetLevel(1);
    // A captain at 9 sits one level below the fighter's ten. The 40% expected for two lagging
    // classes shows the captain does not count as lagging.
    c->AddClass(kCaptain)->SetLevel(9);
    // Experience starts exactly at the level-10 threshold, so the gain is measured from that
    // point.
    c->SetCharacterStat(46, DHandBook::ComputeNeededExperiencePoints(10));
    CharXPFrame page;
    page.SetCharacter(c.get());
    QCOMPARE(page.mApplyXpPenalty->text(), text);
    page.mAmount->setValue(1000);
    page.mAdjustXPButton->click();
    QCOMPARE(c->GetCharacterStat(46), DHandBook::ComputeNeededExperiencePoints(10) + gained);
}

void CreationTest::enteredRollForARacialLevel()
{
    // Ogre is found because WriteRace registered it. The character is set up from the race file,
    // with one fighter level added.
    DFileObject* file = DObjectManager::FindObject(kObjectSetRaces, FCString(QStringLiteral("Ogre")), QUuid());
    QVERIFY(file != nullptr);
    FCRef<DCharacter> c(new DCharacter);
    DHandBook::SetupCharacterWithRace(c.get(), file);
    c->AddHistory(kFighter, 1);
    DHandBook::CharacterSetup(c.get(), true);
    CharXPFrame page;
    page.SetCharacter(c.get());
    QTreeWidgetItem* racial = page.mHistoryList->topLevelItem(0);
    // The racial row carries data -1, and its four children are the ogre's four racial hit dice.
    QCOMPARE(dynamic_cast<CharHistoryItem*>(racial)->GetData(), -1);
    QCOMPARE(racial->childCount(), 4);
    QList<UIInputDialog::Request> asked;
    // The hook replaces the input dialog: it records every request and answers 5, accepted.
    UIInputDialog::SetHook([&asked](const UIInputDialog::Request& request) {
        asked.append(request);
        return UIInputDialog::Answer{5, true};
    });
    // The first press only opens the entry.
    page.mHistoryList->setCurrentItem(racial);
    racial->setSelected(true);
    QVERIFY(page.mAdjustHP->isEnabled());
    page.mAdjustHP->click();
    QVERIFY(racial->isExpanded());
    QVERIFY(asked.isEmpty());
    // A level of it asks for a roll of the racial die.
    QTreeWidgetItem* third = racial->child(2);
    page.mHistoryList->clearSelection();
    third->setSelected(true);
    DCharHistory* entry = c->GetHistoryAtPosition(0);
    const int before = entry->GetRoll(2);
    const int adjustment = c->GetCharacterRKStat(2);
    page.mAdjustHP->click();
    // The hook is removed right after the click, so no later input dialog is answered with 5.
    UIInputDialog::SetHook({});
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().label, QStringLiteral("Enter your die roll"));
    QCOMPARE(asked.first().caption, QStringLiteral("Valtor"));
    QCOMPARE(asked.first().minimum, 1);
    QCOMPARE(asked.first().maximum, 8);
    QCOMPARE(asked.first().value, before);
    QCOMPARE(entry->GetRoll(2), 5);
    // The entered roll replaces the old one, and RK stat 2 moves by the difference, 5 - before.
    QCOMPARE(c->GetCharacterRKStat(2), adjustment + 5 - before);
    QVERIFY(!page.mAdjustHP->isEnabled());
}

void CreationTest::monsterNameGrouping()
{
    // Each case inserts names into a fresh dialog and compares the rendered tree. A comma splits a
    // group from a leaf, spaces around parts are trimmed ("Giant ,  Frost" gives Frost), and a
    // bare name beside qualified ones becomes its own leaf. Duplicates are kept, and three-part
    // names nest two levels deep.
    const struct
    {
        QStringList names;
        QString shape;
    } cases[] = {
        {{"Giant, Hill", "Giant, Stone"}, "Giant{Hill,Stone}"},
        {{"Giant", "Giant, Hill", "Giant, Stone"}, "Giant{Giant,Hill,Stone}"},
        {{"Giant, Hill", "Giant, Stone", "Giant"}, "Giant{Giant,Hill,Stone}"},
        // A dragon's ages by age, youngest first; the colours by name.
        {{"Dragon, Red, Adult", "Dragon, Red, Young", "Dragon, Blue, Adult"}, "Dragon{Blue{Adult},Red{Young,Adult}}"},
        {{"Dragon, Red, Great Wyrm", "Dragon, Red, Adult", "Dragon, Red, Wyrmling", "Dragon, Red, Young Adult",
          "Dragon, Red, Very Old", "Dragon, Red, Ancient", "Dragon, Red, Juvenile", "Dragon, Red, Mature Adult",
          "Dragon, Red, Old", "Dragon, Red, Very Young", "Dragon, Red, Wyrm", "Dragon, Red, Young"},
         "Dragon{Red{Wyrmling,Very Young,Young,Juvenile,Young Adult,Adult,Mature Adult,Old,Very Old,Ancient,Wyrm,"
         "Great Wyrm}}"},
        {{"Orc", "Orc"}, "Orc{Orc,Orc}"},
        {{"Giant,Hill", "Giant ,  Frost"}, "Giant{Frost,Hill}"},
    };
    for (const auto& test : cases) {
        GroupingDialog dialog;
        dialog.Insert(test.names);
        QCOMPARE(Shape(dialog.mRaceList), test.shape);
    }
    // A group row is no choice; a leaf is.
    GroupingDialog dialog;
    dialog.Insert({"Giant, Hill", "Giant, Stone"});
    // A group row cannot be chosen, so OK stays off until a leaf is current.
    dialog.mRaceList->setCurrentItem(dialog.mRaceList->topLevelItem(0));
    QVERIFY(!dialog.mOkButton->isEnabled());
    dialog.mRaceList->setCurrentItem(dialog.mRaceList->topLevelItem(0)->child(0));
    QVERIFY(dialog.mOkButton->isEnabled());
}

void CreationTest::monsterListAndEmptyCatalogue()
{
    GroupingDialog dialog;
    // Setup lists every registered race file, so the three category-2 giants end up under one
    // top-level Giant row.
    dialog.Setup(nullptr);
    QTreeWidgetItem* giants = FindRow(dialog.mRaceList, QStringLiteral("Giant"));
    QVERIFY(giants != nullptr && giants->parent() == nullptr);
    QCOMPARE(Shape(giants), QStringLiteral("Giant{Giant,Hill,Stone}"));
    // Sorted children put "Hill" at index 1, and that row shows "Giant" and "Core Rules" in its
    // other columns.
    QCOMPARE(giants->child(1)->text(1), QStringLiteral("Giant"));
    QCOMPARE(giants->child(1)->text(2), QStringLiteral("Core Rules"));
    // The category learned once is kept with the document, the race itself dropped.
    auto* hill = dynamic_cast<MonsterRaceItem*>(giants->child(1));
    auto* file = dynamic_cast<DRaceFileObject*>(hill->GetFileObject());
    QVERIFY(file != nullptr);
    QCOMPARE(file->GetRaceCategoryId(), 2);
    // The file object keeps the category read while listing, and the loaded race itself is
    // released.
    QVERIFY(file->GetCoreObjectRaw() == nullptr);
    dialog.mRaceList->setCurrentItem(hill);
    // A double-click on a leaf accepts the dialog, and the character gets the Hill giant's 12
    // racial hit dice as its first history level.
    emit dialog.mRaceList->itemDoubleClicked(hill, 0);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.GetCharacter() != nullptr);
    QCOMPARE(dialog.GetCharacter()->GetHistoryAtPosition(0)->GetLevel(), 12.0f);
    QVERIFY(dialog.GetCharacterTemplate() == nullptr);

    // No race documents: an empty list and no way to accept.
    FCPointerSet<FCObject>& catalogue = DObjectManager::GetRaceFileSet();
    // The catalogue is copied so it can be restored at the end; later tests still need the races.
    const FCPointerSet<FCObject> kept(catalogue);
    catalogue.RemoveAll();
    {
        GroupingDialog empty;
        empty.Setup(nullptr);
        QCOMPARE(empty.mRaceList->topLevelItemCount(), 0);
        QVERIFY(!empty.mOkButton->isEnabled());
        // accept is invoked by name even though OK is off; with no race chosen it still makes no
        // character.
        QMetaObject::invokeMethod(&empty, "accept");
        QVERIFY(empty.GetCharacter() == nullptr);
    }
    {
        CharDialog none(nullptr, "CharDialog", true, 432);
        none.Setup(0, nullptr);
        QCOMPARE(none.mRaceCombo->count(), 0);
        // With no race, the character dialog lists no races, no racial row and no alignments, and
        // starts with an empty history.
        QVERIFY(FindRow(none.mFromList, QStringLiteral("Racial")) == nullptr);
        QCOMPARE(none.mAlignment->count(), 0);
        QCOMPARE(none.GetCharacter()->GetHistoryCount(), 0);
    }
    // The original race set is put back for the tests that follow.
    catalogue = kept;
}

void CreationTest::advancementRange()
{
    DFileObject* file = DObjectManager::FindObject(kObjectSetRaces, FCString(QStringLiteral("Ogre")), QUuid());
    QVERIFY(file != nullptr);
    FCRef<DCharacter> c(new DCharacter);
    c->AddInfoFlag(1);
    DHandBook::SetupCharacterWithRace(c.get(), file);
    DHandBook::CharacterSetup(c.get(), true);
    // Ogre's four racial hit dice give character level 4.
    QCOMPARE(c->GetCharacterLevel(), 4.0f);
    {
        MonsterAdvanceDialog dialog(nullptr, "", true, 432);
        dialog.Setup(c.get());
        // The range spans both advance rows, 5 to 12. The starting value 5 is one hit die above
        // the current four.
        QCOMPARE(dialog.mToList->topLevelItemCount(), 2);
        QCOMPARE(dialog.mToList->topLevelItem(0)->text(2), QStringLiteral("Large"));
        QCOMPARE(dialog.mAdvanceHD->minimum(), 5);
        QCOMPARE(dialog.mAdvanceHD->maximum(), 12);
        QCOMPARE(dialog.GetNewHitDice(), 5.0f);
        QVERIFY(dialog.mOkButton->isEnabled());
    }
    // Below one hit die the range starts at 1; at the race's largest there is no advance.
    c->SetCharacterLevel(0.5f);
    {
        MonsterAdvanceDialog dialog(nullptr, "", true, 432);
        dialog.Setup(c.get());
        // At half a hit die the range starts at 1 instead of current + 1.
        QCOMPARE(dialog.mAdvanceHD->minimum(), 1);
    }
    c->SetCharacterLevel(12);
    {
        MonsterAdvanceDialog dialog(nullptr, "", true, 432);
        dialog.Setup(c.get());
        // At 12, Ogre's maximum, there is nothing left to advance to, so OK is off.
        QVERIFY(!dialog.mOkButton->isEnabled());
    }

    // The monster header's Advance button runs it.
    c->SetCharacterLevel(4);
    CharWindow window(nullptr, nullptr, false, {}, 7);
    window.SetCharacter(c.get());
    window.setupForModeType(UIDocumentMode);
    window.Setup();
    CharMonsterHeader* header = window.GetFrame()->GetMonsterHeader();
    QVERIFY(header != nullptr && !header->mAdvanceButton->isHidden() && header->mAdvanceButton->isEnabled());
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<MonsterAdvanceDialog*>(modal);
        QVERIFY(dialog != nullptr);
        dialog->mAdvanceHD->setValue(9);
        dialog->mOkButton->click();
    });
    header->mAdvanceButton->click();
    // Choosing 9 sets the racial class to level 9, and the header shows the new hit dice.
    QCOMPARE(c->GetRaceClassPointer()->GetLevel(), 9.0f);
    QCOMPARE(header->mMonsterHD->text(), QStringLiteral("9"));
    QVERIFY(window.getHasChanged());
    window.setHasChanged(false);
}

void CreationTest::screenshots()
{
    // The screenshot runs only when the environment variable names a folder; otherwise the case is
    // skipped.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    CharDialog dialog(nullptr, "CharDialog", true, 432);
    dialog.Setup(0, nullptr);
    ChooseRace(dialog, QStringLiteral("Elf"));
    Add(dialog, QStringLiteral("Wizard"));
    Add(dialog, QStringLiteral("Fighter"));
    // A class row is made current so the saved image includes its help line.
    dialog.mFromList->setCurrentItem(FindRow(dialog.mFromList, QStringLiteral("Knight")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/new-character-world.png")));
}
