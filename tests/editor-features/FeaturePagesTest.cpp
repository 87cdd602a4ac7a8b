/*
 * Tests the character window's Features, Schools, God & Domains, Skills, Feats and Companions
 * pages against the bundled rules database and pre-built character documents. Each test loads or
 * builds a DCharacter, shapes it directly through DCharacter and DHandBook, opens one page in a
 * CharPageHarness, then drives the page by mouse clicks or direct slot calls and checks both the
 * widgets and the character. The helpers below read GUIDs by SQL, find tree rows by text prefix,
 * read row states, and count the change words and "Query failed" reports the harness records.
 * DDatabase::gameStyle is global state that several tests set, so init and cleanup put it back to
 * 0 around each test.
 */
#include "tests/editor-features/FeaturePagesTest.h"

#include "tests/common/Shot.h"
#include "tests/common/Settle.h"
#include "tests/common/CharPageHarness.h"
#include "System/DOptions.h"
#include "tests/common/ClickRow.h"
#include "tests/common/FactsTable.h"
#include "tests/editor-features/FeaturesWorld.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIListItems.h"
#include "editor/character/CharAnimalFrame.h"
#include "editor/character/CharFeatFrame.h"
#include "editor/character/CharFeatureFrame.h"
#include "editor/character/CharGodDomainFrame.h"
#include "editor/character/CharHeader.h"
#include "editor/character/CharSchoolFrame.h"
#include "editor/character/CharSkillFrame.h"
#include "editor/character/CharWindow.h"
#include "editor/character/CharWindowFrame.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenDomain.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRecordNames.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QHeaderView>
#include <QTest>
#include <memory>
#include <vector>

namespace {

// Relative paths of pre-built documents opened by fworld::Load. Several tests depend on what these
// documents already hold, such as the druid's and the wizard's one animal, and check it where they
// rely on it.
const QString kFighter = QStringLiteral("Core/Characters/Human, Fighter, 1st Level.chr");
const QString kWizard = QStringLiteral("Core/Characters/Human, Wizard, 5th Level.chr");
const QString kCleric = QStringLiteral("Core/Characters/Human, Cleric, 5th Level.chr");
const QString kDruid = QStringLiteral("Core/Characters/Human, Druid, 5th Level.chr");
const QString kRanger = QStringLiteral("Core/Characters/Human, Ranger, 5th Level.chr");
const QString kRogue = QStringLiteral("Core/Characters/Human, Rogue, 5th Level.chr");
// A monster document rather than a character, used to see how the Features page opens for a
// creature with no class levels.
const QString kWolf = QStringLiteral("Core/Monsters/Fauna Register/Wolf.mon");

// The first row, at any depth, whose first column starts with the text.
QTreeWidgetItem* FindRow(QTreeWidget* view, const QString& text)
{
    // QTreeWidgetItemIterator walks every row depth-first in display order, children included, so
    // a match can be a child under an earlier heading. Because the match is by prefix,
    // FindRow(view, "Wolf") also returns a row such as "Wolf's Pup" if that row comes first, so
    // callers depend on list order.
    QTreeWidgetItemIterator it(view);
    for (; *it != nullptr; ++it)
        if ((*it)->text(0).startsWith(text))
            return *it;
    // Null when no row matches. Several callers pass the result straight to State, ClickRow or
    // setCurrentItem without checking it.
    return nullptr;
}

// Reads the state of rows that are UIItemBase items. Any other item, or a null row (dynamic_cast
// of null gives null), gives -1. In these tests 0 is a row that can be chosen and 1 a greyed row.
int State(QTreeWidgetItem* row)
{
    auto* item = dynamic_cast<UIItemBase*>(row);
    return item != nullptr ? item->GetItemState() : -1;
}

// Runs the query and returns the first column of the first row as a GUID. No row, or any
// std::exception from the connection, statement or result set, gives a null QUuid, so callers test
// isNull to find a missing record.
QUuid GuidOf(const QString& sql)
{
    try {
        // Both the statement and the result set are held by unique_ptr, so they are freed on the
        // normal return and when an exception leaves the try block.
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        std::unique_ptr<odbc::ResultSet> rows(statement->executeQuery(sql));
        return rows->next() ? rows->getGUID(1) : QUuid();
    } catch (const std::exception&) {
        return QUuid();
    }
}

// An empty name maps to a null GUID without querying, which is how the "no school" rows of
// schoolAllowances clear the wizard's school.
QUuid School(const QString& name)
{
    return name.isEmpty() ? QUuid()
                          : GuidOf(QStringLiteral("SELECT [Guid] FROM [info Spell Schools] WHERE [Name]='%1'").arg(name));
}

// Walks the character's classes by position and compares the full name from the class info
// exactly. Entries with no class info are skipped; the first match wins, and null means the
// character has no such class.
DCharacterClass* ClassNamed(DCharacter* character, const QString& name)
{
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        const DClassInfo* info = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
        if (info != nullptr && QString(info->GetClassFullName()) == name)
            return entry;
    }
    return nullptr;
}

// Builds one chosen-feature entry from the four values and adds it to the character. The type is
// cast to DFeatureType as given, so tests pass raw type numbers here.
void AddFeature(DCharacter* character, const QUuid& feature, int type, const QUuid& classGuid, const QUuid& data)
{
    FCRef<DChosenFeature> chosen(new DChosenFeature);
    chosen->SetFeatureGuid(feature);
    chosen->SetFeatureType(DFeatureType(type));
    chosen->SetClassGuid(classGuid);
    chosen->SetFeatureDataGuid(data);
    character->AddFeature(chosen.get(), 0);
}

// Packs an integer into the first 32-bit field of a GUID with every other field zero, because a
// feature's data is stored as a GUID. Number(1) gives {00000001-0000-0000-0000-000000000000}.
QUuid Number(int value) { return QUuid(uint(value), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

// Counts the change words the harness recorded as coming from the given page. With wordPages
// {kFeatures, kSkills, kFeatures}, WordsFrom(harness, kFeatures) is 2.
int WordsFrom(const CharPageHarness& harness, int page)
{
    int count = 0;
    for (int i = 0; i < harness.wordPages.size(); ++i)
        count += harness.wordPages.at(i) == page ? 1 : 0;
    return count;
}

// Counts the reports titled "Query failed" that the harness collected. Most tests expect 0 to show
// a page filled without a database error; refusingDatabaseWarnsOnce expects an exact number.
int QueryFailures(const CharPageHarness& harness)
{
    int count = 0;
    for (const FCReport::Message& message : harness.reports())
        count += message.title == QStringLiteral("Query failed") ? 1 : 0;
    return count;
}

// The bundled cleric chooses two domains at first level.
void GiveClericsTwoDomains()
{
    // Changes nothing: it sums the Data of the cleric's level-1 class features of type 17 and
    // requires 2. The God & Domains tests rely on that sum for the "2" in mPoints and for
    // GetAvailableDomainCount.
    QCOMPARE(fworld::Count(QStringLiteral("SELECT SUM(r.[Data]) FROM [info Class Features] r, [info Features] f, "
                                          "[info Class] c WHERE f.[Guid]=r.[FeatureId] AND c.[Guid]=r.[ClassId] "
                                          "AND c.[Name]='Cleric' AND f.[Type]=17 AND r.[Level]=1")),
             2);
}

// Levels of the class taken one at a time, as the level advance takes them.
void AddLevels(DCharacter* character, const QString& className, int count)
{
    // The class GUID is read once by name. Each pass adds a history entry of one level and reruns
    // CharacterSetup with false, so every level is set up as a later level, never as the first.
    const QUuid classGuid = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Class] WHERE [Name]='%1'").arg(className));
    for (int i = 0; i < count; ++i) {
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character, false);
    }
}

// The feature rows under the class's heading.
QStringList RowsUnder(QTreeWidget* view, const QString& heading)
{
    // Only top-level rows whose text equals the heading exactly are used, and only their direct
    // children are collected. If two headings have the same text, the rows of both are returned in
    // order.
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == heading)
            for (int c = 0; c < view->topLevelItem(i)->childCount(); ++c)
                texts.append(view->topLevelItem(i)->child(c)->text(0));
    return texts;
}

// Collects each entry's item data as an int, in combo order, ignoring the text. An entry with no
// int data gives 0.
QList<int> ComboData(QComboBox* box)
{
    QList<int> data;
    for (int i = 0; i < box->count(); ++i)
        data.append(box->itemData(i).toInt());
    return data;
}

// Gives back the animals a pre-built character has from his class, so the Companions page has
// its choice to offer again.
void ReleaseAnimals(DCharacter* character)
{
    // Walks from the last animal to the first so that removing one does not shift the indexes
    // still to be visited.
    for (int i = character->GetAnimalCount() - 1; i >= 0; --i)
        if (DChosenAnimal* animal = character->GetAnimalAtIndex(i))
            DHandBook::RemoveCharacterAnimal(character, animal, true);
}

} // namespace

// gameStyle is a static shared by every test; each test starts from 0.
void FeaturePagesTest::init() { DDatabase::gameStyle = 0; }

// Reset again after each test, including one that failed after setting style 1, so the style does
// not carry into whatever runs next in the same process.
void FeaturePagesTest::cleanup() { DDatabase::gameStyle = 0; }

void FeaturePagesTest::monsterOpensOnItsSpecialAttacks()
{
    // A monster opens its Features page on list type 1, with the combo's current data agreeing, a
    // filled list and neither picker shown.
    FCRef<DCharacter> wolf(fworld::Load(kWolf));
    QVERIFY(wolf != nullptr);
    CharPageHarness harness(wolf.get(), fworld::Reports());
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->GetFeatureListType(), 1);
    QCOMPARE(Util::GetCurrentItemData(page->mFeatureType), 1);
    QVERIFY(page->mToList->topLevelItemCount() > 0);
    QVERIFY(page->mClassPickFrame->isHidden());
    QVERIFY(page->mRacePickFrame->isHidden());

    // Racial features show the racial picker; special qualities neither picker.
    page->FeatureTypeChanged(Util::SetCurrentItemWithData(page->mFeatureType, 3));
    // FeatureTypeChanged is called directly with the index that selecting data 3 returns, so the
    // page is switched without user input.
    QCOMPARE(page->GetFeatureListType(), 3);
    QVERIFY(!page->mRacePickFrame->isHidden());
    QVERIFY(page->mClassPickFrame->isHidden());
    page->FeatureTypeChanged(Util::SetCurrentItemWithData(page->mFeatureType, 2));
    QVERIFY(page->mRacePickFrame->isHidden());
    QVERIFY(page->mClassPickFrame->isHidden());
    QCOMPARE(QueryFailures(harness), 0);
}

// Checks that several entries of one feature merge into one row whose text ends with the merged
// count.
void FeaturePagesTest::featureCountsMerge()
{
    FCRef<DCharacter> fighter(fworld::Load(kFighter));
    QVERIFY(fighter != nullptr);
    DCharacterClass* fighterClass = ClassNamed(fighter.get(), QStringLiteral("Fighter"));
    QVERIFY(fighterClass != nullptr);
    // Any two different named features serve: the alphabetically first and last. Only their
    // difference matters, which the next check makes sure of.
    const QUuid counted = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Features] WHERE [Name]<>'' ORDER BY [Name] LIMIT 1"));
    const QUuid signedOne =
        GuidOf(QStringLiteral("SELECT [Guid] FROM [info Features] WHERE [Name]<>'' ORDER BY [Name] DESC LIMIT 1"));
    QVERIFY(!counted.isNull() && !signedOne.isNull() && counted != signedOne);
    // Two entries of each, data 1; the second feature counts with its sign.
    // Between them a feature of type 30, which adds to the row's count and has no row of its own.
    AddFeature(fighter.get(), counted, 5, fighterClass->GetClassGuid(), Number(1));
    AddFeature(fighter.get(), signedOne, 20, fighterClass->GetClassGuid(), Number(1));
    AddFeature(fighter.get(), counted, 30, fighterClass->GetClassGuid(), Number(1));
    AddFeature(fighter.get(), counted, 5, fighterClass->GetClassGuid(), Number(1));
    AddFeature(fighter.get(), signedOne, 20, fighterClass->GetClassGuid(), Number(1));

    CharPageHarness harness(fighter.get(), fworld::Reports());
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    // A character with classes opens on list type 0, where the class picker frame is shown.
    QCOMPARE(page->GetFeatureListType(), 0);
    QVERIFY(!page->mClassPickFrame->isHidden());
    // Class features are grouped under a heading row named for the class; the prefix match finds
    // it.
    QTreeWidgetItem* heading = FindRow(page->mToList, QStringLiteral("Fighter"));
    QVERIFY(heading != nullptr);
    int countedRows = 0;
    int signedRows = 0;
    for (int i = 0; i < heading->childCount(); ++i) {
        auto* row = dynamic_cast<ChosenFeatureItem*>(heading->child(i));
        // Rows that are not chosen-feature items, or carry no feature, are not counted.
        if (row == nullptr || row->GetChosenFeature() == nullptr)
            continue;
        if (row->GetChosenFeature()->GetFeatureGuid() == counted) {
            ++countedRows;
            QCOMPARE(row->GetCount(), 3);
            QVERIFY2(row->text(0).endsWith(QStringLiteral(" (3)")), qPrintable(row->text(0)));
        } else if (row->GetChosenFeature()->GetFeatureGuid() == signedOne) {
            ++signedRows;
            QCOMPARE(row->GetCount(), 2);
            QVERIFY2(row->text(0).endsWith(QStringLiteral(" (+2)")), qPrintable(row->text(0)));
        }
    }
    // Exactly one row for each feature, however many entries it has.
    QCOMPARE(countedRows, 1);
    QCOMPARE(signedRows, 1);
}

void FeaturePagesTest::sneakAttackOfTwoClassesShowsTheSum()
{
    // Rogue 5 (+3d6) who became an assassin 3 (+2d6): each class shows its own and the sum.
    FCRef<DCharacter> rogue(fworld::Load(kRogue));
    QVERIFY(rogue != nullptr);
    // Three assassin levels, added one at a time, on top of the document's five rogue levels.
    AddLevels(rogue.get(), QStringLiteral("Assassin"), 3);
    CharPageHarness harness(rogue.get(), fworld::Reports());
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    // QStringList::contains compares whole strings, so these checks need the row text exactly.
    // Traced: the rogue's +3d6 and the assassin's +2d6 make the total +5d6, shown on both rows.
    const QStringList ofRogue = RowsUnder(page->mToList, QStringLiteral("Rogue"));
    const QStringList ofAssassin = RowsUnder(page->mToList, QStringLiteral("Assassin"));
    QVERIFY2(ofRogue.contains(QStringLiteral("Sneak attack +3d6 (total +5d6)")), qPrintable(ofRogue.join(QLatin1Char('|'))));
    QVERIFY2(ofAssassin.contains(QStringLiteral("Sneak attack +2d6 (total +5d6)")),
             qPrintable(ofAssassin.join(QLatin1Char('|'))));
    // The assassin's uncanny dodge comes on top of the rogue's: improved.
    QVERIFY(ofRogue.contains(QStringLiteral("Uncanny Dodge")));
    QVERIFY(ofAssassin.contains(QStringLiteral("Improved Uncanny Dodge")));
    // Exact comparison again: the plain "Uncanny Dodge" must not appear under Assassin, while
    // "Improved Uncanny Dodge" must.
    QVERIFY(!ofAssassin.contains(QStringLiteral("Uncanny Dodge")));
    QCOMPARE(QueryFailures(harness), 0);
}

// Three favored-enemy entries under the fighter, whose bonus texts count down in list order.
void FeaturePagesTest::favoredEnemiesCountDown()
{
    FCRef<DCharacter> fighter(fworld::Load(kFighter));
    DCharacterClass* fighterClass = ClassNamed(fighter.get(), QStringLiteral("Fighter"));
    QVERIFY(fighterClass != nullptr);
    const QUuid fighterGuid = fighterClass->GetClassGuid();
    // One Favored Enemies entry with a null data GUID, then three Favored Enemy entries whose data
    // GUIDs differ in their first field only, so the three are not merged into one row.
    AddFeature(fighter.get(), kFeatureFavoredEnemies, 0, fighterGuid, QUuid());
    for (int i = 1; i <= 3; ++i)
        AddFeature(fighter.get(), kFeatureFavoredEnemy, 0, fighterGuid,
                   QUuid(0xe0000000u + uint(i), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    // Three bonus features marked as spent, one for each of the three entries.
    fighterClass->SetSpentBonusFeatures(3);

    CharPageHarness harness(fighter.get(), fworld::Reports());
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    QStringList endings;
    QTreeWidgetItemIterator it(page->mToList);
    for (; *it != nullptr; ++it) {
        auto* row = dynamic_cast<ChosenFeatureItem*>(*it);
        if (row != nullptr && row->GetChosenFeature() != nullptr &&
            row->GetChosenFeature()->GetFeatureGuid() == kFeatureFavoredEnemy)
            endings.append(row->text(0).section(QLatin1Char('('), -1));
    }
    // The first listed entry has +3, the next +2 and the last +1.
    QCOMPARE(endings, QStringList({QStringLiteral("+3)"), QStringLiteral("+2)"), QStringLiteral("+1)")}));
}

void FeaturePagesTest::classPickerAcceptedAndCancelled()
{
    FCRef<DCharacter> fighter(fworld::Load(kFighter));
    DCharacterClass* fighterClass = ClassNamed(fighter.get(), QStringLiteral("Fighter"));
    QVERIFY(fighterClass != nullptr);
    AddFeature(fighter.get(), kFeatureFavoredEnemies, 0, fighterClass->GetClassGuid(), QUuid());
    // Two bonus features with one spent leave 1, which the count label shows and which keeps the
    // picker button enabled.
    fighterClass->SetBonusFeatures(2);
    fighterClass->SetSpentBonusFeatures(1);

    CharPageHarness harness(fighter.get(), fworld::Reports());
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->mRangerEnemyCount->text(), QStringLiteral("1"));
    QVERIFY(page->mRangerEnemyButton->isEnabled());
    // The other class pickers have nothing to offer this fighter.
    QCOMPARE(page->mBardWeaponCount->text(), QStringLiteral("0"));
    QVERIFY(!page->mBardWeaponButton->isEnabled());

    QString caption;
    harness.clearRecords();
    // The callback only records the dialog's caption; the dialog is then left without accepting,
    // and the page records no word from the Features page.
    CharPageHarness::onNextModal([&caption](QDialog* dialog) { caption = dialog->windowTitle(); }, false);
    page->mRangerEnemyButton->click();
    QCOMPARE(caption, QStringLiteral("Select Favored Enemy"));
    QCOMPARE(WordsFrom(harness, CharPages::kFeatures), 0);

    // This time the dialog is accepted: the Features page records exactly one word, and the last
    // word recorded is 0.
    CharPageHarness::acceptNextModal();
    page->mRangerEnemyButton->click();
    QCOMPARE(WordsFrom(harness, CharPages::kFeatures), 1);
    QCOMPARE(harness.words.last(), 0);
}

void FeaturePagesTest::schoolAllowances_data()
{
    // Columns: the game style, the specialist school (empty for none), one prohibited school
    // (empty for none), and the numbers the prohibited-count combo must offer, in order.
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("prohibited");
    QTest::addColumn<QList<int>>("offered");

    QTest::newRow("no school") << 0 << QString() << QString() << QList<int>{1, 2, 3};
    QTest::newRow("no school, style 1") << 1 << QString() << QString() << QList<int>{1, 2};
    QTest::newRow("diviner") << 0 << QStringLiteral("Divination") << QString() << QList<int>{1};
    QTest::newRow("diviner, style 1") << 1 << QStringLiteral("Divination") << QString() << QList<int>{1};
    QTest::newRow("evoker") << 0 << QStringLiteral("Evocation") << QString() << QList<int>{1, 2};
    // With a school already given up, the offer depends on which one: giving up Divination leaves
    // only 2, giving up Abjuration only 1.
    QTest::newRow("evoker giving up divination")
        << 0 << QStringLiteral("Evocation") << QStringLiteral("Divination") << QList<int>{2};
    QTest::newRow("evoker giving up abjuration")
        << 0 << QStringLiteral("Evocation") << QStringLiteral("Abjuration") << QList<int>{1};
    QTest::newRow("evoker, style 1") << 1 << QStringLiteral("Evocation") << QString() << QList<int>{2};
    QTest::newRow("universal") << 0 << QStringLiteral("Universal") << QString() << QList<int>{1, 2, 3};
    // Under style 1 a universal wizard is offered no number at all, an empty list.
    QTest::newRow("universal, style 1") << 1 << QStringLiteral("Universal") << QString() << QList<int>{};
}

void FeaturePagesTest::schoolAllowances()
{
    QFETCH(int, style);
    QFETCH(QString, school);
    QFETCH(QString, prohibited);
    QFETCH(QList<int>, offered);
    // Set before the document is loaded and the page built; cleanup restores 0.
    DDatabase::gameStyle = style;
    FCRef<DCharacter> wizard(fworld::Load(kWizard));
    QVERIFY(wizard != nullptr);
    // The school and prohibitions below are set with the wizard as the active class.
    wizard->SetActiveClassId(kClassWizard);
    wizard->SetSchool(School(school));
    // Fails here when a school name in the data is not found, rather than later as a mismatched
    // offer.
    QCOMPARE(wizard->GetSchool().isNull(), school.isEmpty());
    wizard->RemoveAllProhibitedSchools();
    if (!prohibited.isEmpty())
        wizard->AddProhibitedSchool(School(prohibited));
    // The stored count is 2 whatever the row, so the page showing fewer options must not rewrite
    // it, as the checks after the page opens show.
    wizard->SetNumProhibitedSchools(2);

    CharPageHarness harness(wizard.get(), fworld::Reports());
    auto* page = harness.show<CharSchoolFrame>(QStringLiteral("Schools"));
    QVERIFY(page != nullptr);
    QCOMPARE(ComboData(page->mNumProhibited), offered);
    // Showing the page leaves the character as it was.
    QCOMPARE(wizard->GetNumProhibitedSchools(), 2);
    QCOMPARE(wizard->GetProhibitedSchoolCount(), prohibited.isEmpty() ? 0 : 1);
    // Opening the page records no word from the Schools page.
    QCOMPARE(WordsFrom(harness, CharPages::kSchools), 0);
    QCOMPARE(QueryFailures(harness), 0);
}

void FeaturePagesTest::choosingTheNumberResetsProhibitedSchools()
{
    FCRef<DCharacter> wizard(fworld::Load(kWizard));
    wizard->SetActiveClassId(kClassWizard);
    wizard->SetSchool(School(QStringLiteral("Divination")));
    wizard->RemoveAllProhibitedSchools();
    wizard->AddProhibitedSchool(School(QStringLiteral("Abjuration")));
    wizard->AddProhibitedSchool(School(QStringLiteral("Necromancy")));
    wizard->SetNumProhibitedSchools(2);

    CharPageHarness harness(wizard.get(), fworld::Reports());
    auto* page = harness.show<CharSchoolFrame>(QStringLiteral("Schools"));
    QVERIFY(page != nullptr);
    // The specialist school is the one row of mToList and the two prohibited schools fill
    // mToList2.
    QCOMPARE(page->mToList->topLevelItemCount(), 1);
    QCOMPARE(page->mToList2->topLevelItemCount(), 2);
    // A diviner under style 0 is offered only 1, as in the "diviner" row of schoolAllowances,
    // while the stored 2 stays until the user chooses.
    QCOMPARE(ComboData(page->mNumProhibited), QList<int>{1});
    QCOMPARE(wizard->GetNumProhibitedSchools(), 2);
    // A specialist school taken: every school of the from list is greyed.
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i)
        QCOMPARE(State(page->mFromList->topLevelItem(i)), 1);

    // The user's choice of the number, by the mouse: stored, and the prohibited schools emptied.
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // Entry 0 is the only entry, with data 1. The click stores 1, empties the prohibited schools
    // and records one kNoChange word.
    QVERIFY(ClickComboEntry(page->mNumProhibited, page->mNumProhibited->itemText(0)));
    QCOMPARE(wizard->GetNumProhibitedSchools(), 1);
    QCOMPARE(wizard->GetProhibitedSchoolCount(), 0);
    QCOMPARE(page->mToList2->topLevelItemCount(), 0);
    QCOMPARE(harness.words, ChangeList{kNoChange});

    // Dropping the school lifts the prohibitions and frees the from list.
    QVERIFY(ClickRow(page->mToList, page->mToList->topLevelItem(0)));
    QTest::mouseClick(page->mRemoveButton, Qt::LeftButton);
    QVERIFY(!wizard->HasPickedSchool());
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    QTreeWidgetItem* evocation = FindRow(page->mFromList, QStringLiteral("Evocation"));
    QVERIFY(evocation != nullptr);
    // With no specialist school, Evocation in the from list can be chosen again.
    QCOMPARE(State(evocation), 0);
    // HandleChanges with no flags leaves none; after kChangeEverything the page marks itself as
    // needing an update.
    page->HandleChanges();
    QCOMPARE(page->GetChangeFlags(), kNoChange);
    page->AddChangeFlags(DCharacter::kChangeEverything);
    page->HandleChanges();
    QVERIFY(page->NeedsUpdate());
}

void FeaturePagesTest::deitiesAndDomains()
{
    GiveClericsTwoDomains();
    FCRef<DCharacter> cleric(fworld::Load(kCleric));
    QVERIFY(cleric != nullptr);
    // God and domains are cleared so the counts start from the two domains the class grants.
    cleric->SetAlignmentId(9);
    cleric->SetGod(QUuid());
    while (cleric->GetNumDomains() > 0)
        cleric->RemoveDomain(cleric->GetDomain(0));
    // Two domains available with no god, as GiveClericsTwoDomains checked in the database.
    QVERIFY(cleric->GetAvailableDomainCount(QUuid()) == 2);

    CharPageHarness harness(cleric.get(), fworld::Reports());
    auto* page = harness.show<CharGodDomainFrame>(QStringLiteral("God & Domains"));
    QVERIFY(page != nullptr);
    QCOMPARE(QueryFailures(harness), 0);
    // Every deity of our pantheon is listed; a lawful good cleric may worship its own and its
    // neighbours', none of the evil ones.
    // The five deities restricted by race are listed as well.
    QCOMPARE(page->mFromList->topLevelItemCount(), 15);
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Aurelan"))), 0);
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Ostrak"))), 0);
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Khargath"))), 1);
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Drazhul"))), 1);
    // mPoints shows the domains still to choose.
    QCOMPARE(page->mPoints->text(), QStringLiteral("2"));

    // Selects the domain row, requires Add to be enabled, then clicks it. A failed QVERIFY inside
    // the lambda returns from the lambda only.
    auto addDomain = [&](const QString& name) {
        QTreeWidgetItem* row = FindRow(page->mFromList2, name);
        QVERIFY(row != nullptr);
        page->mFromList2->setCurrentItem(row);
        QVERIFY(page->mAddButton2->isEnabled());
        page->mAddButton2->click();
    };
    addDomain(QStringLiteral("Law"));
    addDomain(QStringLiteral("Good"));
    // Two chosen of two leaves 0, and a further domain such as Protection is greyed.
    QCOMPARE(page->mPoints->text(), QStringLiteral("0"));
    QCOMPARE(State(FindRow(page->mFromList2, QStringLiteral("Protection"))), 1);
    // Past the count only with Allow Negative, and still within the prerequisites.
    page->chkAllowNegative->setChecked(true);
    QCOMPARE(State(FindRow(page->mFromList2, QStringLiteral("Protection"))), 0);
    // With Allow Negative, a domain already taken stays greyed, and Chaos stays greyed while
    // prerequisites are enforced; it opens only when enforcement is off.
    QCOMPARE(State(FindRow(page->mFromList2, QStringLiteral("Law"))), 1);
    QCOMPARE(State(FindRow(page->mFromList2, QStringLiteral("Chaos"))), 1);
    page->chkEnforcePrereqs->setChecked(false);
    QCOMPARE(State(FindRow(page->mFromList2, QStringLiteral("Chaos"))), 0);
    page->chkEnforcePrereqs->setChecked(true);
    addDomain(QStringLiteral("Protection"));
    // Three chosen against two allowed: 2 - 3 gives -1.
    QCOMPARE(page->mPoints->text(), QStringLiteral("-1"));
    QCOMPARE(cleric->GetNumDomains(), 3);

    // Only a deity that grants every domain taken remains.
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Aurelan"))), 0);
    // After Law, Good and Protection, Aurelan stays open while Mirethe and Ostrak are greyed.
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Mirethe"))), 1);
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Ostrak"))), 1);
    page->mFromList->setCurrentItem(FindRow(page->mFromList, QStringLiteral("Aurelan")));
    page->mAddButton->click();
    // The god moves to mToList and its row in the from list is greyed once taken.
    QCOMPARE(page->mToList->topLevelItemCount(), 1);
    QVERIFY(cleric->HasPickedGod());
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Aurelan"))), 1);

    // War: the deity's one favoured weapon is taken without asking; giving War up drops it.
    addDomain(QStringLiteral("War"));
    QVERIFY(cleric->WorshipsDomain(kDomainWar));
    QVERIFY(!cleric->GetDeityWeapon().isNull());
    QTreeWidgetItem* war = FindRow(page->mToList2, QStringLiteral("War"));
    QVERIFY(war != nullptr);
    // War's row has one child, the weapon it brought.
    QCOMPARE(war->childCount(), 1);
    page->mToList2->setCurrentItem(war);
    QVERIFY(page->mRemoveButton2->isEnabled());
    page->mRemoveButton2->click();
    QVERIFY(!cleric->WorshipsDomain(kDomainWar));
    QVERIFY(cleric->GetDeityWeapon().isNull());
    QVERIFY(FindRow(page->mToList2, QStringLiteral("War")) == nullptr);

    // A granted-power row is never removed and clears the help text.
    QTreeWidgetItem* power = FindRow(page->mToList2, QStringLiteral("Law"))->child(0);
    page->mToList2->setCurrentItem(power);
    QVERIFY(!page->mRemoveButton2->isEnabled());

    // A feats change alone is taken off the flags by HandleChanges; kChangeEverything also leaves
    // the page needing an update, again with no flags left.
    page->AddChangeFlags(DCharacter::kChangeFeats);
    page->HandleChanges();
    QCOMPARE(page->GetChangeFlags(), kNoChange);
    page->AddChangeFlags(DCharacter::kChangeEverything);
    page->HandleChanges();
    QVERIFY(page->NeedsUpdate());
    QCOMPARE(page->GetChangeFlags(), kNoChange);
}

// The Add buttons follow the row the mouse chose; a school clicked shows its help, no error.
// An elf druid 7 of Wis 16 and Int 12 without ranks: Nature Sense's +2 shows in the totals of his
// Survival and Knowledge (Nature) rows, over the ability modifiers (+3, +1).
void FeaturePagesTest::druidsNatureSenseOnTheSkillsPage()
{
    // Built from the race instead of a document, so no document's skills or ranks affect the
    // totals.
    FCRef<DCharacter> druid(new DCharacter);
    DHandBook::SetupCharacterWithRace(druid.get(), DObjectManager::FindObject(kObjectSetRaces, FCString("Elf"), kSetCore));
    const QUuid druidGuid = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Class] WHERE [Name]='Druid'"));
    QVERIFY(!druidGuid.isNull());
    // Seven druid levels, one at a time; CharacterSetup is told only at level 1 that it is the
    // first level.
    for (int level = 1; level <= 7; ++level) {
        druid->AddHistory(druidGuid, 1.0f);
        DHandBook::CharacterSetup(druid.get(), level == 1);
    }
    // Scores in ability index order: 16 at index 4 gives the +3 and the 12s give +1, as the
    // comment above the method has it.
    const int scores[] = {10, 12, 12, 12, 16, 10};
    for (int ability = 0; ability < 6; ++ability)
        DHandBook::SetCharacterAbilityStatBase(druid.get(), DAbilityStatType(ability), scores[ability], true);
    const QUuid survival = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Skill] WHERE [Name]='Survival'"));
    const QUuid knowledge = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Skill] WHERE [Name]='Knowledge'"));
    // Knowledge's Nature is a subskill, found by its parent skill's GUID and its name.
    const QUuid nature = GuidOf(
        QStringLiteral("SELECT [SubGuid] FROM [info Skill Sub] WHERE [Guid]='%1' AND [Name]='Nature'").arg(knowledge.toString()));
    QVERIFY(!survival.isNull() && !nature.isNull());
    CharPageHarness harness(druid.get(), fworld::Reports());
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    auto* skills = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(skills != nullptr);
    SkillItem* survivalRow = skills->FindRow(survival, QUuid());
    SkillItem* natureRow = skills->FindRow(knowledge, nature);
    QVERIFY(survivalRow != nullptr);
    QVERIFY(natureRow != nullptr);
    // No ranks, so each total is the ability modifier plus Nature Sense: 3 + 2 = 5 for Survival, 1
    // + 2 = 3 for Knowledge (Nature).
    QCOMPARE(survivalRow->text(CharSkillFrameBase::kColTotal).toDouble(), 3.0 + 2.0);
    QCOMPARE(natureRow->text(CharSkillFrameBase::kColTotal).toDouble(), 1.0 + 2.0);
    QCOMPARE(QueryFailures(harness), 0);
}

// A domain removed by its button takes its spells out of the cleric's domain slots
// (domains.csv names them by level).
void FeaturePagesTest::removedDomainTakesItsPreparedSpells()
{
    GiveClericsTwoDomains();
    // domains.csv has one row for each domain, with columns spell_1 to spell_9 naming its spell
    // for each level.
    const FactsTable domains(FactsFile(QStringLiteral("domains.csv")));
    QVERIFY(!domains.IsEmpty());
    QMap<int, QString> protectionSpells;
    for (int row = 0; row < domains.RowCount(); ++row)
        if (domains.Cell(row, QStringLiteral("domain")) == QLatin1String("Protection"))
            for (int level = 1; level <= 9; ++level)
                protectionSpells[level] = domains.Cell(row, QStringLiteral("spell_%1").arg(level)).toLower();
    // Nine levels read for Protection; fewer means its row is missing or incomplete.
    QCOMPARE(protectionSpells.size(), 9);
    FCRef<DCharacter> cleric(fworld::Load(kCleric));
    QVERIFY(cleric != nullptr);
    cleric->SetGod(QUuid());
    while (cleric->GetNumDomains() > 0)
        cleric->RemoveDomain(cleric->GetDomain(0));
    const QUuid protection = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Domain] WHERE [Name]='Protection'"));
    QVERIFY(!protection.isNull());
    // Protection is added before War, then the day's spells are prepared with an empty list.
    DHandBook::AddCharacterDomain(cleric.get(), protection);
    DHandBook::AddCharacterDomain(cleric.get(), kDomainWar);
    DHandBook::PrepareSpellsForDay(cleric.get(), kClassCleric, {});
    // Counts prepared spells with the domain flag whose name, lowercased, is Protection's spell at
    // that spell's level. A spell whose name cannot be read by GUID is not counted.
    const auto protectionPrepared = [&]() {
        int count = 0;
        FCPointerSet<DChosenSpell>& prepared = cleric->GetPreparedSpellSet();
        FCPointerSet<DChosenSpell>::Cursor cursor;
        prepared.InitializeIterator(cursor);
        DChosenSpell* spell = nullptr;
        while (prepared.NextObject(spell, cursor)) {
            FCString name;
            if (spell != nullptr && spell->HasSpellFlag(DChosenSpell::kFlagDomain) &&
                DRecordNames::ByGuid(kTableInfoSpell, spell->GetSpellGuid(), name) &&
                QString(name).toLower() == protectionSpells.value(spell->GetSpellLevel()))
                ++count;
        }
        return count;
    };
    // Protection, the first domain, fills the free domain slots (the document's own may hold War's).
    QVERIFY(protectionPrepared() > 0);

    CharPageHarness harness(cleric.get(), fworld::Reports());
    auto* page = harness.show<CharGodDomainFrame>(QStringLiteral("God & Domains"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // The domain is chosen by a real click on its row before the Remove button is checked and
    // pressed.
    QVERIFY(ClickRow(page->mToList2, FindRow(page->mToList2, QStringLiteral("Protection"))));
    QVERIFY(page->mRemoveButton2->isEnabled());
    QTest::mouseClick(page->mRemoveButton2, Qt::LeftButton);
    QVERIFY(!cleric->WorshipsDomain(protection));
    // No prepared domain spell of Protection is left once the domain is gone.
    QCOMPARE(protectionPrepared(), 0);
    QCOMPARE(QueryFailures(harness), 0);
}

void FeaturePagesTest::clicksChooseDeityDomainAndSchool()
{
    GiveClericsTwoDomains();
    FCRef<DCharacter> cleric(fworld::Load(kCleric));
    QVERIFY(cleric != nullptr);
    cleric->SetAlignmentId(9);
    cleric->SetGod(QUuid());
    while (cleric->GetNumDomains() > 0)
        cleric->RemoveDomain(cleric->GetDomain(0));
    {
        CharPageHarness harness(cleric.get(), fworld::Reports());
        auto* page = harness.show<CharGodDomainFrame>(QStringLiteral("God & Domains"));
        QVERIFY(page != nullptr);
        harness.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
        // Each entry is a list, a row to click, the Add button of that list and whether the button
        // must be enabled after the click.
        const struct
        {
            QTreeWidget* list;
            const char* row;
            QPushButton* add;
            bool enabled;
        } clicks[] = {
            {page->mFromList, "Aurelan", page->mAddButton, true},  {page->mFromList, "Khargath", page->mAddButton, false},
            {page->mFromList, "Ostrak", page->mAddButton, true},   {page->mFromList2, "Law", page->mAddButton2, true},
            {page->mFromList2, "Chaos", page->mAddButton2, false}, {page->mFromList2, "Good", page->mAddButton2, true}};
        // Each click must leave its Add button enabled or disabled as the table says.
        for (const auto& click : clicks) {
            QVERIFY2(ClickRow(click.list, FindRow(click.list, QLatin1String(click.row))), click.row);
            QVERIFY2(click.add->isEnabled() == click.enabled, click.row);
        }
        // Good was the last row clicked, so Add takes Good as the first domain.
        QTest::mouseClick(page->mAddButton2, Qt::LeftButton);
        QCOMPARE(cleric->GetNumDomains(), 1);
        QVERIFY(FindRow(page->mToList2, QStringLiteral("Good")) != nullptr);
        QVERIFY(ClickRow(page->mFromList, FindRow(page->mFromList, QStringLiteral("Aurelan"))));
        QTest::mouseClick(page->mAddButton, Qt::LeftButton);
        QVERIFY(cleric->HasPickedGod());
        QCOMPARE(QueryFailures(harness), 0);
    }

    // Every school and discipline of the bundled rules has a help text of its own.
    QCOMPARE(
        fworld::Count(QStringLiteral("SELECT COUNT(*) FROM [info Spell Schools] WHERE [HelpText]='' AND [Id] BETWEEN 1 AND 9")),
        0);
    QCOMPARE(fworld::Count(QStringLiteral("SELECT COUNT(*) FROM [info Psion Disciplines] WHERE [HelpText]<>''")), 6);
    FCRef<DCharacter> wizard(fworld::Load(kWizard));
    QVERIFY(wizard != nullptr);
    wizard->SetActiveClassId(kClassWizard);
    wizard->SetSchool(QUuid());
    wizard->RemoveAllProhibitedSchools();
    CharPageHarness harness(wizard.get(), fworld::Reports());
    auto* page = harness.show<CharSchoolFrame>(QStringLiteral("Schools"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // Divination is clicked last, so the Add click after the loop chooses Divination.
    for (const char* school : {"Evocation", "Divination"}) {
        QVERIFY(ClickRow(page->mFromList, FindRow(page->mFromList, QLatin1String(school))));
        QVERIFY(page->mAddButton->isEnabled());
        const QString help = page->GetHelpBrowser()->toPlainText();
        QVERIFY2(help.startsWith(QLatin1String(school) + QStringLiteral(" is a school of magic")), qPrintable(help));
    }
    QCOMPARE(QueryFailures(harness), 0);
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QCOMPARE(wizard->GetSchool(), School(QStringLiteral("Divination")));
}

// A specialist who may give up one school or two starts on one, where only the schools he may
// give up alone can be chosen: the page names the number under which the greyed ones can, and a
// click there frees them.
void FeaturePagesTest::aSpecialistIsToldWhereTheGreyedSchoolsAre()
{
    // Set explicitly even though init has done the same.
    DDatabase::gameStyle = 0;
    FCRef<DCharacter> wizard(fworld::Load(kWizard));
    QVERIFY(wizard != nullptr);
    wizard->SetActiveClassId(kClassWizard);
    wizard->SetSchool(QUuid());
    wizard->RemoveAllProhibitedSchools();
    // The count starts at 1 before the page is shown and the school chosen.
    wizard->SetNumProhibitedSchools(1);
    CharPageHarness harness(wizard.get(), fworld::Reports());
    auto* page = harness.show<CharSchoolFrame>(QStringLiteral("Schools"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QVERIFY(ClickRow(page->mFromList, FindRow(page->mFromList, QStringLiteral("Evocation"))));
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QCOMPARE(wizard->GetSchool(), School(QStringLiteral("Evocation")));
    // An evoker gives up one school or two; the page starts on one.
    QCOMPARE(ComboData(page->mNumProhibited), (QList<int>{1, 2}));
    QCOMPARE(page->mNumProhibited->currentData().toInt(), 1);
    // Schools in the prohibit list that cannot be chosen under the current number.
    QStringList greyed;
    for (int i = 0; i < page->mFromList2->topLevelItemCount(); ++i)
        if (State(page->mFromList2->topLevelItem(i)) != 0)
            greyed << page->mFromList2->topLevelItem(i)->text(0);
    QVERIFY(!greyed.isEmpty());
    // The text of the entry whose data is 2; the hint must quote exactly this text.
    const QString two = page->mNumProhibited->itemText(page->mNumProhibited->findData(2));
    QVERIFY(page->mProhibitedHint->isVisible());
    QVERIFY2(page->mProhibitedHint->text().contains(QLatin1Char('"') + two + QLatin1Char('"')),
             qPrintable(page->mProhibitedHint->text()));
    SaveShot(harness.window(), QStringLiteral("schools-specialist-hint"));

    // Choosing that entry stores 2, and at least one of the schools greyed before can now be
    // chosen.
    QVERIFY(ClickComboEntry(page->mNumProhibited, two));
    QCOMPARE(wizard->GetNumProhibitedSchools(), 2);
    // The hint now names the other number or nothing.
    QVERIFY(!page->mProhibitedHint->text().contains(QLatin1Char('"') + two + QLatin1Char('"')));
    int freed = 0;
    for (const QString& name : greyed)
        if (State(FindRow(page->mFromList2, name)) == 0)
            ++freed;
    QVERIFY(freed > 0);
}

// A wizard who has chosen no school yet, on one prohibited school: each greyed specialist school
// says why in its tooltip, and the hint under the list names the entry of the number box that
// opens them; chosen there, they open.
void FeaturePagesTest::greyedSpecialistSchoolsSayWhy()
{
    // The bundled rules: a specialist gives up two schools, a diviner one.
    DDatabase::gameStyle = 1;
    FCRef<DCharacter> wizard(fworld::Load(kWizard));
    QVERIFY(wizard != nullptr);
    wizard->SetActiveClassId(kClassWizard);
    wizard->SetSchool(QUuid());
    wizard->RemoveAllProhibitedSchools();
    wizard->SetNumProhibitedSchools(1);
    CharPageHarness harness(wizard.get(), fworld::Reports());
    auto* page = harness.show<CharSchoolFrame>(QStringLiteral("Schools"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QStringList greyed;
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = page->mFromList->topLevelItem(i);
        const bool grey = State(row) != 0;
        if (grey)
            greyed << row->text(0);
        // A tooltip is present exactly on the greyed rows, and the failure message names the row.
        QVERIFY2(row->toolTip(0).isEmpty() != grey, qPrintable(row->text(0) + QStringLiteral(": ") + row->toolTip(0)));
    }
    QVERIFY(greyed.contains(QStringLiteral("Evocation")));
    // No wizard specialises in universal magic, whatever he chose.
    QCOMPARE(FindRow(page->mFromList, QStringLiteral("Universal"))->toolTip(0),
             QStringLiteral("A wizard cannot specialise in it."));
    QVERIFY(!greyed.contains(QStringLiteral("Divination")));
    QVERIFY(page->mSchoolHint->isVisible());
    const QString hint = page->mSchoolHint->text();
    // Finds the combo entry whose text the hint quotes; if several are quoted, the last one found
    // is kept.
    QString entry;
    for (int i = 0; i < page->mNumProhibited->count(); ++i)
        if (hint.contains(QLatin1Char('"') + page->mNumProhibited->itemText(i) + QLatin1Char('"')))
            entry = page->mNumProhibited->itemText(i);
    QVERIFY2(!entry.isEmpty(), qPrintable(hint));
    // Evocation's tooltip names the same entry as the hint.
    QVERIFY2(FindRow(page->mFromList, QStringLiteral("Evocation"))->toolTip(0).contains(entry), qPrintable(entry));
    QVERIFY(ClickComboEntry(page->mNumProhibited, entry));
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Evocation"))), 0);
}

// The Features list's second column, the choice mark, has a heading, shown whole.
void FeaturePagesTest::choiceColumnIsLabelled()
{
    FCRef<DCharacter> fighter(fworld::Load(kFighter));
    QVERIFY(fighter != nullptr);
    CharPageHarness harness(fighter.get(), fworld::Reports());
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // Settled waits until the window's layout is done, so the header's section sizes are final.
    QVERIFY(Settled(harness.window()));
    QCOMPARE(page->mToList->headerItem()->text(1), QStringLiteral("Choice"));
    const QHeaderView* header = page->mToList->header();
    // The section must be at least as wide as the heading text's advance; padding is not counted.
    QVERIFY2(header->sectionSize(1) >= header->fontMetrics().horizontalAdvance(QStringLiteral("Choice")),
             qPrintable(QString::number(header->sectionSize(1))));
}

// The help pane is shared by the pages: after another class is picked in the header, it
// describes the row highlighted on the page shown (or nothing), never a row of another page or
// one the list no longer highlights. A skill clicked on Skills, then a school on Schools.
void FeaturePagesTest::helpFollowsTheHighlightedRowAfterAClassChange()
{
    FCRef<DCharacter> wizard(fworld::Load(kWizard));
    QVERIFY(wizard != nullptr);
    wizard->SetActiveClassId(kClassWizard);
    wizard->SetSchool(QUuid());
    wizard->RemoveAllProhibitedSchools();
    // One fighter level gives the header's class combo a second class to switch to.
    AddLevels(wizard.get(), QStringLiteral("Fighter"), 1);
    wizard->SetActiveClassId(kClassWizard);
    CharPageHarness harness(wizard.get(), fworld::Reports());
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    QComboBox* classes = harness.frame()->GetCharHeader()->mClassCombo;
    // Finds the entry by prefix, then clicks it by its full text. Returns false when no entry
    // starts with the name or the click fails.
    const auto pickClass = [classes](const char* name) {
        const int index = classes->findText(QLatin1String(name), Qt::MatchStartsWith);
        return index >= 0 && ClickComboEntry(classes, classes->itemText(index));
    };
    const auto help = [&harness] { return harness.frame()->mHelpText->toPlainText(); };

    // Skills: the highlighted skill and the help name the same skill.
    auto* skills = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
    QVERIFY(skills != nullptr);
    // The help the database has for the selected skill row. A subskill row, or no selection, gives
    // empty text.
    const auto skillHelp = [skills]() {
        const QList<QTreeWidgetItem*> chosen = skills->mList->selectedItems();
        const auto* row = chosen.isEmpty() ? nullptr : dynamic_cast<const SkillItem*>(chosen.first());
        FCString text;
        if (row != nullptr && row->GetSubSkillGuid().isNull())
            DDatabase::GetHelpText(kTableInfoSkill, row->GetSkillGuid(), text);
        return QString(text);
    };
    QTreeWidgetItem* concentration = FindRow(skills->mList, QStringLiteral("Concentration"));
    QVERIFY(concentration != nullptr);
    QVERIFY(ClickRow(skills->mList, concentration));
    QVERIFY(!help().isEmpty());
    // The help pane and the database agree on the clicked skill.
    QCOMPARE(help(), skillHelp());
    const QString concentrationHelp = help();
    // After each class change, the pane must still describe the skill the list highlights, or both
    // must be empty.
    for (const char* name : {"Fighter", "Wizard"}) {
        QVERIFY2(pickClass(name), name);
        QVERIFY2(help() == skillHelp(), qPrintable(QLatin1String(name) + QStringLiteral(": ") + help().left(60)));
        SaveShot(skills, QStringLiteral("skills-after-class-%1").arg(QLatin1String(name)));
    }

    // Schools: the school clicked, then the classes changed; no skill's text is left.
    auto* page = harness.show<CharSchoolFrame>(QStringLiteral("Schools"));
    QVERIFY(page != nullptr);
    QVERIFY(ClickRow(page->mFromList, FindRow(page->mFromList, QStringLiteral("Evocation"))));
    const QString school = QStringLiteral(" is a school of magic");
    QVERIFY(help().startsWith(QStringLiteral("Evocation") + school));
    for (const char* name : {"Fighter", "Wizard"}) {
        QVERIFY2(pickClass(name), name);
        const QList<QTreeWidgetItem*> chosen = page->mFromList->selectedItems();
        // The expected start of the help comes from the selected school, and nothing selected
        // means empty help.
        const QString expected = chosen.isEmpty() ? QString() : chosen.first()->text(0) + school;
        QVERIFY2(expected.isEmpty() ? help().isEmpty() : help().startsWith(expected),
                 qPrintable(QLatin1String(name) + QStringLiteral(": ") + help().left(60)));
        // The Concentration text from the Skills page never stays in the pane.
        QVERIFY(help() != concentrationHelp);
        SaveShot(page, QStringLiteral("schools-after-class-%1").arg(QLatin1String(name)));
    }
}

// A feat whose prerequisite the user just took is offered at once on the bundled rules.
void FeaturePagesTest::cleaveFollowsPowerAttackAtOnce()
{
    FCRef<DCharacter> fighter(fworld::Load(QStringLiteral("Core/Characters/Human, Fighter, 5th Level.chr")));
    QVERIFY(fighter != nullptr);
    const QUuid power = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Feat] WHERE [Name]='Power Attack'"));
    const QUuid cleave = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Feat] WHERE [Name]='Cleave'"));
    QVERIFY(!power.isNull() && !cleave.isNull());
    // Whether taken as normal or as class bonus feats, both go.
    QList<DChosenFeat*> taken;
    // Matching feats are collected first and removed after the walk, so the set is not changed
    // while the cursor walks it.
    FCPointerSet<DChosenFeat>& feats = fighter->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    feats.InitializeIterator(cursor);
    DChosenFeat* chosen = nullptr;
    while (feats.NextObject(chosen, cursor))
        if (chosen != nullptr && (chosen->GetFeatGuid() == power || chosen->GetFeatGuid() == cleave))
            taken.append(chosen);
    for (DChosenFeat* feat : taken)
        fighter->RemoveFeat(feat);
    CharPageHarness harness(fighter.get(), fworld::Reports());
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    // Allow Negative is checked before the states below are read.
    page->chkAllowNegative->setChecked(true);
    // With Power Attack gone, Cleave is greyed and Power Attack can be chosen.
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Cleave"))), 1);
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Power Attack"))), 0);
    QVERIFY(ClickRow(page->mFromList, FindRow(page->mFromList, QStringLiteral("Power Attack"))));
    QCOMPARE(page->mFromList->currentItem(), FindRow(page->mFromList, QStringLiteral("Power Attack")));
    QVERIFY(page->mAddButton->isEnabled());
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    // The cast reaches DCharRaceBase's HasFeat, asked with null for its three further GUIDs.
    QVERIFY(static_cast<DCharRaceBase*>(fighter.get())->HasFeat(power, QUuid(), QUuid(), QUuid()));
    QTreeWidgetItem* row = FindRow(page->mFromList, QStringLiteral("Cleave"));
    // Cleave opens in the list right after the Add, without reopening the page.
    QCOMPARE(State(row), 0);
    QVERIFY(ClickRow(page->mFromList, row));
    QVERIFY(page->mAddButton->isEnabled());
    QCOMPARE(QueryFailures(harness), 0);
}

void FeaturePagesTest::classGrantedDomainIsKept()
{
    GiveClericsTwoDomains();
    FCRef<DCharacter> cleric(fworld::Load(kCleric));
    while (cleric->GetNumDomains() > 0)
        cleric->RemoveDomain(cleric->GetDomain(0));
    const QUuid luck = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Domain] WHERE [Name]='Luck'"));
    QVERIFY(!luck.isNull());
    // The domain is added with the from-feature flag rather than chosen on the page.
    cleric->AddDomain(luck, DChosenDomain::kFlagFromFeature);

    CharPageHarness harness(cleric.get(), fworld::Reports());
    auto* page = harness.show<CharGodDomainFrame>(QStringLiteral("God & Domains"));
    QVERIFY(page != nullptr);
    QTreeWidgetItem* row = FindRow(page->mToList2, QStringLiteral("Luck"));
    QVERIFY(row != nullptr);
    // Its row is greyed, Remove stays disabled, and a click on the button leaves the domain in
    // place.
    QCOMPARE(State(row), 1);
    page->mToList2->setCurrentItem(row);
    QVERIFY(!page->mRemoveButton2->isEnabled());
    page->mRemoveButton2->click();
    QVERIFY(cleric->WorshipsDomain(luck));
}

void FeaturePagesTest::companionCacheAndAnimals()
{
    // An empty cache makes the page rebuild it from the monster documents on first fill.
    QVERIFY(fworld::Execute(QStringLiteral("DELETE FROM [cache Companion]")));
    FCRef<DCharacter> druid(fworld::Load(kDruid));
    QVERIFY(druid != nullptr);
    // The pre-built druid has his wolf.
    QCOMPARE(druid->GetAnimalCount(), 1);
    ReleaseAnimals(druid.get());
    CharPageHarness harness(druid.get(), fworld::Reports());
    auto* page = harness.show<CharAnimalFrame>(QStringLiteral("Companions"));
    QVERIFY(page != nullptr);
    QCOMPARE(QueryFailures(harness), 0);
    // Only one companion kind is offered to this druid, with data 3.
    QCOMPARE(ComboData(page->mAnimalType), QList<int>{3});

    // The empty cache was rebuilt once from the monster documents, every value as it is.
    QVERIFY(page->LastFillRebuiltCache());
    const int cached = fworld::Count(QStringLiteral("SELECT COUNT(*) FROM [cache Companion]"));
    QVERIFY2(cached >= 58, qPrintable(QString::number(cached)));
    // In SQL '' stands for one apostrophe: the first query finds the monster named with an
    // apostrophe stored once, the second finds no value holding two apostrophes in a row.
    QCOMPARE(fworld::Count(QStringLiteral("SELECT COUNT(*) FROM [cache Companion] WHERE [FileName] LIKE '%Wolf''s Pup%'")), 1);
    QCOMPARE(fworld::Count(QStringLiteral("SELECT COUNT(*) FROM [cache Companion] WHERE [FileName] LIKE '%''''%'")), 0);
    // No file name is stored twice under the same set.
    QCOMPARE(fworld::Count(QStringLiteral("SELECT COUNT(*) FROM (SELECT [FileName] FROM [cache Companion] GROUP BY "
                                          "[FileName], [SetType] HAVING COUNT(*) > 1)")),
             0);
    QVERIFY(FindRow(page->mFromList, QStringLiteral("Wolf")) != nullptr);
    // Listed as a candidate: Wolf; not listed: Cat.
    QVERIFY(FindRow(page->mFromList, QStringLiteral("Cat")) == nullptr);

    // The next fill reads the cache, and finds the apostrophe's monster by its real path.
    page->AnimalTypeChanged(0);
    QVERIFY(!page->LastFillRebuiltCache());
    QCOMPARE(fworld::Count(QStringLiteral("SELECT COUNT(*) FROM [cache Companion]")), cached);
    QVERIFY(FindRow(page->mFromList, QStringLiteral("Wolf's Pup")) != nullptr);

    // A stored path with the other separator is found as well.
    QVERIFY(fworld::Execute(QStringLiteral("UPDATE [cache Companion] SET [FileName]=REPLACE([FileName],'/','\\')")));
    page->AnimalTypeChanged(0);
    QVERIFY(!page->LastFillRebuiltCache());
    QVERIFY(FindRow(page->mFromList, QStringLiteral("Dog")) != nullptr);

    // Adding a wolf greys every candidate of its kind.
    harness.clearRecords();
    QTreeWidgetItem* wolf = FindRow(page->mFromList, QStringLiteral("Wolf"));
    QCOMPARE(State(wolf), 0);
    page->mFromList->setCurrentItem(wolf);
    QVERIFY(page->mAddButton->isEnabled());
    page->mAddButton->click();
    QCOMPARE(druid->GetAnimalCount(), 1);
    QCOMPARE(page->mToList->topLevelItemCount(), 1);
    // One kNoChange word, and Dog is greyed once the wolf is taken.
    QCOMPARE(harness.words, ChangeList{kNoChange});
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Dog"))), 1);
    QVERIFY(!page->mAddButton->isEnabled());

    // Selecting the animal shows its name: no rename, no change.
    DChosenAnimal* animal = druid->GetAnimalAtIndex(0);
    // The name kept before the selection, to show that selecting it writes nothing.
    const QString storedName = animal->GetAnimalName();
    page->mToList->clearSelection();
    page->mToList->setCurrentItem(page->mToList->topLevelItem(0));
    QVERIFY(!page->mAnimalName->text().isEmpty());
    QCOMPARE(QString(animal->GetAnimalName()), storedName);
    // Still one word after the selection; setting the text renames the animal and records a second
    // word.
    QCOMPARE(harness.words.size(), 1);
    page->mAnimalName->setText(QStringLiteral("Fang"));
    QCOMPARE(QString(animal->GetAnimalName()), QStringLiteral("Fang"));
    QCOMPARE(harness.words.size(), 2);

    // Removing it frees the candidates again.
    page->mRemoveButton->click();
    QCOMPARE(druid->GetAnimalCount(), 0);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    QCOMPARE(State(FindRow(page->mFromList, QStringLiteral("Dog"))), 0);

    // A second animal of a kind replaces the first; the page lists the one left.
    auto* wolfEntry = dynamic_cast<FileObjectItem*>(FindRow(page->mFromList, QStringLiteral("Wolf")))->GetFileObject();
    auto* dogEntry = dynamic_cast<FileObjectItem*>(FindRow(page->mFromList, QStringLiteral("Dog")))->GetFileObject();
    QVERIFY(DHandBook::AddCharacterAnimal(druid.get(), wolfEntry, kAnimalAnimalCompanion) != nullptr);
    QVERIFY(DHandBook::AddCharacterAnimal(druid.get(), dogEntry, kAnimalAnimalCompanion) != nullptr);
    QCOMPARE(druid->GetAnimalCount(), 1);
    // All flags are raised and handled, and another page is shown before Companions again, so the
    // list is rebuilt from the character.
    druid->AddChangeFlag(DCharacter::kChangeEverything);
    druid->HandleHasChanged();
    harness.show<CharFrame>(QStringLiteral("Stats"));
    page = harness.show<CharAnimalFrame>(QStringLiteral("Companions"));
    QCOMPARE(page->mToList->topLevelItemCount(), 1);
    QVERIFY(page->mToList->topLevelItem(0)->text(0).startsWith(QStringLiteral("Dog")));

    // The requirements of a monster without restrictions: None.
    page->mToList->clearSelection();
    page->mFromList->setCurrentItem(FindRow(page->mFromList, QStringLiteral("Wolf")));
    harness.clearRecords();
    page->mRequirementsButton->click();
    QCOMPARE(harness.reports().size(), 1);
    const FCReport::Message box = harness.reports().last();
    QCOMPARE(box.title, QStringLiteral("Requirements for Wolf"));
    QVERIFY2(box.text.contains(QStringLiteral(">None</FONT>")), qPrintable(box.text));
    QVERIFY(harness.words.isEmpty());
}

void FeaturePagesTest::companionRebuildAsCompleteLoadsSayIt()
{
    // Every monster as the program's start leaves it (its header read and held), then with
    // nothing read at all; the cache empty each time.
    for (const bool headerHeld : {true, false}) {
        // Each monster entry is reset to no object held, no allowed kinds and not initialized; in
        // the first pass its header is then read again.
        std::vector<DMonsterFileObject*> monsters;
        DObjectManager::Cursor cursor;
        DObjectManager::InitializeIterator(kObjectSetMonsters, cursor);
        FCObject* object = nullptr;
        while (DObjectManager::NextObject(kObjectSetMonsters, object, cursor))
            if (auto* entry = dynamic_cast<DMonsterFileObject*>(object)) {
                entry->PurgeCoreObject();
                entry->RemoveAllAllowedCompanions();
                entry->SetIsInitialized(false);
                if (headerHeld)
                    entry->EnsureLoaded(kFileObjectHeaderOnly);
                monsters.push_back(entry);
            }
        // More than 500 monster documents are expected in the set.
        QVERIFY(monsters.size() > 500);
        QVERIFY(fworld::Execute(QStringLiteral("DELETE FROM [cache Companion]")));
        FCRef<DCharacter> druid(fworld::Load(kDruid));
        CharPageHarness harness(druid.get(), fworld::Reports());
        auto* page = harness.show<CharAnimalFrame>(QStringLiteral("Companions"));
        QVERIFY(page != nullptr);
        QVERIFY(page->LastFillRebuiltCache());
        QCOMPARE(QueryFailures(harness), 0);
        QStringList listed;
        for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i)
            listed << page->mFromList->topLevelItem(i)->text(0);
        // Each cached row as "file name|set GUID", sorted to compare with the expected rows.
        QStringList cached;
        {
            std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
            std::unique_ptr<odbc::ResultSet> rows(
                statement->executeQuery(QStringLiteral("SELECT [FileName],[SetType] FROM [cache Companion]")));
            while (rows->next())
                cached << QString(rows->getString(1)) + QLatin1Char('|') + rows->getGUID(2).toString();
        }
        cached.sort();

        // Monsters that may be no animal are read, not kept loaded (a header held stays as it
        // was); the others stay completely loaded.
        int kept = 0;
        for (DMonsterFileObject* entry : monsters) {
            // Every monster has been read by the rebuild.
            QVERIFY(entry->GetIsInitialized());
            const auto* held = dynamic_cast<const DCharacter*>(entry->GetCoreObjectRaw());
            const bool complete = held != nullptr && held->GetIsComplete();
            // A monster is held completely exactly when it has allowed companion kinds; something
            // is held at all only when complete or when its header was held before.
            QCOMPARE(complete, entry->GetAllowedCompanionCount() != 0);
            QCOMPARE(held != nullptr, complete || headerHeld);
            kept += complete ? 1 : 0;
        }
        // One cache row for each monster kept completely.
        QCOMPARE(kept, cached.size());

        // What complete loads of every monster say, in the order the page walks them.
        QStringList expectedListed;
        QStringList expectedCached;
        // Loads every monster completely for the expected values; this runs after the page's state
        // has been checked, since it changes what each entry holds.
        for (DMonsterFileObject* entry : monsters) {
            auto* creature = dynamic_cast<DCharacter*>(entry->GetCoreObject(kFileObjectComplete));
            QVERIFY(creature != nullptr);
            const FCArray<int>& kinds = creature->GetAllowedCompanionArray();
            if (kinds.GetSize() != 0)
                expectedCached << QString(entry->GetRelativeFilePath()) + QLatin1Char('|') + entry->GetObjectSet().toString();
            // The page's list holds only monsters that can be animal companions, in the order the
            // object set is walked.
            if (creature->CanBeCompanion(kAnimalAnimalCompanion))
                expectedListed << QString(entry->GetBaseFileName());
        }
        expectedCached.sort();
        QVERIFY(expectedCached.size() >= 58);
        QCOMPARE(cached, expectedCached);
        QCOMPARE(listed, expectedListed);
    }
}

void FeaturePagesTest::refusingDatabaseWarnsOnce()
{
    QVERIFY(fworld::Execute(QStringLiteral("DELETE FROM [cache Companion]")));
    QVERIFY(fworld::Execute(QStringLiteral("PRAGMA query_only = ON")));
    FCRef<DCharacter> druid(fworld::Load(kDruid));
    {
        CharPageHarness harness(druid.get(), fworld::Reports());
        auto* page = harness.show<CharAnimalFrame>(QStringLiteral("Companions"));
        QVERIFY(page != nullptr);
        QVERIFY(page->LastFillRebuiltCache());
        // One failure report; the list is still filled from the documents, and the cache stays
        // empty.
        QCOMPARE(QueryFailures(harness), 1);
        QVERIFY(page->mFromList->topLevelItemCount() > 10);
        QCOMPARE(fworld::Count(QStringLiteral("SELECT COUNT(*) FROM [cache Companion]")), 0);
        // Clear Cache on a refusing database: silent, and the list fills again.
        page->mClearCacheButton->click();
        // Clear Cache on the refusing database raises the failure count to 2 and fills the list
        // again.
        QCOMPARE(QueryFailures(harness), 2);
        QVERIFY(page->mFromList->topLevelItemCount() > 10);
    }
    // Writes are allowed again for the tests that follow.
    QVERIFY(fworld::Execute(QStringLiteral("PRAGMA query_only = OFF")));
}

// A wizard takes a cat as his familiar by clicks on the Companions page: his Move Silently
// rises by the cat's +3 on the Skills page, the Features page lists the cat's familiar abilities
// of his level and his Alertness while it is near, and sending it away takes the +3 back.
void FeaturePagesTest::wizardsCatFamiliarByClicks()
{
    FCRef<DCharacter> wizard(fworld::Load(kWizard));
    QVERIFY(wizard != nullptr);
    // The pre-built wizard has his raven; he takes a cat in its place here.
    QCOMPARE(wizard->GetAnimalCount(), 1);
    ReleaseAnimals(wizard.get());
    QCOMPARE(wizard->GetAnimalCount(), 0);
    CharPageHarness harness(wizard.get(), fworld::Reports());
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    const QUuid moveSilently = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Skill] WHERE [Name]='Move Silently'"));
    // Shows the Skills page each time, so the total is read from a page filled after the latest
    // change; -99 marks a missing page or row.
    const auto total = [&]() {
        auto* skills = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
        SkillItem* row = skills != nullptr ? skills->FindRow(moveSilently, QUuid()) : nullptr;
        return row != nullptr ? row->text(CharSkillFrameBase::kColTotal).toDouble() : -99.0;
    };
    const double before = total();
    QVERIFY(before > -99.0);

    auto* page = harness.show<CharAnimalFrame>(QStringLiteral("Companions"));
    QVERIFY(page != nullptr);
    // The wizard's page opens on the Familiar kind.
    QCOMPARE(page->mAnimalType->currentText(), QStringLiteral("Familiar"));
    QVERIFY(ClickRow(page->mFromList, FindRow(page->mFromList, QStringLiteral("Cat"))));
    QVERIFY(page->mAddButton->isEnabled());
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QCOMPARE(wizard->GetAnimalCount(), 1);
    QCOMPARE(wizard->GetAnimalAtIndex(0)->GetAnimalType(), kAnimalFamiliar);
    QVERIFY(page->mToList->topLevelItem(0)->text(0).startsWith(QStringLiteral("Cat")));
    QCOMPARE(page->mToList->topLevelItem(0)->text(1), QStringLiteral("Familiar"));

    // Move Silently rises by exactly 3 with the cat.
    QCOMPARE(total(), before + 3.0);

    // The master level is 5: the abilities of the first, third and fifth levels.
    auto* features = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(features != nullptr);
    features->mFeatureType->setFocus();
    // End moves the focused combo to its last entry, Companion Features.
    QTest::keyClick(features->mFeatureType, Qt::Key_End);
    QCOMPARE(features->mFeatureType->currentText(), QStringLiteral("Companion Features"));
    QTreeWidgetItem* heading = features->mToList->topLevelItem(0);
    QVERIFY(heading != nullptr);
    QCOMPARE(heading->text(0), QStringLiteral("Companion"));
    QStringList rows;
    for (int i = 0; i < heading->childCount(); ++i)
        rows << heading->child(i)->text(0);
    // Two rows under the heading: the Alertness row, then the cat's row with its abilities as
    // children.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), QStringLiteral("Alertness (Familiar Within Reach)"));
    QVERIFY2(rows.at(1).startsWith(QStringLiteral("Cat")) && rows.at(1).endsWith(QStringLiteral("(Familiar)")),
             qPrintable(rows.at(1)));
    QStringList cat;
    for (int i = 0; i < heading->child(1)->childCount(); ++i)
        cat << heading->child(1)->child(i)->text(0);
    QCOMPARE(cat,
             (QStringList{QStringLiteral("Improved Evasion"), QStringLiteral("Share Spells"), QStringLiteral("Empathic Link"),
                          QStringLiteral("Deliver Touch Spells"), QStringLiteral("Speak with Master")}));

    page = harness.show<CharAnimalFrame>(QStringLiteral("Companions"));
    QVERIFY(ClickRow(page->mToList, page->mToList->topLevelItem(0)));
    QVERIFY(page->mRemoveButton->isEnabled());
    QTest::mouseClick(page->mRemoveButton, Qt::LeftButton);
    QCOMPARE(wizard->GetAnimalCount(), 0);
    // After the cat is removed the total returns to its first value.
    QCOMPARE(total(), before);
    QCOMPARE(QueryFailures(harness), 0);
}

// A druid's wolf, added by clicks, opens by a click on Open in a monster window of its own: the
// wolf as its master has it (2 hit dice and the companion table's 2 more at druid 5, feats of 4
// hit dice: 1 + 1 per 3), whose Feats page lets a feat go and another be taken, and whose Skills
// page offers the skills to raise; the master's wolf stays as it was.
void FeaturePagesTest::aCompanionOpensToChooseItsFeatsAndSkills()
{
    FCRef<DCharacter> druid(fworld::Load(kDruid));
    QVERIFY(druid != nullptr);
    CharPageHarness harness(druid.get(), fworld::Reports());
    harness.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
    auto* page = harness.show<CharAnimalFrame>(QStringLiteral("Companions"));
    QVERIFY(page != nullptr);
    QCOMPARE(page->mAnimalType->currentText(), QStringLiteral("Animal Companion"));
    QVERIFY(ClickRow(page->mFromList, FindRow(page->mFromList, QStringLiteral("Wolf"))));
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QCOMPARE(druid->GetAnimalCount(), 1);
    // Open asks for a chosen companion.
    page->mToList->clearSelection();
    QVERIFY(!page->mOpenButton->isEnabled());
    QVERIFY(ClickRow(page->mToList, page->mToList->topLevelItem(0)));
    QVERIFY(page->mOpenButton->isEnabled());
    DCharacter* wolf = druid->GetAnimalAtIndex(0)->GetAnimal();
    QVERIFY(wolf != nullptr);
    // The wolf's feats count, kept to show later that the opened window works on a copy.
    const int wolfFeats = wolf->GetCharacterStat(kStatFeatsTaken);

    // The top-level widgets before the click, so the window Open makes can be told apart.
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    QTest::mouseClick(page->mOpenButton, Qt::LeftButton);
    CharWindow* opened = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CharWindow*>(widget); window != nullptr && !before.contains(widget))
            opened = window;
    QVERIFY(opened != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(opened));
    // Its file name and title are "Animal Companion: " and the companion row's text.
    QCOMPARE(opened->getFileName(), QStringLiteral("Animal Companion: ") + page->mToList->topLevelItem(0)->text(0));
    // Named once in its title, and unchanged until the user edits it.
    QCOMPARE(opened->windowTitle(), QStringLiteral("Animal Companion: ") + page->mToList->topLevelItem(0)->text(0));
    QVERIFY(!opened->getHasChanged());
    DCharacter* copy = opened->GetCharacter();
    QVERIFY(copy != nullptr && copy != wolf);
    // Four hit dice give 1 + 4 / 3 = 1 + 1 = 2 feat points in integer division, all taken.
    QCOMPARE(copy->GetRaceClassPointer()->GetLevel(), 4.0f);
    QCOMPARE(copy->GetCharacterStat(kStatFeatPoints), 1 + 4 / 3);
    QCOMPARE(copy->GetCharacterStat(kStatFeatsTaken), copy->GetCharacterStat(kStatFeatPoints));

    // Its Feats page: a feat of its bonus dice given back is free to take again.
    QListWidget* pages = opened->GetFrame()->mCategoryList;
    const QList<QListWidgetItem*> featsRow = pages->findItems(QStringLiteral("Feats"), Qt::MatchExactly);
    QCOMPARE(featsRow.size(), 1);
    // A click at the centre of the Feats entry of the category list switches the window to that
    // page.
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(featsRow.first()).center());
    auto* feats = qobject_cast<CharFeatFrame*>(opened->GetFrame()->GetPage(opened->GetFrame()->GetCurrentPage()));
    QVERIFY(feats != nullptr);
    QVERIFY(SaveShot(opened, QStringLiteral("companion-opened-wolf-feats")));
    QTreeWidget* chosen = feats->GetToList();
    QTreeWidgetItem* taken = nullptr;
    // The first chosen feat whose state is 0, the one that can be given back.
    for (int i = 0; i < chosen->topLevelItemCount() && taken == nullptr; ++i)
        if (auto* row = dynamic_cast<UIItemBase*>(chosen->topLevelItem(i)); row != nullptr && row->GetItemState() == 0)
            taken = chosen->topLevelItem(i);
    QVERIFY2(taken != nullptr, "no feat of the bonus dice to give back");
    QVERIFY(ClickRow(chosen, taken));
    QTest::mouseClick(feats->GetRemoveButton(), Qt::LeftButton);
    // One feat fewer on the copy, none on the master's wolf, and the window marked changed.
    QCOMPARE(copy->GetCharacterStat(kStatFeatsTaken), copy->GetCharacterStat(kStatFeatPoints) - 1);
    QCOMPARE(wolf->GetCharacterStat(kStatFeatsTaken), wolfFeats);
    QVERIFY(opened->getHasChanged());
    opened->setHasChanged(false);
    delete opened;
    QCOMPARE(QueryFailures(harness), 0);
}

void FeaturePagesTest::pictures()
{
    // Without a folder in the environment the test is skipped and nothing is saved.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    {
        FCRef<DCharacter> ranger(fworld::Load(kRanger));
        CharPageHarness harness(ranger.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
        QVERIFY(page != nullptr);
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/features-class-tree.png")));
    }
    {
        FCRef<DCharacter> rogue(fworld::Load(kRogue));
        AddLevels(rogue.get(), QStringLiteral("Assassin"), 3);
        CharPageHarness harness(rogue.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
        QVERIFY(page != nullptr);
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/features-rogue-assassin.png")));
    }
    {
        FCRef<DCharacter> druid(fworld::Load(kDruid));
        CharPageHarness harness(druid.get(), fworld::Reports());
        harness.window()->show();
        auto* page = harness.show<CharAnimalFrame>(QStringLiteral("Companions"));
        QVERIFY(page != nullptr);
        page->mFromList->setCurrentItem(FindRow(page->mFromList, QStringLiteral("Wolf")));
        page->mAddButton->click();
        page->mToList->setCurrentItem(page->mToList->topLevelItem(0));
        page->mFromList->setCurrentItem(FindRow(page->mFromList, QStringLiteral("Eagle")));
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/companions.png")));
    }
    {
        // A wizard's cat: the Companions page, his Move Silently and the cat's abilities, under
        // the rules the database ships.
        DDatabase::gameStyle = 1;
        FCRef<DCharacter> wizard(fworld::Load(kWizard));
        CharPageHarness harness(wizard.get(), fworld::Reports());
        harness.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
        auto* page = harness.show<CharAnimalFrame>(QStringLiteral("Companions"));
        QVERIFY(page != nullptr);
        QVERIFY(ClickRow(page->mFromList, FindRow(page->mFromList, QStringLiteral("Cat"))));
        QTest::mouseClick(page->mAddButton, Qt::LeftButton);
        QVERIFY(ClickRow(page->mToList, page->mToList->topLevelItem(0)));
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/companions-wizard-cat.png")));
        auto* skills = harness.show<CharSkillFrame>(QStringLiteral("Skills"));
        QVERIFY(skills != nullptr);
        const QUuid moveSilently = GuidOf(QStringLiteral("SELECT [Guid] FROM [info Skill] WHERE [Name]='Move Silently'"));
        QVERIFY(ClickRow(skills->mList, skills->FindRow(moveSilently, QUuid())));
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/skills-wizard-cat.png")));
        auto* features = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
        QVERIFY(features != nullptr);
        features->mFeatureType->setFocus();
        QTest::keyClick(features->mFeatureType, Qt::Key_End);
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/features-wizard-cat.png")));
        // The world holds no style sheets: the block takes the staged ones.
        const FCString app = DOptions::GetAppPath();
        // The app path is switched only while the Stat Block page is shown and restored before any
        // check, so a failed check does not leave it changed.
        DOptions::SetAppPath(FCString(qEnvironmentVariable("VALTOR_STAGE_DIR")));
        auto* block = harness.show(QStringLiteral("Stat Block"));
        DOptions::SetAppPath(app);
        QVERIFY(block != nullptr);
        QVERIFY(Settled(harness.window()));
        QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/block-wizard-cat.png")));
    }
}
