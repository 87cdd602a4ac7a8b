/*
 * Tests a ranger's favoured enemies on the Features page, using pre-built characters loaded from
 * the world's Core/Characters folder. Unpick gives back a character's chosen enemies so the picker
 * has every choice to offer. PickNext and AddFromRow then drive the PickerMulti dialog that the
 * enemy button opens, and they note what it showed in a PickerSeen. PickedEnemies reads back what
 * was stored. A dialog handler has to be registered with the harness before the click that opens
 * the dialog. DDatabase::gameStyle is global state that init and cleanup reset to 0, and
 * fifthLevelRaisesOneEnemy raises it to 1.
 */
#include "tests/editor-features/RangerEnemiesTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/Settle.h"
#include "tests/editor-features/FeaturesWorld.h"
#include "editor/character/CharFeatureFrame.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeature.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"
#include "core/database/DDatabase.h"
#include "core/documents/DOutputXML.h"
#include "core/odbc/Odbc.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <QTest>

#include <memory>

namespace {

QString Prebuilt(const QString& className, const QString& level)
{
    // For example, ("Ranger", "5th") gives "Core/Characters/Human, Ranger, 5th Level.chr", which
    // fworld::Load resolves against the installation folder.
    return QStringLiteral("Core/Characters/Human, %1, %2 Level.chr").arg(className, level);
}

// The enemy kind of the name in [info Ranger Favored Enemy], or -1.
int EnemyId(const QString& name)
{
    // Count returns the first column of the first row, here the Id. It gives -1 when no kind has
    // that name or when the query fails.
    return fworld::Count(QStringLiteral("SELECT [Id] FROM [info Ranger Favored Enemy] WHERE [Name]='%1'").arg(name));
}

// The favoured enemies the character picked: enemy kind -> bonus.
QMap<int, int> PickedEnemies(DCharacter* character)
{
    QMap<int, int> enemies;
    // Feature array 1 holds the chosen features. A Favored Enemy entry keeps its enemy kind in
    // FeatureData and its bonus in FeatureData2. If the same kind appears twice, QMap::insert
    // keeps the bonus of the later entry.
    FCPointerArray<DChosenFeature>& picked = character->GetFeatureArray(1);
    for (int i = 0; i < picked.GetSize(); ++i) {
        DChosenFeature* feature = picked.GetAt(i);
        if (feature != nullptr && feature->GetFeatureGuid() == kFeatureFavoredEnemy)
            enemies.insert(feature->GetFeatureData(), feature->GetFeatureData2());
    }
    return enemies;
}

// The pre-built rangers' choices, in the order they are made.
const char* const kPrebuiltEnemies[] = {"Humanoid (Orc)", "Magical Beast", "Undead", "Giant", "Dragon"};

// Gives back the pre-built character's favoured enemies, so the page has every choice to offer.
void Unpick(DCharacter* character)
{
    // This is the class entry that grants the plural Favored Enemies feature. For a class without
    // it, such as a fighter, no entry matches the loop below, so RemoveChosenFeature is never
    // reached.
    DCharacterClass* entry = character->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid());
    FCPointerArray<DChosenFeature>& picked = character->GetFeatureArray(1);
    // Walking from the end keeps the indexes still to be visited valid if a removal shrinks the
    // array.
    for (int i = picked.GetSize() - 1; i >= 0; --i) {
        DChosenFeature* feature = picked.GetAt(i);
        if (feature != nullptr && feature->GetFeatureGuid() == kFeatureFavoredEnemy)
            DHandBook::RemoveChosenFeature(character, entry, feature, 1);
    }
}

// Walks the feat objects through InitObjectIterator and NextObject. Returns the guid of the first
// DFeatInfo whose name matches exactly, or a null QUuid when none does.
QUuid FeatNamed(const QString& name)
{
    Feat::getMap();
    Feat::InitObjectIterator();
    FCObject* object = nullptr;
    while (Feat::NextObject(&object))
        if (auto* info = dynamic_cast<DFeatInfo*>(object); info != nullptr && QString(info->GetFeatName()) == name)
            return info->GetFeatGuid();
    return QUuid();
}

// The requirement line of the feat that starts with the text; empty when there is none.
QString RequirementLine(DCharacter* character, const QUuid& feat, const QString& text)
{
    QStringList lines;
    // The true argument and the list pointer collect the feat's requirement lines. Each line is
    // searched for the text directly after a '>', as in "<FONT color=<2>>Variable: ...", and the
    // first line that matches wins.
    Feat::areRequirementsMet(character, true, feat, &lines);
    for (const QString& line : lines)
        if (line.contains(QLatin1Char('>') + text))
            return line;
    return QString();
}

// The points the picker shows.
int Points(PickerMulti* picker) { return picker->mPoints->text().toInt(); }

// Selects the from-list row of the text and adds it; false when the picker refuses it.
bool AddFromRow(PickerMulti* picker, const QString& text)
{
    QTreeWidget* from = picker->GetFromList();
    QTreeWidgetItemIterator it(from);
    for (; *it != nullptr; ++it) {
        // Skips rows that cannot be selected, as well as rows whose text does not start with the
        // given text.
        if (!(*it)->text(0).startsWith(text) || !((*it)->flags() & Qt::ItemIsSelectable))
            continue;
        from->clearSelection();
        from->setCurrentItem(*it);
        (*it)->setSelected(true);
        // FromItemSelected is called directly so that the Add button's state matches this row
        // before the button is read.
        picker->FromItemSelected(*it);
        // Only the first matching row is tried. If the picker refuses it, later rows with the same
        // prefix are not tried, and the row stays selected with nothing added.
        if (!picker->mAddButton->isEnabled())
            return false;
        picker->mAddButton->click();
        return true;
    }
    return false;
}

// Record of one picker run. The -1 values mean the picker was never reached. offered counts
// top-level rows only. added starts true and is ANDed with each add, so a single refusal leaves it
// false.
struct PickerSeen
{
    QString caption;
    int pickType = -1;
    int pointsBefore = -1;
    int pointsAfter = -1;
    int offered = 0;
    bool added = true;
};

// Runs the next picker: notes what it offers, adds the rows of the texts and accepts.
void PickNext(PickerSeen* seen, const QStringList& texts)
{
    // The handler writes through seen, so the PickerSeen must outlive the dialog. It is registered
    // here, before the click that opens the dialog.
    CharPageHarness::acceptNextModal([seen, texts](QDialog* dialog) {
        auto* picker = qobject_cast<PickerMulti*>(dialog);
        if (picker == nullptr)
            return;
        seen->caption = dialog->windowTitle();
        seen->pickType = picker->GetPickType();
        seen->pointsBefore = Points(picker);
        seen->offered = picker->GetFromList()->topLevelItemCount();
        for (const QString& text : texts)
            seen->added = AddFromRow(picker, text) && seen->added;
        seen->pointsAfter = Points(picker);
    });
}

} // namespace

// The style is reset to 0 before and after each test because fifthLevelRaisesOneEnemy sets it to
// 1.
void RangerEnemiesTest::init() { DDatabase::gameStyle = 0; }

void RangerEnemiesTest::cleanup() { DDatabase::gameStyle = 0; }

void RangerEnemiesTest::choicesFollowTheClassLevels_data()
{
    // level is the word used in the pre-built file name, for example "19th". choices is the number
    // of favoured enemies that file already holds: 1 at levels 1 to 4, 2 at 5, 4 at 19, 5 at 20,
    // and 0 for a fighter.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("choices");

    QTest::newRow("ranger 1") << QStringLiteral("Ranger") << QStringLiteral("1st") << 1;
    QTest::newRow("ranger 4") << QStringLiteral("Ranger") << QStringLiteral("4th") << 1;
    QTest::newRow("ranger 5") << QStringLiteral("Ranger") << QStringLiteral("5th") << 2;
    QTest::newRow("ranger 19") << QStringLiteral("Ranger") << QStringLiteral("19th") << 4;
    QTest::newRow("ranger 20") << QStringLiteral("Ranger") << QStringLiteral("20th") << 5;
    QTest::newRow("fighter 20") << QStringLiteral("Fighter") << QStringLiteral("20th") << 0;
}

void RangerEnemiesTest::choicesFollowTheClassLevels()
{
    QFETCH(QString, className);
    QFETCH(QString, level);
    QFETCH(int, choices);
    FCRef<DCharacter> held(fworld::Load(Prebuilt(className, level)));
    QVERIFY(held != nullptr);
    CharPageHarness harness(held.get(), fworld::Reports());
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    // The pre-built ranger has made every choice, the first kinds of a fixed order.
    QCOMPARE(page->mRangerEnemyCount->text(), QStringLiteral("0"));
    // The enemy button is enabled only for a character whose class gives at least one choice.
    QCOMPARE(page->mRangerEnemyButton->isEnabled(), choices > 0);
    // Picked under the revised rules of the bundled database, each enemy starts at +2; at every
    // fifth level one of them grows by 2 more (class_feature_effects.csv), for the pre-built
    // ranger the first.
    QMap<int, int> expected;
    for (int i = 0; i < choices; ++i)
        expected.insert(EnemyId(QString::fromLatin1(kPrebuiltEnemies[i])), i == 0 ? 2 + 2 * (level.chopped(2).toInt() / 5) : 2);
    QCOMPARE(PickedEnemies(held.get()), expected);
    QCOMPARE(held->GetVariable(6), choices);
    // Given back, they are the choices the class levels give.
    Unpick(held.get());
    QCOMPARE(PickedEnemies(held.get()).size(), 0);
    const DCharacterClass* entry = held->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid());
    // Once the choices are given back, the class entry's unspent bonus features equal the choices.
    // A character with no such entry counts as 0.
    QCOMPARE(entry != nullptr ? entry->GetBonusFeatures() - entry->GetSpentBonusFeatures() : 0, choices);
    // The favoured enemies are counted, never listed as features of their own.
    QTreeWidgetItemIterator it(page->mToList);
    for (; *it != nullptr; ++it)
        QVERIFY2(!(*it)->text(0).startsWith(QStringLiteral("Favored")), qPrintable((*it)->text(0)));
}

void RangerEnemiesTest::pickedEnemyIsStored()
{
    const int dragon = EnemyId(QStringLiteral("Dragon"));
    const int orcs = EnemyId(QStringLiteral("Humanoid (Orc)"));
    QVERIFY(dragon > 0 && orcs > 0);
    // The QTemporaryDir deletes its folder, and the saved character with it, when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Ranger.chr"));
    {
        FCRef<DCharacter> ranger(fworld::Load(Prebuilt(QStringLiteral("Ranger"), QStringLiteral("1st"))));
        QVERIFY(ranger != nullptr);
        Unpick(ranger.get());
        CharPageHarness harness(ranger.get(), fworld::Reports());
        auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
        QVERIFY(page != nullptr);

        // Only one kind fits the one choice: the second is refused.
        PickerSeen seen;
        // Dragon is added and takes the single point. The Orc row is then refused because no
        // points are left, so seen.added ends false.
        PickNext(&seen, {QStringLiteral("Dragon"), QStringLiteral("Humanoid (Orc)")});
        page->mRangerEnemyButton->click();
        QCOMPARE(seen.caption, QStringLiteral("Select Favored Enemy"));
        QCOMPARE(seen.pickType, 4);
        QCOMPARE(seen.pointsBefore, 1);
        QCOMPARE(seen.pointsAfter, 0);
        QVERIFY(!seen.added);
        QVERIFY(seen.offered >= 32);
        QCOMPARE(PickedEnemies(ranger.get()), (QMap<int, int>{{dragon, 0}}));
        QCOMPARE(page->mRangerEnemyCount->text(), QStringLiteral("0"));
        QTreeWidgetItemIterator it(page->mToList);
        QString shown;
        for (; *it != nullptr; ++it)
            if ((*it)->text(0).startsWith(QStringLiteral("Favored Enemy")))
                shown = (*it)->text(0);
        QCOMPARE(shown, QStringLiteral("Favored Enemy: Dragon (+1)"));
        // The file is saved while the pick is in place, so the reload below sees the stored enemy
        // and the spent bonus feature.
        QVERIFY(ranger->SaveToFile(FCString(path)));
    }
    FCRef<DCharacter> reloaded(DCharacter::CreateFromFile(FCString(path), false, nullptr));
    QVERIFY(reloaded != nullptr);
    QCOMPARE(PickedEnemies(reloaded.get()), (QMap<int, int>{{dragon, 0}}));
    const DCharacterClass* ranger = reloaded->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid());
    QVERIFY(ranger != nullptr);
    QCOMPARE(ranger->GetBonusFeatures(), 1);
    // After the reload, the one bonus feature the class gives is also counted as spent.
    QCOMPARE(ranger->GetSpentBonusFeatures(), 1);
    // The character sheet lists the enemy with its bonus among the class features, and the count
    // behind it as a named variable only.
    QString xml;
    QTextStream stream(&xml);
    writeCharacterXML(reloaded.get(), stream, FCString(), 0, false);
    stream.flush();
    const int from = xml.indexOf(QStringLiteral("<class-features>"));
    // This is the text from the opening <class-features> tag up to, but not including, its closing
    // tag.
    const QString features = xml.mid(from, xml.indexOf(QStringLiteral("</class-features>")) - from);
    QVERIFY2(features.contains(QStringLiteral("<feature>Favored Enemy: Dragon (+1)</feature>")), qPrintable(features));
    QVERIFY2(!features.contains(QStringLiteral("Favored Enemies")), qPrintable(features));
    // simplified() collapses whitespace, so the name and the value match even across line breaks
    // and indentation in the output.
    QVERIFY(xml.simplified().contains(QStringLiteral("<name>Favored Enemies</name> <value>1</value>")));
}

// A humanoid or outsider is a favoured enemy by its subtype: the picker offers "Humanoid (Orc)"
// and the other subtypes, and neither type of its own; every other kind it offers.
void RangerEnemiesTest::pickerOffersHumanoidsByTheirSubtypes()
{
    FCRef<DCharacter> ranger(fworld::Load(Prebuilt(QStringLiteral("Ranger"), QStringLiteral("1st"))));
    QVERIFY(ranger != nullptr);
    Unpick(ranger.get());
    CharPageHarness harness(ranger.get(), fworld::Reports());
    harness.window()->show();
    // The window is shown and exposed before QTest::mouseClick sends its events to the button.
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    QStringList offered;
    CharPageHarness::onNextModal(
        [&offered](QDialog* dialog) {
            if (auto* picker = qobject_cast<PickerMulti*>(dialog))
                for (int i = 0; i < picker->GetFromList()->topLevelItemCount(); ++i)
                    offered << picker->GetFromList()->topLevelItem(i)->text(0);
        },
        false);
    QTest::mouseClick(page->mRangerEnemyButton, Qt::LeftButton);
    QVERIFY(!offered.isEmpty());
    QStringList kinds;
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT Name FROM [info Ranger Favored Enemy]"));
    while (rows->next())
        kinds << rows->getString(1);
    // Both Humanoid and Outsider must be rows of the table, yet neither may be offered. They are
    // removed from kinds so the comparison below covers every other kind.
    for (const QString& type : {QStringLiteral("Humanoid"), QStringLiteral("Outsider")}) {
        QVERIFY(kinds.contains(type));
        QVERIFY2(!offered.contains(type), qPrintable(type));
        kinds.removeAll(type);
    }
    QVERIFY(offered.contains(QStringLiteral("Humanoid (Orc)")));
    QVERIFY(offered.contains(QStringLiteral("Outsider (Evil)")));
    // Both lists are sorted so that only their contents are compared, not their order.
    offered.sort();
    kinds.sort();
    QCOMPARE(offered, kinds);
}

void RangerEnemiesTest::fifthLevelRaisesOneEnemy()
{
    // The additional bonus is chosen in the rules' alternative game style.
    DDatabase::gameStyle = 1;
    const int giants = EnemyId(QStringLiteral("Giant"));
    const int orcs = EnemyId(QStringLiteral("Humanoid (Orc)"));
    FCRef<DCharacter> ranger(fworld::Load(Prebuilt(QStringLiteral("Ranger"), QStringLiteral("5th"))));
    QVERIFY(ranger != nullptr);
    Unpick(ranger.get());
    CharPageHarness harness(ranger.get(), fworld::Reports());
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    // With the choices given back, a level 5 ranger has 2 enemies left to pick.
    QCOMPARE(page->mRangerEnemyCount->text(), QStringLiteral("2"));

    PickerSeen enemies;
    PickerSeen bonus;
    // The second PickNext is registered inside the first dialog's handler so it catches the
    // additional-bonus dialog that opens after this one is accepted.
    CharPageHarness::acceptNextModal([&enemies, &bonus](QDialog* dialog) {
        auto* picker = qobject_cast<PickerMulti*>(dialog);
        if (picker == nullptr)
            return;
        enemies.pointsBefore = Points(picker);
        // && stops at the first refusal, so Orc is tried only if Giant was added.
        enemies.added = AddFromRow(picker, QStringLiteral("Giant")) && AddFromRow(picker, QStringLiteral("Humanoid (Orc)"));
        enemies.pointsAfter = Points(picker);
        // The additional bonus follows once this one is accepted.
        PickNext(&bonus, {QStringLiteral("Favored Enemy: Humanoid (Orc)")});
    });
    page->mRangerEnemyButton->click();
    QVERIFY(enemies.added);
    QCOMPARE(enemies.pointsBefore, 2);
    QCOMPARE(enemies.pointsAfter, 0);
    QCOMPARE(bonus.caption, QStringLiteral("Select Favored Enemy for Additional Bonus"));
    QCOMPARE(bonus.pickType, 14);
    QCOMPARE(bonus.pointsBefore, 1);
    QVERIFY(bonus.added);
    QCOMPARE(bonus.pointsAfter, 0);
    // Each enemy is stored at +2, and the additional bonus raises Orc by 2 more: 2+2 gives 4.
    QCOMPARE(PickedEnemies(ranger.get()), (QMap<int, int>{{giants, 2}, {orcs, 4}}));
    QCOMPARE(page->mRangerEnemyCount->text(), QStringLiteral("0"));
}

void RangerEnemiesTest::epicFeatsNeedFiveEnemies()
{
    // Case pairs a pre-built file with whether it should meet the five-enemy requirement.
    struct Case
    {
        const char* className;
        const char* level;
        bool met;
    };
    // Per the choices table above, the 20th-level ranger holds 5 enemies, the 19th-level ranger 4,
    // and the fighter none.
    const Case cases[] = {{"Ranger", "20th", true}, {"Ranger", "19th", false}, {"Fighter", "20th", false}};
    for (const char* name : {"Bane of Enemies", "Death of Enemies", "Improved Favored Enemy"}) {
        const QUuid feat = FeatNamed(QString::fromLatin1(name));
        QVERIFY2(!feat.isNull(), name);
        for (const Case& c : cases) {
            FCRef<DCharacter> held(fworld::Load(Prebuilt(QString::fromLatin1(c.className), QString::fromLatin1(c.level))));
            QVERIFY(held != nullptr);
            const QString line = RequirementLine(held.get(), feat, QStringLiteral("Variable:"));
            // Each epic feat's requirement line must name the Favored Enemies variable with ">=
            // 5".
            QVERIFY2(line.contains(QStringLiteral("Favored Enemies")) && line.contains(QStringLiteral(">= 5")),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), line)));
            // A met requirement line begins with the colour tag carrying <2>, and an unmet one
            // with <3>.
            const QString colour = c.met ? QStringLiteral("<FONT color=<2>>") : QStringLiteral("<FONT color=<3>>");
            QVERIFY2(line.startsWith(colour),
                     qPrintable(QStringLiteral("%1, %2 %3: %4")
                                    .arg(QLatin1String(name), QLatin1String(c.className), QLatin1String(c.level), line)));
        }
    }
}

void RangerEnemiesTest::pictures()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    // Screenshots are written only when the folder variable is set. Otherwise the test is skipped.
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    FCRef<DCharacter> ranger(fworld::Load(Prebuilt(QStringLiteral("Ranger"), QStringLiteral("5th"))));
    QVERIFY(ranger != nullptr);
    Unpick(ranger.get());
    CharPageHarness harness(ranger.get(), fworld::Reports());
    harness.window()->show();
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    bool saved = false;
    CharPageHarness::onNextModal(
        [&saved, folder](QDialog* dialog) {
            if (auto* picker = qobject_cast<PickerMulti*>(dialog))
                AddFromRow(picker, QStringLiteral("Giant"));
            // The dialog is grabbed only once Settled reports it ready. saved is true only if both
            // the settling and the save succeed.
            saved = Settled(dialog) && dialog->grab().save(folder + QStringLiteral("/features-favored-enemy-picker.png"));
        },
        false);
    page->mRangerEnemyButton->click();
    // This also fails if the handler never ran, since saved then stays false.
    QVERIFY(saved);
}
