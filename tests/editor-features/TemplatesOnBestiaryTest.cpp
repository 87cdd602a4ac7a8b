#include "tests/editor-features/TemplatesOnBestiaryTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/ClickRow.h"
#include "tests/common/Shot.h"
#include "tests/common/WidgetTexts.h"
#include "tests/editor-features/FeaturesWorld.h"
#include "System/UIListItems.h"
#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "core/records/DTemplateEffect.h"
#include "editor/character/CharAnimalFormDialog.h"
#include "editor/character/CharBlockFrame.h"
#include "editor/character/CharHeader.h"
#include "editor/character/CharTemplateFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>
#include <QTreeWidget>

namespace templates_on_bestiary {

const QString kBundledFighter = QStringLiteral("Core/Characters/Human, Fighter, 1st Level.chr");
const QString kBundledWizard = QStringLiteral("Core/Characters/Human, Wizard, 11th Level.chr");
const QString kBundledOgre = QStringLiteral("Core/Monsters/Fauna Register/Ogre.mon");
const QString kBundledWolf = QStringLiteral("Core/Monsters/Fauna Register/Wolf.mon");
const QString kBundledMinotaur = QStringLiteral("Core/Monsters/Fauna Register/Minotaur.mon");

// Chooses the template's row with the mouse.
bool ClickTemplate(CharTemplateFrame* page, const QString& name)
{
    return ClickRow(page->mFromList, RowNamed(page->mFromList, name));
}

// Applies a template as the user does: its row clicked, then Add.
bool ApplyTemplate(CharTemplateFrame* page, const QString& name)
{
    if (!ClickTemplate(page, name) || !page->mAddButton->isEnabled())
        return false;
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    return true;
}

// The text of the Requirements box of the template chosen, as the page raises it.
QString RequirementsOf(CharPageHarness& harness, CharTemplateFrame* page, const QString& name)
{
    if (!ClickTemplate(page, name))
        return QString();
    const int before = harness.reports().size();
    QTest::mouseClick(page->mRequirementButton, Qt::LeftButton);
    return harness.reports().size() > before ? harness.reports().last().text : QString();
}

} // namespace templates_on_bestiary

void TemplatesOnBestiaryTest::init() { DDatabase::gameStyle = 1; }

// Add on the lycanthrope opens the Animal Form dialog: the bestiary's animals within a size of the
// Medium fighter (Small to Large: the wolf, the brown bear, the dire rat; no elephant), chosen by
// a click; OK applies the template with the wolf's 2 hit dice, its empathy and damage reduction.
void TemplatesOnBestiaryTest::lycanthropeAsksForItsAnimal()
{
    using namespace templates_on_bestiary;
    FCRef<DCharacter> fighter(fworld::Load(kBundledFighter));
    QVERIFY(fighter != nullptr);
    CharPageHarness harness(fighter.get(), fworld::Reports());
    harness.window()->show();
    auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(page != nullptr);
    QStringList offered;
    QStringList sizes;
    bool chosen = false;
    bool shot = false;
    CharPageHarness::acceptNextModal([&](QDialog* modal) {
        auto* dialog = qobject_cast<CharAnimalFormDialog*>(modal);
        if (dialog == nullptr)
            return;
        for (int i = 0; i < dialog->mAnimals->topLevelItemCount(); ++i) {
            offered << dialog->mAnimals->topLevelItem(i)->text(0);
            sizes << dialog->mAnimals->topLevelItem(i)->text(2);
        }
        // Nothing chosen, nothing to accept.
        if (dialog->mOkButton->isEnabled())
            return;
        chosen = ClickRow(dialog->mAnimals, RowNamed(dialog->mAnimals, QStringLiteral("Wolf")));
        shot = SaveShot(dialog, QStringLiteral("lycanthrope-animal-form"));
        QTest::mouseClick(dialog->mOkButton, Qt::LeftButton);
    });
    QVERIFY(ApplyTemplate(page, QStringLiteral("Lycanthrope")));
    QVERIFY(chosen);
    QVERIFY(shot);
    for (const char* animal : {"Wolf", "Bear, Brown", "Dire Rat", "Boar", "Tiger"})
        QVERIFY2(offered.contains(QLatin1String(animal)), animal);
    QVERIFY(!offered.contains(QStringLiteral("Elephant")));
    sizes.removeDuplicates();
    sizes.sort();
    QCOMPARE(sizes, (QStringList{QStringLiteral("Large"), QStringLiteral("Medium"), QStringLiteral("Small")}));

    QCOMPARE(page->mToList->topLevelItemCount(), 1);
    QCOMPARE(page->mToList->topLevelItem(0)->text(0), QStringLiteral("Lycanthrope"));
    const DTemplateEffect* form = fighter->GetAnimalForm();
    QVERIFY(form != nullptr);
    QCOMPARE(form->GetData1(), 2);
    // The fighter 1 with the wolf's 2 hit dice, a natural lycanthrope (level adjustment +3), is of
    // the sixth effective level, as the header says.
    QCOMPARE(harness.frame()->GetCharHeader()->mLevel->text(), QStringLiteral("6th"));
    auto* statBlock = harness.show<CharBlockFrame>(QStringLiteral("Stat Block"));
    QVERIFY(statBlock != nullptr);
    const QString block = statBlock->mStatBlock->toPlainText();
    for (const char* text : {"plus 2d8", "Damage reduction 10/silver", "Wolf empathy", "Curse of lycanthropy", "; CR 3;"})
        QVERIFY2(block.contains(QLatin1String(text)), qPrintable(text + (QStringLiteral(" in ") + block.left(600))));
    QVERIFY(SaveShot(harness.window(), QStringLiteral("lycanthrope-stat-block")));
}

// Cancel in the Animal Form dialog leaves the fighter as he was, the lycanthrope not applied.
void TemplatesOnBestiaryTest::cancellingTheAnimalAddsNothing()
{
    using namespace templates_on_bestiary;
    FCRef<DCharacter> fighter(fworld::Load(kBundledFighter));
    QVERIFY(fighter != nullptr);
    CharPageHarness harness(fighter.get(), fworld::Reports());
    harness.window()->show();
    auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(page != nullptr);
    QCOMPARE(harness.frame()->GetCharHeader()->mLevel->text(), QStringLiteral("1st"));
    bool cancelled = false;
    CharPageHarness::onNextModal(
        [&](QDialog* modal) {
            auto* dialog = qobject_cast<CharAnimalFormDialog*>(modal);
            cancelled = dialog != nullptr && ClickRow(dialog->mAnimals, RowNamed(dialog->mAnimals, QStringLiteral("Wolf")));
            if (cancelled)
                QTest::mouseClick(dialog->mCancelButton, Qt::LeftButton);
        },
        false);
    QVERIFY(ApplyTemplate(page, QStringLiteral("Lycanthrope")));
    QVERIFY(cancelled);
    QCOMPARE(fighter->GetAppliedTemplateCount(), 0);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    QCOMPARE(harness.words, ChangeList{});
    QCOMPARE(harness.frame()->GetCharHeader()->mLevel->text(), QStringLiteral("1st"));
}

// The wizard 11 made a lich: the header reads the lich's alignment (templates.csv: LE, NE or CE)
// right after Add, the one the stat block gives.
void TemplatesOnBestiaryTest::lichShowsItsAlignmentAtOnce()
{
    using namespace templates_on_bestiary;
    FCRef<DCharacter> wizard(fworld::Load(kBundledWizard));
    QVERIFY(wizard != nullptr);
    CharPageHarness harness(wizard.get(), fworld::Reports());
    harness.window()->show();
    QLabel* alignment = harness.frame()->GetCharHeader()->mAlignment;
    QVERIFY(!alignment->text().contains(QStringLiteral("Evil")));
    auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(page != nullptr);
    QVERIFY(ApplyTemplate(page, QStringLiteral("Lich")));
    QCOMPARE(alignment->text(), QString(wizard->GetAlignmentName()));
    QVERIFY2(QStringList({QStringLiteral("Lawful Evil"), QStringLiteral("Neutral Evil"), QStringLiteral("Chaotic Evil")})
                 .contains(alignment->text()),
             qPrintable(alignment->text()));
}

// The Requirements box: the creature types a template applies to are one need ("one of"), the
// variants of a type ("Humanoid (Will)") shown as their type; the lich's caster level 11 not met
// by a fighter 1; a half-celestial after a half-fiend refused for their alignments, its row grey.
void TemplatesOnBestiaryTest::requirementsNameAlternativesAndRefusals()
{
    using namespace templates_on_bestiary;
    FCRef<DCharacter> fighter(fworld::Load(kBundledFighter));
    QVERIFY(fighter != nullptr);
    {
        CharPageHarness harness(fighter.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
        QVERIFY(page != nullptr);
        const QString lich = RequirementsOf(harness, page, QStringLiteral("Lich"));
        QVERIFY2(lich.contains(QStringLiteral("\u2714 Creature type: Humanoid<")), qPrintable(lich));
        QVERIFY2(lich.contains(QStringLiteral("\u2718 Caster level 11")), qPrintable(lich));
        QVERIFY(!lich.contains(QStringLiteral("(Will)")));
        QCOMPARE(static_cast<UIListViewGuidItem*>(RowNamed(page->mFromList, QStringLiteral("Lich")))->GetItemState(),
                 int(UIItemBase::StateUnusable));
    }
    FCRef<DCharacter> wolf(fworld::Load(kBundledWolf));
    QVERIFY(wolf != nullptr);
    {
        CharPageHarness harness(wolf.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
        QVERIFY(page != nullptr);
        const QString celestial = RequirementsOf(harness, page, QStringLiteral("Celestial"));
        QVERIFY2(celestial.contains(QStringLiteral("\u2714 Creature type: one of Animal, Aberration, Dragon, Fey, Giant, "
                                                   "Humanoid, Magical Beast, Monstrous Humanoid, Plant, Vermin<")),
                 qPrintable(celestial));
    }
    FCRef<DCharacter> minotaur(fworld::Load(kBundledMinotaur));
    QVERIFY(minotaur != nullptr);
    {
        CharPageHarness harness(minotaur.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
        QVERIFY(page != nullptr);
        QVERIFY(ApplyTemplate(page, QStringLiteral("Half-Fiend")));
        auto* row = static_cast<UIListViewGuidItem*>(RowNamed(page->mFromList, QStringLiteral("Half-Celestial")));
        QCOMPARE(row->GetItemState(), int(UIItemBase::StateUnusable));
        const QString refused = RequirementsOf(harness, page, QStringLiteral("Half-Celestial"));
        QVERIFY2(refused.contains(QStringLiteral("\u2718 An alignment the Half-Fiend template allows too")), qPrintable(refused));
        QVERIFY(!page->mAddButton->isEnabled());
    }
}

// A fighter made a vampire with clicks: the skeleton, zombie, half-fiend and half-dragon need a
// living creature, so their rows go grey and the skeleton's Requirements box says so (no longer
// "None"); a fighter made a half red dragon: another half-dragon is refused, its box naming the
// one he has and the others met.
void TemplatesOnBestiaryTest::templatesAfterAnUndeadOrHalfDragonSayWhyTheyAreRefused()
{
    using namespace templates_on_bestiary;
    const auto rowState = [](CharTemplateFrame* page, const char* name) {
        auto* row = static_cast<UIListViewGuidItem*>(RowNamed(page->mFromList, QLatin1String(name)));
        return row != nullptr ? row->GetItemState() : -1;
    };
    FCRef<DCharacter> fighter(fworld::Load(kBundledFighter));
    QVERIFY(fighter != nullptr);
    {
        CharPageHarness harness(fighter.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
        QVERIFY(page != nullptr);
        const QString before = RequirementsOf(harness, page, QStringLiteral("Skeleton"));
        QVERIFY2(before.contains(QStringLiteral("\u2714 Creature type: none of Undead, Construct<")), qPrintable(before));
        QVERIFY2(before.contains(QStringLiteral("\u2714 Not of the Incorporeal subtype<")), qPrintable(before));
        QCOMPARE(rowState(page, "Skeleton"), 0);
        QVERIFY(ApplyTemplate(page, QStringLiteral("Vampire")));
        for (const char* refused :
             {"Skeleton", "Zombie", "Half-Fiend", "Half-Celestial", "Half Dragon (Red)", "Half Dragon (Gold)"})
            QVERIFY2(rowState(page, refused) == int(UIItemBase::StateUnusable), refused);
        const QString skeleton = RequirementsOf(harness, page, QStringLiteral("Skeleton"));
        QVERIFY2(skeleton.contains(QStringLiteral("\u2718 Creature type: none of Undead, Construct<")), qPrintable(skeleton));
        QLabel box(skeleton);
        box.adjustSize();
        QVERIFY(SaveShot(&box, QStringLiteral("requirements-skeleton-after-vampire")));
        QVERIFY(!page->mAddButton->isEnabled());
        QTest::mouseClick(page->mAddButton, Qt::LeftButton);
        QCOMPARE(fighter->GetAppliedTemplateCount(), 1);
    }
    FCRef<DCharacter> other(fworld::Load(kBundledFighter));
    QVERIFY(other != nullptr);
    {
        CharPageHarness harness(other.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
        QVERIFY(page != nullptr);
        QVERIFY(ApplyTemplate(page, QStringLiteral("Half Dragon (Red)")));
        QCOMPARE(rowState(page, "Half Dragon (Silver)"), int(UIItemBase::StateUnusable));
        const QString silver = RequirementsOf(harness, page, QStringLiteral("Half Dragon (Silver)"));
        QVERIFY2(silver.contains(QStringLiteral("\u2718 Without the Half Dragon (Red) template<")), qPrintable(silver));
        QVERIFY2(silver.contains(QStringLiteral("\u2714 Without the templates Half Dragon (Black), ")), qPrintable(silver));
        QVERIFY(!silver.contains(QStringLiteral("Half Dragon (Silver) template")));
        QLabel box(silver);
        box.adjustSize();
        QVERIFY(SaveShot(&box, QStringLiteral("requirements-half-dragon-after-another")));
    }
}

// A zombie ogre: its 8 hit dice (the ogre's 4 doubled) and type show in the header at once; the
// zombie took the ogre's hit dice, feats and skills, so its row stays and Remove stays off.
void TemplatesOnBestiaryTest::zombieCannotBeTakenOff()
{
    using namespace templates_on_bestiary;
    FCRef<DCharacter> ogre(fworld::Load(kBundledOgre));
    QVERIFY(ogre != nullptr);
    CharPageHarness harness(ogre.get(), fworld::Reports());
    harness.window()->show();
    auto* page = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(page != nullptr);
    QVERIFY(ApplyTemplate(page, QStringLiteral("Zombie")));
    QCOMPARE(harness.frame()->GetMonsterHeader()->mMonsterHD->text(), QStringLiteral("8"));
    QCOMPARE(harness.frame()->GetMonsterHeader()->mMonsterType->text(), QStringLiteral("Undead"));
    QTreeWidgetItem* zombie = RowNamed(page->mToList, QStringLiteral("Zombie"));
    QVERIFY(ClickRow(page->mToList, zombie));
    QVERIFY(!page->mRemoveButton->isEnabled());
    QVERIFY(!zombie->toolTip(0).isEmpty());
    QTest::mouseClick(page->mRemoveButton, Qt::LeftButton);
    QCOMPARE(ogre->GetAppliedTemplateCount(), 1);
}
