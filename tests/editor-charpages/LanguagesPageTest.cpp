/*
 * Drives the Languages page of the character window through CharPageHarness and checks what it
 * offers, its points label, its warnings, the character's language records and the change words
 * the harness collects. Each test shapes the character with Prepare (and Know for a language it
 * already has), shows the page, selects rows with Choose and clicks buttons. It then compares the
 * lists through Texts, LanguageState and LanguageWarnings. The label reads as bonus points, then
 * Speak Language points: one bonus point and one rank show "1 + 1", and spending the skill point
 * turns it into "1 + 0".
 */
#include "tests/editor-charpages/LanguagesPageTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/editor-charpages/PagesWorld.h"
#include "System/UIListItems.h"
#include "editor/character/CharLangFrame.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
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

// The race offers Common and Dwarven; bonus language points and Speak Language ranks as given.
void Prepare(DCharacter* c, int bonusPoints, float speakRanks)
{
    // Clearing first makes the race offer exactly these two, whatever the character was built
    // with, so a second call (as in changeFlags) resets the list instead of adding duplicates.
    FCArray<QUuid>& offered = c->GetRace()->GetAvailableLanguageArray();
    offered.RemoveAll();
    offered.Add(kCommon);
    offered.Add(kDwarven);
    // This stat is the first number of the label; Allow Negative can drive it below zero, as in
    // "-1 + 0".
    c->SetCharacterStat(kStatIntelligenceLanguagePoints, bonusPoints);
    if (speakRanks > 0) {
        // The ranks are bought in the active class and become the label's second number: two ranks
        // show "1 + 2" in changeFlags.
        FCRef<DChosenSkill> speak(new DChosenSkill(kSkillSpeakLanguage, QUuid()));
        speak->GetRankInfoArray().Add(DSkillRankInfo(c->GetActiveClassId(), speakRanks, 0, 2));
        c->AddSkill(speak.get());
    }
}

// Adds a language the character already knows, with the given flags; lockedLanguagesStay passes
// kFlagFixed to get one that Clear All must keep.
void Know(DCharacter* c, const QUuid& language, quint32 flags)
{
    FCRef<DChosenLanguage> known(new DChosenLanguage(language));
    known->AddLanguageFlag(flags);
    c->AddLanguage(known.get());
}

// Matches the out-of-points warning by both text and title, so other reports are not counted; each
// match adds its bool as 1.
int LanguageWarnings(const CharPageHarness& harness)
{
    int count = 0;
    for (const auto& message : harness.reports())
        count += message.text == QStringLiteral("No points remaining") && message.title == QStringLiteral("Valtor");
    return count;
}

// Gives -1 when the list has no row for the guid, so a missing row fails a comparison with 0 or 1
// instead of crashing; the tests expect 1 for a known or locked language and 0 for one not taken
// or removed.
int LanguageState(QTreeWidget* list, const QUuid& guid)
{
    const UIListViewGuidItem* row = GuidRow(list, guid);
    return row != nullptr ? row->GetItemState() : -1;
}

} // namespace

// The expected lists are in name order, not in the order Prepare adds the race's languages.
void LanguagesPageTest::offeredLanguages_data()
{
    QTest::addColumn<bool>("wizard");
    QTest::addColumn<float>("speakRanks");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("a fighter: the race's") << false << 0.0f << QStringList{"Common", "Dwarven"};
    QTest::newRow("a wizard: and Draconic") << true << 0.0f << QStringList{"Common", "Draconic", "Dwarven"};
    // Every language but the secret one its class alone teaches.
    QTest::newRow("Speak Language: every language")
        << false << 1.0f << QStringList{"Abyssal", "Celestial", "Common", "Draconic", "Dwarven", "Elven", "Giant", "Infernal"};
}

void LanguagesPageTest::offeredLanguages()
{
    QFETCH(bool, wizard);
    QFETCH(float, speakRanks);
    QFETCH(QStringList, offered);
    // Every row gets one bonus point, so only the second label number follows speakRanks.
    FCRef<DCharacter> owned(wizard ? Make(kWizardPsionKind) : Fighter(4));
    Prepare(owned.get(), 1, speakRanks);
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharLangFrame>(QStringLiteral("Languages"));
    QVERIFY(page != nullptr);
    QCOMPARE(Texts(page->mFromList), offered);
    QCOMPARE(page->mPoints->text(), speakRanks > 0 ? QStringLiteral("1 + 1") : QStringLiteral("1 + 0"));
    QCOMPARE(page->GetHelpId(), DHelp::GetFrameHelpId(6));
    // Beyond the race's and the class's, only Speak Language buys a language.
    if (speakRanks > 0) {
        // Elven comes from Speak Language alone, so Add stays off while Add From Skill is on;
        // Dwarven is the race's, which turns Add on and puts its help text from the world's rows
        // into the frame's pane.
        Choose(page->mFromList, GuidRow(page->mFromList, kElven));
        QVERIFY(!page->mAddButton->isEnabled());
        QVERIFY(page->mAddSkillButton->isEnabled());
        Choose(page->mFromList, GuidRow(page->mFromList, kDwarven));
        QVERIFY(page->mAddButton->isEnabled());
        QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Of the deep halls."));
    }
    // Selecting rows alone raises no report.
    QVERIFY(harness.reports().isEmpty());
}

void LanguagesPageTest::bonusPoints_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("pointsLabel");
    // The label is read after the click: one point spent gives "0 + 0", and Allow Negative at zero
    // gives "-1 + 0".
    QTest::newRow("0 points warns and adds nothing") << 0 << false << false << QStringLiteral("0 + 0");
    QTest::newRow("1 point adds") << 1 << false << true << QStringLiteral("0 + 0");
    QTest::newRow("Allow Negative adds at 0") << 0 << true << true << QStringLiteral("-1 + 0");
}

void LanguagesPageTest::bonusPoints()
{
    QFETCH(int, points);
    QFETCH(bool, allowNegative);
    QFETCH(bool, added);
    QFETCH(QString, pointsLabel);
    FCRef<DCharacter> owned(Fighter(4));
    Prepare(owned.get(), points, 0);
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharLangFrame>(QStringLiteral("Languages"));
    QVERIFY(page != nullptr);
    page->chkAllowNegative->setChecked(allowNegative);
    Choose(page->mFromList, GuidRow(page->mFromList, kDwarven));
    QCOMPARE(page->mAddButton->isEnabled(), points > 0 || allowNegative);
    // Allow Negative never opens Add From Skill.
    QVERIFY(!page->mAddSkillButton->isEnabled());
    // Enabling Add by hand lets the click reach the page's own point check; in the zero-point row
    // that check warns once and adds nothing.
    page->mAddButton->setEnabled(true);
    page->mAddButton->click();
    QCOMPARE(LanguageWarnings(harness), added ? 0 : 1);
    QCOMPARE(owned->GetLanguagePointer(kDwarven) != nullptr, added);
    QCOMPARE(Texts(page->mToList), added ? QStringList{"Dwarven"} : QStringList{});
    QCOMPARE(LanguageState(page->mFromList, kDwarven), added ? 1 : 0);
    QCOMPARE(page->mPoints->text(), pointsLabel);
    // A successful add sends one kNoChange word, and a refused one sends none.
    QCOMPARE(harness.words, added ? ChangeList{kNoChange} : ChangeList{});
}

void LanguagesPageTest::skillPointsAndRemoval()
{
    FCRef<DCharacter> owned(Fighter(4));
    Prepare(owned.get(), 1, 1.0f);
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharLangFrame>(QStringLiteral("Languages"));
    QVERIFY(page != nullptr);
    Choose(page->mFromList, GuidRow(page->mFromList, kElven));
    page->mAddSkillButton->click();
    QVERIFY(owned->GetLanguagePointer(kElven) != nullptr);
    // The bonus point is untouched; only the Speak Language point was spent.
    QCOMPARE(page->mPoints->text(), QStringLiteral("1 + 0"));
    // No Speak Language point left: the skill add warns.
    Choose(page->mFromList, GuidRow(page->mFromList, kGiant));
    QVERIFY(!page->mAddSkillButton->isEnabled());
    // Forced on so the click reaches the skill point check, which warns and leaves Giant unknown.
    page->mAddSkillButton->setEnabled(true);
    page->mAddSkillButton->click();
    QCOMPARE(LanguageWarnings(harness), 1);
    QVERIFY(owned->GetLanguagePointer(kGiant) == nullptr);
    // Removing the language gives back the Speak Language point, not a bonus point.
    Choose(page->mToList, GuidRow(page->mToList, kElven));
    QVERIFY(page->mRemoveButton->isEnabled());
    page->mRemoveButton->click();
    QVERIFY(owned->GetLanguagePointer(kElven) == nullptr);
    QCOMPARE(page->mPoints->text(), QStringLiteral("1 + 1"));
    QCOMPARE(LanguageState(page->mFromList, kElven), 0);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    // One word each for the add and the removal; the refused add sends none.
    QCOMPARE(harness.words, (ChangeList{kNoChange, kNoChange}));
}

void LanguagesPageTest::lockedLanguagesStay()
{
    FCRef<DCharacter> owned(Fighter(4));
    Prepare(owned.get(), 2, 0);
    Know(owned.get(), kCommon, DChosenLanguage::kFlagFixed);
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharLangFrame>(QStringLiteral("Languages"));
    QVERIFY(page != nullptr);
    // The locked Common costs no bonus point.
    QCOMPARE(page->mPoints->text(), QStringLiteral("2 + 0"));
    QCOMPARE(LanguageState(page->mFromList, kCommon), 1);
    QCOMPARE(LanguageState(page->mToList, kCommon), 1);
    Choose(page->mFromList, GuidRow(page->mFromList, kDwarven));
    // Takes one of the two bonus points; Clear All below gives it back, hence "2 + 0" again.
    page->mAddButton->click();
    QCOMPARE(Texts(page->mToList), (QStringList{"Common", "Dwarven"}));
    // Clear All forgets what may be forgotten; the locked language stays.
    QVERIFY(page->mClearButton->isEnabled());
    page->mClearButton->click();
    QCOMPARE(Texts(page->mToList), QStringList{"Common"});
    QVERIFY(owned->GetLanguagePointer(kCommon) != nullptr);
    QVERIFY(owned->GetLanguagePointer(kDwarven) == nullptr);
    QCOMPARE(page->mPoints->text(), QStringLiteral("2 + 0"));
    QCOMPARE(LanguageState(page->mFromList, kDwarven), 0);
    // One word for the add and one for Clear All.
    QCOMPARE(harness.words, (ChangeList{kNoChange, kNoChange}));
}

void LanguagesPageTest::changeFlags_data()
{
    QTest::addColumn<DCharacter::Change>("flag");
    QTest::addColumn<bool>("needsUpdate");
    QTest::addColumn<bool>("refilled");
    // Everything only marks the page for a refill; skill ranks and modifiers refill it at once;
    // armor class does neither.
    QTest::newRow("everything marks for a refill") << DCharacter::kChangeEverything << true << false;
    QTest::newRow("skill ranks refill") << DCharacter::kChangeSkillRanks << false << true;
    QTest::newRow("skill modifiers refill") << DCharacter::kChangeSkillMods << false << true;
    QTest::newRow("armor class leaves the page") << DCharacter::kChangeArmorClass << false << false;
}

void LanguagesPageTest::changeFlags()
{
    QFETCH(DCharacter::Change, flag);
    QFETCH(bool, needsUpdate);
    QFETCH(bool, refilled);
    FCRef<DCharacter> owned(Fighter(4));
    Prepare(owned.get(), 1, 0);
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharLangFrame>(QStringLiteral("Languages"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->mFromList->topLevelItemCount(), 2);
    // Speak Language ranks come behind the page's back: the whole table is offered after a refill.
    Prepare(owned.get(), 1, 2.0f);
    // HandleChanges clears the flags in every row.
    page->AddChangeFlags(flag);
    page->HandleChanges();
    QCOMPARE(page->GetChangeFlags(), kNoChange);
    QCOMPARE(page->NeedsUpdate(), needsUpdate);
    // A page marked for update has not refilled yet, so its lists are not checked.
    if (!needsUpdate) {
        // Eight is every language but the secret one; two is the race's pair.
        QCOMPARE(page->mFromList->topLevelItemCount(), refilled ? 8 : 2);
        QCOMPARE(page->mPoints->text(), refilled ? QStringLiteral("1 + 2") : QStringLiteral("1 + 0"));
    }
    // Handling flags never sends change words.
    QCOMPARE(harness.words, ChangeList{});
}

void LanguagesPageTest::savedDocumentHoldsTheLanguages()
{
    FCRef<DCharacter> owned(Fighter(4));
    Prepare(owned.get(), 1, 1.0f);
    QString path;
    {
        CharPageHarness harness(owned.get(), Reports());
        auto* page = harness.show<CharLangFrame>(QStringLiteral("Languages"));
        QVERIFY(page != nullptr);
        Choose(page->mFromList, GuidRow(page->mFromList, kDwarven));
        page->mAddButton->click();
        Choose(page->mFromList, GuidRow(page->mFromList, kGiant));
        page->mAddSkillButton->click();
        // One bonus add (Dwarven) and one skill add (Giant) spend both kinds of point, so the
        // reloaded character has none of either left.
        path = SaveToUserFolder(owned.get(), QStringLiteral("Languages.chr"));
        QVERIFY(!path.isEmpty());
    }
    DCharacter* loaded = DCharacter::CreateFromFile(FCString(path), false, nullptr);
    QVERIFY(loaded != nullptr);
    // The reference takes over the loaded character so it is released at the end of the test.
    FCRef<DCharacter> reloaded(loaded);
    QVERIFY(loaded->GetLanguagePointer(kDwarven) != nullptr);
    QVERIFY(loaded->GetLanguagePointer(kGiant) != nullptr);
    QCOMPARE(loaded->GetRemainingLanguagePoints(), 0);
    QCOMPARE(loaded->GetRemainingSpeakLanguagePoints(), 0);
    // The reloaded character's languages show in a fresh page.
    CharPageHarness harness(loaded, Reports());
    auto* page = harness.show<CharLangFrame>(QStringLiteral("Languages"));
    QVERIFY(page != nullptr);
    QCOMPARE(Texts(page->mToList), (QStringList{"Dwarven", "Giant"}));
}
