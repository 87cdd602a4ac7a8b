#include "tests/editor-features/BestiaryPagesTest.h"

#include "core/records/DFeatureInfo.h"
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
#include "System/UIListItems.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"

#include <memory>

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
        if (features.GetAt(i) != nullptr && features.GetAt(i)->GetFeatureType() == DFeatureInfo::kFeatureDynamicGroup)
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

// Improved Natural Armor needs Con 13 and natural armor, Improved Natural Attack base attack
// +4 and a natural weapon: on the Feats page of a bestiary monster each is open (its row drawn as
// usable, Add on once it is clicked) exactly when the monster's block meets its needs.
void BestiaryPagesTest::naturalFeatsOpenAsTheBlockMeetsTheirNeeds()
{
    const struct
    {
        const char* monster;
        bool armor; // Con 13 and +1 natural armor or more
        bool attack; // base attack +4 and a natural weapon
    } cases[] = {
        {"Minotaur", true, true}, // Con 15, +5 natural, BAB +6, gore
        {"Owlbear", true, true}, // Con 21, +5 natural, BAB +5, claws and bite
        {"Wolf", true, false}, // Con 15, +2 natural, BAB +1
        {"Ogre", true, false}, // Con 15, +5 natural, BAB +3, no natural weapon
        {"Goblin, 1st-Level Warrior", false, false}, // no natural armor, BAB +1
    };
    for (const auto& each : cases) {
        const QString name = QLatin1String(each.monster);
        FCRef<DCharacter> monster(fworld::Load(QStringLiteral("Core/Monsters/Fauna Register/%1.mon").arg(name)));
        QVERIFY2(monster != nullptr, each.monster);
        CharPageHarness harness(monster.get(), fworld::Reports());
        harness.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
        auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
        QVERIFY(page != nullptr);
        const std::pair<const char*, bool> feats[] = {{"Improved Natural Armor", each.armor},
                                                      {"Improved Natural Attack", each.attack}};
        for (const auto& [feat, open] : feats) {
            const QString what = name + QStringLiteral(": ") + QLatin1String(feat);
            QTreeWidgetItem* row = nullptr;
            for (int i = 0; row == nullptr && i < page->mFromList->topLevelItemCount(); ++i)
                if (page->mFromList->topLevelItem(i)->text(0) == QLatin1String(feat))
                    row = page->mFromList->topLevelItem(i);
            QVERIFY2(row != nullptr, qPrintable(what));
            QVERIFY2((dynamic_cast<UIListViewItem*>(row)->GetItemState() == 0) == open, qPrintable(what));
            QVERIFY2(bool(row->flags() & Qt::ItemIsSelectable) == open, qPrintable(what));
            QVERIFY2(ClickRow(page->mFromList, row), qPrintable(what));
            QVERIFY2(page->mAddButton->isEnabled() == open, qPrintable(what));
        }
    }
}

// A feat that may be taken again stays chosen with Add on after an Add, so each click of Add takes
// it once more; a feat taken once only closes.
void BestiaryPagesTest::addStaysOnForAFeatTakenAgain()
{
    FCRef<DCharacter> minotaur(fworld::Load(QStringLiteral("Core/Monsters/Fauna Register/Minotaur.mon")));
    QVERIFY(minotaur != nullptr);
    CharPageHarness harness(minotaur.get(), fworld::Reports());
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    // Its feats are spent: the points may go below zero.
    QVERIFY(ClickCheckBox(page->chkAllowNegative));
    const struct
    {
        const char* feat;
        bool again;
    } cases[] = {{"Toughness", true}, {"Improved Natural Armor", true}, {"Iron Will", false}};
    for (const auto& each : cases) {
        const auto row = [&] {
            for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i)
                if (page->mFromList->topLevelItem(i)->text(0) == QLatin1String(each.feat))
                    return page->mFromList->topLevelItem(i);
            return static_cast<QTreeWidgetItem*>(nullptr);
        };
        QVERIFY2(row() != nullptr && ClickRow(page->mFromList, row()), each.feat);
        QVERIFY2(page->mAddButton->isEnabled(), each.feat);
        const int words = harness.words.size();
        QTest::mouseClick(page->mAddButton, Qt::LeftButton);
        QCOMPARE(harness.words.size(), words + 1);
        QVERIFY2(page->mAddButton->isEnabled() == each.again, each.feat);
        if (!each.again)
            continue;
        QVERIFY2(row()->isSelected(), each.feat);
        QTest::mouseClick(page->mAddButton, Qt::LeftButton);
        QCOMPARE(harness.words.size(), words + 2);
    }
}

// A 4th-level human bard on the Skills page: the kinds of Perform he opened stay open, and the kind
// he chose stays chosen, after Max Ranks, Add and Remove on them and Max Ranks on a skill that
// gives a synergy bonus (which fills the list again).
void BestiaryPagesTest::performKindsStayOpen()
{
    std::unique_ptr<odbc::PreparedStatement> query(
        DDatabase::GetConnection()->prepareStatement(QStringLiteral("SELECT [Guid] FROM [info Class] WHERE [Name]=?")));
    query->setString(1, QStringLiteral("Bard"));
    odbc::ResultSet* found = query->executeQuery();
    QVERIFY(found->next());
    const QUuid bardClass = found->getGUID(1);
    FCRef<DCharacter> bard(new DCharacter);
    DHandBook::SetupCharacterWithRace(bard.get(),
                                      DObjectManager::FindObject(kObjectSetRaces, FCString(QStringLiteral("Human")), kSetCore));
    for (int level = 1; level <= 4; ++level) {
        bard->AddHistory(bardClass, 1.0f);
        DHandBook::CharacterSetup(bard.get(), level == 1);
    }
    CharPageHarness harness(bard.get(), fworld::Reports());
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    auto* page = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(page != nullptr);
    const auto top = [page](const char* name) { return page->mList->findItems(QLatin1String(name), Qt::MatchExactly).value(0); };
    const auto kind = [&](const char* name) -> QTreeWidgetItem* {
        QTreeWidgetItem* perform = top("Perform");
        for (int i = 0; perform != nullptr && i < perform->childCount(); ++i)
            if (perform->child(i)->text(0) == QLatin1String(name))
                return perform->child(i);
        return nullptr;
    };
    QVERIFY(top("Perform") != nullptr && !top("Perform")->isExpanded());
    QVERIFY(ClickRow(page->mList, top("Perform")));
    QTest::keyClick(page->mList, Qt::Key_Right);
    QVERIFY(top("Perform")->isExpanded());
    const struct
    {
        const char* what;
        std::function<QTreeWidgetItem*()> row;
        QPushButton* button;
    } steps[] = {{"Max Ranks on Oratory", [&] { return kind("Oratory"); }, page->mMaxRanksButton},
                 {"Add on Sing", [&] { return kind("Sing"); }, page->mAddButton},
                 {"Remove on Sing", [&] { return kind("Sing"); }, page->mRemoveButton},
                 {"Max Ranks on Tumble", [&] { return top("Tumble"); }, page->mMaxRanksButton}};
    for (const auto& step : steps) {
        QVERIFY2(step.row() != nullptr && ClickRow(page->mList, step.row()), step.what);
        QVERIFY2(step.button->isEnabled(), step.what);
        QTest::mouseClick(step.button, Qt::LeftButton);
        QVERIFY2(top("Perform")->isExpanded(), step.what);
        QVERIFY2(step.row()->isSelected(), step.what);
    }
}

// A character never named, of the bestiary's minotaur race (six monstrous humanoid hit dice) with
// two fighter levels, is named by his race and class, "Minotaur Fighter", and his stat block's
// classes leave the racial hit dice to the race: "Ftr2", not "Monstrous Humanoid6/Ftr2".
void BestiaryPagesTest::unnamedCharacterOfAMonstrousRace()
{
    std::unique_ptr<odbc::PreparedStatement> query(
        DDatabase::GetConnection()->prepareStatement(QStringLiteral("SELECT [Guid] FROM [info Class] WHERE [Name]=?")));
    query->setString(1, QStringLiteral("Fighter"));
    odbc::ResultSet* found = query->executeQuery();
    QVERIFY(found->next());
    const QUuid fighterClass = found->getGUID(1);
    DFileObject* minotaur = DObjectManager::FindObject(kObjectSetRaces, FCString(QStringLiteral("Minotaur")), QUuid());
    QVERIFY(minotaur != nullptr);
    FCRef<DCharacter> character(new DCharacter);
    DHandBook::SetupCharacterWithRace(character.get(), minotaur);
    for (int level = 1; level <= 2; ++level) {
        character->AddHistory(fighterClass, 1.0f);
        DHandBook::CharacterSetup(character.get(), level == 1);
    }
    CharPageHarness harness(character.get(), fworld::Reports());
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QCOMPARE(harness.frame()->getDocumentName(), QStringLiteral("Minotaur Fighter"));
    auto* block = harness.show<CharBlockFrame>(QStringLiteral("Stat Block"));
    QVERIFY(block != nullptr);
    const QString text = block->mStatBlock->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("Ftr2")) && !text.contains(QStringLiteral("Humanoid6")), qPrintable(text.left(300)));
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
