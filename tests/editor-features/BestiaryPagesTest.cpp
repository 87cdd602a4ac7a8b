#include "tests/editor-features/BestiaryPagesTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/ClickRow.h"
#include "tests/editor-features/FeaturesWorld.h"
#include "editor/character/CharFeatureFrame.h"
#include "editor/character/CharHeader.h"
#include "editor/character/CharTemplateFrame.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSpeed.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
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
        QTest::qWait(200);
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/half-dragon-troll-templates.png")));
        auto* features = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
        QVERIFY(features != nullptr);
        QTest::qWait(200);
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/half-dragon-troll-attacks.png")));
    }
    {
        FCRef<DCharacter> dragon(fworld::Load(kYoungBlack));
        QVERIFY(dragon != nullptr);
        CharPageHarness harness(dragon.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
        QVERIFY(page != nullptr);
        ShowFeatureList(page, 2);
        QTest::qWait(200);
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
            QTest::qWait(300);
            saved = dialog->grab().save(folder + QStringLiteral("/ranger-combat-style-picker.png"));
            if (auto* picker = qobject_cast<PickerMulti*>(dialog))
                picker->mAddButton->click();
        });
        QVERIFY(ClickRow(page->mToList, RowNamed(page->mToList, QStringLiteral("Combat Style"))));
        QVERIFY(saved);
        QTest::qWait(200);
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/ranger-combat-style.png")));
    }
}
