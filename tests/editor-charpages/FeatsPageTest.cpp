/*
 * Tests the character window's feats page through a harness that shows one page on a test
 * character and records the reports and change words the page sends. Helpers find a feat's row by
 * its id, either in the list of all feats or in the list of chosen feats. Other helpers read
 * whether the character holds a feat, add one behind the page's back, and count the no-points
 * warnings. Most tests click the page's buttons and compare the character, both lists, the points
 * labels and the recorded words. A few show the window to click real rows, save and reload a
 * document, or grab screenshots.
 */
#include "tests/editor-charpages/FeatsPageTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/Settle.h"
#include "tests/common/ClickRow.h"
#include "tests/editor-charpages/PagesWorld.h"
#include "System/UIListItems.h"
#include "editor/character/CharFeatFrame.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "editor/common/EditorListItems.h"
#include "core/records/DFeatInfo.h"
#include "core/rules/DHelp.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QTest>

using namespace pages;

namespace {

// Scans the top-level rows of the list of all feats and returns the first whose feat id matches,
// or nullptr. Rows of other item types, or without feat info, are skipped.
FeatItem* FromRow(CharFeatFrame* page, const QUuid& feat)
{
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<FeatItem*>(page->mFromList->topLevelItem(i));
        if (row != nullptr && row->GetFeatInfo() != nullptr && row->GetFeatInfo()->GetFeatGuid() == feat)
            return row;
    }
    return nullptr;
}

// The same search in the chosen-feats list, matching the chosen feat's id whatever its target.
ChosenFeatItem* ToRow(CharFeatFrame* page, const QUuid& feat)
{
    for (int i = 0; i < page->mToList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<ChosenFeatItem*>(page->mToList->topLevelItem(i));
        if (row != nullptr && row->GetChosenFeat() != nullptr && row->GetChosenFeat()->GetFeatGuid() == feat)
            return row;
    }
    return nullptr;
}

// Asks through the race base, with the target given and empty ids for the two remaining
// qualifiers.
bool HasFeat(DCharacter* c, const QUuid& feat, const QUuid& target = QUuid())
{
    return static_cast<DCharRaceBase*>(c)->HasFeat(feat, target, QUuid(), QUuid());
}

// Walks the character's feat set with its cursor and returns the first chosen feat with that id,
// so a test can read its flags.
DChosenFeat* Chosen(DCharacter* c, const QUuid& feat)
{
    FCPointerSet<DChosenFeat>& feats = c->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    feats.InitializeIterator(cursor);
    DChosenFeat* chosen = nullptr;
    while (feats.NextObject(chosen, cursor))
        if (chosen != nullptr && chosen->GetFeatGuid() == feat)
            return chosen;
    return nullptr;
}

// Adds an untargeted chosen feat straight to the character, without the page and without touching
// any points counter, so tests can set up state behind the page's back.
void GiveFeat(DCharacter* c, const QUuid& feat)
{
    FCRef<DChosenFeat> chosen(new DChosenFeat(feat, QUuid(), QUuid(), QUuid()));
    static_cast<DCharRaceBase*>(c)->AddFeat(chosen.get());
}

// Counts only the no-points warning, matching both text and title, so other reports such as
// requirement boxes are not counted.
int Warnings(const CharPageHarness& harness)
{
    int count = 0;
    for (const auto& message : harness.reports())
        count += message.text == QStringLiteral("No points remaining") && message.title == QStringLiteral("Valtor");
    return count;
}

// Formats a colour as uppercase #RRGGBB, the form compared against the requirement box's FONT
// tags.
QString ColorName(const QColor& color) { return QString::asprintf("#%02X%02X%02X", color.red(), color.green(), color.blue()); }

} // namespace

void FeatsPageTest::everyFeatOfTheRulesIsOffered()
{
    FCRef<DCharacter> owned(Fighter(10, 1));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    // Sorted by name, with type and set; a fighter without feats may take every feat but the
    // one whose required feat he lacks.
    QCOMPARE(Texts(page->mFromList), (QStringList{"Epic Toughness", "Power Attack", "Skill Focus", "Toughness"}));
    QCOMPARE(FromRow(page, kToughness)->text(1), QStringLiteral("General"));
    QCOMPARE(FromRow(page, kToughness)->text(2), QStringLiteral("Core Rules"));
    // Item state 0 marks a feat that can be taken and 1 a greyed one. Power Attack is greyed
    // because it needs Toughness.
    QCOMPARE(FromRow(page, kToughness)->GetItemState(), 0);
    QCOMPARE(FromRow(page, kSkillFocus)->GetItemState(), 0);
    QCOMPARE(FromRow(page, kPowerAttack)->GetItemState(), 1);
    QVERIFY(page->mEnforcePrereq->isChecked());
    // The help pane follows the chosen row; the help topic is the page's without a feat topic.
    Choose(page->mFromList, FromRow(page, kToughness));
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Three extra hit points."));
    QCOMPARE(page->GetHelpId(), DHelp::GetFrameHelpId(5));
    QCOMPARE(harness.reports().size(), 0);
    // A character whose history holds one entry only reads the monster topic.
    FCRef<DCharacter> single(Fighter(1, 0));
    CharPageHarness monster(single.get(), Reports());
    auto* first = monster.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(first != nullptr);
    QCOMPARE(first->GetHelpId(), DHelp::GetFrameHelpId(47));
}

// Rows give the feat points, the Allow Negative box, whether Toughness gets taken, and the points
// label afterwards. With Allow Negative checked, the add goes through at 0 and leaves -1.
void FeatsPageTest::addingWithPoints_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("pointsLabel");
    QTest::newRow("0 points warns and adds nothing") << 0 << false << false << QStringLiteral("0");
    QTest::newRow("1 point adds") << 1 << false << true << QStringLiteral("0");
    QTest::newRow("Allow Negative adds at 0") << 0 << true << true << QStringLiteral("-1");
}

void FeatsPageTest::addingWithPoints()
{
    QFETCH(int, points);
    QFETCH(bool, allowNegative);
    QFETCH(bool, added);
    QFETCH(QString, pointsLabel);
    FCRef<DCharacter> owned(Fighter(10, points));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->mPoints->text(), QString::number(points));
    // Clearing the flag makes the last check see only what the Add click did.
    harness.window()->setHasChanged(false);
    page->chkAllowNegative->setChecked(allowNegative);
    FeatItem* row = FromRow(page, kToughness);
    QVERIFY(row != nullptr);
    Choose(page->mFromList, row);
    QVERIFY(page->mAddButton->isEnabled());
    page->mAddButton->click();
    QCOMPARE(Warnings(harness), added ? 0 : 1);
    QCOMPARE(HasFeat(owned.get(), kToughness), added);
    QCOMPARE(ToRow(page, kToughness) != nullptr, added);
    QCOMPARE(page->mPoints->text(), pointsLabel);
    // Taken, the feat is greyed in the list of every feat.
    QCOMPARE(FromRow(page, kToughness)->GetItemState(), added ? 1 : 0);
    // A refused add leaves the document unchanged: no word at all.
    QCOMPARE(harness.words, added ? ChangeList{kNoChange} : ChangeList{});
    QCOMPARE(harness.window()->getHasChanged(), added);
}

// A feat taken with no points shows -1 (0 points, 1 taken). Removing it returns the count to 0
// without any warning.
void FeatsPageTest::removingNeverWarns()
{
    FCRef<DCharacter> owned(Fighter(10, 0));
    GiveFeat(owned.get(), kToughness);
    // Feats taken is set by hand, because GiveFeat touches no counter.
    owned->SetCharacterStat(kStatFeatsTaken, 1);
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->mPoints->text(), QStringLiteral("-1"));
    ChosenFeatItem* row = ToRow(page, kToughness);
    QVERIFY(row != nullptr);
    Choose(page->mToList, row);
    QVERIFY(page->mRemoveButton->isEnabled());
    page->mRemoveButton->click();
    QCOMPARE(Warnings(harness), 0);
    QVERIFY(!HasFeat(owned.get(), kToughness));
    QVERIFY(ToRow(page, kToughness) == nullptr);
    QCOMPARE(page->mPoints->text(), QStringLiteral("0"));
    QCOMPARE(harness.words, ChangeList{kNoChange});
}

void FeatsPageTest::monsterBonusLabels()
{
    FCRef<DCharacter> owned(Make(kDragonKind));
    DCharacter* c = owned.get();
    c->SetActiveClassId(kDragonClass);
    // One class bonus point on the dragon class, which is also made the active class.
    c->GetClassPointer(kDragonClass)->SetBonusFeatPoints(1);
    CharPageHarness harness(c, Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    // The full refill hides a monster's class labels (the window filled the page once as it
    // opened, measuring it; showing it refreshed the points: it is filled anew)...
    page->SetNeedsUpdate(true);
    page->SetCharacter(c);
    QVERIFY(page->mBonusPoints->isHidden() && page->mBonusPointsLabel->isHidden() && page->mClassLabel->isHidden());
    // ...a later point refresh that finds class-bonus points shows them again.
    page->UpdatePoints();
    QVERIFY(!page->mBonusPoints->isHidden() && !page->mBonusPointsLabel->isHidden() && !page->mClassLabel->isHidden());
    QCOMPARE(page->mBonusPoints->text(), QStringLiteral("1"));
    QCOMPARE(page->mClassLabel->text(), QStringLiteral("Dragon"));
    c->GetClassPointer(kDragonClass)->SetEpicBonusFeatPoints(2);
    page->UpdatePoints();
    // Epic class bonus points appear as a second number after the normal ones.
    QCOMPARE(page->mBonusPoints->text(), QStringLiteral("1 / 2"));
    // A class the rules do not know reads "???".
    c->AddClass(kLostClass)->SetBonusFeatPoints(1);
    c->SetActiveClassId(kLostClass);
    page->UpdatePoints();
    QCOMPARE(page->mClassLabel->text(), QStringLiteral("???"));
}

void FeatsPageTest::bonusFeats_data()
{
    QTest::addColumn<int>("bonusPoints");
    QTest::addColumn<bool>("added");
    QTest::newRow("no bonus point: warned") << 0 << false;
    QTest::newRow("one bonus point: added") << 1 << true;
}

// Power Attack is a bonus feat for the fighter (type General/Bonus) and Skill Focus is not. Add
// Bonus is enabled only for the bonus feat, and it spends class bonus points, never the three
// normal points.
void FeatsPageTest::bonusFeats()
{
    QFETCH(int, bonusPoints);
    QFETCH(bool, added);
    // Normal points do not pay for a bonus feat.
    FCRef<DCharacter> owned(Fighter(10, 3));
    DCharacter* c = owned.get();
    c->GetClassPointer(kFighter)->SetBonusFeatPoints(bonusPoints);
    // Toughness is given first, so Power Attack's prerequisite is met.
    GiveFeat(c, kToughness);
    CharPageHarness harness(c, Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    QCOMPARE(FromRow(page, kPowerAttack)->text(1), QStringLiteral("General/Bonus"));
    QCOMPARE(FromRow(page, kSkillFocus)->text(1), QStringLiteral("General"));
    QCOMPARE(page->mBonusPoints->isHidden(), bonusPoints == 0);
    Choose(page->mFromList, FromRow(page, kSkillFocus));
    QVERIFY(!page->mAddBonusButton->isEnabled());
    Choose(page->mFromList, FromRow(page, kPowerAttack));
    QVERIFY(page->mAddBonusButton->isEnabled());
    page->mAddBonusButton->click();
    QCOMPARE(Warnings(harness), added ? 0 : 1);
    DChosenFeat* taken = Chosen(c, kPowerAttack);
    QCOMPARE(taken != nullptr, added);
    if (added) {
        // A feat taken with Add Bonus carries the class-bonus flag.
        QVERIFY(taken->HasFeatFlag(DChosenFeat::kFlagClassBonus));
        QCOMPARE(page->mBonusPoints->text(), QStringLiteral("0"));
    }
    QCOMPARE(page->mPoints->text(), QStringLiteral("3"));
    QCOMPARE(harness.words, added ? ChangeList{kNoChange} : ChangeList{});
}

// The epic buttons appear only above effective level 20.
void FeatsPageTest::epicButtons_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("shown");
    QTest::newRow("effective level 20") << 20 << false;
    QTest::newRow("effective level 21") << 21 << true;
}

void FeatsPageTest::epicButtons()
{
    QFETCH(int, level);
    QFETCH(bool, shown);
    FCRef<DCharacter> owned(Fighter(level, 1));
    CharPageHarness harness(owned.get(), Reports());
    // The window is shown so that isVisible reflects the buttons' own state; it is hidden again at
    // the end.
    harness.window()->show();
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->mAddEpicButton->isVisible(), shown);
    QCOMPARE(page->mAddEpicBonusButton->isVisible(), shown);
    // An epic feat is added only by the epic buttons.
    FeatItem* epic = FromRow(page, kEpicToughness);
    QVERIFY(epic != nullptr);
    Choose(page->mFromList, epic);
    QVERIFY(!page->mAddButton->isEnabled());
    QVERIFY(page->mAddEpicButton->isEnabled());
    // Epic points: two numbers once there are any, negative ones too.
    owned->SetCharacterStat(kStatEpicClassFeatPoints, 1);
    page->UpdatePoints();
    // Once epic points exist, the label reads normal / epic: 1 normal point and 1 epic class
    // point.
    QCOMPARE(page->mPoints->text(), QStringLiteral("1 / 1"));
    owned->SetCharacterStat(kStatEpicClassFeatPoints, 0);
    owned->SetCharacterStat(kStatEpicFeatsTaken, 1);
    page->UpdatePoints();
    // One epic feat taken with no epic class points gives -1 on the epic side.
    QCOMPARE(page->mPoints->text(), QStringLiteral("1 / -1"));
    // The epic add spends the epic count: none left warns.
    page->mAddEpicButton->click();
    QCOMPARE(Warnings(harness), 1);
    QVERIFY(!HasFeat(owned.get(), kEpicToughness));
    harness.window()->hide();
}

void FeatsPageTest::targetFeat_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("picker accepted") << true;
    QTest::newRow("picker cancelled") << false;
}

// Skill Focus needs a target skill, so Add opens a picker. The queued handler either picks Climb
// and confirms, or cancels.
void FeatsPageTest::targetFeat()
{
    QFETCH(bool, accept);
    FCRef<DCharacter> owned(Fighter(10, 2));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    FeatItem* row = FromRow(page, kSkillFocus);
    QVERIFY(row != nullptr);
    Choose(page->mFromList, row);
    harness.window()->setHasChanged(false);
    QString title;
    QStringList offered;
    if (accept) {
        // Runs once the picker is modal. It finds the picker's widgets by object name and records
        // the title and the offered skills for the checks afterwards.
        CharPageHarness::acceptNextModal([&](QDialog* dialog) {
            title = dialog->windowTitle();
            auto* from = dialog->findChild<QTreeWidget*>(QStringLiteral("mFromList"));
            auto* add = dialog->findChild<QPushButton*>(QStringLiteral("mAddButton"));
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("mOkButton"));
            // When a widget is missing, the handler returns with offered still empty, and the
            // Climb check below then reports it.
            if (from == nullptr || add == nullptr || ok == nullptr)
                return;
            offered = Texts(from);
            const QList<QTreeWidgetItem*> climb = from->findItems(QStringLiteral("Climb"), Qt::MatchExactly);
            if (climb.isEmpty())
                return;
            from->setCurrentItem(climb.first());
            climb.first()->setSelected(true);
            add->click();
            ok->click();
        });
    } else {
        CharPageHarness::cancelNextModal();
    }
    page->mAddButton->click();
    QCOMPARE(HasFeat(owned.get(), kSkillFocus, kSkillClimb), accept);
    QCOMPARE(ToRow(page, kSkillFocus) != nullptr, accept);
    // Accepting spends one of the two points.
    QCOMPARE(page->mPoints->text(), accept ? QStringLiteral("1") : QStringLiteral("2"));
    // A cancelled picker changed nothing, so the document is not marked.
    QCOMPARE(harness.words, accept ? ChangeList{kNoChange} : ChangeList{});
    QCOMPARE(harness.window()->getHasChanged(), accept);
    if (accept) {
        QVERIFY2(offered.contains(QStringLiteral("Climb")), qPrintable(offered.join(QLatin1Char(','))));
        // The chosen row's text includes the target skill.
        QVERIFY(ToRow(page, kSkillFocus)->text(0).contains(QStringLiteral("Climb")));
    }
}

// The requirement text is HTML whose FONT colours come from the page palette.
void FeatsPageTest::requirementsBox()
{
    FCRef<DCharacter> owned(Fighter(10, 1));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    // No current row: nothing.
    page->mFromList->setCurrentItem(nullptr);
    page->mRequirementButton->click();
    QCOMPARE(harness.reports().size(), 0);
    const QPalette palette = page->palette();
    // A feat without requirements: "None" in the active text colour.
    Choose(page->mFromList, FromRow(page, kToughness));
    page->mRequirementButton->click();
    QCOMPARE(harness.reports().size(), 1);
    const FCReport::Message none = harness.reports().last();
    QCOMPARE(none.title, QStringLiteral("Requirements for feat: Toughness"));
    // A feat with no requirements reads None in the active Text colour, formatted by ColorName for
    // the comparison.
    QCOMPARE(none.text, QStringLiteral("<html><FONT color=%1>None</FONT></html>")
                            .arg(ColorName(palette.color(QPalette::Active, QPalette::Text))));
    QCOMPARE(none.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(none.icon, QMessageBox::NoIcon);
    // An unmet requirement line, then met once the feat is there: both coloured.
    Choose(page->mFromList, FromRow(page, kPowerAttack));
    page->mRequirementButton->click();
    const QString unmet = harness.reports().last().text;
    QVERIFY2(unmet.startsWith(QStringLiteral("<html><FONT color=#")) && unmet.contains(QStringLiteral("Toughness")),
             qPrintable(unmet));
    GiveFeat(owned.get(), kToughness);
    page->mRequirementButton->click();
    const QString met = harness.reports().last().text;
    QVERIFY2(met.contains(ColorName(palette.color(QPalette::Active, QPalette::Text))), qPrintable(met));
    // The literal tokens <3> and <2> must not reach the texts shown.
    QVERIFY(!unmet.contains(QStringLiteral("<3>")) && !met.contains(QStringLiteral("<2>")));
    QVERIFY(met != unmet);
    // No line is drawn in the grey of disabled text: an unmet one reads in red.
    const QString grey = ColorName(palette.color(QPalette::Disabled, QPalette::Text));
    for (const QString& text : {none.text, unmet, met})
        QVERIFY2(!text.contains(QStringLiteral("color=") + grey), qPrintable(text));
    const QRegularExpressionMatch unmetColour =
        QRegularExpression(QStringLiteral("<FONT color=(#[0-9A-F]{6})>\u2718")).match(unmet);
    QVERIFY2(unmetColour.hasMatch(), qPrintable(unmet));
    const QColor red(unmetColour.captured(1));
    QVERIFY2(red.red() > 2 * red.green() && red.red() > 2 * red.blue(), qPrintable(unmetColour.captured(1)));
    // Showing requirements changes nothing, so no change word is sent.
    QCOMPARE(harness.words, ChangeList{});
}

// Each row posts one change flag, with prerequisites enforced or not. It says whether the page is
// marked for a later refill, or instead re-evaluates its greyed feats at once.
void FeatsPageTest::changeFlags_data()
{
    QTest::addColumn<DCharacter::Change>("flag");
    QTest::addColumn<bool>("enforce");
    QTest::addColumn<bool>("needsUpdate");
    QTest::addColumn<bool>("reevaluated");
    QTest::newRow("everything marks for a refill") << DCharacter::kChangeEverything << true << true << false;
    QTest::newRow("feats with prerequisites re-evaluates") << DCharacter::kChangeFeats << true << false << true;
    QTest::newRow("skills with prerequisites re-evaluates") << DCharacter::kChangeSkillMods << true << false << true;
    QTest::newRow("feats without prerequisites leaves the list") << DCharacter::kChangeFeats << false << false << false;
    QTest::newRow("granted feats refills the chosen feats") << DCharacter::kChangeGrantedFeats << true << false << true;
    QTest::newRow("feat points only counts the points") << DCharacter::kChangeFeatPoints << true << false << false;
}

void FeatsPageTest::changeFlags()
{
    QFETCH(DCharacter::Change, flag);
    QFETCH(bool, enforce);
    QFETCH(bool, needsUpdate);
    QFETCH(bool, reevaluated);
    FCRef<DCharacter> owned(Fighter(10, 1));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    page->mEnforcePrereq->setChecked(enforce);
    FeatItem* power = FromRow(page, kPowerAttack);
    QVERIFY(power != nullptr);
    // Without Toughness, Power Attack is out of reach while prerequisites count.
    QCOMPARE(power->GetItemState(), enforce ? 1 : 0);
    // Toughness and points come behind the page's back; the flags decide what follows.
    GiveFeat(owned.get(), kToughness);
    owned->SetCharacterStat(kStatFeatPoints, 3);
    page->AddChangeFlags(flag);
    page->HandleChanges();
    // HandleChanges consumes the pending flags in every row.
    QCOMPARE(page->GetChangeFlags(), kNoChange);
    QCOMPARE(page->NeedsUpdate(), needsUpdate);
    // When a refill is pending the list waits for it, so greying is checked only otherwise, and
    // only where prerequisites count.
    if (!needsUpdate && enforce)
        QCOMPARE(power->GetItemState(), reevaluated ? 0 : 1);
    if (!needsUpdate) {
        // Only feat-point and granted-feat changes recount the points, showing the 3 set above
        // instead of the 1 shown before.
        const bool counted = flag == DCharacter::kChangeFeatPoints || flag == DCharacter::kChangeGrantedFeats;
        QCOMPARE(page->mPoints->text(), counted ? QStringLiteral("3") : QStringLiteral("1"));
        // Only a granted-feats change refills the chosen list, bringing in the Toughness given
        // behind the page.
        QCOMPARE(ToRow(page, kToughness) != nullptr, flag == DCharacter::kChangeGrantedFeats);
    }
    // Reacting to these changes sends no change word.
    QCOMPARE(harness.words, ChangeList{});
}

// The buttons follow the feat the mouse chose, and a feat whose prerequisite was just taken is
// offered at once.
void FeatsPageTest::clicksChooseTheFeatAndItsFollower()
{
    FCRef<DCharacter> owned(Fighter(10, 2));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    FeatItem* toughness = FromRow(page, kToughness);
    FeatItem* power = FromRow(page, kPowerAttack);
    QVERIFY(toughness != nullptr && power != nullptr);
    QCOMPARE(power->GetItemState(), 1);
    const struct
    {
        FeatItem* row;
        bool add;
    } clicks[] = {{power, false}, {toughness, true}, {power, false}, {toughness, true}};
    for (const auto& click : clicks) {
        QVERIFY(ClickRow(page->mFromList, click.row));
        QVERIFY2(page->mAddButton->isEnabled() == click.add, qPrintable(click.row->text(0)));
    }
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QVERIFY(HasFeat(owned.get(), kToughness));
    // Power Attack asked for Toughness only: it is usable now, without refilling the page.
    power = FromRow(page, kPowerAttack);
    QCOMPARE(power->GetItemState(), 0);
    QVERIFY(ClickRow(page->mFromList, power));
    QVERIFY(page->mAddButton->isEnabled());
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QVERIFY(HasFeat(owned.get(), kPowerAttack));
    QCOMPARE(Warnings(harness), 0);
}

// A double-click on a feat the list offers adds it, as Add would; on a greyed feat it adds nothing.
void FeatsPageTest::doubleClickAddsTheFeat()
{
    FCRef<DCharacter> owned(Fighter(10, 2));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QVERIFY(DoubleClickRow(page->mFromList, FromRow(page, kPowerAttack)));
    QVERIFY(!HasFeat(owned.get(), kPowerAttack));
    QVERIFY(DoubleClickRow(page->mFromList, FromRow(page, kToughness)));
    QVERIFY(HasFeat(owned.get(), kToughness));
    QVERIFY(ToRow(page, kToughness) != nullptr);
    // Two points less the one spent leave 1.
    QCOMPARE(page->mPoints->text(), QStringLiteral("1"));
    QCOMPARE(Warnings(harness), 0);
}

// Takes Toughness through the page and saves. It then reloads the file as a new character and
// shows its page again, to check that the feat and its count were kept.
void FeatsPageTest::savedDocumentHoldsTheFeats()
{
    FCRef<DCharacter> owned(Fighter(10, 2));
    QString path;
    {
        CharPageHarness harness(owned.get(), Reports());
        auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
        QVERIFY(page != nullptr);
        Choose(page->mFromList, FromRow(page, kToughness));
        page->mAddButton->click();
        QCOMPARE(harness.words, ChangeList{kNoChange});
        path = SaveToUserFolder(owned.get(), QStringLiteral("Feats.chr"));
        QVERIFY(!path.isEmpty());
    }
    DCharacter* loaded = DCharacter::CreateFromFile(FCString(path), false, nullptr);
    QVERIFY(loaded != nullptr);
    FCRef<DCharacter> reloaded(loaded);
    QVERIFY(HasFeat(loaded, kToughness));
    // The feats-taken count is read back with the feat: 1.
    QCOMPARE(loaded->GetCharacterStat(kStatFeatsTaken), 1);
    CharPageHarness harness(loaded, Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    QVERIFY(ToRow(page, kToughness) != nullptr);
    QCOMPARE(page->mPoints->text(), QStringLiteral("1"));
}

// Runs only when the screenshot folder variable is set, and is skipped otherwise.
void FeatsPageTest::screenshot()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    FCRef<DCharacter> owned(Make(kWizardPsionKind));
    DCharacter* wizard = owned.get();
    // Cuts the two-class test character down to a level 5 wizard with one history entry, three
    // feat points, one feat taken and one bonus point.
    wizard->GetClassList().Remove(wizard->GetClassPointer(kPsion));
    wizard->GetHistoryArray().RemoveAt(1);
    wizard->GetClassPointer(kWizard)->SetLevel(5);
    wizard->SetCharacterLevel(5);
    wizard->SetActiveClassId(kWizard);
    wizard->SetCharacterName(FCString(QStringLiteral("Ilsa Brightwater")));
    wizard->SetCharacterStat(kStatFeatPoints, 3);
    wizard->SetCharacterStat(kStatFeatsTaken, 1);
    wizard->GetClassPointer(kWizard)->SetBonusFeatPoints(1);
    GiveFeat(wizard, kToughness);
    CharPageHarness harness(wizard, Reports());
    CharWindow* window = harness.window();
    window->setWindowTitle(QStringLiteral("Ilsa Brightwater.chr"));
    window->resize(900, 660);
    window->show();
    // PostShowSetup runs after show, and the wait for exposure follows, so the grab shows the
    // laid-out window.
    window->PostShowSetup();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    Choose(page->mFromList, FromRow(page, kSkillFocus));
    QVERIFY(Settled(window));
    QVERIFY(window->grab().save(folder + QStringLiteral("/feats-page.png")));
    // The other pages of this wizard, to see their panels at this size.
    for (const char* label : {"Skills", "Languages", "Templates"}) {
        QVERIFY(harness.show(QString::fromLatin1(label)) != nullptr);
        QVERIFY(Settled(window));
        QVERIFY(window->grab().save(folder + QStringLiteral("/%1-page.png").arg(QString::fromLatin1(label).toLower())));
    }
}
