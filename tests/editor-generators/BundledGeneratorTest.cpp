// The generator panels on the bundled rules and documents of the staged installation folder:
// every generated character, of each bundled race and each base class at levels 1, 5, 10 and 20,
// is legal by the program's own counters and agrees with the rules facts; the monster generator
// shows the bundled entries of class levels.
#include "tests/common/ClickRow.h"
#include "tests/common/FactsTable.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestWorld.h"
#include "tests/common/Shot.h"

#include "System/DOptions.h"
#include "System/FCObject.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DCurrency.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DGodInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"
#include "generator/CharacterFrame.h"
#include "generator/GeneratorPanel.h"
#include "generator/MonsterFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <cmath>
#include <memory>

namespace {

// Makes decodeItem, which is protected in CharacterFrame, public. The tests can then turn a row of
// the generator's list straight into a character without going through the panel's own buttons.
class Panel : public CharacterFrame
{
public:
    using CharacterFrame::decodeItem;
};

// The staged installation folder as TestWorld reports it. initTestCase points the world's
// application path at it, so the bundled database and documents are the ones under test.
QString Stage() { return TestWorld::Stage(); }

// The facts of a table by the value of a column (the first row of each value).
QHash<QString, int> RowsBy(const FactsTable& table, const QString& column)
{
    // Keyed by the trimmed cell, so " Wolf" and "Wolf" share a key. When several rows have the
    // same value, the first one wins: rows 3 and 9 both naming "Longsword" give 3. Callers read
    // the map with value(), which returns 0 (the first row) for a value that is absent, unless
    // they pass a default, as the lookups with -1 do.
    QHash<QString, int> rows;
    for (int row = 0; row < table.RowCount(); ++row)
        if (!rows.contains(table.Cell(row, column).trimmed()))
            rows.insert(table.Cell(row, column).trimmed(), row);
    return rows;
}

// The leading whole number of a cell ("+3", "1 (see text)"); 0 for a blank.
int Number(const QString& cell)
{
    // Built once and shared by every call. It allows leading spaces and an optional sign before
    // the digits, so "+3" gives 3, "-2" gives -2 and "1 (see text)" gives 1.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(cell);
    // A blank cell and a cell that does not start with a number (a dash or a word) both give 0. A
    // missing fact therefore counts as zero.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The table name is pasted into the SQL text, so it must be a literal such as "[info Feat]". The
// record name is bound as a parameter. The result is a null QUuid when no record has that name,
// and callers test isNull before relying on it.
QUuid GuidByName(const QString& table, const QString& name)
{
    std::unique_ptr<odbc::PreparedStatement> statement(
        DDatabase::GetConnection()->prepareStatement(QStringLiteral("SELECT Guid FROM %1 WHERE (Name=?)").arg(table)));
    statement->setString(1, name);
    odbc::ResultSet* rows = statement->executeQuery();
    // Only the first matching row is read; any later records with the same name are ignored.
    return rows->next() ? rows->getGUID(1) : QUuid();
}

// Whether the rules database names feats the class may take as its bonus feats: a class's bonus
// feats can be chosen only from those (the monk's "Bonus feat" rows name none).
bool HasBonusFeatList(const QUuid& classGuid)
{
    // Counts the rows of the class bonus feat table that belong to this class. The number itself
    // is not used; only whether it is above zero matters.
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
        QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats] WHERE (ClassId=?)")));
    statement->setGUID(1, classGuid);
    odbc::ResultSet* rows = statement->executeQuery();
    // False both when the query returns no row and when the count is zero.
    return rows->next() && rows->getInt(1) > 0;
}

// "1d6" as die count and sides.
bool Dice(const QString& text, int& count, int& sides)
{
    // Anchored at both ends, so the whole trimmed text must be plain dice. "1d6" gives 1 and 6,
    // while "2d4+1" or a dash fail. On failure, count and sides are left as the caller set them.
    static const QRegularExpression dice(QStringLiteral("^(\\d+)d(\\d+)$"));
    const QRegularExpressionMatch match = dice.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    count = match.captured(1).toInt();
    sides = match.captured(2).toInt();
    return true;
}

// Turns the two-letter codes of classes.csv into the full names that the generator's list row
// carries in its alignment column.
const QHash<QString, QString>& AlignmentNames()
{
    // All nine alignments. True neutral is the single letter "N", so a split of "LG/N" still finds
    // it.
    static const QHash<QString, QString> names = {{"LG", "Lawful Good"},    {"NG", "Neutral Good"}, {"CG", "Chaotic Good"},
                                                  {"LN", "Lawful Neutral"}, {"N", "Neutral"},       {"CN", "Chaotic Neutral"},
                                                  {"LE", "Lawful Evil"},    {"NE", "Neutral Evil"}, {"CE", "Chaotic Evil"}};
    return names;
}

// Alignment flags of the nine alignments' ids: lawful 1, chaotic 2, good 8, evil 16.
constexpr int kLawful = 1;
constexpr int kChaotic = 2;
constexpr int kGood = 8;
// An alignment that is neither lawful nor chaotic has no bit on that axis, and one neither good
// nor evil has none on the other. True neutral is therefore 0.
constexpr int kEvil = 16;

// The alignments opposed to one: the other end of each axis it stands on.
int Opposed(int alignment)
{
    // Each bit set maps to the bit at the other end of its axis. Lawful Good (1|8 = 9) gives
    // chaotic|evil = 18. Neutral Good (8) gives 16. True neutral (0) gives 0, so nothing is
    // opposed to it.
    int opposed = 0;
    if ((alignment & kLawful) != 0)
        opposed |= kChaotic;
    if ((alignment & kChaotic) != 0)
        opposed |= kLawful;
    if ((alignment & kGood) != 0)
        opposed |= kEvil;
    if ((alignment & kEvil) != 0)
        opposed |= kGood;
    return opposed;
}

// The alignment a spell's descriptors name ("Evil;Sonic"), as flags.
int DescriptorAlignment(const QString& descriptors)
{
    // Descriptors that are not one of the four alignment words, such as "Sonic" or "Fire", find no
    // entry and add 0 through value().
    static const QHash<QString, int> flags = {{"Lawful", kLawful}, {"Chaotic", kChaotic}, {"Good", kGood}, {"Evil", kEvil}};
    int alignment = 0;
    // Each part is trimmed before the lookup, so "Lawful; Evil" gives 1|16 = 17, and "Evil;Sonic"
    // gives 16.
    for (const QString& descriptor : descriptors.split(QLatin1Char(';')))
        alignment |= flags.value(descriptor.trimmed());
    return alignment;
}

// A name as the facts write it: the rules database keeps an apostrophe as a backtick.
QString FactsName(const QString& name) { return QString(name).replace(QLatin1Char('`'), QLatin1Char('\'')); }

} // namespace

// The test object that main hands to QTest::qExec. Its private slots run as test functions in the
// order they are declared.
class BundledGeneratorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void generatedCharactersAreLegalAndAgreeWithTheFacts();
    void theStatBlockCountsToughnessInTheHitDice();
    void aPaladinOfAnotherAlignmentFallsAndPreparesNothing();
    void theMonsterGeneratorShowsEntriesOfClassLevels();
    void aGeneratedNpcCarriesTheGearOfHisLevelAtHisSize_data();
    void aGeneratedNpcCarriesTheGearOfHisLevelAtHisSize();
    void theMonsterGeneratorAdvancesWithTheFeatsReachAndRatingOfTheNewSize();
    void theHitDiceBoxSaysItsRangeAndWritesFractionsAsTheRules();

private:
    // Owns the opened test world for the whole run. It is made in initTestCase and closed and
    // freed in cleanupTestCase, so every test works on the same copied database.
    std::unique_ptr<TestWorld> mWorld;
};

void BundledGeneratorTest::initTestCase()
{
    mWorld = std::make_unique<TestWorld>();
    // The world is pointed at the staged folder before the bundled database is copied and opened.
    mWorld->SetAppPath(Stage());
    QString why;
    // The && means Open runs only when the copy succeeded. Either call can fill why, which becomes
    // the failure message.
    QVERIFY2(mWorld->CopyBundledDatabase(&why) && mWorld->Open(&why), qPrintable(why));
    // Called once the bundled database is open, before any test looks up feats.
    Feat::reloadMap();
}

void BundledGeneratorTest::cleanupTestCase()
{
    // Closes only a world that was made; reset then frees it.
    if (mWorld != nullptr)
        mWorld->Close();
    mWorld.reset();
}

// For every bundled race, every base class and the asked levels 1, 5, 10 and 20, this test
// generates a character and checks it against the program's own counters and against the facts
// tables.
void BundledGeneratorTest::generatedCharactersAreLegalAndAgreeWithTheFacts()
{
    // Collects the reports raised while the test runs. The test ends by requiring that none were
    // raised.
    ReportRecorder reports;
    const FactsTable races(FactsFile(QStringLiteral("races.csv")));
    const FactsTable classes(FactsFile(QStringLiteral("classes.csv")));
    const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
    const FactsTable weapons(FactsFile(QStringLiteral("weapons.csv")));
    const FactsTable armor(FactsFile(QStringLiteral("armor.csv")));
    const FactsTable sizes(FactsFile(QStringLiteral("sizes.csv")));
    const FactsTable traits(FactsFile(QStringLiteral("racial_traits.csv")));
    const FactsTable monsters(FactsFile(QStringLiteral("monsters.csv")));
    const FactsTable effects(FactsFile(QStringLiteral("class_feature_effects.csv")));
    const FactsTable spells(FactsFile(QStringLiteral("spells.csv")));
    const FactsTable domains(FactsFile(QStringLiteral("domains.csv")));
    const FactsTable magicItems(FactsFile(QStringLiteral("magic_items.csv")));
    // A missing or unreadable facts file would make every later lookup read blanks, so the test
    // stops here first.
    for (const FactsTable* table :
         {&races, &classes, &levels, &weapons, &armor, &sizes, &traits, &monsters, &effects, &spells, &domains, &magicItems})
        QVERIFY2(!table->IsEmpty(), "a facts file is missing");
    const QHash<QString, int> magicRow = RowsBy(magicItems, QStringLiteral("name"));
    const QHash<QString, int> weaponRow = RowsBy(weapons, QStringLiteral("name"));
    const QHash<QString, int> armorRow = RowsBy(armor, QStringLiteral("name"));
    const QHash<QString, int> sizeRow = RowsBy(sizes, QStringLiteral("size"));
    const QHash<QString, int> monsterRow = RowsBy(monsters, QStringLiteral("name"));
    // Keyed as "class/level", such as "Fighter/5". Unlike RowsBy, insert replaces an earlier row,
    // so the last row of a repeated key wins.
    QHash<QString, int> levelRow;
    for (int row = 0; row < levels.RowCount(); ++row)
        levelRow.insert(levels.Cell(row, QStringLiteral("class")) + QLatin1Char('/') + levels.Cell(row, QStringLiteral("level")),
                        row);
    // The lists a spell is on with its level there ("Cleric 1", "Domain Good 1") and the alignment
    // its descriptors name, by name.
    QHash<QString, QSet<QString>> spellLists;
    QHash<QString, int> spellAlignment;
    // A spell name that appears on several rows has its lists joined, while its alignment is the
    // one from its last row. Empty parts of "levels" are skipped, and each list such as "Cleric 1"
    // is trimmed.
    for (int row = 0; row < spells.RowCount(); ++row) {
        const QString name = spells.Cell(row, QStringLiteral("name"));
        for (const QString& list : spells.Cell(row, QStringLiteral("levels")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            spellLists[name].insert(list.trimmed());
        spellAlignment.insert(name, DescriptorAlignment(spells.Cell(row, QStringLiteral("descriptors"))));
    }
    // Each domain's spell of each level, as "Good 1".
    QHash<QString, QString> domainSpell;
    // Every domain gets nine keys, one per spell level. A blank spell_N cell is stored as an empty
    // name, which no prepared spell matches.
    for (int row = 0; row < domains.RowCount(); ++row)
        for (int spellLevel = 1; spellLevel <= 9; ++spellLevel)
            domainSpell.insert(domains.Cell(row, QStringLiteral("domain")) + QLatin1Char(' ') + QString::number(spellLevel),
                               domains.Cell(row, QStringLiteral("spell_%1").arg(spellLevel)));

    // One generator panel serves every race and class below. Its race combo decides which races of
    // the facts the generator can make.
    Panel panel;
    // The races a character is generated of: the core rules' races and subraces of the facts
    // (the psionic races' rows name no subrace: the bestiary holds them), each a race document.
    QStringList raceNames;
    // A race is kept when its row names a subrace and the panel's combo lists it.
    for (int row = 0; row < races.RowCount(); ++row)
        if (!races.Cell(row, QStringLiteral("subrace")).isEmpty() &&
            panel.mRaceCombo->findText(races.Cell(row, QStringLiteral("name"))) >= 0)
            raceNames << races.Cell(row, QStringLiteral("name"));
    // The fixed counts make a change in the bundled races or classes fail here, before the long
    // loop, instead of showing up only as a different total at the end.
    QCOMPARE(raceNames.size(), 19);
    QStringList classNames;
    for (int row = 0; row < classes.RowCount(); ++row)
        if (classes.Cell(row, QStringLiteral("kind")) == QLatin1String("base"))
            classNames << classes.Cell(row, QStringLiteral("name"));
    QCOMPARE(classNames.size(), 11);
    const QUuid rapidShot = GuidByName(QStringLiteral("[info Feat]"), QStringLiteral("Rapid Shot"));
    QVERIFY(!rapidShot.isNull());

    // Open feats are collected rather than verified at once, so one failure message lists every
    // incomplete character of the run.
    QStringList unspent;
    // checked counts the race/class/level cases that passed. casters counts those of a class that
    // prepares spells.
    int checked = 0;
    int casters = 0;
    // The alignment names of preparing casters who had some alignment barred, checked against the
    // eight non-neutral alignments at the end.
    QSet<QString> barredSeen;
    for (const QString& raceName : std::as_const(raceNames)) {
        const int race = races.Column(QStringLiteral("name")).indexOf(raceName);
        const QString size = races.Cell(race, QStringLiteral("size"));
        // The size's weight multiplier from sizes.csv. Weapon and armour weights of the facts are
        // multiplied by it before they are compared with the item and added to the load.
        const double weightFactor = sizes.Cell(sizeRow.value(size), QStringLiteral("weapon_armor_weight_multiplier")).toDouble();
        // "+2" gives 2, and a blank cell gives 0.
        const int adjustment = Number(races.Cell(race, QStringLiteral("level_adjustment")));
        // The traits are split on ';' but not trimmed, so only an exact "Bonus Feat" entry grants
        // the extra feat point that is added below.
        const bool bonusFeat =
            races.Cell(race, QStringLiteral("racial_traits")).split(QLatin1Char(';')).contains(QStringLiteral("Bonus Feat"));
        // A race rated as its monster entry adds that entry's rating to its class levels.
        int raceRating = 0;
        // For a race rated "as monster entry", the rating is read from the monster row named after
        // its subrace, such as "Hobgoblin, 1st-Level Warrior". Races without such a trait keep 0.
        for (int row = 0; row < traits.RowCount(); ++row)
            if (traits.Cell(row, QStringLiteral("race")) == raceName &&
                traits.Cell(row, QStringLiteral("kind")) == QLatin1String("challenge_rating") &&
                traits.Cell(row, QStringLiteral("value")) == QLatin1String("as monster entry"))
                raceRating = Number(monsters.Cell(
                    monsterRow.value(races.Cell(race, QStringLiteral("subrace")) + QStringLiteral(", 1st-Level Warrior"), -1),
                    QStringLiteral("challenge_rating")));
        for (const QString& className : std::as_const(classNames)) {
            const int classRow = classes.Column(QStringLiteral("name")).indexOf(className);
            // A class with a single code, such as "LG", allows only that alignment. A blank cell
            // is treated as allowing all nine.
            QStringList allowed = classes.Cell(classRow, QStringLiteral("alignment")).split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (allowed.isEmpty())
                allowed = {"LG", "NG", "CG", "LN", "N", "CN", "LE", "NE", "CE"};
            // Race by race another of the alignments the class allows: a cleric of each of the nine.
            const QString alignment = AlignmentNames().value(allowed.at(int(raceNames.indexOf(raceName) % allowed.size())));
            const QStringList proficiencies =
                classes.Cell(classRow, QStringLiteral("weapon_proficiencies")).toLower().split(QLatin1Char(';'));
            for (const int asked : {1, 5, 10, 20}) {
                // The generator keeps level and level adjustment within the 20 levels.
                const int level = std::min(asked, 20 - adjustment);
                // The label names the asked level, not the one actually generated, so a failure
                // message reads as the row that was typed in.
                const QString what = QStringLiteral("%1 %2 %3").arg(raceName, className).arg(asked);
                // A class/level pair that class_levels.csv lacks gives -1, and the check on the
                // next line fails.
                const int facts = levelRow.value(className + QLatin1Char('/') + QString::number(level), -1);
                QVERIFY2(facts >= 0, qPrintable(what));
                // The row carries the columns that decodeItem reads: race, class, alignment, asked
                // level and the last column as the list writes it.
                auto* row =
                    new QTreeWidgetItem(QStringList{raceName, className, alignment, QString::number(asked), QStringLiteral("1")});
                panel.mList->addTopLevelItem(row);
                // decodeItem builds the character from the row now in the list. The row itself is
                // deleted at the end of this iteration.
                FCRef<DCharacter> character(panel.decodeItem(row));
                QVERIFY2(character != nullptr, qPrintable(what));
                QVERIFY2(character->GetRace() != nullptr, qPrintable(what));
                QCOMPARE(QString(character->GetRace()->GetRaceName()), raceName);
                // The class of the character's last history entry is the one just generated. Every
                // later class check and spell check uses this guid.
                const QUuid classGuid = character->GetLastHistoryClassGuid();
                DCharacterClass* entry = character->GetClassPointer(classGuid);
                QVERIFY2(entry != nullptr && entry->GetLevel() == float(level), qPrintable(what));

                // Legal by the program's own counters.
                const int featPoints = 1 + level / 3 + (bonusFeat ? 1 : 0);
                QVERIFY2(character->GetCharacterStat(kStatFeatPoints) == featPoints, qPrintable(what));
                QVERIFY2(character->GetCharacterStat(kStatFeatsTaken) <= featPoints, qPrintable(what));
                // Each class of the character may neither overspend its skill points nor its bonus
                // feats.
                for (int i = 0; i < character->GetClassCount(); ++i) {
                    const DCharacterClass* own = character->GetClassAtPosition(i);
                    QVERIFY2(own->GetRemainingSkillPoints() >= 0, qPrintable(what));
                    QVERIFY2(own->GetSpentBonusFeatPoints() <= own->GetBonusFeatPoints(), qPrintable(what));
                    // And complete: no feat of his levels or his class's left to choose.
                    if (own->GetSpentBonusFeatPoints() < own->GetBonusFeatPoints() && HasBonusFeatList(own->GetClassGuid()))
                        unspent << what + QStringLiteral(": %1 class bonus feat(s) open")
                                              .arg(own->GetBonusFeatPoints() - own->GetSpentBonusFeatPoints());
                }
                // General feats not yet taken are listed with how many remain.
                if (character->GetCharacterStat(kStatFeatsTaken) < featPoints)
                    unspent << what + QStringLiteral(": %1 feat(s) open")
                                          .arg(featPoints - character->GetCharacterStat(kStatFeatsTaken));

                // The class's numbers of the facts, the race's rating.
                QVERIFY2(character->GetCharacterStat(kStatBaseAttack) ==
                             Number(levels.Cell(facts, QStringLiteral("base_attack_bonus"))),
                         qPrintable(what));
                // These columns are read in this order for save indices 0, 1 and 2, so they must
                // match the order that GetSavingThrowValues uses.
                const char* const saves[] = {"fort_save", "ref_save", "will_save"};
                for (int save = 0; save < 3; ++save) {
                    DSavingThrowValues values;
                    character->GetSavingThrowValues(save, values);
                    QVERIFY2(values.base == Number(levels.Cell(facts, QLatin1String(saves[save]))), qPrintable(what));
                }
                // The rating is the class level plus the race's rating. A fighter 5 of a race
                // whose warrior entry is rated 1 must show CR 6.
                QVERIFY2(character->GetChallengeRating() == float(level + raceRating),
                         qPrintable(what + QStringLiteral(": CR %1").arg(double(character->GetChallengeRating()))));

                // His gear: of his size, in hand, carried and weighing on his load; what is worn
                // beside his weapon and armour are magic items of magic_items.csv, weighing what
                // the facts give.
                QVERIFY2(character->GetSizeInfo() != nullptr && QString(character->GetSizeInfo()->GetSizeName()) == size,
                         qPrintable(what));
                // The facts' weights of every counted item are summed here and compared with the
                // character's carried weight after the loop.
                double load = 0;
                int held = 0;
                DChosenItem* item = nullptr;
                // InitializeIterator resets the item map's cursor, which GetNextItem then walks to
                // the end.
                character->GetItemMap().InitializeIterator();
                while (character->GetNextItem(&item)) {
                    // Null entries, the unarmed strike and items with that flag are skipped. They
                    // count neither as a held weapon nor toward the load.
                    DItemInfo* base = item != nullptr ? item->GetBaseItemInfo() : nullptr;
                    if (base == nullptr || base->GetItemGuid() == kWeaponUnarmed || item->HasItemFlag(256))
                        continue;
                    const QString name = base->GetItemName();
                    const QString gear = what + QStringLiteral(": ") + name;
                    // Every counted item, of any kind, must be carried.
                    QVERIFY2(item->HasItemFlag(DItem::kFlagCarried), qPrintable(gear));
                    if (auto* weapon = dynamic_cast<DWeaponInfo*>(base)) {
                        QVERIFY2(weaponRow.contains(name), qPrintable(gear));
                        const int weaponFacts = weaponRow.value(name);
                        int count = 0, sides = 0;
                        // Any size other than Small reads the medium damage column.
                        QVERIFY(Dice(weapons.Cell(weaponFacts, size == QLatin1String("Small") ? QStringLiteral("damage_small")
                                                                                              : QStringLiteral("damage_medium")),
                                     count, sides));
                        const DWeaponDamageValues damage = weapon->GetDamageValues();
                        // The weapon's die id is compared with the number of sides, so a 1d8
                        // weapon must hold count 1 and die id 8.
                        QVERIFY2(damage.dieCount[0] == count && damage.dieId[0] == sides, qPrintable(gear));
                        const double weight = weapons.Cell(weaponFacts, QStringLiteral("weight_lb")).toDouble() * weightFactor;
                        // A tolerance of 0.01 absorbs floating-point error from the size
                        // multiplier.
                        QVERIFY2(std::abs(double(base->GetWeight()) - weight) < 0.01, qPrintable(gear));
                        load += weight;
                        ++held;
                        // The weapon must be in some offense group, or the character could not
                        // attack with it.
                        QVERIFY2(character->IsWeaponInAnyGroup(item->GetItemId()), qPrintable(gear));
                        // A bow takes both hands and is no double weapon.
                        if (weapons.Cell(weaponFacts, QStringLiteral("kind")) == QLatin1String("ranged")) {
                            // Every entry of the bow in any group is checked, not only the first
                            // one found.
                            for (int g = 0; g < character->GetOffenseGroupArray().GetSize(); ++g) {
                                DOffenseGroup* group = character->GetOffenseGroupArray().GetAt(g);
                                for (int o = 0; o < group->GetOffenseItemCount(); ++o)
                                    if (group->GetOffenseItem(o)->GetOffenseId() == item->GetItemId())
                                        QVERIFY2(group->GetOffenseItem(o)->GetOffenseFlags() & DOffenseItem::kFlagTwoHands &&
                                                     !(group->GetOffenseItem(o)->GetOffenseFlags() & DOffenseItem::kFlagDouble),
                                                 qPrintable(gear));
                            }
                        }
                        // A weapon his class names he wields without penalty: the monk's kama,
                        // alone in his hand, hits with his base attack, Strength and size.
                        if (proficiencies.contains(name.toLower()) ||
                            proficiencies.contains(weapons.Cell(weaponFacts, QStringLiteral("category"))))
                            QVERIFY2(DHandBook::IsCharacterProfWithWeapon(character.get(), weapon, false, false),
                                     qPrintable(gear));
                        // A masterwork weapon hits at +1, an enhanced one at its bonus.
                        const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(item->GetItemInfo());
                        // A custom magic item gives its enhancement bonus, a masterwork one gives
                        // 1, and a plain weapon gives 0. The magic item is tested first, so an
                        // enhanced masterwork weapon takes only its bonus.
                        const int enhancement = custom != nullptr                           ? custom->GetEnhanceBonus(0)
                                                : item->HasItemFlag(DItem::kFlagMasterwork) ? 1
                                                                                            : 0;
                        // For a monk, the weapon's offense entry is found by item id. The outer
                        // loop stops at the first group holding it.
                        if (className == QLatin1String("Monk")) {
                            DOffenseItem* entry = nullptr;
                            for (int g = 0; g < character->GetOffenseGroupArray().GetSize() && entry == nullptr; ++g)
                                for (int o = 0; o < character->GetOffenseGroupArray().GetAt(g)->GetOffenseItemCount(); ++o)
                                    if (character->GetOffenseGroupArray().GetAt(g)->GetOffenseItem(o)->GetOffenseId() ==
                                        item->GetItemId())
                                        entry = character->GetOffenseGroupArray().GetAt(g)->GetOffenseItem(o);
                            QVERIFY2(entry != nullptr, qPrintable(gear));
                            DOffenseBonusValues values;
                            // Base attack from the facts, plus the Strength modifier, plus the
                            // size's attack modifier, plus the enhancement. For example, +3 base,
                            // Strength 14 (+2), a Medium size modifier of 0 and a masterwork
                            // weapon (+1) give +6.
                            const int expected =
                                Number(levels.Cell(facts, QStringLiteral("base_attack_bonus"))) +
                                DHandBook::GetAbilityModifier(character->GetAbilityStat(kAbilityStrength)) +
                                Number(sizes.Cell(sizeRow.value(size), QStringLiteral("attack_and_ac_modifier"))) + enhancement;
                            // GetOffenseBonus fills values with the parts of the total, which the
                            // failure message prints beside the two sums.
                            const int attack = DHandBook::GetOffenseBonus(character.get(), entry, values, false, nullptr);
                            QVERIFY2(attack == expected, qPrintable(gear + QStringLiteral(": %1 for %2 (%3 %4 %5 %6 %7 %8 %9)")
                                                                               .arg(attack)
                                                                               .arg(expected)
                                                                               .arg(values.base)
                                                                               .arg(values.abilityModifier)
                                                                               .arg(values.handOrder)
                                                                               .arg(values.miscModifier)
                                                                               .arg(values.misc)
                                                                               .arg(values.feat)
                                                                               .arg(values.armorPenalty)));
                        }
                    } else if (item->GetBaseItemType() == kItemArmor) {
                        QVERIFY2(armorRow.contains(name), qPrintable(gear));
                        const double weight =
                            armor.Cell(armorRow.value(name), QStringLiteral("weight_lb")).toDouble() * weightFactor;
                        // Armour is compared in the same way as weapons: the facts' weight times
                        // the size multiplier, within 0.01.
                        QVERIFY2(std::abs(double(base->GetWeight()) - weight) < 0.01, qPrintable(gear));
                        load += weight;
                    } else {
                        // The list names it without the kind before it ("Potion: ").
                        const QString described =
                            QString(item->GetItemDescription()).remove(QRegularExpression(QStringLiteral("^[A-Za-z ]+: ")));
                        QVERIFY2(magicRow.contains(described), qPrintable(what + QStringLiteral(": ") + described));
                        // Magic items are weighed without the size multiplier and counted as many
                        // times as the stack holds.
                        load +=
                            magicItems.Cell(magicRow.value(described), QStringLiteral("weight_lb")).toDouble() * item->GetCount();
                    }
                }
                // Exactly one weapon for every class but the soulknife, who must carry none.
                QVERIFY2(held == (className == QLatin1String("Soulknife") ? 0 : 1), qPrintable(what));
                // The program's carried weight must equal the sum of the facts' weights of the
                // counted gear, within 0.01.
                QVERIFY2(std::abs(double(character->GetCarriedWeight()) - load) < 0.01, qPrintable(what));

                // Classes that know their spells know as many of each level as the facts give; a
                // level of no spells a day (only bonus spells) he learns once his ability gives him
                // a bonus spell of it, as the program rules.
                static const QStringList abilityNames = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};
                // A class with no casting ability gets -1 and a modifier of 0.
                const int spellAbility = abilityNames.indexOf(classes.Cell(classRow, QStringLiteral("spell_stat")).trimmed());
                const int modifier = spellAbility >= 0 ? DHandBook::GetAbilityModifier(character->GetAbilityStat(spellAbility))
                                                       : 0;
                // Only spell levels that have a spells-known cell are checked; blank levels are
                // skipped.
                for (int spellLevel = 0; spellLevel <= 9; ++spellLevel) {
                    QString known = levels.Cell(facts, QStringLiteral("spells_known_%1").arg(spellLevel));
                    if (known.trimmed().isEmpty())
                        continue;
                    const QString perDay = levels.Cell(facts, QStringLiteral("spells_per_day_%1").arg(spellLevel)).trimmed();
                    // A level with "0" spells a day is learned only once the ability modifier
                    // reaches that level. With a modifier of 1 and level 2 at "0" a day, he must
                    // know none of level 2.
                    if (spellAbility >= 0 && perDay == QLatin1String("0") && modifier < spellLevel)
                        known = QStringLiteral("0");
                    int count = 0;
                    FCPointerSet<DChosenSpell>& spells = character->GetKnownSpellSet();
                    FCPointerSet<DChosenSpell>::Cursor cursor;
                    spells.InitializeIterator(cursor);
                    DChosenSpell* spell = nullptr;
                    while (spells.NextObject(spell, cursor))
                        if (spell != nullptr && spell->GetCasterClassGuid() == classGuid && spell->GetSpellLevel() == spellLevel)
                            ++count;
                    // Made from the human of his class, he knows the human's spells: no more than
                    // he may know, all of them where his race changes nothing of his casting.
                    QVERIFY2(raceName == QLatin1String("Human") ? count == Number(known) : count <= Number(known),
                             qPrintable(what + QStringLiteral(": %1 spells of level %2 known").arg(count).arg(spellLevel)));
                }

                // Classes that prepare spells prepare a full day: every slot of each level that
                // his class table and his casting ability give (class_levels.csv; the bonus spells
                // of the ability's modifier; no level the ability does not reach 10 + that level
                // for), a cleric's domain slot of each level from 1st with a spell of his domains
                // (domains.csv), each spell of his list of its level (a wizard's from his spellbook
                // or a cantrip); none of an alignment opposed to his or his deity's where the class
                // bars them, none of a school he gave up.
                if (classes.Cell(classRow, QStringLiteral("prepares_or_knows")).startsWith(QLatin1String("prepares"))) {
                    const int score = character->GetAbilityStat(spellAbility);
                    const bool cleric = className == QLatin1String("Cleric");
                    // Set from the first class level whose special column mentions the barred
                    // alignments. It holds the alignments opposed to the character's alignment,
                    // joined with those opposed to his deity's when a deity is picked. A Lawful
                    // Good cleric gets 18, and a neutral cleric of a Lawful Good deity also gets
                    // 18.
                    int barred = 0;
                    for (int l = 1; l <= level; ++l)
                        if (levels
                                .Cell(levelRow.value(className + QLatin1Char('/') + QString::number(l)),
                                      QStringLiteral("special"))
                                .contains(QStringLiteral("Chaotic, Evil, Good, and Lawful Spells"))) {
                            barred = Opposed(character->GetAlignmentId());
                            DGodInfo god;
                            if (character->HasPickedGod() && DDatabase::GetInfo(kTableInfoGod, character->GetGod(), &god))
                                barred |= Opposed(god.GetAlignmentId());
                        }
                    // The names of his domains, as the database gives them, are matched against
                    // domains.csv below. A cleric must have exactly two.
                    QStringList ownDomains;
                    for (int i = 0; i < character->GetNumDomains(); ++i) {
                        DDomainInfo domain;
                        QVERIFY(DDatabase::GetInfo(kTableInfoDomain, character->GetDomain(i), &domain));
                        ownDomains << QString(domain.GetDomainName());
                    }
                    QVERIFY2(!cleric || ownDomains.size() == 2, qPrintable(what));
                    // The spells he knows in this class. For a wizard, this is his spellbook, from
                    // which every prepared spell above 0 must come.
                    QSet<QUuid> spellbook;
                    FCPointerSet<DChosenSpell>& known = character->GetKnownSpellSet();
                    FCPointerSet<DChosenSpell>::Cursor knownCursor;
                    known.InitializeIterator(knownCursor);
                    DChosenSpell* spell = nullptr;
                    while (known.NextObject(spell, knownCursor))
                        if (spell != nullptr && spell->GetCasterClassGuid() == classGuid)
                            spellbook.insert(spell->GetSpellGuid());
                    // The prepared count for each spell level, with column 0 for regular slots and
                    // 1 for the domain slot.
                    int taken[10][2] = {};
                    FCPointerSet<DChosenSpell>& day = character->GetPreparedSpellSet();
                    FCPointerSet<DChosenSpell>::Cursor cursor;
                    day.InitializeIterator(cursor);
                    while (day.NextObject(spell, cursor)) {
                        if (spell == nullptr || spell->GetCasterClassGuid() != classGuid)
                            continue;
                        FCString record;
                        DRecordNames::ByGuid(kTableInfoSpell, spell->GetSpellGuid(), record);
                        // The database name with backticks turned into apostrophes, so it matches
                        // the facts' spell names.
                        const QString name = FactsName(record);
                        const int spellLevel = spell->GetSpellLevel();
                        const bool domainSlot = spell->HasSpellFlag(DChosenSpell::kFlagDomain);
                        const QString where = what + QStringLiteral(": ") + name;
                        // The spell's level must lie between 0 and 9, it must be prepared at its
                        // own level, at least once, and not in a specialist slot.
                        QVERIFY2(spellLevel >= 0 && spellLevel <= 9 && spell->GetPreparedLevel() == spellLevel &&
                                     spell->GetPreparedCount() > 0 && !spell->HasSpellFlag(DChosenSpell::kFlagSpecialist),
                                 qPrintable(where));
                        taken[spellLevel][domainSlot ? 1 : 0] += spell->GetPreparedCount();
                        // A domain slot must belong to a cleric and hold the domain spell of one
                        // of his domains at that level.
                        if (domainSlot) {
                            bool ofHisDomains = false;
                            for (const QString& domain : std::as_const(ownDomains))
                                ofHisDomains = ofHisDomains ||
                                               domainSpell.value(domain + QLatin1Char(' ') + QString::number(spellLevel)) == name;
                            QVERIFY2(cleric && ofHisDomains, qPrintable(where));
                        } else {
                            // A regular slot holds a spell on his class's list at that level, such
                            // as "Wizard 3".
                            QVERIFY2(spellLists.value(name).contains(className + QLatin1Char(' ') + QString::number(spellLevel)),
                                     qPrintable(where));
                            QVERIFY2(className != QLatin1String("Wizard") || spellLevel == 0 ||
                                         spellbook.contains(spell->GetSpellGuid()),
                                     qPrintable(where));
                        }
                        // No prepared spell may carry an alignment descriptor that the class bars.
                        // A Lawful Good cleric with barred 18 may prepare nothing marked Evil
                        // (16).
                        QVERIFY2((spellAlignment.value(name) & barred) == 0, qPrintable(where + QStringLiteral(" is barred")));
                        QVERIFY2(!character->IsSchoolProhibited(DDatabase::GetSpellSchool(spell->GetSpellGuid())),
                                 qPrintable(where + QStringLiteral(" is of a school given up")));
                    }
                    // The ability modifier, recomputed from the score: 16 gives 3, 11 gives 0 and
                    // 9 gives -1.
                    const int modifier = score / 2 - 5;
                    // A level gets no regular slots when its cell is blank or the score is below
                    // 10 plus the level. Otherwise it gets the table's number plus bonus spells of
                    // 1 + (modifier - level) / 4 once the modifier reaches the level. With
                    // modifier 3, a table "3" at level 1 gives 3 + 1 + 0 = 4, and nothing is added
                    // at level 4.
                    for (int spellLevel = 0; spellLevel <= 9; ++spellLevel) {
                        const QString perDay = levels.Cell(facts, QStringLiteral("spells_per_day_%1").arg(spellLevel)).trimmed();
                        int regular = 0;
                        if (!perDay.isEmpty() && score >= 10 + spellLevel)
                            regular = Number(perDay) +
                                      (spellLevel >= 1 && modifier >= spellLevel ? 1 + (modifier - spellLevel) / 4 : 0);
                        // A cleric has one domain slot at each level from 1st that has any regular
                        // slots. Other classes have none.
                        const int extra = cleric && spellLevel >= 1 && regular > 0 ? 1 : 0;
                        QVERIFY2(taken[spellLevel][0] == regular && taken[spellLevel][1] == extra,
                                 qPrintable(what + QStringLiteral(": %1+%2 prepared of level %3 for %4+%5")
                                                       .arg(taken[spellLevel][0])
                                                       .arg(taken[spellLevel][1])
                                                       .arg(spellLevel)
                                                       .arg(regular)
                                                       .arg(extra)));
                    }
                    // The alignment is recorded only when something was actually barred, which
                    // feeds the check after the loop.
                    if (barred != 0)
                        barredSeen.insert(alignment);
                    ++casters;
                }

                // The combat style's feats (our pick: archery, the first of each choice) and the
                // favoured enemies with their bonuses.
                int enemies = 0;
                int increases = 0;
                // Rows of class_feature_effects.csv for this class, at a level not above his own.
                for (int row = 0; row < effects.RowCount(); ++row) {
                    if (effects.Cell(row, QStringLiteral("class")) != className ||
                        Number(effects.Cell(row, QStringLiteral("level"))) > level)
                        continue;
                    if (effects.Cell(row, QStringLiteral("feature")) == QLatin1String("combat_style_feat")) {
                        // Of "Point Blank Shot or Rapid Shot", only the part before the first " or
                        // " is expected, since the generator takes the first choice.
                        const QString feat = effects.Cell(row, QStringLiteral("value")).split(QStringLiteral(" or ")).first();
                        const QUuid guid = GuidByName(QStringLiteral("[info Feat]"), feat.trimmed());
                        QVERIFY2(!guid.isNull(), qPrintable(feat));
                        // The feat may be held either as a general feat or as one bound to his
                        // class.
                        QVERIFY2(character->HasFeat(guid, QUuid(), QUuid()) || character->HasFeat(guid, classGuid, QUuid()),
                                 qPrintable(what + QStringLiteral(": ") + feat));
                    } else if (effects.Cell(row, QStringLiteral("feature")) == QLatin1String("favored_enemy_bonus_increase")) {
                        ++increases;
                    }
                }
                // Every class level whose special column names a favoured enemy adds one enemy.
                for (int l = 1; l <= level; ++l)
                    if (levels.Cell(levelRow.value(className + QLatin1Char('/') + QString::number(l)), QStringLiteral("special"))
                            .contains(QStringLiteral("Favored enemy (")))
                        ++enemies;
                int enemyCount = 0;
                int bonuses = 0;
                FCPointerArray<DChosenFeature>& picked = character->GetFeatureArray(1);
                // Favoured enemies are the dynamic features owned by kFeatureFavoredEnemies, and
                // the second data value of each is its bonus.
                for (int i = 0; i < picked.GetSize(); ++i)
                    if (auto* enemy = dynamic_cast<DChosenDynamicFeature*>(picked.GetAt(i));
                        enemy != nullptr && enemy->GetOwnerGuid() == kFeatureFavoredEnemies) {
                        ++enemyCount;
                        bonuses += enemy->GetFeatureData2();
                    }
                QVERIFY2(enemyCount == enemies, qPrintable(what));
                // Each enemy starts at +2, and each increase adds 2 more. Three enemies and two
                // increases must sum to 10.
                QVERIFY2(bonuses == 2 * enemies + 2 * increases, qPrintable(what));
                ++checked;
                // Deleting the item also takes it out of the panel's list, so the list does not
                // grow across the loop.
                delete row;
            }
        }
    }
    // Every open feat of the whole run is reported in one message, one line per character.
    QVERIFY2(unspent.isEmpty(), qPrintable(unspent.join(QStringLiteral("\n"))));
    // 19 races × 11 classes × 4 levels = 836 cases, each of which must have reached its end.
    QCOMPARE(checked, 19 * 11 * 4);
    // Cleric, druid, paladin, ranger and wizard; clerics of each alignment but neutral had spells
    // barred them (a neutral one too when his deity is not neutral).
    QCOMPARE(casters, 19 * 5 * 4);
    // Every non-neutral alignment must have produced a caster with barred spells. Neutral is left
    // out, since it opposes nothing on its own.
    for (const char* alignment : {"Lawful Good", "Neutral Good", "Chaotic Good", "Lawful Neutral", "Chaotic Neutral",
                                  "Lawful Evil", "Neutral Evil", "Chaotic Evil"})
        QVERIFY2(barredSeen.contains(QLatin1String(alignment)), alignment);
    // The generator must not have raised a single report across all the cases.
    QCOMPARE(reports.count(), 0);
}

// A generated NPC of a class with player levels carries the gear of his level's NPC gear value
// (npc_gear_value.csv), within the price of the cheapest potion it ends with (magic_items.csv),
// made for his size: a halfling psion's quarterstaff is a Small one (weapons.csv).
void BundledGeneratorTest::aGeneratedNpcCarriesTheGearOfHisLevelAtHisSize_data()
{
    QTest::addColumn<QString>("race");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("level");

    // Halflings and gnomes are Small and dwarves and humans Medium, so both damage columns of
    // weapons.csv get checked.
    QTest::newRow("halfling psion 9") << "Halfling"
                                      << "Psion" << 9;
    QTest::newRow("gnome wizard 9") << "Gnome"
                                    << "Wizard" << 9;
    QTest::newRow("dwarf fighter 9") << "Dwarf"
                                     << "Fighter" << 9;
    QTest::newRow("halfling rogue 5") << "Halfling"
                                      << "Rogue" << 5;
    QTest::newRow("human monk 12") << "Human"
                                   << "Monk" << 12;
}

void BundledGeneratorTest::aGeneratedNpcCarriesTheGearOfHisLevelAtHisSize()
{
    QFETCH(QString, race);
    QFETCH(QString, className);
    QFETCH(int, level);
    const FactsTable values(FactsFile(QStringLiteral("npc_gear_value.csv")));
    const FactsTable magicItems(FactsFile(QStringLiteral("magic_items.csv")));
    const FactsTable weapons(FactsFile(QStringLiteral("weapons.csv")));
    const FactsTable races(FactsFile(QStringLiteral("races.csv")));
    QVERIFY(!values.IsEmpty() && !magicItems.IsEmpty() && !weapons.IsEmpty() && !races.IsEmpty());
    // The level's gear value is turned into copper pieces (gp × 100), the unit that GetCopperCost
    // returns. A level worth 1,000 gp gives 100,000.
    const qint64 value =
        values.Cell(RowsBy(values, QStringLiteral("level")).value(QString::number(level)), QStringLiteral("gear_value_gp"))
            .toLongLong() *
        100;
    // Rounded, since a price in gold can have a fraction. A 50 gp potion gives 5,000 cp.
    const qint64 cheapest =
        qRound64(magicItems
                     .Cell(RowsBy(magicItems, QStringLiteral("name")).value(QStringLiteral("Potion of Cure Light Wounds")),
                           QStringLiteral("price_gp"))
                     .toDouble() *
                 100);
    QVERIFY(value > 0 && cheapest > 0);
    // His size as races.csv gives it; the generated character must match it.
    const QString size = races.Cell(RowsBy(races, QStringLiteral("name")).value(race), QStringLiteral("size"));
    const QHash<QString, int> weaponRow = RowsBy(weapons, QStringLiteral("name"));

    Panel panel;
    auto* row =
        new QTreeWidgetItem(QStringList{race, className, QStringLiteral("Neutral"), QString::number(level), QStringLiteral("1")});
    panel.mList->addTopLevelItem(row);
    FCRef<DCharacter> character(panel.decodeItem(row));
    QVERIFY(character != nullptr);
    QCOMPARE(QString(character->GetSizeInfo()->GetSizeName()), size);
    qint64 total = 0;
    int weaponsHeld = 0;
    DChosenItem* item = nullptr;
    character->GetItemMap().InitializeIterator();
    // Market costs are summed over the same items that the first test counts, skipping unarmed and
    // flagged entries.
    while (character->GetNextItem(&item)) {
        DItemInfo* base = item != nullptr ? item->GetBaseItemInfo() : nullptr;
        if (base == nullptr || base->GetItemGuid() == kWeaponUnarmed || item->HasItemFlag(256))
            continue;
        DCurrency cost;
        item->GetMarketCost(cost);
        total += cost.GetCopperCost();
        if (auto* weapon = dynamic_cast<DWeaponInfo*>(base)) {
            ++weaponsHeld;
            const QString name = base->GetItemName();
            QVERIFY2(weaponRow.contains(name), qPrintable(name));
            int count = 0, sides = 0;
            QVERIFY(Dice(weapons.Cell(weaponRow.value(name), size == QLatin1String("Small") ? QStringLiteral("damage_small")
                                                                                            : QStringLiteral("damage_medium")),
                         count, sides));
            // The weapon must be made for a wielder of his size, with the dice of that size's
            // damage column.
            QCOMPARE(int(weapon->GetWielderSize()), character->GetSizeInfo()->GetSizeId());
            QCOMPARE(weapon->GetDamageValues().dieCount[0], count);
            QCOMPARE(weapon->GetDamageValues().dieId[0], sides);
        }
    }
    QCOMPARE(weaponsHeld, 1);
    // What he carries must fit within his gear value and leave less than the cheapest potion
    // unspent. With 100,000 cp and a 5,000 cp potion, a total from 95,001 to 100,000 passes.
    QVERIFY2(total <= value && total > value - cheapest, qPrintable(QStringLiteral("%1 cp of %2").arg(total).arg(value)));
    delete row;
}

// The stat block's HD line gives the hit points of the dice: the Constitution's and Toughness's.
void BundledGeneratorTest::theStatBlockCountsToughnessInTheHitDice()
{
    ReportRecorder reports;
    const FactsTable featEffects(FactsFile(QStringLiteral("feat_effects.csv")));
    int toughness = 0;
    // When several rows give Toughness hit points, the last one wins. The facts must give 3.
    for (int row = 0; row < featEffects.RowCount(); ++row)
        if (featEffects.Cell(row, QStringLiteral("feat")) == QLatin1String("Toughness") &&
            featEffects.Cell(row, QStringLiteral("modifies")) == QLatin1String("hit_points"))
            toughness = Number(featEffects.Cell(row, QStringLiteral("value")));
    QCOMPARE(toughness, 3);
    const QUuid feat = GuidByName(QStringLiteral("[info Feat]"), QStringLiteral("Toughness"));
    QVERIFY(!feat.isNull());
    // Both classes are made at level 20, each in a freshly shown panel, because the stat block is
    // read from the panel's second tab.
    for (const QString& className : {QStringLiteral("Barbarian"), QStringLiteral("Wizard")}) {
        Panel panel;
        panel.resize(900, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* row = new QTreeWidgetItem(QStringList{QStringLiteral("Human"), className, QStringLiteral("Neutral Good"),
                                                    QStringLiteral("20"), QStringLiteral("1")});
        panel.mList->addTopLevelItem(row);
        FCRef<DCharacter> character(panel.decodeItem(row));
        QVERIFY(character != nullptr);
        int count = 0;
        FCPointerSet<DChosenFeat>& feats = character->GetFeatSet();
        FCPointerSet<DChosenFeat>::Cursor cursor;
        feats.InitializeIterator(cursor);
        DChosenFeat* chosen = nullptr;
        // A feat taken several times is one entry with a count, so the counts are summed.
        while (feats.NextObject(chosen, cursor))
            if (chosen != nullptr && chosen->GetFeatGuid() == feat)
                count += chosen->GetCount();
        QVERIFY2(count > 0, qPrintable(className));
        const int constitution = DHandBook::GetAbilityModifier(character->GetAbilityStat(kAbilityConstitution));
        QTabBar* tabs = panel.mMainTabs->tabBar();
        // Clicks the centre of the second tab, as a user would, and then checks that it became
        // current.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(panel.mMainTabs->currentIndex(), 1);
        const QString block = panel.mBlock->toPlainText();
        // Matches lines such as "HD 20d12+46;". Group 2 is the signed hit point bonus, and it is
        // empty, and so 0, when the line has none.
        static const QRegularExpression line(QStringLiteral("HD 20d(\\d+)([+-]\\d+)? ?;"));
        const QRegularExpressionMatch match = line.match(block);
        QVERIFY2(match.hasMatch(), qPrintable(block.left(400)));
        // The bonus is the Constitution modifier for each of the 20 dice plus 3 for each Toughness
        // taken. Constitution +2 with Toughness twice gives 40 + 6 = 46.
        QCOMPARE(match.captured(2).toInt(), constitution * 20 + toughness * count);
    }
    // A halfling fighter made from the human: his Small gear, carried, in the block.
    Panel panel;
    panel.resize(900, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The row is only added to the list; this time the block on the second tab is read straight
    // from the panel.
    panel.mList->addTopLevelItem(
        new QTreeWidgetItem(QStringList{QStringLiteral("Halfling"), QStringLiteral("Fighter"), QStringLiteral("Neutral Good"),
                                        QStringLiteral("5"), QStringLiteral("1")}));
    QTabBar* tabs = panel.mMainTabs->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QVERIFY(panel.mBlock->toPlainText().contains(QStringLiteral("Longsword")));
    QVERIFY(SaveShot(&panel, QStringLiteral("generator-bundled-halfling-fighter")));
    QCOMPARE(reports.count(), 0);
}

// A paladin must be lawful good (classes.csv); one generated of another alignment is an
// ex-paladin, who casts no paladin spell: the pre-built human as much as one of another race.
void BundledGeneratorTest::aPaladinOfAnotherAlignmentFallsAndPreparesNothing()
{
    ReportRecorder reports;
    const FactsTable classes(FactsFile(QStringLiteral("classes.csv")));
    const int paladin = classes.Column(QStringLiteral("name")).indexOf(QStringLiteral("Paladin"));
    QVERIFY(paladin >= 0);
    // The facts must still demand Lawful Good, or the fallen column of the cases would not hold.
    QCOMPARE(classes.Cell(paladin, QStringLiteral("alignment")), QStringLiteral("LG"));
    const struct
    {
        const char* race;
        const char* alignment;
        bool fallen;
    } cases[] = {{"Human", "Lawful Good", false}, {"Human", "Neutral Good", true}, {"Human", "Chaotic Evil", true},
                 {"Dwarf", "Lawful Good", false}, {"Dwarf", "Chaotic Good", true}, {"Halfling", "Lawful Neutral", true}};
    Panel panel;
    // Every case is an 8th-level paladin in the same panel, with its row deleted at the end of the
    // case.
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 %2 paladin").arg(QLatin1String(c.alignment), QLatin1String(c.race));
        auto* row = new QTreeWidgetItem(QStringList{QLatin1String(c.race), QStringLiteral("Paladin"), QLatin1String(c.alignment),
                                                    QStringLiteral("8"), QStringLiteral("1")});
        panel.mList->addTopLevelItem(row);
        FCRef<DCharacter> character(panel.decodeItem(row));
        QVERIFY2(character != nullptr, qPrintable(what));
        const DCharacterClass* entry = character->GetClassPointer(character->GetLastHistoryClassGuid());
        // The class entry's ex-class flag must match what the case expects.
        QVERIFY2(entry != nullptr && entry->GetIsExClass() == c.fallen, qPrintable(what));
        // Spells prepared in every class are counted, so a fallen paladin must show 0 overall.
        int prepared = 0;
        FCPointerSet<DChosenSpell>& day = character->GetPreparedSpellSet();
        FCPointerSet<DChosenSpell>::Cursor cursor;
        day.InitializeIterator(cursor);
        DChosenSpell* spell = nullptr;
        while (day.NextObject(spell, cursor))
            prepared += spell != nullptr ? spell->GetPreparedCount() : 0;
        // An 8th-level paladin of Wisdom 12 has a 1st-level spell and a bonus one (class_levels.csv).
        QVERIFY2(prepared == (c.fallen ? 0 : 2), qPrintable(what + QStringLiteral(": %1 prepared").arg(prepared)));
        QString block;
        QVERIFY(DOutput::ExportToText(character.get(), block));
        // The exported text marks the class as " Ex-Pal8;" for a fallen paladin and never for the
        // others.
        QVERIFY2(block.contains(QStringLiteral(" Ex-Pal8;")) == c.fallen, qPrintable(what + QStringLiteral(": ") + block));
        delete row;
    }
    QCOMPARE(reports.count(), 0);
}

// The entries of one racial hit die given way to a first class level show their stat block, and
// the entries of racial dice and class levels the base attack and saves of the facts.
void BundledGeneratorTest::theMonsterGeneratorShowsEntriesOfClassLevels()
{
    ReportRecorder reports;
    const FactsTable monsters(FactsFile(QStringLiteral("monsters.csv")));
    QVERIFY(!monsters.IsEmpty());
    const QHash<QString, int> rows = RowsBy(monsters, QStringLiteral("name"));
    MonsterFrame panel;
    panel.resize(900, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Warriors of several races, a psion and two class-levelled giants and outsiders; each must
    // exist in monsters.csv.
    const QStringList entries = {"Hobgoblin, 1st-Level Warrior",
                                 "Goblin, 1st-Level Warrior",
                                 "Orc, 1st-Level Warrior",
                                 "Kobold, 1st-Level Warrior",
                                 "Aasimar, 1st-Level Warrior",
                                 "Blue, 1st-Level Psion (Telepath)",
                                 "Frost Giant Jarl, 8th-Level Blackguard",
                                 "Hound Archon Hero, 11th-Level Paladin"};
    for (const QString& entry : entries) {
        QVERIFY2(rows.contains(entry), qPrintable(entry));
        const int facts = rows.value(entry);
        // The tree groups a name by its parts.
        QTreeWidgetItem* leaf = TreeRow(panel.mList, entry.split(QStringLiteral(", ")));
        QVERIFY2(leaf != nullptr, qPrintable(entry));
        QVERIFY2(ClickRow(panel.mList, leaf), qPrintable(entry));
        QTabBar* tabs = panel.mMainTabs->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(panel.mMainTabs->currentIndex(), 1);
        const QString block = panel.mBlock->toPlainText();
        QVERIFY2(block.contains(entry), qPrintable(entry + QStringLiteral(": ") + block.left(200)));
        // Built from the facts' base_attack cell, such as "Base Atk +1;", and found as written in
        // the block.
        const QString attack =
            QStringLiteral("Base Atk ") + monsters.Cell(facts, QStringLiteral("base_attack")).trimmed() + QLatin1Char(';');
        QVERIFY2(block.contains(attack), qPrintable(entry + QStringLiteral(": ") + block));
        if (entry.startsWith(QLatin1String("Hobgoblin")))
            QVERIFY(SaveShot(&panel, QStringLiteral("generator-bundled-hobgoblin-warrior")));
        // Returns to the first tab before the next entry, as it was when the test began.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    }
    QCOMPARE(reports.count(), 0);
}

// Advance typed into the box: the stat block shows the monster of its new size with the space and
// reach of a creature of the facts of that size and shape, a challenge rating as the rules write
// one, and every feat of its hit dice taken (its block's and 1 + 1 per 3 hit dice beyond the
// ones its block paid for).
void BundledGeneratorTest::theMonsterGeneratorAdvancesWithTheFeatsReachAndRatingOfTheNewSize()
{
    ReportRecorder reports;
    const FactsTable monsters(FactsFile(QStringLiteral("monsters.csv")));
    QVERIFY(!monsters.IsEmpty());
    const QHash<QString, int> rows = RowsBy(monsters, QStringLiteral("name"));
    // name is the monster to advance, hitDice the total it is typed up to, and like the monster
    // whose space and reach the advanced one must show.
    struct Case
    {
        const char* name;
        int hitDice;
        const char* like;
    } const cases[] = {{"Dire Rat", 4, "Wolf"}, {"Wolf", 5, "Dire Wolf"}, {"Tiger", 13, "Elephant"}};
    MonsterFrame panel;
    panel.resize(900, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // A rating must be a whole number or one of the fractions 1/2, 1/3, 1/4, 1/6, 1/8 or 1/10,
    // between "; CR " and ";".
    static const QRegularExpression rating(QStringLiteral("; CR (\\d+|1/(2|3|4|6|8|10));"));
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.name);
        QVERIFY2(rows.contains(name) && rows.contains(QLatin1String(c.like)), c.name);
        const int facts = rows.value(name);
        QTreeWidgetItem* leaf = TreeRow(panel.mList, {name});
        QVERIFY2(leaf != nullptr && ClickRow(panel.mList, leaf), c.name);
        // Selecting everything first makes the typed digits replace the old value rather than
        // append to it.
        panel.mAdvance->selectAll();
        QTest::keyClicks(panel.mAdvance, QString::number(c.hitDice));
        QCOMPARE(panel.mAdvance->value(), c.hitDice);
        QTabBar* tabs = panel.mMainTabs->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(panel.mMainTabs->currentIndex(), 1);
        const QString block = panel.mBlock->toPlainText();
        const int like = rows.value(QLatin1String(c.like));
        const QString spaceReach = monsters.Cell(like, QStringLiteral("space")).trimmed() + QLatin1Char('/') +
                                   monsters.Cell(like, QStringLiteral("reach")).trimmed();
        QVERIFY2(block.contains(QStringLiteral("; Space/Reach ") + spaceReach + QLatin1Char(';')), qPrintable(block));
        QVERIFY2(rating.match(block).hasMatch(), qPrintable(block));
        int blockFeats = 0;
        int paid = 0;
        // Feats marked "(B)" are bonus feats and count in the block but not among those paid for
        // by its hit dice.
        for (const QString& feat : monsters.Cell(facts, QStringLiteral("feats")).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            ++blockFeats;
            paid += feat.trimmed().endsWith(QLatin1String("(B)")) ? 0 : 1;
        }
        // The text after "Feats: " up to the first full stop, split on ", " to count the feats
        // shown.
        const QString line = block.section(QStringLiteral("Feats: "), 1).section(QLatin1Char('.'), 0, 0);
        const int shown = int(line.split(QStringLiteral(", "), Qt::SkipEmptyParts).size());
        // A monster advanced to 13 HD whose block lists 4 feats, none marked (B), must show 4 +
        // max(0, 1 + 4 - 4) = 5.
        QVERIFY2(shown == blockFeats + std::max(0, 1 + c.hitDice / 3 - paid), qPrintable(name + QStringLiteral(": ") + line));
        if (name == QLatin1String("Tiger"))
            QVERIFY(SaveShot(&panel, QStringLiteral("generator-tiger-advanced-huge")));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    }
    QCOMPARE(reports.count(), 0);
}

// The hit dice box: in view and labelled, on for every monster whose advancement allows more
// hit dice (monsters.csv), saying its range; off for one without, saying so. Hit dice as the
// rules write them ("1/2d6" in monsters.csv: "1/2"), in the list and the box; the grig of 1/2 HD
// typed up to 3 shows 3d6 on its stat block.
void BundledGeneratorTest::theHitDiceBoxSaysItsRangeAndWritesFractionsAsTheRules()
{
    ReportRecorder reports;
    const FactsTable monsters(FactsFile(QStringLiteral("monsters.csv")));
    QVERIFY(!monsters.IsEmpty());
    const QHash<QString, int> rows = RowsBy(monsters, QStringLiteral("name"));
    MonsterFrame panel;
    panel.resize(900, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The label is the box's buddy, so its mnemonic moves focus to the box.
    QCOMPARE(panel.LabelAdvance->buddy(), panel.mAdvance);
    QVERIFY(panel.LabelAdvance->text().contains(QStringLiteral("hit dice")));
    // The most hit dice of the advancement: "6-8 HD (Large); 9-15 HD (Huge)" gives 15.
    static const QRegularExpression most(QStringLiteral("(\\d+) HD[^;]*$"));
    for (const char* name : {"Grig", "Owlbear", "Wolf", "Bat", "Toad"}) {
        QVERIFY2(rows.contains(QLatin1String(name)), name);
        const int facts = rows.value(QLatin1String(name));
        // "1/2d6+1" gives "1/2", "5d10+25" "5".
        const QString dice = monsters.Cell(facts, QStringLiteral("hit_dice")).section(QLatin1Char('d'), 0, 0).trimmed();
        QTreeWidgetItem* leaf = TreeRow(panel.mList, {QLatin1String(name)});
        QVERIFY2(leaf != nullptr && ClickRow(panel.mList, leaf), name);
        QCOMPARE(leaf->text(2), dice);
        QVERIFY(panel.mAdvance->isVisible());
        const QRegularExpressionMatch advances = most.match(monsters.Cell(facts, QStringLiteral("advancement")).trimmed());
        // The box is on exactly when the advancement names hit dice, and in every case it shows
        // the monster's own dice.
        QCOMPARE(panel.mAdvance->isEnabled(), advances.hasMatch());
        QCOMPARE(panel.mAdvance->text(), dice);
        if (advances.hasMatch()) {
            QCOMPARE(panel.LabelHD->text(), QStringLiteral("(%1 to %2)").arg(dice, advances.captured(1)));
        } else {
            QCOMPARE(panel.LabelHD->text(), QStringLiteral("(it does not advance)"));
        }
    }
    // The grig advanced by typing: up from its half die.
    QVERIFY(ClickRow(panel.mList, TreeRow(panel.mList, {QStringLiteral("Grig")})));
    panel.mAdvance->setFocus();
    // From the grig's half die, one step up reads 1.
    QTest::keyClick(panel.mAdvance, Qt::Key_Up);
    QCOMPARE(panel.mAdvance->text(), QStringLiteral("1"));
    // Everything is selected so that "3" replaces the 1.
    panel.mAdvance->selectAll();
    QTest::keyClicks(panel.mAdvance, QStringLiteral("3"));
    QCOMPARE(panel.mAdvance->value(), 3);
    QVERIFY(SaveShot(&panel, QStringLiteral("generator-hit-dice-box")));
    QTabBar* tabs = panel.mMainTabs->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(panel.mMainTabs->currentIndex(), 1);
    const QString block = panel.mBlock->toPlainText();
    // Advanced to 3 hit dice, the grig keeps its d6.
    QVERIFY2(block.contains(QStringLiteral("HD 3d6")), qPrintable(block.left(300)));
    QCOMPARE(reports.count(), 0);
}

int main(int argc, char* argv[])
{
    // The widgets need a QApplication before the test object runs its slots through qExec.
    QApplication application(argc, argv);
    BundledGeneratorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BundledGeneratorTest.moc"
