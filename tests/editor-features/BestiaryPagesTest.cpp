#include "tests/editor-features/BestiaryPagesTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/Settle.h"
#include "tests/common/ClickRow.h"
#include "tests/editor-features/FeaturesWorld.h"
#include "editor/character/CharBlockFrame.h"
#include "editor/character/CharFeatFrame.h"
#include "editor/character/CharFeatureFrame.h"
#include "editor/character/CharHeader.h"
#include "editor/character/CharSkillFrame.h"
#include "editor/character/MonsterDialog.h"
#include "editor/character/CharTemplateFrame.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSpeed.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/rules/DHandBook.h"
#include "tests/common/Shot.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTest>

namespace bestiary_pages {

const QString kRanger = QStringLiteral("Core/Characters/Human, Ranger, 2nd Level.chr");
const QString kTroll = QStringLiteral("Core/Monsters/Fauna Register/Troll.mon");
const QString kYoungBlack = QStringLiteral("Core/Monsters/Fauna Register/Dragon, Black, Young.mon");

// The first row, at any depth, whose first column is the text.
QTreeWidgetItem* RowNamed(QTreeWidget* view, const QString& text)
{
    QTreeWidgetItemIterator it(view);
    for (; *it != nullptr; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

QStringList Texts(QTreeWidget* view, bool topLevelOnly = true)
{
    QStringList texts;
    QTreeWidgetItemIterator it(view);
    for (; *it != nullptr; ++it)
        if (!topLevelOnly || (*it)->parent() == nullptr)
            texts << (*it)->text(0);
    return texts;
}

// The feature list the user picks in the page's combo box, by its keys.
void ShowFeatureList(CharFeatureFrame* page, int listType)
{
    QComboBox* combo = page->mFeatureType;
    combo->setFocus();
    for (int tries = 0; tries < combo->count() && Util::GetCurrentItemData(combo) != listType; ++tries)
        QTest::keyClick(combo, Util::GetCurrentItemData(combo) < listType ? Qt::Key_Down : Qt::Key_Up);
}

// Picks a style in the open picker as the user does: its row clicked, then Add.
bool PickStyle(PickerMulti* picker, const QString& name)
{
    if (!ClickRow(picker->GetFromList(), RowNamed(picker->GetFromList(), name)) || !picker->mAddButton->isEnabled())
        return false;
    picker->mAddButton->click();
    return true;
}

// Applies a template as the user does: its row clicked in the from list, then Add.
bool ApplyTemplate(CharTemplateFrame* page, const QString& name)
{
    if (!ClickRow(page->mFromList, RowNamed(page->mFromList, name)))
        return false;
    page->mAddButton->click();
    return true;
}

// The rows of a list as "column 0|column 1|column 2".
QStringList Rows(QTreeWidget* view)
{
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        rows << view->topLevelItem(i)->text(0) + QLatin1Char('|') + view->topLevelItem(i)->text(1) + QLatin1Char('|') +
                    view->topLevelItem(i)->text(2);
    return rows;
}

} // namespace bestiary_pages

void BestiaryPagesTest::init() { DDatabase::gameStyle = 1; }

void BestiaryPagesTest::rangersCombatStyleIsNamed()
{
    using namespace bestiary_pages;
    FCRef<DCharacter> ranger(fworld::Load(kRanger));
    QVERIFY(ranger != nullptr);
    // The pre-built ranger has chosen archery; given back, the choice is open again.
    QUuid choice;
    FCPointerArray<DChosenFeature>& features = ranger->GetFeatureArray(0);
    for (int i = 0; i < features.GetSize(); ++i)
        if (features.GetAt(i) != nullptr && int(features.GetAt(i)->GetFeatureType()) == 38)
            choice = features.GetAt(i)->GetFeatureDataGuid();
    QVERIFY(!choice.isNull());
    int styles = 0;
    FCPointerArray<DChosenFeature>& picks = ranger->GetFeatureArray(1);
    for (int i = picks.GetSize() - 1; i >= 0; --i) {
        auto* style = dynamic_cast<DChosenDynamicFeature*>(picks.GetAt(i));
        if (style == nullptr || style->GetOwnerGuid() != choice)
            continue;
        ++styles;
        FCRef<DChosenFeature> kept = FCRetain(static_cast<DChosenFeature*>(style));
        DHandBook::RemoveChosenFeature(ranger.get(), ranger->GetClassPointer(kept->GetClassGuid()), kept.get(), 1);
    }
    QCOMPARE(styles, 1);
    CharPageHarness harness(ranger.get(), fworld::Reports());
    harness.window()->show();
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    QVERIFY(RowNamed(page->mToList, QStringLiteral("Combat Style")) != nullptr);
    QVERIFY2(!Texts(page->mToList, false).join(QLatin1Char('|')).contains(QStringLiteral("Dynamic Group")),
             qPrintable(Texts(page->mToList, false).join(QLatin1Char('|'))));

    QString caption;
    QStringList offered;
    bool picked = false;
    CharPageHarness::acceptNextModal([&](QDialog* dialog) {
        caption = dialog->windowTitle();
        if (auto* picker = qobject_cast<PickerMulti*>(dialog)) {
            offered = Texts(picker->GetFromList());
            picked = PickStyle(picker, QStringLiteral("Archery Combat Style"));
        }
    });
    QVERIFY(ClickRow(page->mToList, RowNamed(page->mToList, QStringLiteral("Combat Style"))));
    QCOMPARE(caption, QStringLiteral("Select Combat Style"));
    QCOMPARE(offered, (QStringList{QStringLiteral("Archery Combat Style"), QStringLiteral("Two-Weapon Combat Style")}));
    // The style chosen shows under the choice by its name.
    QVERIFY(picked);
    QTreeWidgetItem* style = RowNamed(page->mToList, QStringLiteral("Archery Combat Style"));
    QVERIFY(style != nullptr);
    QVERIFY(style->parent() != nullptr && style->parent()->text(0) == QStringLiteral("Combat Style"));
}

void BestiaryPagesTest::halfDragonTroll()
{
    using namespace bestiary_pages;
    FCRef<DCharacter> troll(fworld::Load(kTroll));
    QVERIFY(troll != nullptr);
    CharPageHarness harness(troll.get(), fworld::Reports());
    harness.window()->show();
    QCOMPARE(harness.frame()->GetMonsterHeader()->mMonsterType->text(), QStringLiteral("Giant"));
    auto* templates = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
    QVERIFY(templates != nullptr);
    QVERIFY(ApplyTemplate(templates, QStringLiteral("Half Dragon (Red)")));
    // The window's type is the template's, as the stat block gives it.
    QCOMPARE(harness.frame()->GetMonsterHeader()->mMonsterType->text(), QStringLiteral("Dragon"));
    // Large: wings, twice its land speed.
    const DChosenSpeed* fly = troll->GetSpeedPointer(4);
    QVERIFY(fly != nullptr);
    QCOMPARE(fly->GetSpeedValue(), 60);

    auto* features = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(features != nullptr);
    // A monster's page opens on its special attacks: the troll's rend and the cone of fire.
    QVERIFY2(Texts(features->mToList).contains(QStringLiteral("Breath weapon (cone of fire) 6d8 (DC 20)")),
             qPrintable(Texts(features->mToList).join(QLatin1Char('|'))));
    ShowFeatureList(features, 2);
    const QStringList qualities = Texts(features->mToList);
    QVERIFY2(qualities.contains(QStringLiteral("Immunity to fire")) &&
                 qualities.contains(QStringLiteral("Immunity to sleep and paralysis")),
             qPrintable(qualities.join(QLatin1Char('|'))));
}

void BestiaryPagesTest::youngBlackDragonFeatures()
{
    using namespace bestiary_pages;
    FCRef<DCharacter> dragon(fworld::Load(kYoungBlack));
    QVERIFY(dragon != nullptr);
    CharPageHarness harness(dragon.get(), fworld::Reports());
    harness.window()->show();
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    ShowFeatureList(page, 2);
    const QStringList qualities = Texts(page->mToList);
    for (const char* quality : {"Blindsense 60 ft.", "Darkvision 120 ft.", "Immunity to acid", "Immunity to sleep and paralysis",
                                "Low-light vision", "Water breathing"})
        QVERIFY2(qualities.contains(QString::fromLatin1(quality)), quality);
}

// File > New Monster's ankheg (3 HD, its block "Climb +8, Listen +6, Spot +3" with Alertness and
// Toughness; advancement "4 HD (Large); 5-9 HD (Huge)") advanced to 7 hit dice with the header's
// Advance button: the dialog lists both rows of its advancement, the number is typed, and the
// monster has 7 hit dice, its block's ranks and the 4 skill points of its 4 new dice (1 a die
// with Intelligence 1), 1 feat to choose (3 at 7 hit dice, 2 its own) and a challenge rating of 5
// (3, +1 for 4 dice of a magical beast, +1 for Huge).
void BestiaryPagesTest::advancingANewAnkheg()
{
    using namespace bestiary_pages;
    MonsterDialog dialog(nullptr, "MonsterDialog", true, 0);
    dialog.Setup(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(ClickRow(dialog.mRaceList, RowNamed(dialog.mRaceList, QStringLiteral("Ankheg"))));
    QTest::mouseClick(dialog.mOkButton, Qt::LeftButton);
    QVERIFY(dialog.GetCharacter() != nullptr);
    FCRef<DCharacter> ankheg = FCRetain(dialog.GetCharacter());
    // What the program does with the new monster before it opens its window.
    ankheg->AddInfoFlag(DCharacter::kInfoMonster);
    DHandBook::CharacterSetup(ankheg.get(), true);

    CharPageHarness harness(ankheg.get(), fworld::Reports());
    harness.window()->show();
    CharMonsterHeader* header = harness.frame()->GetMonsterHeader();
    QVERIFY(header != nullptr);
    QCOMPARE(header->mMonsterHD->text(), QStringLiteral("3"));
    auto* skills = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(skills != nullptr);
    QCOMPARE(skills->mPoints->text(), QStringLiteral("0"));

    QStringList rows;
    int lowest = 0;
    int highest = 0;
    bool shot = false;
    CharPageHarness::acceptNextModal([&](QDialog* modal) {
        auto* advance = qobject_cast<MonsterAdvanceDialog*>(modal);
        if (advance == nullptr)
            return;
        rows = Rows(advance->mToList);
        lowest = advance->mAdvanceHD->minimum();
        highest = advance->mAdvanceHD->maximum();
        advance->mAdvanceHD->setFocus();
        QTest::keyClick(advance->mAdvanceHD, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(advance->mAdvanceHD, QStringLiteral("7"));
        shot = SaveShot(advance, QStringLiteral("monster-advancement-ankheg"));
        QTest::mouseClick(advance->mOkButton, Qt::LeftButton);
    });
    QTest::mouseClick(header->mAdvanceButton, Qt::LeftButton);
    QVERIFY(shot);
    QCOMPARE(rows, (QStringList{QStringLiteral("4|4|Large"), QStringLiteral("5|9|Huge")}));
    QCOMPARE(lowest, 4);
    QCOMPARE(highest, 9);
    QCOMPARE(header->mMonsterHD->text(), QStringLiteral("7"));
    QCOMPARE(header->mMonsterSize->text(), QStringLiteral("Huge"));

    skills = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(skills != nullptr);
    QCOMPARE(skills->mPoints->text(), QStringLiteral("4"));
    for (const char* name : {"Climb", "Listen"}) {
        QTreeWidgetItem* row = RowNamed(skills->mList, QLatin1String(name));
        QVERIFY2(row != nullptr, name);
        QCOMPARE(row->text(CharSkillFrameBase::kColRanks), QStringLiteral("3"));
    }
    QVERIFY(SaveShot(harness.window(), QStringLiteral("monster-advanced-ankheg-skills")));
    auto* feats = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(feats != nullptr);
    QCOMPARE(feats->mPoints->text(), QStringLiteral("1"));
    auto* statBlock = harness.show<CharBlockFrame>(QStringLiteral("Stat Block"));
    QVERIFY(statBlock != nullptr);
    const QString block = statBlock->mStatBlock->toPlainText();
    QVERIFY2(block.contains(QStringLiteral("; CR 5; Huge Magical Beast; HD 7d10")), qPrintable(block.left(200)));
}

void BestiaryPagesTest::pictures()
{
    using namespace bestiary_pages;
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    {
        FCRef<DCharacter> troll(fworld::Load(kTroll));
        QVERIFY(troll != nullptr);
        CharPageHarness harness(troll.get(), fworld::Reports());
        harness.window()->show();
        auto* templates = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
        QVERIFY(templates != nullptr && ApplyTemplate(templates, QStringLiteral("Half Dragon (Red)")));
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/half-dragon-troll-templates.png")));
        auto* features = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
        QVERIFY(features != nullptr);
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/half-dragon-troll-attacks.png")));
    }
    {
        // A celestial wolf: the Templates page with the lich and the half-celestial refused, and
        // its block with the celestial's alignment, resistances and spell resistance.
        FCRef<DCharacter> wolf(fworld::Load(QStringLiteral("Core/Monsters/Fauna Register/Wolf.mon")));
        QVERIFY(wolf != nullptr);
        CharPageHarness harness(wolf.get(), fworld::Reports());
        harness.window()->show();
        auto* templates = harness.show<CharTemplateFrame>(QStringLiteral("Templates"));
        QVERIFY(templates != nullptr && ApplyTemplate(templates, QStringLiteral("Celestial")));
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/celestial-wolf-templates.png")));
        QVERIFY(harness.show<CharBlockFrame>(QStringLiteral("Stat Block")) != nullptr);
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/celestial-wolf-stat-block.png")));
    }
    {
        FCRef<DCharacter> dragon(fworld::Load(kYoungBlack));
        QVERIFY(dragon != nullptr);
        CharPageHarness harness(dragon.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
        QVERIFY(page != nullptr);
        ShowFeatureList(page, 2);
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/young-black-dragon-features.png")));
    }
    {
        FCRef<DCharacter> ranger(fworld::Load(kRanger));
        QVERIFY(ranger != nullptr);
        CharPageHarness harness(ranger.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
        QVERIFY(page != nullptr);
        bool saved = false;
        CharPageHarness::acceptNextModal([&](QDialog* dialog) {
            if (auto* picker = qobject_cast<PickerMulti*>(dialog))
                ClickRow(picker->GetFromList(), RowNamed(picker->GetFromList(), QStringLiteral("Archery Combat Style")));
            saved = Settled(dialog) && dialog->grab().save(folder + QStringLiteral("/ranger-combat-style-picker.png"));
            if (auto* picker = qobject_cast<PickerMulti*>(dialog))
                picker->mAddButton->click();
        });
        QVERIFY(ClickRow(page->mToList, RowNamed(page->mToList, QStringLiteral("Combat Style"))));
        QVERIFY(saved);
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/ranger-combat-style.png")));
    }
}
