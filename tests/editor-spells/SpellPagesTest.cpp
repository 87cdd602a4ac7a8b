/*
 * Drives the Spells Known and Spells Prepared pages of a character window through a
 * CharPageHarness, on characters built by MakeHuman and given spells, feats, domains or casters
 * before the page is shown. Counts the rules imply are read straight from the database with Value
 * and compared against the rows the pages list. The helpers in the anonymous namespace stand in
 * for the user: they pick combo entries, find and select rows by their first-column text, and tell
 * usable rows from refused ones. Guard objects put back global state on scope exit, even when a
 * failed check leaves a test early: the revised-psionics switch, the Qt message handler and edited
 * database rows. Most tests end by requiring that the harness collected no reports, so an
 * unexpected warning fails them.
 */
#include "tests/editor-spells/SpellPagesTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/ClickRow.h"
#include "tests/common/WidgetTexts.h"
#include "System/FCGuid.h"
#include "tests/editor-spells/SpellWorld.h"
#include "editor/character/CharSpellKnownFrame.h"
#include "editor/character/CharSpellPreparedFrame.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSpell.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"
#include "core/database/DDatabase.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellCaster.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>
#include <QTreeWidget>

using namespace spellworld;

namespace {

// Str, Dex, Con, Int, Wis, Cha.
const int kWizardScores[6] = {10, 14, 12, 16, 10, 8};
// Each array puts its one 16 on a different ability: Int for the wizard and the psion, Wis for the
// cleric, Cha for the sorcerer.
const int kClericScores[6] = {12, 10, 14, 10, 16, 10};
const int kPsionScores[6] = {8, 14, 12, 16, 10, 10};
const int kSorcererScores[6] = {10, 14, 12, 10, 10, 16};


// The user picks the entry with that text.
bool Choose(QComboBox* combo, const QString& text)
{
    // findText matches exactly and case-sensitively; a missing entry returns false, so the QVERIFY
    // around each call fails instead of acting on index -1.
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    // setCurrentIndex only emits currentIndexChanged, while activated is emitted by Qt only for
    // user picks, so it is raised by hand to reach slots bound to the user signal.
    emit combo->activated(index);
    return true;
}

// Only top-level rows are searched and the first match wins; children, such as metamagic feats
// under a prepared spell, are never found.
QTreeWidgetItem* Row(QTreeWidget* list, const QString& name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

QString Cell(QTreeWidget* list, const QString& name, int column)
{
    QTreeWidgetItem* row = Row(list, name);
    // A missing row yields a placeholder naming it, so a QCOMPARE failure prints which row was
    // absent instead of dereferencing null.
    return row != nullptr ? row->text(column) : QStringLiteral("<no row %1>").arg(name);
}

bool Usable(QTreeWidgetItem* row)
{
    const auto* item = dynamic_cast<UIItemBase*>(row);
    // dynamic_cast of a null row gives null, so Usable(nullptr) is false; a row of another item
    // class is also treated as refused, and only item state 0 counts as usable.
    return item != nullptr && item->GetItemState() == 0;
}

void Select(QTreeWidget* list, QTreeWidgetItem* row)
{
    // Both the current item and the selection are set, so code reading either one sees the row;
    // unlike ClickRow, no mouse event is sent.
    list->setCurrentItem(row);
    row->setSelected(true);
}

int RowsWithData(QTreeWidget* list, int data)
{
    int count = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (auto* row = dynamic_cast<UIItemBase*>(list->topLevelItem(i)); row != nullptr && row->GetData() == data)
            ++count;
    return count;
}

QString Z() { return toODBCString(QUuid()); }

void Learn(DCharacter* character, const char* spell, int level, const QUuid& classGuid)
{
    // The spell is looked up by its name as stored in [info Spell]; FCRef holds the new object
    // while DHandBook adds it to the character.
    const FCRef<DChosenSpell> known(new DChosenSpell(GuidOf("[info Spell]", spell), classGuid));
    known->SetSpellLevel(level);
    known->SetPurchaseType(DChosenSpell::kPurchaseFree);
    DHandBook::AddSpellKnown(character, known);
}

void SaveShot(QWidget* window, const char* name)
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    // Without VALTOR_SCREENSHOT_DIR nothing is written, so normal runs leave no files; mkpath also
    // creates missing parent folders.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // grab renders the widget into a pixmap, and save picks the image format from the file name's
    // suffix.
    window->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

// Keeps the rule switch of the test run.
struct RevisedPsionics
{
    // The constructor keeps the run's value of the static flag before overwriting it, and the
    // destructor writes it back, so a QVERIFY that returns early still leaves later tests on the
    // run's setting.
    explicit RevisedPsionics(bool on) : mKept(DDatabase::bUsingRevisedPsionics) { DDatabase::bUsingRevisedPsionics = on; }
    ~RevisedPsionics() { DDatabase::bUsingRevisedPsionics = mKept; }
    bool mKept;
};

} // namespace

// A 5th-level wizard who gave up Necromancy buys spells with each of his buy-with choices in turn.
void SpellPagesTest::wizardBuysSpellsByLevelFundsOrFree()
{
    FCRef<DCharacter> wizard(MakeHuman("Wizard", 5, kWizardScores));
    wizard->AddProhibitedSchool(GuidOf("[info Spell Schools]", "Necromancy"));
    // Under the revised rules of the bundled database a spell costs 100 gp a level.
    wizard->GetCurrency().SetAmount(kCoinGold, 500);
    CharPageHarness harness(wizard.get(), Reports());
    QVERIFY(harness.labels().contains(QStringLiteral("Spells Known")));
    auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells Known"));
    QVERIFY(page != nullptr);

    // Spell levels he may still learn, then money and free.
    QCOMPARE(Texts(page->mBuyWith), QStringList({"1st", "2nd", "3rd", "Funds", "Free"}));
    // Column 2 of the known list records how each spell was acquired.
    QCOMPARE(page->mToList->headerItem()->text(2), QStringLiteral("Acquired"));
    QCOMPARE(page->mTotalFunds->text(), QStringLiteral("500 gp"));
    // Column 1 of a can-know row holds the total for that level; column 2 holds what is left, as
    // the step below shows.
    QCOMPARE(Cell(page->mCanKnow, "1st", 1), QStringLiteral("8"));

    // Every 0-level wizard spell but those of the school he gave up is a cantrip that cannot be
    // removed.
    const int cantrips =
        Value(QStringLiteral("SELECT COUNT(*) FROM [info Spell Level] INNER JOIN [info Spell] ON [info Spell].[Guid] = "
                             "[info Spell Level].[Id] WHERE ClassId=%1 AND Level=0 AND [info Spell].[SchoolId]<>%2")
                  .arg(toODBCString(kClassWizard), toODBCString(GuidOf("[info Spell Schools]", "Necromancy"))))
            .toInt();
    // Requires a non-zero count so the comparison below cannot pass with an empty table and an
    // empty list.
    QVERIFY(cantrips > 0);
    QCOMPARE(RowsWithData(page->mToList, CharSpellKnownFrame::kCantripData), cantrips);
    for (const char* necromancy : {"Disrupt Undead", "Touch of Fatigue"})
        QVERIFY2(Row(page->mToList, necromancy) == nullptr, necromancy);
    QVERIFY(Row(page->mToList, "Ray of Frost") != nullptr);
    // The top row is taken for a cantrip, which the next check confirms; a selected cantrip keeps
    // Remove disabled.
    Select(page->mToList, page->mToList->topLevelItem(0));
    QCOMPARE(page->mToList->topLevelItem(0)->text(2), QStringLiteral("Cantrip"));
    QVERIFY(!page->mRemoveButton->isEnabled());

    // With a spell level: that level or lower, and not of a prohibited school.
    QVERIFY(Choose(page->mBuyWith, QStringLiteral("1st")));
    QVERIFY(Usable(Row(page->mFromList, "Magic Missile")));
    // Chill Touch is refused for its prohibited school and Scorching Ray for a level above 1st.
    QVERIFY(!Usable(Row(page->mFromList, "Chill Touch")));
    QVERIFY(!Usable(Row(page->mFromList, "Scorching Ray")));
    Select(page->mFromList, Row(page->mFromList, "Magic Missile"));
    QVERIFY(page->mAddButton->isEnabled());
    // Records are cleared so that words afterwards holds only what this one add sends.
    harness.clearRecords();
    page->mAddButton->click();
    QCOMPARE(Cell(page->mToList, "Magic Missile", 2), QStringLiteral("1st"));
    // One 1st-level buy spends one of that level's slots: 7 are left against the total of 8.
    QCOMPARE(Cell(page->mCanKnow, "1st", 2), QStringLiteral("7"));
    QVERIFY(!Usable(Row(page->mFromList, "Magic Missile")));
    // The add records exactly one kNoChange entry.
    QCOMPARE(harness.words, ChangeList({kNoChange}));

    // Funds: whatever the school, while the purse holds the price; it pays and gets it back.
    QVERIFY(Choose(page->mBuyWith, QStringLiteral("Funds")));
    QVERIFY(Usable(Row(page->mFromList, "Chill Touch")));
    QVERIFY(Usable(Row(page->mFromList, "Fireball")));
    Select(page->mFromList, Row(page->mFromList, "Fireball"));
    page->mAddButton->click();
    // At 100 gp a level, Fireball at 3rd costs 300, so the 500 gp purse drops to 200.
    QCOMPARE(page->mTotalFunds->text(), QStringLiteral("200 gp"));
    QCOMPARE(Cell(page->mToList, "Fireball", 2), QStringLiteral("Funds"));
    // Lightning Bolt, also 3rd level, would cost 300 against the 200 left, so it is refused;
    // Scorching Ray at 2nd costs 200 and still fits.
    QVERIFY(!Usable(Row(page->mFromList, "Lightning Bolt")));
    QVERIFY(Usable(Row(page->mFromList, "Scorching Ray")));
    Select(page->mToList, Row(page->mToList, "Fireball"));
    QVERIFY(page->mRemoveButton->isEnabled());
    // Removing a spell bought with funds refunds it: both the label and the character's own gold
    // are back at 500.
    page->mRemoveButton->click();
    QCOMPARE(page->mTotalFunds->text(), QStringLiteral("500 gp"));
    QVERIFY(Row(page->mToList, "Fireball") == nullptr);
    QCOMPARE(wizard->GetCurrencyAmount(kCoinGold), 500);

    // Free: anything not known yet.
    QVERIFY(Choose(page->mBuyWith, QStringLiteral("Free")));
    // Chill Touch passes despite its prohibited school, while Magic Missile is refused only
    // because it is already known.
    QVERIFY(Usable(Row(page->mFromList, "Chill Touch")));
    QVERIFY(!Usable(Row(page->mFromList, "Magic Missile")));

    // The level filter narrows the list; help follows the spell picked.
    QVERIFY(Choose(page->mComboBox2, QStringLiteral("3rd")));
    QVERIFY(Row(page->mFromList, "Fireball") != nullptr);
    QVERIFY(Row(page->mFromList, "Magic Missile") == nullptr);
    Select(page->mFromList, Row(page->mFromList, "Fireball"));
    QCOMPARE(page->GetHelpSpell(), GuidOf("[info Spell]", "Fireball"));
    QCOMPARE(page->GetHelpId(), DHelp::GetSpellHelpId(GuidOf("[info Spell]", "Fireball")));
    // No report means nothing on the page raised a warning during the whole sequence.
    QCOMPARE(harness.reports().size(), 0);
}

// Add follows the spell clicked; a name stored with a backtick reads with its apostrophe.
void SpellPagesTest::clickedSpellIsAddedUnderItsOwnName()
{
    FCRef<DCharacter> wizard(MakeHuman("Wizard", 5, kWizardScores));
    CharPageHarness harness(wizard.get(), Reports());
    auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells Known"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // Buying with 2nd accepts Bear's Endurance; Fireball is 3rd level and must stay refused.
    QVERIFY(Choose(page->mBuyWith, QStringLiteral("2nd")));
    QTreeWidgetItem* bears = Row(page->mFromList, "Bear's Endurance");
    QTreeWidgetItem* fireball = Row(page->mFromList, "Fireball");
    QVERIFY(bears != nullptr && fireball != nullptr);
    QVERIFY(!Usable(fireball));
    // Clicking usable, refused and usable rows in turn checks that Add follows each click, off and
    // back on, rather than keeping the first state.
    const std::pair<QTreeWidgetItem*, bool> clicks[] = {{bears, true}, {fireball, false}, {bears, true}};
    for (const auto& [row, add] : clicks) {
        QVERIFY(ClickRow(page->mFromList, row));
        QVERIFY2(page->mAddButton->isEnabled() == add, qPrintable(row->text(0)));
    }
    // A real mouse click on the button, not click(), so the page sees the same events a user
    // sends.
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    // The database stores the name with a backtick, so the lookup uses "Bear`s Endurance" while
    // both lists must show the apostrophe.
    QVERIFY(wizard->HasKnownSpell(GuidOf("[info Spell]", "Bear`s Endurance"), kClassWizard, 0));
    QVERIFY(Row(page->mToList, "Bear's Endurance") != nullptr);
    // QTreeWidgetItemIterator also walks child rows, so no row at any depth may keep a backtick.
    for (QTreeWidget* list : {page->mFromList, page->mToList})
        for (QTreeWidgetItemIterator it(list); *it != nullptr; ++it)
            QVERIFY2(!(*it)->text(0).contains(QLatin1Char('`')), qPrintable((*it)->text(0)));
}

void SpellPagesTest::clickedSpellShowsTheFactsOfItsText()
{
    FCRef<DCharacter> wizard(MakeHuman("Wizard", 5, kWizardScores));
    CharPageHarness harness(wizard.get(), Reports());
    auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells Known"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // Buying with 3rd keeps Magic Missile listed, since no level filter is set, so both cases
    // below can be clicked.
    QVERIFY(Choose(page->mBuyWith, QStringLiteral("3rd")));
    const struct
    {
        const char* spell;
        QStringList lines;
    } cases[] = {{"Fireball",
                  {"School: Evocation [Fire]", "Level: Sorcerer 3, Wizard 3", "Components: V, S, M",
                   "Casting time: 1 standard action", "Range: Long", "Saving throw: Reflex half", "Spell resistance: Yes"}},
                 {"Magic Missile", {"School: Evocation [Force]", "Level: Sorcerer 1, Wizard 1", "Spell resistance: Yes"}}};
    for (const auto& c : cases) {
        QTreeWidgetItem* row = Row(page->mFromList, c.spell);
        QVERIFY2(row != nullptr, c.spell);
        // Scrolling first makes visualItemRect a rectangle inside the viewport; the click goes to
        // its centre in viewport coordinates.
        page->mFromList->scrollToItem(row);
        QTest::mouseClick(page->mFromList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          page->mFromList->visualItemRect(row).center());
        // The help text is split into lines, and each expected line must match a whole line, not
        // just appear as a substring.
        const QStringList shown = page->GetHelpBrowser()->toPlainText().split(QLatin1Char('\n'));
        for (const QString& line : c.lines)
            QVERIFY2(shown.contains(line), qPrintable(c.spell + QStringLiteral(": ") + shown.join(QLatin1String(" | "))));
    }
    SaveShot(harness.window(), "spell-text.png");
}

// A cleric given the War domain must open Spells Known on the domain spells of every domain, not
// just his own.
void SpellPagesTest::clericOpensOnTheDomainSpellsOfEveryDomain()
{
    FCRef<DCharacter> cleric(MakeHuman("Cleric", 5, kClericScores));
    // The bundled cleric prepares without learning; this one's class also knows its spells.
    DCharacterClass* clericClass = cleric->GetClassPointer(kClassCleric);
    QVERIFY(clericClass != nullptr);
    QCOMPARE(cleric->GetActiveClassId(), kClassCleric);
    clericClass->AddCasterFlag(DSpellCaster::kCasterKnows);
    for (int level = 1; level <= 3; ++level)
        clericClass->SetSpellsCanKnow(level, 2);
    cleric->AddCharacterFlag(DCharacter::kFlagKnowsSpells);
    DHandBook::AddCharacterDomain(cleric.get(), GuidOf("[info Domain]", "War"));
    CharPageHarness harness(cleric.get(), Reports());
    auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells Known"));
    QVERIFY(page != nullptr);

    QCOMPARE(page->GetSelectionMode(), 1);
    QCOMPARE(page->GetDomainView(), 1);
    QCOMPARE(page->mComboBox1->currentIndex(), 1);
    QCOMPARE(page->mComboBox2->currentText(), QStringLiteral("All"));
    QCOMPARE(page->mComboBox3->currentText(), QStringLiteral("All"));
    // Every spell-level row that names a domain, of every domain.
    const int rows = Value(QStringLiteral("SELECT COUNT(*) FROM ([info Spell] INNER JOIN [info Spell Level] ON "
                                          "[info Spell].Guid=[info Spell Level].Id) INNER JOIN [info Domain] ON "
                                          "[info Spell Level].DomainId=[info Domain].Guid WHERE [info Spell Level].DomainId > %1")
                               .arg(Z()))
                         .toInt();
    // The lower bound keeps the equality below from passing on a nearly empty table.
    QVERIFY(rows > 100);
    QCOMPARE(page->mFromList->topLevelItemCount(), rows);
    QStringList types;
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i)
        types.append(page->mFromList->topLevelItem(i)->text(2));
    // Column 2 names each row's domain; domains the cleric does not have must appear too.
    for (const char* domain : {"Air", "War", "Sun", "Trickery"})
        QVERIFY2(types.contains(QLatin1String(domain)), domain);

    // The domain and level boxes narrow it.
    QVERIFY(Choose(page->mComboBox2, QStringLiteral("War")));
    QVERIFY(Choose(page->mComboBox3, QStringLiteral("1st")));
    QCOMPARE(page->mFromList->topLevelItemCount(), 1);
    QCOMPARE(page->mFromList->topLevelItem(0)->text(1), QStringLiteral("1"));
    // The level filter is cleared before the domain filter, leaving both on All before the view is
    // switched.
    QVERIFY(Choose(page->mComboBox3, QStringLiteral("All")));
    QVERIFY(Choose(page->mComboBox2, QStringLiteral("All")));
    // The class-spell view offers schools instead.
    QVERIFY(Choose(page->mComboBox1, page->mComboBox1->itemText(0)));
    QCOMPARE(page->GetDomainView(), 0);
    QCOMPARE(page->mComboBox2->itemText(0), QStringLiteral("All"));
    QVERIFY(page->mComboBox2->findText(QStringLiteral("Abjuration")) > 0);
    // Returns to the domain view so the screenshot shows it.
    QVERIFY(Choose(page->mComboBox1, page->mComboBox1->itemText(1)));
    harness.window()->resize(1000, 600);
    SaveShot(harness.window(), "spells-known-cleric.png");
    QCOMPARE(harness.reports().size(), 0);
}

// Under the classic psionic rules, a psion has combat modes and a key ability for each discipline.
void SpellPagesTest::classicPsionHasCombatModesAndDisciplineAbilities()
{
    // The switch is set off for this test only; the guard restores the run's value on every exit.
    const RevisedPsionics classic(false);
    // The classic rules give each discipline a key ability of its own; the bundled revised
    // disciplines all use Intelligence.
    struct ClassicAbility
    {
        ClassicAbility()
        {
            // The edit is made in a constructor and undone in a destructor, so the shared database
            // is restored for later tests however this test ends.
            QVERIFY(Run(QStringLiteral("UPDATE [info Psion Disciplines] SET AbilityType=0 WHERE Name='Psychometabolism'")));
        }
        ~ClassicAbility()
        {
            Run(QStringLiteral("UPDATE [info Psion Disciplines] SET AbilityType=3 WHERE Name='Psychometabolism'"));
        }
    } egoist;
    FCRef<DCharacter> psion(MakeHuman("Psion", 5, kPsionScores));
    // Sets variable 23 to exactly 2 whatever it held, by adjusting it by the difference: a held 5
    // is adjusted by -3.
    psion->AdjustVariable(23, 2 - psion->GetVariable(23));
    CharPageHarness harness(psion.get(), Reports());
    auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells/Powers Known"));
    QVERIFY(page != nullptr);

    QCOMPARE(page->mPerDayLabel->text(), QStringLiteral("PP Per Day"));
    QCOMPARE(page->mCanKnowLabel->text(), QStringLiteral("Powers Discovered"));
    const int perDay = page->mPerDay->topLevelItemCount();
    QVERIFY(perDay >= 2);
    QCOMPARE(page->mPerDay->topLevelItem(perDay - 1)->text(0), QStringLiteral("Total"));
    QCOMPARE(page->mPerDay->topLevelItem(0)->text(2), QStringLiteral("Base"));
    QCOMPARE(page->mCanKnow->topLevelItem(0)->text(0), QStringLiteral("Combat Mode"));
    // With no combat mode bought yet, the left column equals the total.
    QCOMPARE(page->mCanKnow->topLevelItem(0)->text(2), page->mCanKnow->topLevelItem(0)->text(1));
    QCOMPARE(page->mComboBox1->count(), 2);
    QCOMPARE(page->GetDomainView(), 1);

    // Each power goes with the discipline its school is named after; one of 1st level is
    // learned only with 10 + 1 in the discipline's key ability.
    psion->GetActiveClassPointer()->SetSpellsCanKnow(1, 3);
    page->AddChangeFlags(DCharacter::kChangeSpellCasting);
    page->HandleChanges();
    QVERIFY(Choose(page->mBuyWith, QStringLiteral("1st")));
    QVERIFY(Choose(page->mComboBox3, QStringLiteral("1st")));
    QTreeWidgetItem* strength = nullptr;
    QTreeWidgetItem* intelligence = nullptr;
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = page->mFromList->topLevelItem(i);
        // The first Psychometabolism row is kept as strength: a Str of 8 is below the 11 a
        // 1st-level power needs, so it must be refused, while the Metacreativity row passes on Int
        // 16.
        if (row->text(2) == QStringLiteral("Psychometabolism") && strength == nullptr)
            strength = row;
        if (row->text(2) == QStringLiteral("Metacreativity") && intelligence == nullptr)
            intelligence = row;
    }
    QVERIFY(strength != nullptr && intelligence != nullptr);
    QVERIFY(!Usable(strength));
    QVERIFY(Usable(intelligence));

    // The combat-mode view: both modes, any level, bought with the character's combat-mode
    // choices and kept without a class.
    QVERIFY(Choose(page->mComboBox1, page->mComboBox1->itemText(0)));
    QCOMPARE(page->GetDomainView(), 0);
    QVERIFY(page->mComboBox3->isHidden());
    QCOMPARE(Texts(page->mBuyWith), QStringList({"Combat Modes", "Free"}));
    QCOMPARE(page->mFromList->topLevelItemCount(), 2);
    // Combat modes have no power level, shown as "--".
    QCOMPARE(Cell(page->mFromList, "Mind Thrust", 1), QStringLiteral("--"));
    QVERIFY(Usable(Row(page->mFromList, "Mind Thrust")));
    Select(page->mFromList, Row(page->mFromList, "Mind Thrust"));
    page->mAddButton->click();
    QCOMPARE(Cell(page->mToList, "Mind Thrust", 2), QStringLiteral("Combat Mode"));
    QVERIFY(psion->HasKnownSpell(kMindThrust, QUuid(), 0));
    // One combat mode fewer left of the character's choices.
    QCOMPARE(page->mCanKnow->topLevelItem(0)->text(2).toInt(), page->mCanKnow->topLevelItem(0)->text(1).toInt() - 1);
    // A school of the box shows only its own combat modes.
    QVERIFY(Choose(page->mComboBox2, QStringLiteral("Psionic Defense Mode")));
    QCOMPARE(page->mFromList->topLevelItemCount(), 1);
    QCOMPARE(page->mFromList->topLevelItem(0)->text(0), QStringLiteral("Thought Shield"));
    QCOMPARE(harness.reports().size(), 0);
}

// Under the revised rules, a telepath may learn the general powers and those of his own
// discipline, but not those of other disciplines.
void SpellPagesTest::revisedPsionKeepsToItsDiscipline()
{
    const RevisedPsionics revised(true);
    FCRef<DCharacter> psion(MakeHuman("Psion", 5, kPsionScores));
    psion->SetDiscipline(GuidOf("[info Psion Disciplines]", "Telepathy"));
    CharPageHarness harness(psion.get(), Reports());
    auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells/Powers Known"));
    QVERIFY(page != nullptr);

    // No combat modes: powers only, and no combat-mode row.
    QCOMPARE(page->mComboBox1->count(), 1);
    QCOMPARE(page->GetDomainView(), 1);
    QVERIFY(page->mCanKnow->topLevelItemCount() == 0 ||
            page->mCanKnow->topLevelItem(0)->text(0) != QStringLiteral("Combat Mode"));
    QCOMPARE(page->mComboBox2->itemText(0), QStringLiteral("All"));
    QVERIFY(page->mComboBox2->findText(QStringLiteral("Telepathy")) > 0);
    // Powers of a discipline's own list and of the general list, each listed once per row.
    const int rows =
        Value(QStringLiteral("SELECT COUNT(*) FROM [info Spell Level] WHERE ClassId=%1").arg(toODBCString(kClassPsion))).toInt();
    QCOMPARE(page->mFromList->topLevelItemCount(), rows);

    psion->GetActiveClassPointer()->SetSpellsCanKnow(1, 3);
    page->AddChangeFlags(DCharacter::kChangeSpellCasting);
    page->HandleChanges();
    QVERIFY(Choose(page->mBuyWith, QStringLiteral("1st")));
    QVERIFY(Choose(page->mComboBox3, QStringLiteral("1st")));
    const QUuid telepathy = GuidOf("[info Psion Disciplines]", "Telepathy");
    int own = 0;
    int other = 0;
    int general = 0;
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<SpellItem*>(page->mFromList->topLevelItem(i));
        QVERIFY(row != nullptr);
        // A row whose domain id isNull belongs to the general list; a row of Telepathy is the
        // psion's own; any other discipline must be refused.
        if (row->GetDomainId().isNull()) {
            ++general;
            QVERIFY2(Usable(row), qPrintable(row->text(0)));
        } else if (row->GetDomainId() == telepathy) {
            ++own;
            QVERIFY2(Usable(row), qPrintable(row->text(0)));
        } else {
            ++other;
            QVERIFY2(!Usable(row), qPrintable(row->text(0)));
        }
    }
    // All three kinds must be present, so no branch of the loop above passes with no rows.
    QVERIFY(general > 0 && own > 0 && other > 0);
    QCOMPARE(harness.reports().size(), 0);
}

namespace {
QStringList gConsole;
// Every message is kept, whatever its type, so a debug line fails the test as surely as a warning
// does.
void KeepConsoleLine(QtMsgType, const QMessageLogContext&, const QString& text) { gConsole.append(text); }

// What the program writes to the console while it lives.
struct ConsoleKept
{
    // qInstallMessageHandler returns the handler it replaces; that handler is kept and reinstalled
    // by the destructor.
    ConsoleKept() : mKept(qInstallMessageHandler(KeepConsoleLine)) { gConsole.clear(); }
    ~ConsoleKept() { qInstallMessageHandler(mKept); }
    QtMessageHandler mKept;
};
} // namespace

// The user sees the powers; nothing of their query reaches the console.
void SpellPagesTest::aPsionsPowersWriteNothingToTheConsole()
{
    // Both rule settings are run, each with its own guard restoring the switch at the end of its
    // pass.
    for (const bool revisedRules : {true, false}) {
        const RevisedPsionics rules(revisedRules);
        FCRef<DCharacter> psion(MakeHuman("Psion", 5, kPsionScores));
        psion->SetDiscipline(GuidOf("[info Psion Disciplines]", "Telepathy"));
        QStringList written;
        int powers = 0;
        {
            const ConsoleKept console;
            CharPageHarness harness(psion.get(), Reports());
            // When no page is found, powers stays 0 and the check below fails.
            if (auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells/Powers Known")))
                powers = page->mFromList->topLevelItemCount();
            written = gConsole;
        }
        QVERIFY(powers > 0);
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char('\n'))));
    }
}

// Checks the powers known for each psionic class and level, then spends the highest slot of a
// 10th-level psion on a lower power.
void SpellPagesTest::bundledPsionicClassesKnowTheirPowersByLevel()
{
    // The bundled database loads the revised rules: powers known are one running total, open
    // to every power level up to the highest.
    QVERIFY(DDatabase::bUsingRevisedPsionics);
    const int scores[6] = {10, 14, 12, 16, 16, 16};
    struct Case
    {
        const char* name;
        int level;
        int known;
        int highest;
    };
    // Each case gives the class, the class level, the total powers known and the highest power
    // level; the Psion 5 case needs counts above zero at levels 1 to 3, zero at 0 and at 4 to 9,
    // summing to 11.
    const Case cases[] = {{"Psion", 1, 3, 1},           {"Psion", 5, 11, 3}, {"Psion", 10, 21, 5},
                          {"Psychic Warrior", 5, 5, 2}, {"Wilder", 3, 2, 1}, {"Wilder", 10, 6, 5}};
    // Every discipline's key ability is Intelligence: a telepath needs no Charisma.
    const QUuid telepathy = GuidOf("[info Psion Disciplines]", "Telepathy");
    for (const Case& c : cases) {
        FCRef<DCharacter> character(MakeHuman(c.name, c.level, scores));
        character->SetDiscipline(telepathy);
        // Spell data is computed before the caster's counts are read.
        DHandBook::ComputeAndSetSpellData(character.get());
        const DSpellCaster* caster = character->GetActiveClassPointer();
        QVERIFY(caster != nullptr);
        int total = 0;
        for (int level = 0; level <= 9; ++level) {
            const int count = caster->GetSpellsCanKnow(level);
            QVERIFY2(level == 0 || level > c.highest ? count == 0 : count > 0,
                     qPrintable(QStringLiteral("%1 %2, power level %3: %4").arg(c.name).arg(c.level).arg(level).arg(count)));
            total += count;
        }
        QVERIFY2(total == c.known, qPrintable(QStringLiteral("%1 %2: %3").arg(c.name).arg(c.level).arg(total)));
    }

    // On the page a 10th-level psion buys with the five power levels; the highest slot takes
    // a power of any level up to it, none above.
    FCRef<DCharacter> psion(MakeHuman("Psion", 10, kPsionScores));
    psion->SetDiscipline(telepathy);
    DHandBook::ComputeAndSetSpellData(psion.get());
    CharPageHarness harness(psion.get(), Reports());
    auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells/Powers Known"));
    QVERIFY(page != nullptr);
    QCOMPARE(Texts(page->mBuyWith), QStringList({"1st", "2nd", "3rd", "4th", "5th", "Free"}));
    int total = 0;
    for (int i = 0; i < page->mCanKnow->topLevelItemCount(); ++i)
        total += page->mCanKnow->topLevelItem(i)->text(1).toInt();
    // Column 1 totals of the can-know rows must add up to the 21 that the case table gives for a
    // 10th-level psion.
    QCOMPARE(total, 21);
    QVERIFY(Choose(page->mBuyWith, QStringLiteral("5th")));
    QVERIFY(Choose(page->mComboBox3, QStringLiteral("All")));
    SpellItem* first = nullptr;
    int usable = 0;
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<SpellItem*>(page->mFromList->topLevelItem(i));
        QVERIFY(row != nullptr);
        // Rows of other disciplines are skipped; every other row must be usable exactly when its
        // level lies between 1 and 5.
        if (!row->GetDomainId().isNull() && row->GetDomainId() != telepathy)
            continue;
        QVERIFY2(Usable(row) == (row->GetSpellLevel() >= 1 && row->GetSpellLevel() <= 5), qPrintable(row->text(0)));
        usable += Usable(row) ? 1 : 0;
        if (first == nullptr && row->GetSpellLevel() == 1)
            first = row;
    }
    QVERIFY(usable > 5 && first != nullptr);
    // Both left counts are read before the buy so that only the 5th-level one is expected to move.
    const QString fifthLeft = Cell(page->mCanKnow, "5th", 2);
    const QString firstLeft = Cell(page->mCanKnow, "1st", 2);
    const QUuid power = first->GetSpellGuid();
    Select(page->mFromList, first);
    page->mAddButton->click();
    QVERIFY(psion->HasKnownSpell(power, kClassPsion, 0));
    // A 1st-level power bought with the 5th-level slot lowers that slot by one and leaves the
    // 1st-level count unchanged.
    QCOMPARE(Cell(page->mCanKnow, "5th", 2).toInt(), fifthLeft.toInt() - 1);
    QCOMPARE(Cell(page->mCanKnow, "1st", 2), firstLeft);
    harness.window()->resize(1000, 600);
    SaveShot(harness.window(), "powers-known-psion.png");
    QCOMPARE(harness.reports().size(), 0);
}

// A fighter whose race casts as a 5th-level sorcerer starts on the racial view and adds spells
// without buying them.
void SpellPagesTest::racialCasterOnlyStartsOnRaceSpells()
{
    FCRef<DCharacter> fighter(MakeHuman("Fighter", 1, kSorcererScores));
    const QUuid sorcerer = GuidOf("[info Class]", "Sorcerer");
    // The caster level 5.0f reappears in the caster box as "Sorcerer (5)".
    FCRef<DSpellCaster> caster(new DSpellCaster(sorcerer, 5.0f));
    caster->AddCasterFlag(DHandBook::GetCasterFlags(sorcerer));
    fighter->AddRaceSpellCaster(caster.get());
    DHandBook::ComputeAndSetSpellData(fighter.get());
    // Sleep is learned under the fighter's own active class, so it must not show in the racial
    // view.
    Learn(fighter.get(), "Sleep", 1, fighter->GetActiveClassId());
    CharPageHarness harness(fighter.get(), Reports());
    auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells Known"));
    QVERIFY(page != nullptr);

    QVERIFY(page->mUseRaceSpellCasters->isChecked());
    QVERIFY(page->mUseRaceSpellCasters->isEnabled());
    QCOMPARE(Texts(page->mRaceSpellCaster), QStringList({"Sorcerer (5)"}));
    // A class's own spell is not in the racial view.
    QVERIFY(Row(page->mToList, "Sleep") == nullptr);
    // A sorcerer does not buy: no purchase column, the spell pays with its own level.
    QCOMPARE(page->mToList->columnCount(), 2);
    QVERIFY(!page->mBuyWith->isEnabled());
    QVERIFY(Usable(Row(page->mFromList, "Magic Missile")));
    Select(page->mFromList, Row(page->mFromList, "Magic Missile"));
    page->mAddButton->click();
    QVERIFY(Row(page->mToList, "Magic Missile") != nullptr);
    // The racial spell is stored under the sorcerer class with kFlagMarked.
    QVERIFY(fighter->HasKnownSpell(GuidOf("[info Spell]", "Magic Missile"), sorcerer, DChosenSpell::kFlagMarked));
    QCOMPARE(harness.reports().size(), 0);
}

// Preparing the same spell twice counts it on one row and spends two slots; each removal gives one
// back.
void SpellPagesTest::preparingCountsAndGivesSlotsBack()
{
    FCRef<DCharacter> wizard(MakeHuman("Wizard", 5, kWizardScores));
    Learn(wizard.get(), "Sleep", 1, kClassWizard);
    Learn(wizard.get(), "Fireball", 3, kClassWizard);
    CharPageHarness harness(wizard.get(), Reports());
    QVERIFY(harness.labels().contains(QStringLiteral("Spells Prepared")));
    auto* page = harness.show<CharSpellPreparedFrame>(QStringLiteral("Spells Prepared"));
    QVERIFY(page != nullptr);

    // Cantrips of the class and the spells known.
    const int cantrips = Value(QStringLiteral("SELECT COUNT(*) FROM [info Spell Level] WHERE ClassId=%1 AND Level=0")
                                   .arg(toODBCString(kClassWizard)))
                             .toInt();
    // The offered list holds every wizard cantrip plus the two spells learned above.
    QCOMPARE(page->mFromList->topLevelItemCount(), cantrips + 2);
    QCOMPARE(page->mPerDay->topLevelItem(0)->text(0), QStringLiteral("0"));
    QCOMPARE(page->mToList->headerItem()->text(2), QStringLiteral("Count"));
    QVERIFY(Choose(page->mComboBox2, QStringLiteral("1st")));
    QCOMPARE(page->mFromList->topLevelItemCount(), 1);
    QVERIFY(Choose(page->mComboBox2, QStringLiteral("All")));

    // The 1st-level slots left are read before preparing, to compare after each step.
    const QString left = Cell(page->mPerDay, "1st", 2);
    Select(page->mFromList, Row(page->mFromList, "Sleep"));
    harness.clearRecords();
    page->mAddButton->click();
    Select(page->mFromList, Row(page->mFromList, "Sleep"));
    page->mAddButton->click();
    QCOMPARE(page->mToList->topLevelItemCount(), 1);
    QCOMPARE(Cell(page->mToList, "Sleep", 1), QStringLiteral("1"));
    QCOMPARE(Cell(page->mToList, "Sleep", 2), QStringLiteral("2"));
    // Two preparations of Sleep take two 1st-level slots.
    QCOMPARE(Cell(page->mPerDay, "1st", 2).toInt(), left.toInt() - 2);
    Select(page->mToList, Row(page->mToList, "Sleep"));
    page->mRemoveButton->click();
    QCOMPARE(Cell(page->mToList, "Sleep", 2), QStringLiteral("1"));
    Select(page->mToList, Row(page->mToList, "Sleep"));
    page->mRemoveButton->click();
    QVERIFY(Row(page->mToList, "Sleep") == nullptr);
    QCOMPARE(Cell(page->mPerDay, "1st", 2), left);
    // Each of the two adds and two removes records one kNoChange entry.
    QCOMPARE(harness.words, ChangeList({kNoChange, kNoChange, kNoChange, kNoChange}));
    // The metamagic box itself changes nothing.
    page->mMetamagic->click();
    // Clicking the metamagic box records nothing: the count stays at the four entries above.
    QCOMPARE(harness.words.size(), 4);
    QCOMPARE(harness.reports().size(), 0);
}

// A spell prepared stays chosen with Add on: each further click of Add prepares it once more.
void SpellPagesTest::addStaysOnForTheSpellStillChosen()
{
    FCRef<DCharacter> wizard(MakeHuman("Wizard", 5, kWizardScores));
    Learn(wizard.get(), "Sleep", 1, kClassWizard);
    CharPageHarness harness(wizard.get(), Reports());
    auto* page = harness.show<CharSpellPreparedFrame>(QStringLiteral("Spells Prepared"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // A single real click selects Sleep; the loop then only presses Add.
    QVERIFY(ClickRow(page->mFromList, Row(page->mFromList, "Sleep")));
    for (const char* count : {"1", "2", "3"}) {
        QVERIFY2(page->mAddButton->isEnabled(), count);
        QTest::mouseClick(page->mAddButton, Qt::LeftButton);
        QCOMPARE(Cell(page->mToList, "Sleep", 2), QLatin1String(count));
        QVERIFY(Row(page->mFromList, "Sleep")->isSelected());
    }
    // One record for each of the three adds.
    QCOMPARE(harness.words.size(), 3);
}

// The spell level reads centred under its heading on every row, whatever the level, on both
// pages.
void SpellPagesTest::levelsAreCentredOnEveryRow()
{
    FCRef<DCharacter> wizard(MakeHuman("Wizard", 5, kWizardScores));
    // One spell of each level from 1 to 3, so a centring rule that held for only some levels would
    // fail.
    const std::pair<const char*, int> spells[] = {{"Sleep", 1}, {"Web", 2}, {"Fireball", 3}};
    for (const auto& [spell, level] : spells)
        Learn(wizard.get(), spell, level, kClassWizard);
    CharPageHarness harness(wizard.get(), Reports());
    auto* prepared = harness.show<CharSpellPreparedFrame>(QStringLiteral("Spells Prepared"));
    QVERIFY(prepared != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    for (const auto& [spell, level] : spells) {
        QVERIFY(ClickRow(prepared->mFromList, Row(prepared->mFromList, spell)));
        QTest::mouseClick(prepared->mAddButton, Qt::LeftButton);
    }
    // The known page is shown after the prepared spells are made, and both pages' lists are
    // checked.
    auto* known = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells Known"));
    QVERIFY(known != nullptr);
    const std::pair<const char*, QTreeWidget*> lists[] = {{"Spells Known", known->mToList},
                                                          {"Spells Prepared", prepared->mToList}};
    for (const auto& [page, list] : lists) {
        QStringList levels;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            levels.append(row->text(1));
            // textAlignment returns an int, wrapped in Qt::Alignment so the horizontal-centre flag
            // can be tested on its own.
            QVERIFY2(Qt::Alignment(row->textAlignment(1)).testFlag(Qt::AlignHCenter),
                     qPrintable(QStringLiteral("%1: %2, level %3").arg(QLatin1String(page), row->text(0), row->text(1))));
        }
        for (const char* level : {"1", "2", "3"})
            QVERIFY2(levels.contains(QLatin1String(level)), page);
    }
}

// Metamagic feats raise the slot a prepared spell takes or the spell's own level, and a full level
// overflows into higher ones until no slot is left.
void SpellPagesTest::metamagicRaisesTheSlotAndFullLevelsSpillUpwards()
{
    // Heighten Spell raises the spell's own level by a chosen number of levels.
    QCOMPARE(Value(QStringLiteral("SELECT Modifier FROM [info Metamagic Spell Level] WHERE Id=%1")
                       .arg(toODBCString(GuidOf("[info Feat]", "Heighten Spell")))),
             QStringLiteral("-1"));
    FCRef<DCharacter> wizard(MakeHuman("Wizard", 5, kWizardScores));
    for (const char* name : {"Empower Spell", "Heighten Spell"}) {
        // Both feats are added with empty guids for their other three arguments.
        const FCRef<DChosenFeat> feat(new DChosenFeat(GuidOf("[info Feat]", name), QUuid(), QUuid(), QUuid()));
        DHandBook::AddFeat(wizard.get(), true, feat);
    }
    Learn(wizard.get(), "Sleep", 1, kClassWizard);
    Learn(wizard.get(), "Shield", 1, kClassWizard);
    CharPageHarness harness(wizard.get(), Reports());
    auto* page = harness.show<CharSpellPreparedFrame>(QStringLiteral("Spells Prepared"));
    QVERIFY(page != nullptr);
    QVERIFY(page->mMetamagic->isEnabled());

    // Empower (+2) on a 1st-level spell takes a free 3rd-level slot.
    page->mMetamagic->setChecked(true);
    const QString thirdLeft = Cell(page->mPerDay, "3rd", 2);
    // The handler selects Empower Spell and performs action 0; if the picker or the row is
    // missing, it returns without acting.
    CharPageHarness::acceptNextModal([](QDialog* dialog) {
        auto* picker = qobject_cast<PickerMulti*>(dialog);
        QTreeWidgetItem* empower = picker != nullptr ? Row(picker->GetFromList(), "Empower Spell") : nullptr;
        if (empower == nullptr)
            return;
        Select(picker->GetFromList(), empower);
        picker->PerformAction(0);
    });
    Select(page->mFromList, Row(page->mFromList, "Sleep"));
    harness.clearRecords();
    page->mAddButton->click();
    // "1 (3)" reads as spell level 1 in a 3rd-level slot: 1 plus Empower's 2.
    QCOMPARE(Cell(page->mToList, "Sleep", 1), QStringLiteral("1 (3)"));
    QCOMPARE(Row(page->mToList, "Sleep")->childCount(), 1);
    QCOMPARE(Row(page->mToList, "Sleep")->child(0)->text(0), QStringLiteral("Empower Spell"));
    // One 3rd-level slot is spent, and no 1st-level one.
    QCOMPARE(Cell(page->mPerDay, "3rd", 2).toInt(), thirdLeft.toInt() - 1);

    // Heighten by 2 raises the spell itself: level 3 in a 3rd-level slot.
    CharPageHarness::acceptNextModal([](QDialog* dialog) {
        auto* picker = qobject_cast<PickerMulti*>(dialog);
        QTreeWidgetItem* heighten = picker != nullptr ? Row(picker->GetFromList(), "Heighten Spell") : nullptr;
        if (heighten == nullptr)
            return;
        // The child rows of Heighten Spell carry the number of levels as feature data; the one
        // holding 2 is selected.
        for (int i = 0; i < heighten->childCount(); ++i)
            if (dynamic_cast<FeatureItem*>(heighten->child(i))->GetFeatureData() == 2)
                Select(picker->GetFromList(), heighten->child(i));
        picker->PerformAction(0);
    });
    Select(page->mFromList, Row(page->mFromList, "Shield"));
    page->mAddButton->click();
    // Heighten raises the spell itself, so Shield shows a plain 3 with no slot in brackets.
    QCOMPARE(Cell(page->mToList, "Shield", 1), QStringLiteral("3"));
    QCOMPARE(harness.words, ChangeList({kNoChange, kNoChange}));

    // A cancelled choice prepares nothing and leaves the document alone.
    CharPageHarness::cancelNextModal();
    Select(page->mFromList, Row(page->mFromList, "Sleep"));
    page->mAddButton->click();
    QCOMPARE(harness.words.size(), 2);
    QCOMPARE(page->mToList->topLevelItemCount(), 2);

    // Without metamagic: a full 1st level spills into the next free level, and with no slot
    // left anywhere the page warns and sends nothing.
    page->mMetamagic->setChecked(false);
    int guard = 0;
    // The left column may carry a "+" part, so only the text before it is read; guard stops the
    // loop after 19 adds even if the count never reaches 0.
    while (Cell(page->mPerDay, "1st", 2).section(QLatin1Char('+'), 0, 0).toInt() > 0 && ++guard < 20) {
        Select(page->mFromList, Row(page->mFromList, "Shield"));
        page->mAddButton->click();
    }
    Select(page->mFromList, Row(page->mFromList, "Sleep"));
    page->mAddButton->click();
    bool spilled = false;
    for (int i = 0; i < page->mToList->topLevelItemCount(); ++i)
        spilled = spilled || (page->mToList->topLevelItem(i)->text(0) == QStringLiteral("Sleep") &&
                              page->mToList->topLevelItem(i)->text(1) == QStringLiteral("1 (2)"));
    // With 1st level full, Sleep spills into the next free level and reads "1 (2)".
    QVERIFY(spilled);
    const int before = harness.words.size();
    // guard continues from its value above, so both loops together stop at 40 adds.
    while (harness.reports().isEmpty() && ++guard < 40) {
        Select(page->mFromList, Row(page->mFromList, "Sleep"));
        page->mAddButton->click();
    }
    // Exactly one warning is raised, the first time no slot is left.
    QCOMPARE(harness.reports().size(), 1);
    QCOMPARE(harness.reports().constFirst().title, QStringLiteral("Add failed"));
    QCOMPARE(harness.reports().constFirst().text, QStringLiteral("There are no remaining spell slots."));
    QVERIFY(harness.words.size() >= before);
    const int sent = harness.words.size();
    Select(page->mFromList, Row(page->mFromList, "Sleep"));
    page->mAddButton->click();
    // Once full, a further add sends no record and only repeats the warning.
    QCOMPARE(harness.words.size(), sent);
    QCOMPARE(harness.reports().size(), 2);
    // The two expected warnings are removed from the shared reports, so they do not remain in the
    // log for later tests.
    Reports().messages.clear();
}

// An extra slot is offered only for a spell of the specialist school or of a domain the cleric
// worships.
void SpellPagesTest::extraSlotsOnlyForTheSchoolOrAWorshippedDomain()
{
    FCRef<DCharacter> wizard(MakeHuman("Wizard", 5, kWizardScores));
    // Evocation is the specialist school and Necromancy is prohibited, so Magic Missile, Sleep and
    // Chill Touch each fall in a different case.
    DHandBook::SetCharacterSchool(wizard.get(), GuidOf("[info Spell Schools]", "Evocation"));
    wizard->AddProhibitedSchool(GuidOf("[info Spell Schools]", "Necromancy"));
    Learn(wizard.get(), "Magic Missile", 1, kClassWizard);
    Learn(wizard.get(), "Sleep", 1, kClassWizard);
    Learn(wizard.get(), "Chill Touch", 1, kClassWizard);
    {
        CharPageHarness harness(wizard.get(), Reports());
        auto* page = harness.show<CharSpellPreparedFrame>(QStringLiteral("Spells Prepared"));
        QVERIFY(page != nullptr);
        // The label differs between a specialist and a cleric; & marks the keyboard mnemonic.
        QCOMPARE(page->mAddExtraButton->text(), QStringLiteral("Add &School"));
        QVERIFY(!Usable(Row(page->mFromList, "Chill Touch")));
        Select(page->mFromList, Row(page->mFromList, "Sleep"));
        QVERIFY(page->mAddButton->isEnabled());
        // Sleep is not Evocation, so only the normal Add accepts it.
        QVERIFY(!page->mAddExtraButton->isEnabled());
        Select(page->mFromList, Row(page->mFromList, "Magic Missile"));
        QVERIFY(page->mAddButton->isEnabled());
        QVERIFY(page->mAddExtraButton->isEnabled());
        page->mAddExtraButton->click();
        // A spell prepared in the school slot is listed with " (s)" and stored with
        // kFlagSpecialist.
        QVERIFY(Row(page->mToList, "Magic Missile (s)") != nullptr);
        QVERIFY(wizard->GetPreparedSpellPointer(GuidOf("[info Spell]", "Magic Missile"), kClassWizard,
                                                DChosenSpell::kFlagSpecialist, 1, 1, FCArray<QUuid>()) != nullptr);
        QCOMPARE(harness.reports().size(), 0);
    }

    // The wizard's harness was destroyed when its block closed, before the cleric's page is built.
    FCRef<DCharacter> cleric(MakeHuman("Cleric", 5, kClericScores));
    const QUuid war = GuidOf("[info Domain]", "War");
    DHandBook::AddCharacterDomain(cleric.get(), war);
    DHandBook::AddCharacterDomain(cleric.get(), GuidOf("[info Domain]", "Good"));
    CharPageHarness harness(cleric.get(), Reports());
    auto* page = harness.show<CharSpellPreparedFrame>(QStringLiteral("Spells Prepared"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->mAddExtraButton->text(), QStringLiteral("Add &Domain"));
    QCOMPARE(page->GetSelectionMode(), 1);
    // The class spells first; the other entry shows domain spells.
    QCOMPARE(page->GetDomainView(), 0);
    // Item 1 of mComboBox1 is the domain-spell view.
    QVERIFY(Choose(page->mComboBox1, page->mComboBox1->itemText(1)));
    QVERIFY(page->GetDomainView() != 0);
    QVERIFY(Choose(page->mComboBox3, QStringLiteral("1st")));
    QTreeWidgetItem* warSpell = nullptr;
    QTreeWidgetItem* fireSpell = nullptr;
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i) {
        // Each loop keeps the last War row and the last Fire row; Fire is not a domain of this
        // cleric.
        QTreeWidgetItem* row = page->mFromList->topLevelItem(i);
        if (row->text(2) == QStringLiteral("War"))
            warSpell = row;
        if (row->text(2) == QStringLiteral("Fire"))
            fireSpell = row;
    }
    QVERIFY(warSpell != nullptr && fireSpell != nullptr);
    QVERIFY(!Usable(fireSpell));
    QVERIFY(Usable(warSpell));
    const QString name = warSpell->text(0);
    Select(page->mFromList, warSpell);
    QVERIFY(page->mAddExtraButton->isEnabled());
    // A domain spell fits only the domain slot, so the normal Add is disabled for it.
    QVERIFY(!page->mAddButton->isEnabled());
    page->mAddExtraButton->click();
    QVERIFY(Row(page->mToList, name + QStringLiteral(" (d)")) != nullptr);
    QCOMPARE(harness.reports().size(), 0);
}

// Shows what each change flag makes the known and prepared pages reread.
void SpellPagesTest::changeWordsRefreshWhatEachPageShows()
{
    FCRef<DCharacter> wizard(MakeHuman("Wizard", 5, kWizardScores));
    wizard->GetCurrency().SetAmount(kCoinGold, 100);
    Learn(wizard.get(), "Sleep", 1, kClassWizard);
    CharPageHarness harness(wizard.get(), Reports());
    auto* prepared = harness.show<CharSpellPreparedFrame>(QStringLiteral("Spells Prepared"));
    auto* known = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells Known"));
    QVERIFY(prepared != nullptr && known != nullptr);
    QCOMPARE(known->mTotalFunds->text(), QStringLiteral("100 gp"));

    // Spells known on the one page reach the other: 0x20000000 refills the prepared lists.
    QVERIFY(Row(prepared->mFromList, "Shield") == nullptr);
    QVERIFY(Choose(known->mBuyWith, QStringLiteral("Free")));
    Select(known->mFromList, Row(known->mFromList, "Shield"));
    known->mAddButton->click();
    // show returns the same prepared page object, so the new row appears in the page that already
    // existed.
    QVERIFY(harness.show<CharSpellPreparedFrame>(QStringLiteral("Spells Prepared")) == prepared);
    QVERIFY(Row(prepared->mFromList, "Shield") != nullptr);

    // The known page ignores the known spells flag (it refreshes itself after its own actions)...
    wizard->GetCurrency().SetAmount(kCoinGold, 700);
    known->AddChangeFlags(DCharacter::kChangeKnownSpells);
    known->HandleChanges();
    QCOMPARE(known->mTotalFunds->text(), QStringLiteral("100 gp"));
    // ...and refreshes its counts, purse and buying on the spell-casting flag.
    known->AddChangeFlags(DCharacter::kChangeSpellCasting);
    known->HandleChanges();
    QCOMPARE(known->mTotalFunds->text(), QStringLiteral("700 gp"));

    // The spell-casting flag on the prepared page: the spells per day.
    wizard->GetActiveClassPointer()->SetSpellsPerDay(1, 9);
    prepared->AddChangeFlags(DCharacter::kChangeSpellCasting);
    prepared->HandleChanges();
    // Column 1 holds the spells per day, possibly followed by a "+" part, so only the text before
    // it is compared.
    QCOMPARE(Cell(prepared->mPerDay, "1st", 1).section(QLatin1Char('+'), 0, 0), QStringLiteral("9"));

    // Everything only marks both for a full refill.
    for (CharFrame* page : {static_cast<CharFrame*>(known), static_cast<CharFrame*>(prepared)}) {
        page->AddChangeFlags(DCharacter::kChangeEverything);
        page->HandleChanges();
        // kChangeEverything only marks a page as needing an update and clears its flags to
        // kNoChange, without a refresh inside HandleChanges.
        QVERIFY(page->NeedsUpdate());
        QCOMPARE(page->GetChangeFlags(), kNoChange);
    }
    QCOMPARE(harness.reports().size(), 0);
}

// When the discipline table is missing, the psion's page warns on each failed query and still
// opens.
void SpellPagesTest::aFailingQueryWarnsAndKeepsWhatWasRead()
{
    const RevisedPsionics revised(true);
    FCRef<DCharacter> psion(MakeHuman("Psion", 5, kPsionScores));
    // Renaming the table makes each query on it fail; the shared report count is kept to trim this
    // test's warnings afterwards.
    QVERIFY(Run(QStringLiteral("ALTER TABLE [info Psion Disciplines] RENAME TO [Gone Disciplines]")));
    const int before = Reports().count();
    {
        CharPageHarness harness(psion.get(), Reports());
        auto* page = harness.show<CharSpellKnownFrame>(QStringLiteral("Spells/Powers Known"));
        QVERIFY(page != nullptr);
        // The discipline box keeps its first entry, the power list stays empty; the page goes on.
        QCOMPARE(Texts(page->mComboBox2), QStringList({"All"}));
        QCOMPARE(page->mFromList->topLevelItemCount(), 0);
        QVERIFY(page->mComboBox3->isEnabled());
        // At least two failed queries are reported, and every report is titled "Query failed".
        QVERIFY(harness.reports().size() >= 2);
        for (const FCReport::Message& message : harness.reports())
            QCOMPARE(message.title, QStringLiteral("Query failed"));
    }
    // The table gets its name back, and the shared reports are trimmed to their earlier count so
    // later checks see none of these warnings.
    QVERIFY(Run(QStringLiteral("ALTER TABLE [Gone Disciplines] RENAME TO [info Psion Disciplines]")));
    while (Reports().count() > before)
        Reports().messages.removeLast();
}

// A fighter whose race casts as a 3rd-level cleric prepares as often as the user adds, on the
// racial view only.
void SpellPagesTest::racialCasterPreparesWithoutSlotChecks()
{
    FCRef<DCharacter> fighter(MakeHuman("Fighter", 1, kClericScores));
    const QUuid cleric = GuidOf("[info Class]", "Cleric");
    // The caster level 3.0f reappears as "Cleric (3)" in the caster box.
    FCRef<DSpellCaster> caster(new DSpellCaster(cleric, 3.0f));
    caster->AddCasterFlag(DHandBook::GetCasterFlags(cleric));
    fighter->AddRaceSpellCaster(caster.get());
    DHandBook::ComputeAndSetSpellData(fighter.get());
    CharPageHarness harness(fighter.get(), Reports());
    auto* page = harness.show<CharSpellPreparedFrame>(QStringLiteral("Spells Prepared"));
    QVERIFY(page != nullptr);
    QVERIFY(page->mUseRaceSpellCasters->isChecked());
    QCOMPARE(Texts(page->mRaceSpellCaster), QStringList({"Cleric (3)"}));
    // The cleric's class spells; preparing never runs out of slots and marks the spell racial.
    QTreeWidgetItem* bless = Row(page->mFromList, "Bless");
    QVERIFY(bless != nullptr && Usable(bless));
    // Twelve preparations of one spell count 12 with no warning, where a class caster would run
    // out of slots.
    for (int i = 0; i < 12; ++i) {
        Select(page->mFromList, Row(page->mFromList, "Bless"));
        page->mAddButton->click();
    }
    QCOMPARE(Cell(page->mToList, "Bless", 2), QStringLiteral("12"));
    // The racial preparation is stored under the cleric class with kFlagMarked.
    QVERIFY(fighter->GetPreparedSpellPointer(GuidOf("[info Spell]", "Bless"), cleric, DChosenSpell::kFlagMarked, 1, 1,
                                             FCArray<QUuid>()) != nullptr);
    QCOMPARE(harness.reports().size(), 0);
    // Without the box the fighter prepares nothing.
    page->mUseRaceSpellCasters->setChecked(false);
    QVERIFY(!page->mFromList->isEnabled());
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
}
