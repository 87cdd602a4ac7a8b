/*
 * Drives the character editor's Templates page through a CharPageHarness around a level-5 fighter.
 * Each test applies templates from the from list, removes them from the to list and checks three
 * things: the character's applied templates in order, each row's item state, and the words and
 * reports the harness records. A row's state is 1 when greyed: in the from list because it is
 * applied or its prerequisites fail, in the to list because another template was applied after it.
 * Only a row at state 0 can be added or removed. Flags handled after the character changes decide
 * whether rows are re-evaluated or left for a later refill.
 */
#include "tests/editor-charpages/TemplatesPageTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/editor-charpages/PagesWorld.h"
#include "System/UIListItems.h"
#include "editor/character/CharTemplateFrame.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/rules/DHelp.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTest>

using namespace pages;

namespace {

// Reads the applied templates by index, so the order they were applied is kept for comparison.
QList<QUuid> Applied(DCharacter* c)
{
    QList<QUuid> guids;
    for (int i = 0; i < c->GetAppliedTemplateCount(); ++i)
        guids.append(c->GetAppliedTemplate(i));
    return guids;
}

// Returns -1 when no row carries the GUID, which keeps a missing row apart from the 0 and 1
// states.
int TemplateState(QTreeWidget* list, const QUuid& guid)
{
    const UIListViewGuidItem* row = GuidRow(list, guid);
    return row != nullptr ? row->GetItemState() : -1;
}

// Chooses the template's row in the from list and presses Add, as the user applies a template; a
// greyed row is left unapplied.
void Apply(CharTemplateFrame* page, const QUuid& guid)
{
    Choose(page->mFromList, GuidRow(page->mFromList, guid));
    page->mAddButton->click();
}

} // namespace

void TemplatesPageTest::applyThenRemoveInReverse()
{
    FCRef<DCharacter> owned(Fighter(5));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(page != nullptr);
    // The from list is sorted by name, not by GUID.
    QCOMPARE(Texts(page->mFromList), (QStringList{"Gloomtouched", "Skyborn", "Wizardmarked"}));
    // Each names its set.
    for (const auto& [guid, set] :
         {std::pair{kSkyborn, "Core Rules"}, std::pair{kGloomtouched, "Core Rules"}, std::pair{kWizardmarked, "User"}})
        QCOMPARE(GuidRow(page->mFromList, guid)->text(1), QString::fromLatin1(set));
    QCOMPARE(page->mToList->topLevelItemCount(), 0);

    // A, then B: the to list keeps the order applied, only the last is removable.
    Apply(page, kSkyborn);
    Apply(page, kGloomtouched);
    QCOMPARE(Applied(owned.get()), (QList<QUuid>{kSkyborn, kGloomtouched}));
    QCOMPARE(Texts(page->mToList), (QStringList{"Skyborn", "Gloomtouched"}));
    // Skyborn, no longer the last applied, is locked in the to list; only Gloomtouched, the last,
    // can come off.
    QCOMPARE(TemplateState(page->mToList, kSkyborn), 1);
    QCOMPARE(TemplateState(page->mToList, kGloomtouched), 0);
    // Applied templates are greyed in the from list.
    QCOMPARE(TemplateState(page->mFromList, kSkyborn), 1);
    QCOMPARE(TemplateState(page->mFromList, kGloomtouched), 1);
    QCOMPARE(harness.words, (ChangeList{kNoChange, kNoChange}));

    // A does not come off first...
    Choose(page->mToList, GuidRow(page->mToList, kSkyborn));
    QVERIFY(!page->mRemoveButton->isEnabled());
    // The click on a disabled button does nothing: the templates stay applied and no word is
    // added.
    page->mRemoveButton->click();
    QCOMPARE(Applied(owned.get()), (QList<QUuid>{kSkyborn, kGloomtouched}));
    QCOMPARE(harness.words.size(), 2);
    // ...B does, and then A is removable.
    Choose(page->mToList, GuidRow(page->mToList, kGloomtouched));
    QVERIFY(page->mRemoveButton->isEnabled());
    page->mRemoveButton->click();
    QCOMPARE(Applied(owned.get()), QList<QUuid>{kSkyborn});
    QCOMPARE(Texts(page->mToList), QStringList{"Skyborn"});
    // With Gloomtouched gone, Skyborn becomes the last and removable, and Gloomtouched is
    // available again in the from list.
    QCOMPARE(TemplateState(page->mToList, kSkyborn), 0);
    QCOMPARE(TemplateState(page->mFromList, kGloomtouched), 0);
    Choose(page->mToList, GuidRow(page->mToList, kSkyborn));
    QVERIFY(page->mRemoveButton->isEnabled());
    QCOMPARE(harness.words, (ChangeList{kNoChange, kNoChange, kNoChange}));
    QVERIFY(harness.reports().isEmpty());
}

void TemplatesPageTest::prerequisites_data()
{
    QTest::addColumn<bool>("enforce");
    QTest::addColumn<bool>("wizard");
    QTest::addColumn<int>("wizardmarked");
    // Each row: whether prerequisites are enforced, whether the fighter also has a wizard level,
    // and Wizardmarked's expected state. It is greyed only when enforced and the wizard level is
    // missing.
    QTest::newRow("enforced, a fighter") << true << false << 1;
    QTest::newRow("enforced, a fighter-wizard") << true << true << 0;
    QTest::newRow("not enforced, a fighter") << false << false << 0;
}

void TemplatesPageTest::prerequisites()
{
    QFETCH(bool, enforce);
    QFETCH(bool, wizard);
    QFETCH(int, wizardmarked);
    FCRef<DCharacter> owned(Fighter(5));
    if (wizard)
        owned->AddClass(kWizard)->SetLevel(1);
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(page != nullptr);
    page->mEnforcePrereq->setChecked(enforce);
    QCOMPARE(TemplateState(page->mFromList, kWizardmarked), wizardmarked);
    Choose(page->mFromList, GuidRow(page->mFromList, kWizardmarked));
    QCOMPARE(page->mAddButton->isEnabled(), wizardmarked == 0);
    // An applied template stays greyed whether or not prerequisites count.
    Apply(page, kSkyborn);
    // Turning enforcement over after Skyborn is applied must keep Skyborn greyed, since being
    // applied alone greys it.
    page->mEnforcePrereq->setChecked(!enforce);
    QCOMPARE(TemplateState(page->mFromList, kSkyborn), 1);
    // Add on a greyed row changes nothing and says nothing.
    harness.clearRecords();
    // Skyborn, greyed, is still the chosen row from Apply.
    page->mAddButton->click();
    QCOMPARE(Applied(owned.get()), QList<QUuid>{kSkyborn});
    QCOMPARE(harness.words, ChangeList{});
}

void TemplatesPageTest::requirementsBoxAndHelp()
{
    FCRef<DCharacter> owned(Fighter(5));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->GetHelpId(), DHelp::GetFrameHelpId(5));
    // With no current template, Requirements opens no box.
    page->mFromList->setCurrentItem(nullptr);
    page->mRequirementButton->click();
    QVERIFY(harness.reports().isEmpty());
    const QColor text = page->palette().color(QPalette::Active, QPalette::Text);
    // Builds the palette's active text color as "#RRGGBB"; a template without requirements shows
    // "None" in that color.
    const QString active = QString::asprintf("#%02X%02X%02X", text.red(), text.green(), text.blue());

    Choose(page->mFromList, GuidRow(page->mFromList, kSkyborn));
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QStringLiteral("Touched by the sky."));
    page->mRequirementButton->click();
    QCOMPARE(harness.reports().size(), 1);
    QCOMPARE(harness.reports().last().title, QStringLiteral("Requirements for Skyborn"));
    QCOMPARE(harness.reports().last().text, QStringLiteral("<html><FONT color=%1>None</FONT></html>").arg(active));

    Choose(page->mFromList, GuidRow(page->mFromList, kWizardmarked));
    page->mRequirementButton->click();
    // An unmet requirement is shown in some color, never "None", and the color must be filled in
    // rather than left as a placeholder.
    const QString unmet = harness.reports().last().text;
    QVERIFY2(unmet.startsWith(QStringLiteral("<html><FONT color=#")) && !unmet.contains(QStringLiteral("None")),
             qPrintable(unmet));
    QVERIFY(!unmet.contains(QStringLiteral("color=<")));
    // Wizardmarked has no help text, so the pane is cleared rather than keeping Skyborn's.
    QCOMPARE(harness.frame()->mHelpText->toPlainText(), QString());
    QCOMPARE(harness.words, ChangeList{});
}

void TemplatesPageTest::changeFlags_data()
{
    QTest::addColumn<DCharacter::Changes>("flags");
    QTest::addColumn<bool>("needsUpdate");
    QTest::addColumn<bool>("reevaluated");
    // Each row: the flags raised after the fighter gains a wizard level, whether the page only
    // marks itself for a later refill, and whether Wizardmarked is re-evaluated at once.
    QTest::newRow("everything marks for a refill") << DCharacter::Changes(DCharacter::kChangeEverything) << true << false;
    QTest::newRow("any other flag re-evaluates") << DCharacter::Changes(DCharacter::kChangeArmorClass) << false << true;
    QTest::newRow("no flag leaves the rows") << kNoChange << false << false;
}

void TemplatesPageTest::changeFlags()
{
    QFETCH(DCharacter::Changes, flags);
    QFETCH(bool, needsUpdate);
    QFETCH(bool, reevaluated);
    FCRef<DCharacter> owned(Fighter(5));
    CharPageHarness harness(owned.get(), Reports());
    auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(page != nullptr);
    // Before the change the fighter lacks a wizard level, so Wizardmarked starts greyed.
    QCOMPARE(TemplateState(page->mFromList, kWizardmarked), 1);
    // The character becomes a wizard behind the page's back.
    owned->AddClass(kWizard)->SetLevel(1);
    page->AddChangeFlags(flags);
    page->HandleChanges();
    QCOMPARE(page->GetChangeFlags(), kNoChange);
    QCOMPARE(page->NeedsUpdate(), needsUpdate);
    if (!needsUpdate)
        QCOMPARE(TemplateState(page->mFromList, kWizardmarked), reevaluated ? 0 : 1);
    // A change of the active class re-evaluates the rows without refilling the lists.
    if (!needsUpdate && !reevaluated) {
        // With no flag raised the row is still greyed; ActiveClassChanged must clear that while
        // keeping the same row object, showing the list was not rebuilt.
        QTreeWidgetItem* before = GuidRow(page->mFromList, kWizardmarked);
        page->ActiveClassChanged();
        QCOMPARE(TemplateState(page->mFromList, kWizardmarked), 0);
        QCOMPARE(GuidRow(page->mFromList, kWizardmarked), before);
    }
    QCOMPARE(harness.words, ChangeList{});
}

void TemplatesPageTest::savedDocumentHoldsTheTemplates()
{
    FCRef<DCharacter> owned(Fighter(5));
    QString path;
    {
        CharPageHarness harness(owned.get(), Reports());
        auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
        QVERIFY(page != nullptr);
        Apply(page, kGloomtouched);
        Apply(page, kSkyborn);
        path = SaveToUserFolder(owned.get(), QStringLiteral("Templates.chr"));
        QVERIFY(!path.isEmpty());
    }
    DCharacter* loaded = DCharacter::CreateFromFile(FCString(path), false, nullptr);
    QVERIFY(loaded != nullptr);
    FCRef<DCharacter> reloaded(loaded);
    // Applied order survives saving, and in the reloaded page only the last applied, Skyborn, is
    // removable.
    QCOMPARE(Applied(loaded), (QList<QUuid>{kGloomtouched, kSkyborn}));
    CharPageHarness harness(loaded, Reports());
    auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(page != nullptr);
    QCOMPARE(Texts(page->mToList), (QStringList{"Gloomtouched", "Skyborn"}));
    QCOMPARE(TemplateState(page->mToList, kGloomtouched), 1);
    QCOMPARE(TemplateState(page->mToList, kSkyborn), 0);
}
