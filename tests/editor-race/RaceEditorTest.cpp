/*
 * Tests the race editor against a small rules database built once for the whole case. initTestCase
 * creates a test world from RowsSql and reloads the feat map, and cleanupTestCase ends that world.
 * Each test builds the Large dragon from MakeDragon, holds it in an FCRef and opens it through
 * RacePageHarness. It then drives the window header, the type dialog or one page, and checks both
 * the widgets and the DRace behind them. harness.changes() counts the modifications the frame
 * reports, and many tests check an exact total after a known list of edits.
 * onlyFilledPagesAreCommitted swaps the Notes page for a recording page while it runs and puts
 * back the default afterwards.
 */
#include "tests/editor-race/RaceEditorTest.h"

#include "tests/common/ClickRow.h"
#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "tests/common/RacePageHarness.h"
#include "tests/common/Shot.h"
#include "tests/common/TestWorld.h"
#include "tests/common/SqlText.h"
#include "tests/common/WidgetTexts.h"
#include "System/UIListItems.h"
#include "core/character/DCharacterTypes.h"
#include "core/character/DRace.h"
#include "editor/common/SpinBoxFractional.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/records/Class.h"
#include "core/records/DArmorClassBonus.h"
#include "core/records/DRulesGuids.h"
#include "editor/race/RaceDialog.h"
#include "editor/race/RaceAvailableFeatFrame.h"
#include "editor/race/RaceFeatFrame.h"
#include "editor/race/RaceSkillFrame.h"
#include "core/character/DChosenFeat.h"
#include "core/records/Feat.h"
#include "editor/race/RaceSpeedFrame.h"
#include "core/character/DChosenSkill.h"
#include "editor/common/EditorListItems.h"
#include <QTextBrowser>
#include "editor/race/RaceStatsFrame.h"
#include "core/character/DChosenSpeed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <memory>

namespace {

// Makes the fixture GUIDs: n is written in decimal, zero-padded to twelve digits, as the last
// group. For example, W(20) gives {e3200000-0000-4000-8000-000000000020}. Distinct n give distinct
// GUIDs, and a number with no row, such as W(99), yields a GUID the rules do not know.
QUuid W(int n) { return QUuid::fromString(QStringLiteral("{e3200000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

// These GUIDs link the SQL rows to the checks. Fighter has ClassType 1, the Dragon and the two
// Aberrations have 2, and the archmage row has 3.
const QUuid kFighter = W(1);
const QUuid kDragon = W(2);
// Two Aberration rows share one name but have dice 8 and 10, so the type dialog offers two hit die
// entries for that name.
const QUuid kAberration8 = W(3);
const QUuid kAberration10 = W(4);
const QUuid kParagon = W(5);
const QUuid kEvocation = W(20);
const QUuid kAbjuration = W(21);
const QUuid kClimb = W(30);
const QUuid kKnowledge = W(31);
const QUuid kArcana = W(32);
const QUuid kToughness = W(40);
const QUuid kAlertness = W(41);
const QUuid kEpicToughness = W(42);
const QUuid kDragonBlood = W(43);


// Returns every fixture row as one string of statements separated by newlines, for
// TestWorld::BuildDatabase. In the tests, the ClassType 2 rows fill the race type box in the
// dialog and its hit die box. The ClassType 1 and 3 rows fill the favored class box.
QString RowsSql()
{
    QStringList sql;
    sql << QStringLiteral("INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES"
                          " ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1, 'Core', '');");
    // Size ids 1 to 7. The dragon's 6 shows as "Large" in the header, and 7 as "Huge" after the
    // type dialog changes it.
    sql << QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (1, 'Fine'), (2, 'Diminutive'), (3, 'Tiny'),"
                          " (4, 'Small'), (5, 'Medium'), (6, 'Large'), (7, 'Huge');");
    // Direction 0 is Tall and 1 is Long. The dialog enables this choice only for size 5 and above.
    sql << QStringLiteral("INSERT INTO [info Size Direction] (Id, Name) VALUES (0, 'Tall'), (1, 'Long');");
    // Sub type 0, "None", has no row in the dialog's from list, so only Fire, Cold and Aquatic can
    // be added.
    sql << QStringLiteral("INSERT INTO [info Race Subtypes] (Id, Name) VALUES (0, 'None'), (1, 'Fire'), (2, 'Cold'),"
                          " (3, 'Aquatic');");
    // Bonus type 0, "None", is absent from the stats page's bonus type box, which lists only the
    // other three sorted by name.
    sql << QStringLiteral("INSERT INTO [lookup Magic Bonus Type] (Id, Name) VALUES (0, 'None'), (1, 'Enhancement'),"
                          " (2, 'Natural Armor'), (3, 'Deflection');");
    // Two racial classes of one name with different dice; a prestige class; a lower-case name.
    sql << QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId) VALUES"
                          " (%1, 'Fighter', 'Ftr', 1, 10), (%2, 'Wizard', 'Wiz', 1, 4), (%3, 'Dragon', 'Drg', 2, 12),"
                          " (%4, 'Aberration', 'Abr', 2, 8), (%5, 'Aberration', 'Abr', 2, 10),"
                          " (%6, 'archmage', 'Arc', 3, 4);")
               .arg(Q(kFighter), Q(kClassWizard), Q(kDragon), Q(kAberration8), Q(kAberration10), Q(kParagon));
    // Universal never appears in the favored school box. The lower-case "abjuration" shows that
    // the box sorts without regard to case, since it lands before "Evocation".
    sql << QStringLiteral("INSERT INTO [info Spell Schools] (Id, Guid, Name) VALUES (1, %1, 'Universal'),"
                          " (2, %2, 'Evocation'), (3, %3, 'abjuration');")
               .arg(Q(kSchoolUniversal), Q(kEvocation), Q(kAbjuration));
    // Speed ids that speedEachTypeOnce picks by item data. Only 4, Fly, takes a manoeuvrability.
    sql << QStringLiteral("INSERT INTO [info Speed] (ID, NAME) VALUES (1, 'Land'), (2, 'Burrow'), (3, 'Climb'), (4, 'Fly'),"
                          " (5, 'Swim');");
    // Manoeuvrability ids. A non-flying speed gets 1, "None", in the disabled box.
    sql << QStringLiteral("INSERT INTO [types Speed] (Id, Name) VALUES (1, 'None'), (2, 'Clumsy'), (3, 'Poor'),"
                          " (4, 'Average'), (5, 'Good');");
    // Ability ids from -1, None, to 5, Charisma. The skill pages store these ids, so Climb's
    // StatId 0 means Strength and Knowledge's 3 means Intelligence.
    sql << QStringLiteral("INSERT INTO [types Abilities] ([Id], [Name]) VALUES (-1, 'None'), (0, 'Strength'),"
                          " (1, 'Dexterity'), (2, 'Constitution'), (3, 'Intelligence'), (4, 'Wisdom'), (5, 'Charisma');");
    // Knowledge has IsMulti 1, so the skill page shows it as a header row with Arcana under it.
    // Arcana has no StatId of its own and shows Knowledge's 3 as its key ability.
    sql << QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME, IsMulti, StatId, Untrain, HelpText) VALUES"
                          " (1, %1, 'Climb', 0, 0, 1, 'Climbing walls.'), (2, %2, 'Knowledge', 1, 3, 0, 'Knowing.');")
               .arg(Q(kClimb), Q(kKnowledge));
    sql << QStringLiteral("INSERT INTO [info Skill Sub] (Guid, SubGuid, NAME, HelpText) VALUES"
                          " (%1, %2, 'Arcana', 'Knowing magic.');")
               .arg(Q(kKnowledge), Q(kArcana));
    // Feat type 4100 marks Epic Toughness. The feat page lists it but refuses to add it.
    sql << QStringLiteral("INSERT INTO [types Feat] ([Id], [Name]) VALUES (0, 'General'), (4100, 'Epic');");
    // A feat taken again and again, one taken once, and an epic one.
    sql << QStringLiteral("INSERT INTO [info Feat] (Guid, Name, Type, StackType, Target, Description) VALUES"
                          " (%1, 'Toughness', 0, 1, 0, 'More hit points.'), (%2, 'Alertness', 0, 0, 0, 'Awake.'),"
                          " (%3, 'Epic Toughness', 4100, 1, 0, 'Even more.');")
               .arg(Q(kToughness), Q(kAlertness), Q(kEpicToughness));
    // A feat only members of some races may take.
    sql << QStringLiteral("INSERT INTO [info Feat] (Guid, Name, Type, StackType, Target) VALUES"
                          " (%1, 'Dragon Blood', 0, 0, 0);")
               .arg(Q(kDragonBlood));
    // The Type 9 requirement on Dragon Blood is what makes availableFeatsOnlyRaceRequirements
    // expect it as the one feat on the Available Feats page.
    sql << QStringLiteral("INSERT INTO [info Feat Requirements] (Id, Type) VALUES (%1, 9);").arg(Q(kDragonBlood));
    // Newline-joined, so each INSERT stays a separate statement.
    return sql.join(QLatin1Char('\n'));
}

// The fixture race: a Large dragon with two sub types, no Constitution, a natural armour bonus.
DRace* MakeDragon()
{
    // Returned as a raw pointer that callers wrap with Hold.
    auto* race = new DRace;
    race->SetRaceName(FCString("Test Dragon"));
    race->SetSizeId(6);
    race->SetSizeDirectionId(1);
    race->SetRaceClassGuid(kDragon);
    // Half a hit die with the Dragon's d12 makes the header read "1/2d12 + CON MOD".
    race->SetHitDieCount(0.5f);
    // Added in this order, so the header lists "(Fire,Cold)".
    race->AddSubType(1);
    race->AddSubType(2);
    race->SetAbility(kAbilityStrength, 4);
    // A Constitution of 2 that is then marked absent. Once the stats page fills, the box shows 0
    // and the race reports 0 as well.
    race->SetAbility(kAbilityConstitution, 2);
    race->SetNoAbility(kAbilityConstitution, true);
    race->SetSaveBonus(kSaveReflex, -1);
    race->SetHasGoodSaves(kSaveWill, true);
    race->SetFavoredClass(kClassWizard);
    race->SetFavoredClassSchool(kEvocation);
    // Bonus type 2, Natural Armor, worth 3. The save test later expects this value to survive
    // beside a new Deflection bonus.
    FCRef<DArmorClassBonus> bonus(new DArmorClassBonus(DMagicBonusType(2), 3));
    race->AddArmorClassBonus(bonus.get());
    return race;
}

using RacePtr = FCRef<DRace>;
// The feats a walk of the race's feat set meets.
int FeatCount(DRace* race)
{
    // Counts entries by walking the set with a cursor. A feat stacked twice is one entry with a
    // count of 2, so "Toughness x2" gives 1 here.
    int count = 0;
    FCPointerSet<DChosenFeat>::Cursor cursor;
    race->GetFeatSet().InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (race->GetFeatSet().NextObject(feat, cursor))
        ++count;
    return count;
}

// Wraps a fresh race so that each test holds it through the same FCRef type it compares and passes
// around.
RacePtr Hold(DRace* race) { return RacePtr(race); }

// Searches top-level rows only, since Qt's findItems needs MatchRecursive to descend. It returns
// null when no row matches exactly.
QTreeWidgetItem* RowWithText(QTreeWidget* view, const QString& text)
{
    const QList<QTreeWidgetItem*> rows = view->findItems(text, Qt::MatchExactly);
    return rows.isEmpty() ? nullptr : rows.first();
}

// A page that records how often it is filled and committed.
class RecordingPage : public RaceFrame
{
public:
    // Stands in for the Notes page so that a test can count fills and commits.
    explicit RecordingPage(QWidget* parent) : RaceFrame(parent) {}
    // Counts a fill only while the page is flagged as needing one, then clears the flag. Showing
    // the page a second time calls this again but adds nothing, which is why the test expects one
    // fill after two visits.
    void SetRace(DRace* race) override
    {
        RaceFrame::SetRace(race);
        if (NeedsUpdate())
            ++fills;
        SetNeedsUpdate(false);
    }
    // Each call is one commit. The test expects none until a save happens after the page was
    // filled.
    void CommitChanges() override { ++commits; }
    int fills = 0;
    int commits = 0;
    // Points to the page the factory made most recently, so the test can reach the instance the
    // harness built.
    static inline RecordingPage* last = nullptr;
};

// The factory handed to RacePages::Register. It records its product in RecordingPage::last before
// returning it.
RaceFrame* MakeRecordingPage(QWidget* parent)
{
    RecordingPage::last = new RecordingPage(parent);
    return RecordingPage::last;
}

} // namespace

// Builds the database, then opens the world without documents. Because of the &&, Open is skipped
// when building fails, and why carries the failure text into the message.
void RaceEditorTest::initTestCase()
{
    TestWorld& world = TestWorld::Begin();
    world.SetAppPath(world.Root());
    QString why;
    QVERIFY2(world.BuildDatabase(RowsSql(), &why) && world.Open(&why, TestWorld::kNoDocuments), qPrintable(why));
    // Reloaded after opening so that the feat pages see this database's four feats.
    Feat::reloadMap();
}

void RaceEditorTest::cleanupTestCase() { TestWorld::End(); }

// Checks the header text and the page list for the dragon, then for a race with an unknown type
// and no hit dice, then for the bundled human race file.
void RaceEditorTest::headerAndPageList()
{
    RacePtr race = Hold(MakeDragon());
    RacePageHarness harness(race.get());
    RaceWindowFrame* frame = harness.frame();
    // Made from the size name of id 6, the class name of the race's class GUID and the sub type
    // names in stored order.
    QCOMPARE(frame->mSizeTypeLabel->text(), QStringLiteral("Large Dragon (Fire,Cold)"));
    QCOMPARE(frame->mHitDieLabel->text(), QStringLiteral("1/2d12 + CON MOD"));
    // Only pages that exist are listed, and the first is on show.
    QCOMPARE(frame->mCategoryList->item(0)->text(), QStringLiteral("Stats"));
    QCOMPARE(frame->GetCurrentPage(), int(RacePages::kStats));
    QCOMPARE(harness.window()->getDocFrame()->getDefaultExtension(), QStringLiteral("rac"));
    QCOMPARE(harness.changes(), 0);

    // A count of 0 switches the hit die label to text about class levels. W(99) has no class row,
    // so the type is named Unknown.
    race->SetHitDieCount(0);
    race->SetRaceClassGuid(W(99));
    // UpdateHeader is called by hand because the race was changed under the open frame.
    frame->UpdateHeader();
    // A type the rules lack is named unknown, never by its number.
    QCOMPARE(frame->mSizeTypeLabel->text(), QStringLiteral("Large Unknown (Fire,Cold)"));
    QCOMPARE(frame->mHitDieLabel->text(), QStringLiteral("By class levels"));

    // The bundled human has no hit dice of its own (races.csv): his come from his classes.
    const QString human = qEnvironmentVariable("VALTOR_STAGE_DIR") + QStringLiteral("/Core/Races/Human.rac");
    RacePtr bundled = Hold(DRace::CreateFromFile(FCString(human), false));
    QVERIFY2(bundled != nullptr, qPrintable(human));
    QCOMPARE(bundled->GetHitDieCount(), 0.0f);
    RacePageHarness humanHarness(bundled.get());
    QCOMPARE(humanHarness.frame()->mHitDieLabel->text(), QStringLiteral("By class levels"));
    // A fixed size keeps the screenshot at the same dimensions on each run.
    humanHarness.window()->resize(760, 520);
    QVERIFY(SaveShot(humanHarness.window(), QStringLiteral("human-race-header")));
}

// Checks that a save commits only pages that were filled, and that switching pages commits
// nothing.
void RaceEditorTest::onlyFilledPagesAreCommitted()
{
    // Registered before the harness is built, since RecordingPage::last must already be set just
    // after construction.
    QVERIFY(RacePages::Register(RacePages::kNotes, &MakeRecordingPage));
    RacePtr race = Hold(MakeDragon());
    const QString path = TestWorld::Current().Root() + QStringLiteral("/Committed.rac");
    {
        RacePageHarness harness(race.get());
        RecordingPage* page = RecordingPage::last;
        QVERIFY(page != nullptr);
        QVERIFY(page->NeedsUpdate());
        // This save comes before the Notes page was shown, so the page is still unfilled and gets
        // no commit.
        QVERIFY(harness.frame()->saveToFile(path));
        QCOMPARE(page->commits, 0);
        QVERIFY(harness.show<RecordingPage>(QStringLiteral("Notes")) == page);
        QVERIFY(harness.show(QStringLiteral("Stats")) != nullptr);
        QVERIFY(harness.show<RecordingPage>(QStringLiteral("Notes")) == page);
        QCOMPARE(page->fills, 1);
        // No commit on a page switch; one on saving.
        QCOMPARE(page->commits, 0);
        QVERIFY(harness.frame()->saveToFile(path));
        QCOMPARE(page->commits, 1);
        // RecordingPage sets no help id, so the frame's value stays at -1.
        QCOMPARE(page->GetHelpId(), -1);
    }
    // Passing nullptr takes the factory away again, so that later harnesses get the default Notes
    // page.
    RacePages::Register(RacePages::kNotes, nullptr);
}

// Checks the dialog a new race starts with.
void RaceEditorTest::newRaceDefaults()
{
    // Without a race, the dialog picks the first type by name, Aberration, whose two rows give two
    // hit die entries.
    RaceDialog dialog(nullptr, "RaceDialog", true);
    QVERIFY(dialog.mOkButton->isEnabled());
    // Types sorted by name, one die entry per class of that name.
    QCOMPARE(Texts(dialog.mClass),
             (QStringList{QStringLiteral("Aberration"), QStringLiteral("Aberration"), QStringLiteral("Dragon")}));
    QCOMPARE(dialog.mHitDieType->count(), 2);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    DRace* race = dialog.GetRace();
    QVERIFY(race->GetRaceClassGuid() == Util::GetCurrentItemGuid(dialog.mHitDieType));
    // Either Aberration GUID is accepted, since the two rows share a name and the test does not
    // rely on their order.
    QVERIFY(race->GetRaceClassGuid() == kAberration8 || race->GetRaceClassGuid() == kAberration10);
    // A new race is of the rules' Medium size, not of the first row.
    QCOMPARE(race->GetSizeId(), int(kSizeMedium));
    QCOMPARE(race->GetSizeDirectionId(), 0);
    QCOMPARE(race->GetHitDieCount(), 1.0f);
    QCOMPARE(race->GetSubTypeArray().GetSize(), 0);
}

// Checks the size and direction rule, the fractional hit die box, and adding and removing sub
// types.
void RaceEditorTest::dialogSizeStepsAndSubTypes()
{
    RaceDialog dialog(nullptr, "RaceDialog", true);
    // Size 5 and above lets the direction be chosen; below 5 resets and locks it.
    Util::SetCurrentItemWithData(dialog.mSize, 6);
    // The handler is called directly after setting the current item, so the test does not rely on
    // the combo box signal.
    dialog.SizeChanged(dialog.mSize->currentIndex());
    QVERIFY(dialog.mLongTall->isEnabled());
    Util::SetCurrentItemWithData(dialog.mLongTall, 1);
    Util::SetCurrentItemWithData(dialog.mSize, 4);
    dialog.SizeChanged(dialog.mSize->currentIndex());
    QVERIFY(!dialog.mLongTall->isEnabled());
    QCOMPARE(Util::GetCurrentItemData(dialog.mLongTall), 0);

    // Fractional counts show as fractions. 0.01 is below the smallest step and reads back as
    // 0.125.
    dialog.mHitDie->setFloatValue(0.125f);
    QCOMPARE(dialog.mHitDie->text(), QStringLiteral("1/8"));
    dialog.mHitDie->setFloatValue(0.5f);
    QCOMPARE(dialog.mHitDie->text(), QStringLiteral("1/2"));
    dialog.mHitDie->setFloatValue(0.01f);
    QCOMPARE(dialog.mHitDie->floatValue(), 0.125f);

    // Adding makes the row unusable; double-clicking it again adds nothing; removing frees it.
    QTreeWidgetItem* fire = RowWithText(dialog.mFromList, QStringLiteral("Fire"));
    QVERIFY(fire != nullptr);
    QVERIFY(RowWithText(dialog.mFromList, QStringLiteral("None")) == nullptr);
    dialog.mFromList->setCurrentItem(fire);
    fire->setSelected(true);
    QVERIFY(dialog.mAddButton->isEnabled());
    // A double-click adds sub type 1 and sets the from row's state to 1, which disables Add. A
    // second double-click on the same row leaves one to-list row and one stored sub type.
    dialog.FromItemDblClick(fire);
    QCOMPARE(dialog.mToList->topLevelItemCount(), 1);
    QVERIFY(dialog.GetRace()->HasSubType(1));
    QCOMPARE(dynamic_cast<UIListViewItem*>(fire)->GetItemState(), 1);
    QVERIFY(!dialog.mAddButton->isEnabled());
    dialog.FromItemDblClick(fire);
    QCOMPARE(dialog.mToList->topLevelItemCount(), 1);
    QCOMPARE(dialog.GetRace()->GetSubTypeArray().GetSize(), 1);

    dialog.mToList->topLevelItem(0)->setSelected(true);
    QVERIFY(dialog.mRemoveButton->isEnabled());
    // In this file, PerformAction(0) adds, 1 removes the selected to-list row and 2 clears.
    // Removing Fire sets its from row's state back to 0.
    dialog.PerformAction(1);
    QCOMPARE(dialog.mToList->topLevelItemCount(), 0);
    QVERIFY(!dialog.GetRace()->HasSubType(1));
    QCOMPARE(dynamic_cast<UIListViewItem*>(fire)->GetItemState(), 0);
}

// Checks that OK depends on there being a hit die to choose.
void RaceEditorTest::okNeedsTypeAndHitDie()
{
    RaceDialog dialog(nullptr, "RaceDialog", true);
    // A type whose name matches no racial class leaves no hit die to choose.
    dialog.mClass->addItem(QStringLiteral("Nothing"));
    dialog.mClass->setCurrentIndex(dialog.mClass->count() - 1);
    dialog.ClassChanged(dialog.mClass->currentIndex());
    QCOMPARE(dialog.mHitDieType->count(), 0);
    QVERIFY(!dialog.mOkButton->isEnabled());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Choosing Dragon again fills the hit die box and re-enables OK.
    dialog.mClass->setCurrentIndex(Util::GetIndexOfItemWithGuid(dialog.mClass, kDragon));
    dialog.ClassChanged(dialog.mClass->currentIndex());
    QVERIFY(dialog.mOkButton->isEnabled());
}

// Checks that the header's type button writes back only the dialog's fields.
void RaceEditorTest::typeButtonCopiesBackItsFields()
{
    RacePtr race = Hold(MakeDragon());
    // A challenge rating that the dialog does not show, used to prove it survives the edit.
    race->SetChallengeRating(7.0f);
    RacePageHarness harness(race.get());
    // Cancel changes nothing.
    RacePageHarness::answerNextDialog([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    harness.frame()->modifyType();
    QCOMPARE(harness.changes(), 0);
    QCOMPARE(race->GetSizeId(), 6);

    // Changes every dialog field: the sub types are cleared and replaced by Aquatic, the size
    // becomes Huge and the hit dice become 3.
    RacePageHarness::answerNextDialog([](QWidget* widget) {
        auto* dialog = dynamic_cast<RaceDialog*>(widget);
        QVERIFY(dialog != nullptr);
        // The dialog is named after the race being edited.
        QCOMPARE(dialog->objectName(), QStringLiteral("Test Dragon"));
        // The race's sub types in its order, unusable in the from list.
        QCOMPARE(dialog->mToList->topLevelItemCount(), 2);
        QCOMPARE(dynamic_cast<UIListViewItem*>(RowWithText(dialog->mFromList, QStringLiteral("Cold")))->GetItemState(), 1);
        QCOMPARE(Util::GetCurrentItemData(dialog->mLongTall), 1);
        dialog->mToList->clear();
        // The to-list rows are cleared first. PerformAction(2) then clears the dialog's race, so
        // Fire and Cold become free again before Aquatic is added.
        dialog->PerformAction(2);
        QTreeWidgetItem* aquatic = RowWithText(dialog->mFromList, QStringLiteral("Aquatic"));
        dialog->mFromList->setCurrentItem(aquatic);
        aquatic->setSelected(true);
        dialog->PerformAction(0);
        Util::SetCurrentItemWithData(dialog->mSize, 7);
        dialog->SizeChanged(dialog->mSize->currentIndex());
        dialog->mHitDie->setFloatValue(3.0f);
        dialog->accept();
    });
    // One accepted dialog counts as one change, however many fields it altered.
    harness.frame()->modifyType();
    QCOMPARE(harness.changes(), 1);
    QCOMPARE(race->GetSizeId(), 7);
    // The direction stays Long (1) because the new size 7 is above the limit that locks it.
    QCOMPARE(race->GetSizeDirectionId(), 1);
    QCOMPARE(race->GetHitDieCount(), 3.0f);
    QVERIFY(race->GetRaceClassGuid() == kDragon);
    QCOMPARE(race->GetSubTypeArray().GetSize(), 1);
    QCOMPARE(race->GetSubTypeArray().GetAt(0), 3);
    // Nothing else of the race is touched.
    QCOMPARE(race->GetChallengeRating(), 7.0f);
    QVERIFY(race->GetFavoredClass() == kClassWizard);
    QCOMPARE(race->GetArmorClassBonusCount(), 1);
    QCOMPARE(harness.frame()->mSizeTypeLabel->text(), QStringLiteral("Huge Dragon (Aquatic)"));
    // Three dice with the Dragon's d12 give "3d12 + CON MOD".
    QCOMPARE(harness.frame()->mHitDieLabel->text(), QStringLiteral("3d12 + CON MOD"));
}

// Checks that showing the stats page fills it from the race without counting a change, and does
// not refill it later.
void RaceEditorTest::statsFillsWithoutFlagging()
{
    RacePtr race = Hold(MakeDragon());
    RacePageHarness harness(race.get());
    auto* stats = harness.show<RaceStatsFrame>(QStringLiteral("Stats"));
    QVERIFY(stats != nullptr);
    QVERIFY(!stats->NeedsUpdate());
    QCOMPARE(harness.changes(), 0);
    QCOMPARE(stats->mSTR0->value(), 4);
    QVERIFY(stats->mNoCON2->isChecked());
    QVERIFY(!stats->mCON2->isEnabled());
    QCOMPARE(stats->mCON2->value(), 0);
    // Filling with no Constitution sets the race's value to 0, the same as the box, and still
    // counts no change.
    QCOMPARE(race->GetAbility(kAbilityConstitution), 0);
    QCOMPARE(stats->mRef1->value(), -1);
    QVERIFY(stats->mGoodWill2->isChecked());
    QCOMPARE(stats->mFavoredClass->currentText(), QStringLiteral("Wizard"));
    QVERIFY(stats->mSpellSchool->isEnabled());
    QCOMPARE(stats->mSpellSchool->currentText(), QStringLiteral("Evocation"));
    QCOMPARE(stats->mAcBonusList->topLevelItemCount(), 1);
    QCOMPARE(stats->mAcBonusList->topLevelItem(0)->text(0), QStringLiteral("Natural Armor"));
    QCOMPARE(stats->GetHelpId() >= 0, true);
    // Shown again: not refilled.
    race->SetAbility(kAbilityStrength, 9);
    harness.frame()->ShowPage(RacePages::kStats);
    QCOMPARE(stats->mSTR0->value(), 4);
    QCOMPARE(harness.changes(), 0);
}

// Each widget edit writes straight into the race and counts once. The five edits here (Dexterity,
// no Constitution off, no Intelligence on, Fortitude and good Reflex) give 5.
void RaceEditorTest::statsEditsReachTheRace()
{
    RacePtr race = Hold(MakeDragon());
    RacePageHarness harness(race.get());
    auto* stats = harness.show<RaceStatsFrame>(QStringLiteral("Stats"));
    stats->mDEX1->setValue(17);
    QCOMPARE(race->GetAbility(kAbilityDexterity), 17);
    QCOMPARE(harness.changes(), 1);
    // Unchecking no Constitution enables the box at 0, not at the fixture's 2.
    stats->mNoCON2->setChecked(false);
    QVERIFY(stats->mCON2->isEnabled());
    QCOMPARE(stats->mCON2->value(), 0);
    QVERIFY(!race->GetNoAbility(kAbilityConstitution));
    stats->mNoINT3->setChecked(true);
    QVERIFY(race->GetNoAbility(kAbilityIntelligence));
    QCOMPARE(race->GetAbility(kAbilityIntelligence), 0);
    QVERIFY(!stats->mINT3->isEnabled());
    stats->mFort0->setValue(2);
    QCOMPARE(race->GetSaveBonus(kSaveFortitude), 2);
    stats->mGoodRef1->setChecked(true);
    QVERIFY(race->GetHasGoodSaves(kSaveReflex));
    QCOMPARE(harness.changes(), 5);
}

// Checks adding, replacing and removing armor class bonuses from the stats page.
void RaceEditorTest::statsArmorClassBonuses()
{
    RacePtr race = Hold(MakeDragon());
    RacePageHarness harness(race.get());
    auto* stats = harness.show<RaceStatsFrame>(QStringLiteral("Stats"));
    QCOMPARE(Texts(stats->mAcBonusTypes),
             (QStringList{QStringLiteral("Deflection"), QStringLiteral("Enhancement"), QStringLiteral("Natural Armor")}));
    // A held type is replaced, never doubled.
    Util::SetCurrentItemWithData(stats->mAcBonusTypes, 2);
    stats->mAcBonus->setValue(5);
    stats->addAcBonus();
    QCOMPARE(race->GetArmorClassBonusCount(), 1);
    QCOMPARE(race->GetArmorClassBonusOfType(2)->GetBonus(), 5);
    QCOMPARE(stats->mAcBonusList->topLevelItem(0)->text(1), QStringLiteral("5"));
    Util::SetCurrentItemWithData(stats->mAcBonusTypes, 3);
    stats->mAcBonus->setValue(1);
    stats->addAcBonus();
    QCOMPARE(stats->mAcBonusList->topLevelItemCount(), 2);
    // A value of 0 removes the type's bonus.
    stats->mAcBonus->setValue(0);
    stats->addAcBonus();
    QCOMPARE(race->GetArmorClassBonusCount(), 1);
    QVERIFY(race->GetArmorClassBonusOfType(3) == nullptr);
    QCOMPARE(harness.changes(), 3);

    // Remove becomes enabled only once a row is current, and is disabled again after the last row
    // goes.
    QVERIFY(!stats->mRemoveButton->isEnabled());
    stats->mAcBonusList->setCurrentItem(stats->mAcBonusList->topLevelItem(0));
    QVERIFY(stats->mRemoveButton->isEnabled());
    stats->removeAcBonus();
    QCOMPARE(race->GetArmorClassBonusCount(), 0);
    QVERIFY(!stats->mRemoveButton->isEnabled());
    QCOMPARE(harness.changes(), 4);
}

// Checks the favored class and favored school boxes and how they depend on each other.
void RaceEditorTest::statsFavoredClassAndSchool()
{
    RacePtr race = Hold(MakeDragon());
    RacePageHarness harness(race.get());
    auto* stats = harness.show<RaceStatsFrame>(QStringLiteral("Stats"));
    // Base and prestige classes by name without regard to case; every school but Universal.
    QCOMPARE(Texts(stats->mFavoredClass), (QStringList{QStringLiteral("Any"), QStringLiteral("archmage"),
                                                       QStringLiteral("Fighter"), QStringLiteral("Wizard")}));
    QCOMPARE(Texts(stats->mSpellSchool),
             (QStringList{QStringLiteral("None"), QStringLiteral("abjuration"), QStringLiteral("Evocation")}));
    // Fighter is not a caster in this fixture, so choosing it clears the stored school, sets the
    // box to None and disables it.
    stats->mFavoredClass->setCurrentIndex(Util::GetIndexOfItemWithGuid(stats->mFavoredClass, kFighter));
    stats->FavoredClassChange(stats->mFavoredClass->currentIndex());
    QVERIFY(race->GetFavoredClass() == kFighter);
    QVERIFY(race->GetFavoredClassSchool().isNull());
    QVERIFY(!stats->mSpellSchool->isEnabled());
    QCOMPARE(stats->mSpellSchool->currentText(), QStringLiteral("None"));
    // Choosing Wizard enables the box but stores no school until one is picked.
    stats->mFavoredClass->setCurrentIndex(Util::GetIndexOfItemWithGuid(stats->mFavoredClass, kClassWizard));
    stats->FavoredClassChange(stats->mFavoredClass->currentIndex());
    QVERIFY(stats->mSpellSchool->isEnabled());
    QVERIFY(race->GetFavoredClassSchool().isNull());
    stats->mSpellSchool->setCurrentIndex(Util::GetIndexOfItemWithGuid(stats->mSpellSchool, kAbjuration));
    stats->FavoredSchoolChange(stats->mSpellSchool->currentIndex());
    QVERIFY(race->GetFavoredClassSchool() == kAbjuration);
    // Index 0 is "Any", which stores a null class. The four choices give 4 changes.
    stats->mFavoredClass->setCurrentIndex(0);
    stats->FavoredClassChange(0);
    QVERIFY(race->GetFavoredClass().isNull());
    QCOMPARE(harness.changes(), 4);
}

// Checks that edits made on the stats page survive a save and a reload.
void RaceEditorTest::saveAndReloadKeepsEveryEdit()
{
    RacePtr race = Hold(MakeDragon());
    const QString path = TestWorld::Current().Root() + QStringLiteral("/Edited.rac");
    {
        RacePageHarness harness(race.get());
        auto* stats = harness.show<RaceStatsFrame>(QStringLiteral("Stats"));
        stats->mWIS4->setValue(13);
        stats->mWill2->setValue(3);
        stats->mGoodFort0->setChecked(true);
        Util::SetCurrentItemWithData(stats->mAcBonusTypes, 3);
        stats->mAcBonus->setValue(2);
        stats->addAcBonus();
        QVERIFY(harness.frame()->saveToFile(path));
    }
    RacePtr loaded = Hold(DRace::CreateFromFile(FCString(path), false));
    QVERIFY(loaded != nullptr);
    QCOMPARE(loaded->GetAbility(kAbilityWisdom), 13);
    QCOMPARE(loaded->GetSaveBonus(kSaveWill), 3);
    QVERIFY(loaded->GetHasGoodSaves(kSaveFortitude));
    // The fixture's missing Constitution and its Natural Armor bonus of 3 are checked beside the
    // new Deflection bonus of 2.
    QVERIFY(loaded->GetNoAbility(kAbilityConstitution));
    QCOMPARE(loaded->GetArmorClassBonusOfType(3)->GetBonus(), 2);
    QCOMPARE(loaded->GetArmorClassBonusOfType(2)->GetBonus(), 3);

    // A window opened on the file shows it.
    RacePageHarness reopened(nullptr);
    QVERIFY(reopened.frame()->loadFromFile(path));
    auto* stats = dynamic_cast<RaceStatsFrame*>(reopened.frame()->GetPage(RacePages::kStats));
    QCOMPARE(stats->mWIS4->value(), 13);
    QCOMPARE(reopened.changes(), 0);
}

// Checks that each speed type can be added once, that taken types are disabled, and how
// manoeuvrability is set.
void RaceEditorTest::speedEachTypeOnce()
{
    RacePtr race = Hold(MakeDragon());
    // A speed made elsewhere without a manoeuvrability row.
    FCRef<DChosenSpeed> burrow(new DChosenSpeed);
    burrow->SetSpeedId(2);
    burrow->SetSpeedValue(10);
    burrow->SetSpeedModId(-1);
    race->AddSpeed(burrow.get());
    RacePageHarness harness(race.get());
    auto* speed = harness.show<RaceSpeedFrame>(QStringLiteral("Speed"));
    QVERIFY(speed != nullptr);
    QCOMPARE(harness.changes(), 0);
    // The value box starts at 20, which is what a speed added without touching it receives.
    QCOMPARE(speed->mSpeedValue->value(), 20);
    QCOMPARE(speed->mToList->topLevelItemCount(), 1);
    QCOMPARE(speed->mToList->topLevelItem(0)->text(0), QStringLiteral("Burrow"));
    QCOMPARE(speed->mToList->topLevelItem(0)->text(1), QString());

    auto choose = [speed](int type) {
        const int index = Util::GetIndexOfItemWithData(speed->mSpeedType, type);
        speed->mSpeedType->setCurrentIndex(index);
        speed->SpeedTypeChanged(index);
    };
    choose(1);
    QVERIFY(speed->mAddButton->isEnabled());
    QVERIFY(!speed->mSpeedMod->isEnabled());
    speed->mAddButton->click();
    QCOMPARE(harness.changes(), 1);
    QVERIFY(race->GetSpeedPointer(1) != nullptr);
    QCOMPARE(race->GetSpeedPointer(1)->GetSpeedValue(), 20);
    // Land is not Fly, so its manoeuvrability box is disabled and holds 1, "None", and that value
    // is stored.
    QCOMPARE(race->GetSpeedPointer(1)->GetSpeedModId(), 1);
    // The type is taken: no second land speed, not even by the button group.
    QVERIFY(!speed->mAddButton->isEnabled());
    // A second Land is refused but still counts as a change, which the total of 5 at the end
    // includes.
    speed->PerformAction(0);
    QCOMPARE(race->GetSpeedArray().GetSize(), 2);
    QCOMPARE(speed->mToList->topLevelItemCount(), 2);
    // Taken types cannot be chosen in the box: the keys step over them.
    QVERIFY(!(Util::ListBox(speed->mSpeedType)->item(Util::GetIndexOfItemWithData(speed->mSpeedType, 2))->flags() &
              Qt::ItemIsEnabled));
    choose(1);
    // From Land (1), the Down key skips the disabled Burrow (2) and lands on Climb (3).
    QTest::keyClick(speed->mSpeedType, Qt::Key_Down);
    QCOMPARE(Util::GetCurrentItemData(speed->mSpeedType), 3);

    // Only flying takes a manoeuvrability; a typed value counts unconfirmed.
    choose(4);
    QVERIFY(speed->mSpeedMod->isEnabled());
    Util::SetCurrentItemWithData(speed->mSpeedMod, 5);
    // The 60 is typed into the spin box's line edit and not confirmed, yet the add still reads it.
    speed->mSpeedValue->findChild<QLineEdit*>()->setText(QStringLiteral("60"));
    speed->PerformAction(0);
    QCOMPARE(race->GetSpeedPointer(4)->GetSpeedValue(), 60);
    QCOMPARE(race->GetSpeedPointer(4)->GetSpeedModId(), 5);
    // Switching from Fly to Swim disables the manoeuvrability box and resets it to 1.
    choose(5);
    QVERIFY(!speed->mSpeedMod->isEnabled());
    QCOMPARE(Util::GetCurrentItemData(speed->mSpeedMod), 1);

    // Removing frees the type; Clear All frees every type.
    QTreeWidgetItem* land = RowWithText(speed->mToList, QStringLiteral("Land"));
    land->setSelected(true);
    QVERIFY(speed->mRemoveButton->isEnabled());
    speed->mRemoveButton->click();
    QVERIFY(race->GetSpeedPointer(1) == nullptr);
    choose(1);
    QVERIFY(speed->mAddButton->isEnabled());
    speed->mClearAllButton->click();
    QCOMPARE(race->GetSpeedArray().GetSize(), 0);
    QVERIFY(!speed->mRemoveButton->isEnabled() && !speed->mClearAllButton->isEnabled());
    QVERIFY(Util::ListBox(speed->mSpeedType)->item(Util::GetIndexOfItemWithData(speed->mSpeedType, 2))->flags() &
            Qt::ItemIsEnabled);
    // The changes are Land, the refused Land, Fly, Remove and Clear All, giving 5.
    QCOMPARE(harness.changes(), 5);
}

// Checks skill adds with and without an ability override, the racial bonus box and the clear
// button.
void RaceEditorTest::skillsOverridesAndBonuses()
{
    RacePtr race = Hold(MakeDragon());
    race->SetExtraSkillPointsFirstLevel(2);
    RacePageHarness harness(race.get());
    auto* skills = harness.show<RaceSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(skills != nullptr);
    QCOMPARE(harness.changes(), 0);
    QCOMPARE(skills->mExtraSkillsFirst->value(), 2);
    QVERIFY(!skills->mRacialBonus->isEnabled());

    auto pick = [skills](const QString& name) {
        QTreeWidgetItem* row = skills->mFromList->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(row != nullptr);
        skills->mFromList->setCurrentItem(row);
        row->setSelected(true);
        skills->FromItemSelected(row);
    };
    // Climb with its own key ability: no override; help shows its text.
    pick(QStringLiteral("Climb"));
    // Climb's StatId is 0, and the box shows 0, so adding it stores no override flag.
    QCOMPARE(Util::GetCurrentItemData(skills->mSkillAbility), 0);
    QVERIFY(skills->mSkillAbility->isEnabled());
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Climbing walls."));
    skills->mAddButton->click();
    DChosenSkill* climb = race->GetSkillPointer(kClimb, QUuid());
    QVERIFY(climb != nullptr);
    QVERIFY(!climb->HasSkillFlag(DChosenSkill::kFlagAbilityOverride));
    QVERIFY(!skills->mAddButton->isEnabled());
    // Climb is already taken. This add is refused and leaves one row, but it still counts as a
    // change.
    skills->PerformAction(0);
    QCOMPARE(skills->mToList->topLevelItemCount(), 1);

    // A sub-skill with another ability: the override is stored and shown.
    pick(QStringLiteral("Arcana"));
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Knowing magic."));
    // Arcana's key ability is 3 through Knowledge. Choosing 4, Wisdom, differs from it, so the
    // override flag is set and the row ends in "(WIS)".
    Util::SetCurrentItemWithData(skills->mSkillAbility, 4);
    skills->mAddButton->click();
    QVERIFY(race->GetSkillPointer(kKnowledge, kArcana)->HasSkillFlag(DChosenSkill::kFlagAbilityOverride));
    QVERIFY(skills->mToList->findItems(QStringLiteral("(WIS)"), Qt::MatchEndsWith).size() == 1);
    // The header row of a skill with sub-skills: added as a whole, its bonus not editable.
    pick(QStringLiteral("Knowledge"));
    // The Knowledge header is added with ability -1, so its row ends in "(None)". The changes so
    // far are Climb, the refused Climb, Arcana and Knowledge, which make 4.
    Util::SetCurrentItemWithData(skills->mSkillAbility, -1);
    skills->mAddButton->click();
    QVERIFY(race->GetSkillPointer(kKnowledge, QUuid()) != nullptr);
    QVERIFY(skills->mToList->findItems(QStringLiteral("(None)"), Qt::MatchEndsWith).size() == 1);
    // Every click of a list button counts, the refused second Climb too.
    QCOMPARE(harness.changes(), 4);

    // Selecting shows the bonus without a change; editing it is one.
    QTreeWidgetItem* header = skills->mToList->findItems(QStringLiteral("(None)"), Qt::MatchEndsWith).value(0);
    // The header row's bonus box stays disabled. Selecting Climb enables it and shows its bonus
    // without counting a change.
    header->setSelected(true);
    QVERIFY(!skills->mRacialBonus->isEnabled());
    header->setSelected(false);
    QTreeWidgetItem* climbRow = skills->mToList->findItems(QStringLiteral("Climb"), Qt::MatchStartsWith).value(0);
    climbRow->setSelected(true);
    QVERIFY(skills->mRacialBonus->isEnabled());
    QCOMPARE(harness.changes(), 4);
    // The bonus is written to the chosen skill and to the row's second column, and counts as
    // change 5.
    skills->mRacialBonus->setValue(8);
    QCOMPARE(climb->GetRaceMod(), 8);
    QCOMPARE(climbRow->text(1), QStringLiteral("8"));
    QCOMPARE(harness.changes(), 5);
    // Change 6. Clear All then makes 7, removes every skill and sets each from row's state back to
    // 0.
    skills->mExtraSkillsPer->setValue(3);
    QCOMPARE(race->GetExtraSkillPointsPerLevel(), 3);

    // Clear All frees every row and leaves no bonus to edit.
    skills->mClearButton->click();
    QCOMPARE(race->GetSkillSet().GetSize(), 0);
    QVERIFY(!skills->mRacialBonus->isEnabled());
    QCOMPARE(skills->mRacialBonus->value(), 0);
    QTreeWidgetItem* climbFrom = skills->mFromList->findItems(QStringLiteral("Climb"), Qt::MatchExactly).value(0);
    QCOMPARE(dynamic_cast<UIListViewItem*>(climbFrom)->GetItemState(), 0);
    QCOMPARE(harness.changes(), 7);
}

// Add takes the skill the user sees chosen, with the key ability shown for it.
void RaceEditorTest::skillsAddWhatWasClicked()
{
    // Checks that real clicks on the from list choose the skill that Add takes, and the key
    // ability it shows.
    RacePtr race = Hold(MakeDragon());
    RacePageHarness harness(race.get());
    // The window is shown and exposed so that the simulated mouse clicks reach the widgets.
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    auto* skills = harness.show<RaceSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(skills != nullptr);
    auto row = [skills](const QString& name) {
        return skills->mFromList->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    };
    // Nothing clicked yet: the first skill is the chosen one, with its own key ability.
    QCOMPARE(skills->mFromList->currentItem(), row(QStringLiteral("Climb")));
    QCOMPARE(Util::GetCurrentItemData(skills->mSkillAbility), 0);
    QTest::mouseClick(skills->mAddButton, Qt::LeftButton);
    DChosenSkill* climb = race->GetSkillPointer(kClimb, QUuid());
    QVERIFY(climb != nullptr);
    QVERIFY(!climb->HasSkillFlag(DChosenSkill::kFlagAbilityOverride));
    QCOMPARE(skills->mToList->topLevelItem(0)->text(0), QStringLiteral("Climb"));

    // Each entry is a row to click, whether Add must then be enabled, and the key ability the box
    // must show. Climb is already taken, so Add is disabled for it. Arcana shows Knowledge's 3.
    const struct
    {
        const char* name;
        bool add;
        int ability;
    } clicks[] = {{"Arcana", true, 3}, {"Climb", false, 0}, {"Knowledge", true, 3}, {"Climb", false, 0}, {"Arcana", true, 3}};
    for (const auto& click : clicks) {
        QVERIFY2(ClickRow(skills->mFromList, row(QLatin1String(click.name))), click.name);
        QVERIFY2(skills->mAddButton->isEnabled() == click.add, click.name);
        QCOMPARE(Util::GetCurrentItemData(skills->mSkillAbility), click.ability);
    }
    // Add takes Arcana with the shown ability 3, which is its own key ability, so no override flag
    // is stored.
    QTest::mouseClick(skills->mAddButton, Qt::LeftButton);
    QVERIFY(race->GetSkillPointer(kKnowledge, kArcana) != nullptr);
    QVERIFY(!race->GetSkillPointer(kKnowledge, kArcana)->HasSkillFlag(DChosenSkill::kFlagAbilityOverride));
    harness.window()->hide();
}

// Checks stacking, the refusal of epic feats, and removal on the feat page.
void RaceEditorTest::featsStackAndNeverEpic()
{
    RacePtr race = Hold(MakeDragon());
    RacePageHarness harness(race.get());
    auto* feats = harness.show<RaceFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(feats != nullptr);
    QCOMPARE(harness.changes(), 0);
    QVERIFY(feats->mEnforcePrereq->isChecked());
    // All four feat rows in the fixture are listed, Epic Toughness and Dragon Blood included.
    QCOMPARE(feats->mFromList->topLevelItemCount(), 4);

    auto pick = [feats](const QString& name) {
        QTreeWidgetItem* row = feats->mFromList->findItems(name, Qt::MatchExactly).value(0);
        QVERIFY(row != nullptr);
        feats->mFromList->setCurrentItem(row);
        row->setSelected(true);
    };
    pick(QStringLiteral("Toughness"));
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("More hit points."));
    // Toughness has StackType 1, so the second add raises the one chosen feat's count to 2. The
    // row becomes "Toughness x2", and each add counts once.
    feats->mAddButton->click();
    pick(QStringLiteral("Toughness"));
    feats->mAddButton->click();
    // Stacking raises the count on the one row.
    QCOMPARE(feats->mToList->topLevelItemCount(), 1);
    QCOMPARE(feats->mToList->topLevelItem(0)->text(0), QStringLiteral("Toughness x2"));
    QCOMPARE(dynamic_cast<ChosenFeatItem*>(feats->mToList->topLevelItem(0))->GetChosenFeat()->GetCount(), 2);
    QCOMPARE(FeatCount(race.get()), 1);
    QCOMPARE(harness.changes(), 2);

    // Epic feats are listed but never added here.
    pick(QStringLiteral("Epic Toughness"));
    QVERIFY(!feats->mAddButton->isEnabled());
    // Epic Toughness has type 4100, so Add is disabled and PerformAction(0) stores nothing.
    feats->PerformAction(0);
    QCOMPARE(FeatCount(race.get()), 1);

    // Removing lowers the count; the row goes at 0.
    QTreeWidgetItem* row = feats->mToList->topLevelItem(0);
    feats->mToList->setCurrentItem(row);
    row->setSelected(true);
    // The first removal lowers the count from 2 to 1 and drops the "x2". The second removes the
    // row and the chosen feat.
    feats->mRemoveButton->click();
    QCOMPARE(feats->mToList->topLevelItemCount(), 1);
    QCOMPARE(feats->mToList->topLevelItem(0)->text(0), QStringLiteral("Toughness"));
    row = feats->mToList->topLevelItem(0);
    feats->mToList->setCurrentItem(row);
    row->setSelected(true);
    feats->mRemoveButton->click();
    QCOMPARE(feats->mToList->topLevelItemCount(), 0);
    QCOMPARE(FeatCount(race.get()), 0);

    // The per-level extra feats box writes straight to the race.
    feats->mExtraFeatsPer->setValue(2);
    QCOMPARE(race->GetExtraFeatPointsPerLevel(), 2);
    // The prerequisite box changes no race.
    const int before = harness.changes();
    feats->mEnforcePrereq->setChecked(false);
    QCOMPARE(harness.changes(), before);
}

// Checks that the Available Feats page offers only feats that carry race requirements, and that it
// leaves the race's own feats alone.
void RaceEditorTest::availableFeatsOnlyRaceRequirements()
{
    RacePtr race = Hold(MakeDragon());
    RacePageHarness harness(race.get());
    // The page loads the feat map itself when nothing has yet.
    Feat::reloadMap();
    auto* available = harness.show<RaceAvailableFeatFrame>(QStringLiteral("Available Feats"));
    QVERIFY(available != nullptr);
    QCOMPARE(harness.changes(), 0);
    // This page shares the feat page's controls but hides the prerequisite box and the extra feats
    // box.
    QVERIFY(available->mEnforcePrereq->isHidden() && available->mExtraFeatsPer->isHidden());
    QCOMPARE(available->mFromList->topLevelItemCount(), 1);
    QTreeWidgetItem* blood = available->mFromList->topLevelItem(0);
    QCOMPARE(blood->text(0), QStringLiteral("Dragon Blood"));
    // Two adds of the same feat keep one offer and one row, but both count, so the changes reach
    // 2.
    for (int round = 0; round < 2; ++round) {
        available->mFromList->setCurrentItem(blood);
        blood->setSelected(true);
        available->mAddButton->click();
    }
    // One offer, one row; the race's own feats are untouched.
    QCOMPARE(race->GetAvailableFeatSet().GetSize(), 1);
    QCOMPARE(available->mToList->topLevelItemCount(), 1);
    QCOMPARE(FeatCount(race.get()), 0);
    QCOMPARE(harness.changes(), 2);
    // The Feats page lists none of the offered feats, since these are kept in a separate set.
    auto* feats = harness.show<RaceFeatFrame>(QStringLiteral("Feats"));
    QCOMPARE(feats->mToList->topLevelItemCount(), 0);

    available = harness.show<RaceAvailableFeatFrame>(QStringLiteral("Available Feats"));
    QTreeWidgetItem* row = available->mToList->topLevelItem(0);
    available->mToList->setCurrentItem(row);
    row->setSelected(true);
    // Removing the offer empties both the set and the list, and counts as change 3.
    available->mRemoveButton->click();
    QCOMPARE(race->GetAvailableFeatSet().GetSize(), 0);
    QCOMPARE(available->mToList->topLevelItemCount(), 0);
    QCOMPARE(harness.changes(), 3);
}
