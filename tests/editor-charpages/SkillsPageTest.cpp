/*
 * Drives the character editor's Skills page through a CharPageHarness built around a fighter from
 * the pages world, then checks both the page's widgets and the DCharacter behind them. Each test
 * shows the page, picks rows with Choose or real mouse clicks, presses Add, Max Ranks, Remove or
 * Pick Class Skills, and compares the ranks, the points label, the row columns and help. It also
 * compares harness.words, the change flags the page sends out, and harness.reports(), its message
 * boxes. Ranks given behind the page's back only show once change flags are added and
 * HandleChanges runs. DDatabase::gameStyle is shared, so cleanup puts it back after every test.
 */
#include "tests/editor-charpages/SkillsPageTest.h"

#include "tests/common/Shot.h"
#include "tests/common/CharPageHarness.h"
#include "tests/common/ClickRow.h"
#include "tests/editor-charpages/PagesWorld.h"
#include "editor/character/CharSkillFrame.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "editor/common/EditorListItems.h"
#include "core/database/DDatabase.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHelp.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTest>

using namespace pages;

namespace {

// Column indexes of the skill rows, kept short because nearly every check reads a row's text in
// one of them.
constexpr int kTotal = CharSkillFrameBase::kColTotal;
constexpr int kType = CharSkillFrameBase::kColType;
constexpr int kRanks = CharSkillFrameBase::kColRanks;
constexpr int kMisc = CharSkillFrameBase::kColMisc;

// Returns 0 when the character holds no such skill, so a skill never bought and one sold off again
// read the same; sub-skills are looked up by passing their GUID as well.
float Ranks(DCharacter* c, const QUuid& skill, const QUuid& subSkill = QUuid())
{
    const DChosenSkill* chosen = c->GetSkillPointer(skill, subSkill);
    return chosen != nullptr ? chosen->GetTotalRanks() : 0.0f;
}

// Ranks bought in classes: (class, ranks, locked ranks, usability).
void GiveRanks(DCharacter* c, const QUuid& skill, const QList<DSkillRankInfo>& ranks)
{
    // The chosen skill carries no sub-skill, so GiveRanks only serves top-level skills; each
    // DSkillRankInfo is appended as given, so several classes can share one skill.
    FCRef<DChosenSkill> chosen(new DChosenSkill(skill, QUuid()));
    for (const DSkillRankInfo& rank : ranks)
        chosen->GetRankInfoArray().Add(rank);
    c->AddSkill(chosen.get());
}

// Counts only the out-of-points warning, matched on both its text and its title, so other reports
// the page raises don't change the count.
int SkillWarnings(const CharPageHarness& harness)
{
    int count = 0;
    for (const auto& message : harness.reports())
        count += message.text == QStringLiteral("No points remaining") && message.title == QStringLiteral("Valtor");
    return count;
}

} // namespace

// gameStyle is a static the Jump test sets; without this reset, later tests would run under style
// 1 and Jump totals would move with speed.
void SkillsPageTest::cleanup() { DDatabase::gameStyle = 0; }

void SkillsPageTest::everySkillIsListed()
{
    // Fighter(4, 0, 8): level 4, no feat points, 8 skill points, which the points label must show
    // as "8" before anything is bought.
    FCRef<DCharacter> owned(Fighter(4, 0, 8));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    // Texts reads the top-level rows in order, so sub-skills such as Alchemy and Bows don't appear
    // here.
    QCOMPARE(Texts(page->mList), (QStringList{"Climb", "Craft", "Hide", "Jump", "Speak Language"}));
    QCOMPARE(page->mPoints->text(), QStringLiteral("8"));
    SkillItem* climb = page->FindRow(kSkillClimb, QUuid());
    SkillItem* hide = page->FindRow(kHide, QUuid());
    QVERIFY(climb != nullptr && hide != nullptr);
    QCOMPARE(climb->text(kType), QStringLiteral("Class"));
    QCOMPARE(hide->text(kType), QStringLiteral("Cross Class"));
    QCOMPARE(hide->text(CharSkillFrameBase::kColAbility), QStringLiteral("DEX"));
    QCOMPARE(hide->text(CharSkillFrameBase::kColUntrained), QStringLiteral("Yes"));
    // A skill with no ranks shows "--" in the Total column rather than a number.
    QCOMPARE(hide->text(kTotal), QStringLiteral("--"));
    QCOMPARE(hide->text(CharSkillFrameBase::kColSet), QStringLiteral("Core Rules"));
    // Craft heads its sub-skills and takes no action itself.
    const QList<QTreeWidgetItem*> craft = page->mList->findItems(QStringLiteral("Craft"), Qt::MatchExactly);
    QCOMPARE(craft.size(), 1);
    // Craft's two children are its Alchemy and Bows sub-skills.
    QCOMPARE(craft.first()->childCount(), 2);
    Choose(page->mList, craft.first());
    QVERIFY(!page->mAddButton->isEnabled() && !page->mMaxRanksButton->isEnabled() && !page->mRemoveButton->isEnabled());
    // The fighter picks no class skills.
    QVERIFY(page->mPickClassSkillsButton->isHidden());
    // The page reports its own help id, which must match the frame help id the help system hands
    // out for 4.
    QCOMPARE(page->GetHelpId(), DHelp::GetFrameHelpId(4));
    QVERIFY(harness.reports().isEmpty());
}

void SkillsPageTest::steps_data()
{
    QTest::addColumn<QUuid>("skill");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<float>("ranks");
    QTest::addColumn<QString>("pointsLabel");
    // Each row: the skill clicked, the points to spend, whether negative points are allowed, the
    // ranks expected after one Add, and the points label expected afterwards. A class skill buys 1
    // rank for 1 point (2 → "1"); a cross-class skill buys 0.5 rank for the same point (2 → "1").
    QTest::newRow("class skill: 1 rank") << kSkillClimb << 2 << false << 1.0f << QStringLiteral("1");
    QTest::newRow("cross-class: 0.5 rank") << kHide << 2 << false << 0.5f << QStringLiteral("1");
    QTest::newRow("no points: warned, nothing") << kSkillClimb << 0 << false << 0.0f << QStringLiteral("0");
    // With 0 points and Allow Negative on, the rank is still bought and the label drops below zero
    // to "-1" instead of warning.
    QTest::newRow("no points, Allow Negative") << kSkillClimb << 0 << true << 1.0f << QStringLiteral("-1");
}

void SkillsPageTest::steps()
{
    QFETCH(QUuid, skill);
    QFETCH(int, points);
    QFETCH(bool, allowNegative);
    QFETCH(float, ranks);
    QFETCH(QString, pointsLabel);
    FCRef<DCharacter> owned(Fighter(4, 0, points));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    page->chkAllowNegative->setChecked(allowNegative);
    Choose(page->mList, page->FindRow(skill, QUuid()));
    // A skill not bought yet keeps Add on whatever the points; the click gets the warning.
    QVERIFY(page->mAddButton->isEnabled());
    page->mAddButton->click();
    // A zero-rank outcome is the only case that must raise exactly one warning; every purchase
    // raises none.
    QCOMPARE(SkillWarnings(harness), ranks == 0.0f ? 1 : 0);
    QCOMPARE(Ranks(owned.get(), skill), ranks);
    QCOMPARE(page->mPoints->text(), pointsLabel);
    SkillItem* row = page->FindRow(skill, QUuid());
    // An unbought skill's Ranks column is empty; otherwise it shows the number, e.g. 0.5 for the
    // cross-class row.
    QCOMPARE(row->text(kRanks), ranks == 0.0f ? QString() : QString::number(double(ranks)));
    // The class row under the skill: the class, its kind and its ranks.
    if (ranks > 0.0f) {
        QCOMPARE(row->childCount(), 1);
        QCOMPARE(row->child(0)->text(0), QStringLiteral("Fighter"));
        QCOMPARE(row->child(0)->text(kType), skill == kSkillClimb ? QStringLiteral("Class") : QStringLiteral("Cross Class"));
        QVERIFY(page->mRemoveButton->isEnabled());
    }
    // A purchase sends exactly one kChangeSkillMods word; a refused click sends nothing.
    QCOMPARE(harness.words, ranks == 0.0f ? ChangeList{} : ChangeList{DCharacter::kChangeSkillMods});
}

void SkillsPageTest::maxRanksWithinThePoints()
{
    // A 6th-level fighter: Hide is cross-class with a maximum of 4.5; 3 points buy 1.5 ranks.
    FCRef<DCharacter> owned(Fighter(6, 0, 3));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    // Max Ranks at 3 points on a cross-class skill: 0.5 rank per point gives 1.5 ranks and uses
    // every point, so the label falls to "0".
    Choose(page->mList, page->FindRow(kHide, QUuid()));
    QVERIFY(page->mMaxRanksButton->isEnabled());
    page->mMaxRanksButton->click();
    QCOMPARE(Ranks(owned.get(), kHide), 1.5f);
    QCOMPARE(page->mPoints->text(), QStringLiteral("0"));
    QCOMPARE(page->FindRow(kHide, QUuid())->text(kRanks), QStringLiteral("1.5"));
    QCOMPARE(harness.words, ChangeList{DCharacter::kChangeSkillMods});
    // With points enough it fills up to the maximum: Climb, a class skill, 9 ranks.
    owned->GetClassPointer(kFighter)->SetBaseSkillPoints(20);
    harness.frame()->GetCharacter()->SetActiveClassId(kFighter);
    page->ActiveClassChanged();
    Choose(page->mList, page->FindRow(kSkillClimb, QUuid()));
    page->mMaxRanksButton->click();
    // Climb, a class skill at level 6, fills to 9 ranks, using 9 of the 20 points, and Max Ranks
    // then turns off because the skill is at its maximum.
    QCOMPARE(Ranks(owned.get(), kSkillClimb), 9.0f);
    QVERIFY(!page->mMaxRanksButton->isEnabled());
    // Enforce Max keeps Add off at the maximum; unchecked, Add goes on.
    QVERIFY(!page->mAddButton->isEnabled());
    // chkAllowOverMax is the Enforce Max box; clearing it lets Add buy past the maximum.
    page->chkAllowOverMax->setChecked(false);
    QVERIFY(page->mAddButton->isEnabled());
    QVERIFY(harness.reports().isEmpty());
}

// After Max Ranks the buttons follow the next skill clicked, not the one filled up.
void SkillsPageTest::buttonsFollowTheClickedSkill()
{
    // 20 points: Hide's 4.5 cross-class ranks cost 9 of them, leaving 11 so that Climb and Jump
    // can still take Add and Max Ranks.
    FCRef<DCharacter> owned(Fighter(6, 0, 20));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    // The window is really shown and exposed so ClickRow and QTest::mouseClick go through Qt's
    // event handling, as a user's clicks would.
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QVERIFY(ClickRow(page->mList, page->FindRow(kHide, QUuid())));
    QVERIFY(page->mMaxRanksButton->isEnabled());
    QTest::mouseClick(page->mMaxRanksButton, Qt::LeftButton);
    QCOMPARE(Ranks(owned.get(), kHide), 4.5f);
    QVERIFY(!page->mMaxRanksButton->isEnabled());
    QTreeWidgetItem* craft = page->mList->findItems(QStringLiteral("Craft"), Qt::MatchExactly).value(0);
    // The rows clicked in turn after Hide is filled, each with whether Add and Max Ranks must then
    // be enabled: the Craft header and the filled Hide have neither, Climb and Jump have both.
    const struct
    {
        QTreeWidgetItem* row;
        bool add, max;
    } clicks[] = {{page->FindRow(kSkillClimb, QUuid()), true, true},
                  {craft, false, false},
                  {page->FindRow(kHide, QUuid()), false, false},
                  {page->FindRow(kSkillJump, QUuid()), true, true}};
    for (const auto& click : clicks) {
        QVERIFY(ClickRow(page->mList, click.row));
        // The row's text names the failing click in the test output.
        QVERIFY2(page->mAddButton->isEnabled() == click.add, qPrintable(click.row->text(0)));
        QVERIFY2(page->mMaxRanksButton->isEnabled() == click.max, qPrintable(click.row->text(0)));
    }
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    // Add acts on Jump, the last row clicked, not on Hide, which Max Ranks filled.
    QCOMPARE(Ranks(owned.get(), kSkillJump), 1.0f);
}

// A skill of kinds the user opened stays open, and the chosen row chosen, whatever button then
// changes the ranks; one he did not open stays closed.
void SkillsPageTest::openBranchesStayOpen()
{
    FCRef<DCharacter> owned(Fighter(6, 0, 20));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // Looks Craft up again on each call, because a button press refills the list and an older row
    // pointer would no longer be in it.
    const auto craft = [page] { return page->mList->findItems(QStringLiteral("Craft"), Qt::MatchExactly).value(0); };
    QVERIFY(craft() != nullptr && !craft()->isExpanded());
    QVERIFY(ClickRow(page->mList, craft()));
    // Right arrow on the current row expands it, as the user would open the branch.
    QTest::keyClick(page->mList, Qt::Key_Right);
    QVERIFY(craft()->isExpanded());
    const struct
    {
        const char* what;
        QUuid skill, subSkill;
        QPushButton* button;
    } steps[] = {{"Max Ranks on Alchemy", kCraft, kCraftAlchemy, page->mMaxRanksButton},
                 {"Add on Bowmaking", kCraft, kCraftBows, page->mAddButton},
                 {"Remove on Bowmaking", kCraft, kCraftBows, page->mRemoveButton},
                 {"Add on Jump", kSkillJump, QUuid(), page->mAddButton}};
    for (const auto& step : steps) {
        QVERIFY2(ClickRow(page->mList, page->FindRow(step.skill, step.subSkill)), step.what);
        QVERIFY2(step.button->isEnabled(), step.what);
        QTest::mouseClick(step.button, Qt::LeftButton);
        QVERIFY2(craft()->isExpanded(), step.what);
        SkillItem* chosen = page->FindRow(step.skill, step.subSkill);
        QVERIFY2(chosen != nullptr && chosen->isSelected(), step.what);
    }
    QCOMPARE(Ranks(owned.get(), kCraft, kCraftAlchemy), 9.0f);
    QCOMPARE(Ranks(owned.get(), kSkillJump), 1.0f);
    // Closed by the user, it stays closed.
    QVERIFY(ClickRow(page->mList, craft()));
    QTest::keyClick(page->mList, Qt::Key_Left);
    QVERIFY(!craft()->isExpanded());
    // Left arrow collapsed Craft; an Add on an unrelated skill refills the list and must not open
    // it again.
    QVERIFY(ClickRow(page->mList, page->FindRow(kSkillJump, QUuid())));
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QVERIFY(!craft()->isExpanded());
}

void SkillsPageTest::maxRanksAboveTheMaximum()
{
    // A fighter 1 / wizard 1 (Climb's maximum 5) with 4 fighter ranks and 2 locked wizard
    // ranks: Max Ranks takes the one rank too many from the fighter's.
    FCRef<DCharacter> owned(Fighter(1, 0, 0));
    owned->AddClass(kWizard)->SetLevel(1);
    GiveRanks(owned.get(), kSkillClimb, {DSkillRankInfo(kFighter, 4, 0, 1), DSkillRankInfo(kWizard, 0, 2, 2)});
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    SkillItem* climb = page->FindRow(kSkillClimb, QUuid());
    // The Ranks column sums both classes' ranks, including the locked ones, and each class gets
    // its own child row.
    QCOMPARE(climb->text(kRanks), QStringLiteral("6"));
    QCOMPARE(climb->childCount(), 2);
    Choose(page->mList, climb);
    // No points left, but above the maximum Max Ranks stays on.
    QVERIFY(page->mMaxRanksButton->isEnabled());
    QVERIFY(!page->mAddButton->isEnabled());
    page->mMaxRanksButton->click();
    DChosenSkill* chosen = owned->GetSkillPointer(kSkillClimb, QUuid());
    QVERIFY(chosen != nullptr);
    // Only the fighter's free ranks are cut, 4 → 3; the wizard's 2 locked ranks stay, giving 3 + 2
    // = 5, and no out-of-points warning is raised.
    QCOMPARE(chosen->GetRanks(kFighter), 3.0f);
    QCOMPARE(chosen->GetLockedRanks(kWizard), 2.0f);
    QCOMPARE(chosen->GetTotalRanks(), 5.0f);
    QCOMPARE(SkillWarnings(harness), 0);
    QCOMPARE(harness.words, ChangeList{DCharacter::kChangeSkillMods});
}

void SkillsPageTest::removeOnlyForActiveClassRanks()
{
    FCRef<DCharacter> owned(Fighter(4, 0, 4));
    owned->AddClass(kWizard)->SetLevel(1);
    // Hide's rank belongs to the wizard, not the fighter; Jump's fighter ranks are all locked (0
    // free, 2 locked). Neither therefore has a rank the active class could sell.
    GiveRanks(owned.get(), kHide, {DSkillRankInfo(kWizard, 1, 0, 2)});
    GiveRanks(owned.get(), kSkillJump, {DSkillRankInfo(kFighter, 0, 2, 1)});
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    // Remove stays off for both skills, while Add remains available.
    for (const QUuid& skill : {kHide, kSkillJump}) {
        Choose(page->mList, page->FindRow(skill, QUuid()));
        QVERIFY(!page->mRemoveButton->isEnabled());
        QVERIFY(page->mAddButton->isEnabled());
    }
    // A class row takes no action.
    Choose(page->mList, page->FindRow(kHide, QUuid())->child(0));
    QVERIFY(!page->mAddButton->isEnabled() && !page->mRemoveButton->isEnabled() && !page->mMaxRanksButton->isEnabled());
    // Bought and sold again: the skill goes, the points come back, the row shows no values.
    Choose(page->mList, page->FindRow(kSkillClimb, QUuid()));
    // One Add uses one of the 4 points ("3") and one Remove returns it ("4"). Selling the last
    // rank takes the skill off the character, and its row drops its values and class children.
    page->mAddButton->click();
    QCOMPARE(page->mPoints->text(), QStringLiteral("3"));
    page->mRemoveButton->click();
    QCOMPARE(page->mPoints->text(), QStringLiteral("4"));
    QVERIFY(owned->GetSkillPointer(kSkillClimb, QUuid()) == nullptr);
    QCOMPARE(page->FindRow(kSkillClimb, QUuid())->text(kTotal), QStringLiteral("--"));
    QCOMPARE(page->FindRow(kSkillClimb, QUuid())->childCount(), 0);
    // Buying and selling each send their own kChangeSkillMods word.
    QCOMPARE(harness.words, (ChangeList{DCharacter::kChangeSkillMods, DCharacter::kChangeSkillMods}));
}

void SkillsPageTest::jumpSpeedAdjustment_data()
{
    QTest::addColumn<int>("gameStyle");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("adjustment");
    // Each row: the game style, the adjusted land speed in feet, and the change to Jump's total
    // and Misc. Under style 1, 30 ft. changes nothing and the change grows or shrinks with speed;
    // under style 0, even 60 ft. changes nothing.
    QTest::newRow("style 1, 10 ft.") << 1 << 10 << -12;
    QTest::newRow("style 1, 20 ft.") << 1 << 20 << -6;
    QTest::newRow("style 1, 30 ft.") << 1 << 30 << 0;
    QTest::newRow("style 1, 40 ft.") << 1 << 40 << 4;
    QTest::newRow("style 1, 50 ft.") << 1 << 50 << 8;
    QTest::newRow("style 1, 60 ft.") << 1 << 60 << 12;
    QTest::newRow("style 0, 60 ft.") << 0 << 60 << 0;
}

void SkillsPageTest::jumpSpeedAdjustment()
{
    QFETCH(int, gameStyle);
    QFETCH(int, speed);
    QFETCH(int, adjustment);
    DDatabase::gameStyle = gameStyle;
    FCRef<DCharacter> owned(Fighter(4, 0, 0));
    // A land speed with base 30 and the adjusted value under test; the page reads the adjusted
    // value.
    FCRef<DAdjChosenSpeed> land(new DAdjChosenSpeed);
    land->SetSpeedId(DChosenSpeed::kLandSpeed);
    land->SetSpeedValue(30);
    land->SetAdjSpeedValue(speed);
    owned->GetSpeedArray().Add(land.get());
    GiveRanks(owned.get(), kSkillJump, {DSkillRankInfo(kFighter, 2, 0, 1)});
    // Misc starts at 1, so the Misc column must show 1 plus the adjustment, e.g. 20 ft. under
    // style 1 gives 1 - 6 = "-5".
    owned->GetSkillPointer(kSkillJump, QUuid())->SetMiscMod(1);
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    SkillItem* jump = page->FindRow(kSkillJump, QUuid());
    const float total = owned->GetSkillPointer(kSkillJump, QUuid())->GetTotalBonus();
    // The adjustment is added on the page, on top of the skill's own total bonus; the character's
    // GetTotalBonus does not include it.
    QCOMPARE(jump->text(kTotal), QString::number(double(total) + adjustment));
    QCOMPARE(jump->text(kMisc), QString::number(1 + adjustment));
    // Only Jump moves with the speed.
    GiveRanks(owned.get(), kHide, {DSkillRankInfo(kFighter, 1, 0, 2)});
    // Hide's ranks are added behind the page's back, so the page only shows them once the
    // skill-mod flag is handled; its Misc column must then stay "0" at any speed.
    page->AddChangeFlags(DCharacter::kChangeSkillMods);
    page->HandleChanges();
    QCOMPARE(page->FindRow(kHide, QUuid())->text(kMisc), QStringLiteral("0"));
}

void SkillsPageTest::subSkillsAndHelp()
{
    FCRef<DCharacter> owned(Fighter(4, 0, 4));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    Choose(page->mList, page->FindRow(kSkillJump, QUuid()));
    // Choosing a row puts that skill's help text in the harness frame's help pane.
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Leap across gaps."));
    SkillItem* alchemy = page->FindRow(kCraft, kCraftAlchemy);
    QVERIFY(alchemy != nullptr && alchemy->parent() != nullptr);
    Choose(page->mList, alchemy);
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Brew acids and fire."));
    // A sub-skill takes its class-skill kind from its parent Craft.
    QCOMPARE(alchemy->text(kType), QStringLiteral("Class"));
    // Add on a sub-skill row buys a rank of that sub-skill alone; its sibling Bows stays at 0.
    page->mAddButton->click();
    QCOMPARE(Ranks(owned.get(), kCraft, kCraftAlchemy), 1.0f);
    QCOMPARE(Ranks(owned.get(), kCraft, kCraftBows), 0.0f);
    QCOMPARE(page->FindRow(kCraft, kCraftAlchemy)->text(kRanks), QStringLiteral("1"));
    // The help pane keeps the sub-skill across a page switch.
    harness.show(QStringLiteral("Stats"));
    harness.show(QStringLiteral("Skills"));
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Brew acids and fire."));
}

// A rank added refills the list: the highlighted row stays the clicked skill, and the help
// still describes that skill; so after a click on another skill and its rank.
void SkillsPageTest::highlightAndHelpStayTogether()
{
    FCRef<DCharacter> owned(Fighter(4, 0, 8));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    const struct
    {
        QUuid skill;
        const char* help;
    } clicks[] = {{kSkillJump, "Leap across gaps."}, {kSkillClimb, nullptr}};
    for (const auto& click : clicks) {
        QVERIFY(ClickRow(page->mList, page->FindRow(click.skill, QUuid())));
        const QString help = harness.frame()->mHelpText->toPlainText();
        if (click.help != nullptr)
            QCOMPARE(help, QString::fromLatin1(click.help));
        QTest::mouseClick(page->mAddButton, Qt::LeftButton);
        QCOMPARE(Ranks(owned.get(), click.skill), 1.0f);
        // After the refill exactly one row is selected, and it is also the current row, the same
        // row FindRow returns for the clicked skill.
        const QList<QTreeWidgetItem*> shown = page->mList->selectedItems();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first(), static_cast<QTreeWidgetItem*>(page->FindRow(click.skill, QUuid())));
        QCOMPARE(page->mList->currentItem(), shown.first());
        QCOMPARE(harness.frame()->mHelpText->toPlainText(), help);
        // Saves a picture of the page, named after the highlighted row.
        SaveShot(page, QStringLiteral("skills-after-add-%1").arg(shown.first()->text(0)));
    }
}

void SkillsPageTest::pickClassSkills_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("picker accepted") << true;
    QTest::newRow("picker cancelled") << false;
}

void SkillsPageTest::pickClassSkills()
{
    QFETCH(bool, accept);
    FCRef<DCharacter> owned(Fighter(4, 0, 4));
    DCharacter* c = owned.get();
    // A level of Expert with a matching history entry, made the active class, so the page offers
    // Pick Class Skills with 2 picks.
    c->AddClass(kExpert)->SetLevel(1);
    c->AddHistory(kExpert, 1);
    c->SetActiveClassId(kExpert);
    CharPageHarness harness(c, Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    QVERIFY(!page->mPickClassSkillsButton->isHidden());
    QVERIFY(page->mPickClassSkillsButton->isEnabled());
    QCOMPARE(page->mNumClassSkills->text(), QStringLiteral("2"));
    QCOMPARE(page->FindRow(kHide, QUuid())->text(kType), QStringLiteral("Cross Class"));
    QString name;
    if (accept) {
        // The callback runs the picker dialog the button opens: it selects Hide in the from list,
        // adds it and presses OK. If a widget or the Hide row is missing it returns without
        // clicking, and the checks after the click fail.
        CharPageHarness::acceptNextModal([&name](QDialog* dialog) {
            name = dialog->objectName();
            auto* from = dialog->findChild<QTreeWidget*>(QStringLiteral("mFromList"));
            auto* add = dialog->findChild<QPushButton*>(QStringLiteral("mAddButton"));
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("mOkButton"));
            if (from == nullptr || add == nullptr || ok == nullptr)
                return;
            const QList<QTreeWidgetItem*> hide = from->findItems(QStringLiteral("Hide"), Qt::MatchExactly | Qt::MatchRecursive);
            if (hide.isEmpty())
                return;
            ClickRow(from, hide.first());
            QTest::mouseClick(add, Qt::LeftButton);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
    } else {
        CharPageHarness::cancelNextModal();
    }
    page->mPickClassSkillsButton->click();
    // Accepting turns Hide into a class skill and uses one of the 2 picks; cancelling leaves both
    // as they were.
    QCOMPARE(page->FindRow(kHide, QUuid())->text(kType), accept ? QStringLiteral("Class") : QStringLiteral("Cross Class"));
    QCOMPARE(page->mNumClassSkills->text(), accept ? QStringLiteral("1") : QStringLiteral("2"));
    // An accepted pick sends a single kNoChange word; a cancelled one sends none.
    QCOMPARE(harness.words, accept ? ChangeList{kNoChange} : ChangeList{});
    if (accept)
        QCOMPARE(name, QStringLiteral("Picker"));
    // The fighter picks none: the button and its count go.
    c->SetActiveClassId(kFighter);
    page->ActiveClassChanged();
    QVERIFY(page->mPickClassSkillsButton->isHidden());
    QCOMPARE(page->FindRow(kHide, QUuid())->text(kType), QStringLiteral("Cross Class"));
}

void SkillsPageTest::changeFlags_data()
{
    QTest::addColumn<DCharacter::Change>("flag");
    QTest::addColumn<bool>("needsUpdate");
    QTest::addColumn<bool>("refilled");
    // Each row: the flag raised, whether the page only marks itself for a later update, and
    // whether the list is refilled right away. Hit points only recount the points label.
    QTest::newRow("everything marks for a refill") << DCharacter::kChangeEverything << true << false;
    QTest::newRow("domains refill") << DCharacter::kChangeDomains << false << true;
    QTest::newRow("skill modifiers refill") << DCharacter::kChangeSkillMods << false << true;
    QTest::newRow("an ability refills") << DCharacter::kChangeConstitution << false << true;
    QTest::newRow("misc skill modifiers refill") << DCharacter::kChangeMiscSkillMods << false << true;
    QTest::newRow("feats refill") << DCharacter::kChangeFeats << false << true;
    QTest::newRow("hit points count the points only") << DCharacter::kChangeHitPoints << false << false;
}

void SkillsPageTest::changeFlags()
{
    QFETCH(DCharacter::Change, flag);
    QFETCH(bool, needsUpdate);
    QFETCH(bool, refilled);
    FCRef<DCharacter> owned(Fighter(4, 0, 4));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    // Ranks and points come behind the page's back.
    GiveRanks(owned.get(), kHide, {DSkillRankInfo(kFighter, 1, 0, 2)});
    owned->GetClassPointer(kFighter)->SetBaseSkillPoints(7);
    page->AddChangeFlags(flag);
    page->HandleChanges();
    // HandleChanges always clears the pending flags, whichever one was raised.
    QCOMPARE(page->GetChangeFlags(), kNoChange);
    QCOMPARE(page->NeedsUpdate(), needsUpdate);
    // When the page only marks itself for an update it redraws nothing now, so the labels are not
    // checked.
    if (!needsUpdate) {
        QCOMPARE(page->mPoints->text(), QStringLiteral("7"));
        QCOMPARE(page->FindRow(kHide, QUuid())->text(kRanks), refilled ? QStringLiteral("1") : QString());
    }
    // Handling incoming flags never sends words of its own.
    QCOMPARE(harness.words, ChangeList{});
}

void SkillsPageTest::savedDocumentHoldsTheRanks()
{
    FCRef<DCharacter> owned(Fighter(4, 0, 4));
    QString path;
    {
        CharPageHarness harness(owned.get(), Reports());
        auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
        QVERIFY(page != nullptr);
        Choose(page->mList, page->FindRow(kSkillClimb, QUuid()));
        // Two Adds on Climb buy 2 ranks for 2 points and one Add on Hide buys 0.5 rank for 1
        // point, leaving 4 - 3 = 1 point.
        page->mAddButton->click();
        page->mAddButton->click();
        Choose(page->mList, page->FindRow(kHide, QUuid()));
        page->mAddButton->click();
        path = SaveToUserFolder(owned.get(), QStringLiteral("Skills.chr"));
        // The harness lives only in this block, so it is gone before the file is read back.
        QVERIFY(!path.isEmpty());
    }
    // The saved ranks and remaining points must come back from the file and show on a fresh page.
    DCharacter* loaded = DCharacter::CreateFromFile(FCString(path), false, nullptr);
    QVERIFY(loaded != nullptr);
    FCRef<DCharacter> reloaded(loaded);
    QCOMPARE(Ranks(loaded, kSkillClimb), 2.0f);
    QCOMPARE(Ranks(loaded, kHide), 0.5f);
    QCOMPARE(loaded->GetClassPointer(kFighter)->GetRemainingSkillPoints(), 1);
    CharPageHarness harness(loaded, Reports());
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->FindRow(kSkillClimb, QUuid())->text(kRanks), QStringLiteral("2"));
    QCOMPARE(page->mPoints->text(), QStringLiteral("1"));
}
