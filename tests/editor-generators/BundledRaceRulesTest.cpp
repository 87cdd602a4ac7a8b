// The races and prestige classes of the bundled rules as the character generator makes their
// characters: the psionic races as races.csv and racial_traits.csv give them, the racial spell
// resistance, throwing bonus, spell-like abilities and illusion DC, feats by Hit Dice, the
// Dragon Disciple's natural armour and the prestige requirements the facts name.
#include "tests/common/FactsTable.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestWorld.h"
#include "tests/common/Shot.h"

#include "System/DOptions.h"
#include "System/FCObject.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DItemInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DOffenseInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"
#include "editor/common/Util.h"
#include "generator/CharacterFrame.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Makes CharacterFrame's decodeItem public, so the tests can turn a list row into a character the
// same way the generator's panel does.
class Panel : public CharacterFrame
{
public:
    using CharacterFrame::decodeItem;
};

QString Stage() { return TestWorld::Stage(); }

// Returns the Guid of the first row of the given table whose Name matches, or a null QUuid when
// there is none. The table name is pasted into the SQL text and the name is bound as a parameter,
// for example ("[info Class]", "Fighter"). Callers check isNull before they use the result.
QUuid GuidByName(const QString& table, const QString& name)
{
    std::unique_ptr<odbc::PreparedStatement> statement(
        DDatabase::GetConnection()->prepareStatement(QStringLiteral("SELECT Guid FROM %1 WHERE (Name=?)").arg(table)));
    statement->setString(1, name);
    odbc::ResultSet* rows = statement->executeQuery();
    // Only the first matching row is read; a second row with the same name is ignored.
    return rows->next() ? rows->getGUID(1) : QUuid();
}

// The leading whole number of a cell ("+2", "11 + class levels").
int Number(const QString& cell)
{
    // Built once and reused. "+2" gives 2, "-2" gives -2, and "11 + class levels" gives 11; an
    // empty cell, or one that does not start with a number, gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(cell);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The racial_traits.csv rows of a race and kind.
QList<int> Traits(const FactsTable& traits, const QString& race, const QString& kind)
{
    // Keeps file order, and returns an empty list when the race has no row of that kind, so the
    // loops over it then check nothing.
    QList<int> rows;
    for (int row = 0; row < traits.RowCount(); ++row)
        if (traits.Cell(row, QStringLiteral("race")) == race && traits.Cell(row, QStringLiteral("kind")) == kind)
            rows << row;
    return rows;
}

// Experience for a level by the rules' table: 1,000 times the sum of the levels below it.
int ExperienceFor(int level) { return 1000 * level * (level - 1) / 2; }

// The stat block as the generator's panel shows it.
QString Block(DCharacter* character)
{
    FCString text;
    // A failed export gives an empty string, so every contains check against it then fails.
    return DOutput::ExportToText(character, text) ? QString(text) : QString();
}

} // namespace

// Each private slot is one test. All of them share one copied database and one panel, and each
// must finish with no reports recorded.
class BundledRaceRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void psionicRacesAreWhatTheirRaceRowsMakeThem();
    void racialSpellLikeAbilitiesAndResistanceAreNamedWithTheirNumbers();
    void halflingsThrowAndSlingBetter();
    void gnomesRaiseTheirIllusionsDCs();
    void aRaceWithHitDiceGetsFeatsByHitDiceNotByLevelAdjustment();
    void dragonDiscipleGrowsNaturalArmor();
    void prestigeRequirementsAreTestedAndNamed();

private:
    // A generated character as the panel makes it from a row.
    FCRef<DCharacter> Generate(const QString& race, const QString& className, int level);
    // Levels of a class added one at a time as the level-up does.
    static void AddLevels(DCharacter* character, const QUuid& classGuid, int count);

    // Owns the copied database. It is opened in initTestCase and closed in cleanupTestCase.
    std::unique_ptr<TestWorld> mWorld;
    // One panel serves every test; each Generate call adds another row to its list, so rows build
    // up across the whole run.
    std::unique_ptr<Panel> mPanel;
    // Both facts tables are read when the object is built, before initTestCase runs; initTestCase
    // stops the run if either is empty.
    FactsTable mRaces{FactsFile(QStringLiteral("races.csv"))};
    FactsTable mTraits{FactsFile(QStringLiteral("racial_traits.csv"))};
};

void BundledRaceRulesTest::initTestCase()
{
    QVERIFY2(!mRaces.IsEmpty() && !mTraits.IsEmpty(), "a facts file is missing");
    mWorld = std::make_unique<TestWorld>();
    mWorld->SetAppPath(Stage());
    QString why;
    // The database is opened only if the copy succeeded, and why carries the message of whichever
    // step failed.
    QVERIFY2(mWorld->CopyBundledDatabase(&why) && mWorld->Open(&why), qPrintable(why));
    // Reloaded after the copy is open and before the panel or any character exists.
    Feat::reloadMap();
    mPanel = std::make_unique<Panel>();
}

void BundledRaceRulesTest::cleanupTestCase()
{
    // The panel goes before the world is closed. mWorld can still be null if initTestCase stopped
    // at the facts check.
    mPanel.reset();
    if (mWorld != nullptr)
        mWorld->Close();
    mWorld.reset();
}

FCRef<DCharacter> BundledRaceRulesTest::Generate(const QString& race, const QString& className, int level)
{
    // Columns: race, class, alignment, level, and a fifth cell that is always "1". The list takes
    // ownership of the row.
    auto* row =
        new QTreeWidgetItem(QStringList{race, className, QStringLiteral("Neutral"), QString::number(level), QStringLiteral("1")});
    mPanel->mList->addTopLevelItem(row);
    // Null when decodeItem cannot make a character; every caller checks for this.
    return FCRef<DCharacter>(mPanel->decodeItem(row));
}

void BundledRaceRulesTest::AddLevels(DCharacter* character, const QUuid& classGuid, int count)
{
    // One level per pass, as the level-up adds them.
    for (int i = 0; i < count; ++i) {
        // Every class the character already holds is prepared before each new level, including the
        // class about to rise.
        for (int c = 0; c < character->GetClassCount(); ++c)
            character->GetClassAtPosition(c)->PrepareForLevelUp();
        character->AddHistory(classGuid, 1.0f);
        DCharacterClass* entry = character->GetClassPointer(classGuid);
        // The first level of a new class adds it at level 0 and prepares it, so the increment
        // below brings it to 1.
        if (entry == nullptr) {
            entry = character->AddClass(classGuid);
            entry->SetLevel(0.0f);
            entry->PrepareForLevelUp();
        }
        entry->SetLevel(entry->GetLevel() + 1.0f);
        // The class level and the character level both rise by one, so the character level counts
        // all class levels.
        character->SetCharacterLevel(character->GetCharacterLevel() + 1.0f);
        // Automatic features are granted after each single level, not once at the end.
        DHandBook::AddAutoFeatures(character, false);
    }
    // Armour class is recomputed once per call, so a caller that adds one level at a time sees it
    // after every level.
    DHandBook::ComputeAndSetArmorClass(character);
}

void BundledRaceRulesTest::psionicRacesAreWhatTheirRaceRowsMakeThem()
{
    // Records reports made while the test runs; the final check requires none.
    ReportRecorder reports;
    // Each psionic race of races.csv (a row without a subrace that the generator offers) with
    // its favoured class, against the human of the same class and level.
    const struct
    {
        const char* race;
        const char* className;
        int level;
    } cases[] = {{"Elan", "Psion", 17},    {"Dromite", "Wilder", 6}, {"Half-Giant", "Barbarian", 19}, {"Blue", "Psion", 4},
                 {"Xeph", "Soulknife", 5}, {"Maenad", "Wilder", 3},  {"Unbodied", "Psion", 4}};
    // Indexed by the ability number in the loop below, so the order must follow the ability
    // numbering.
    const char* const adjustments[] = {"str_adj", "dex_adj", "con_adj", "int_adj", "wis_adj", "cha_adj"};
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 %2 %3").arg(QLatin1String(c.race), QLatin1String(c.className)).arg(c.level);
        // Row index by the name column of races.csv, or -1 when the race is absent, which fails
        // the next check.
        const int raceRow = mRaces.Column(QStringLiteral("name")).indexOf(QLatin1String(c.race));
        QVERIFY2(raceRow >= 0, qPrintable(what));
        FCRef<DCharacter> character = Generate(QLatin1String(c.race), QLatin1String(c.className), c.level);
        // Same class and level with no racial adjustments, so any difference from it comes from
        // the race.
        FCRef<DCharacter> human = Generate(QStringLiteral("Human"), QLatin1String(c.className), c.level);
        QVERIFY2(character != nullptr && human != nullptr, qPrintable(what));
        QCOMPARE(QString(character->GetRace()->GetRaceName()), QLatin1String(c.race));

        // The adjustments of races.csv in place of the human's none.
        for (int ability = 0; ability < kAbilityCount; ++ability) {
            // An ability the character lacks has no bonus to compare.
            if (character->IsNullAbility(ability))
                continue;
            // With "+2" in the cell, the racial bonus must be the human's plus 2; a blank cell
            // means the two must be equal.
            QVERIFY2(character->GetAbilityStatBonus(ability) - human->GetAbilityStatBonus(ability) ==
                         Number(mRaces.Cell(raceRow, QLatin1String(adjustments[ability]))),
                     qPrintable(what + QStringLiteral(": ") + QLatin1String(adjustments[ability])));
        }

        // The racial bonus power points, shown as the race's.
        int racialPoints = 0;
        // All power_points rows of the race are summed.
        for (int row : Traits(mTraits, QLatin1String(c.race), QStringLiteral("power_points")))
            racialPoints += Number(mTraits.Cell(row, QStringLiteral("value")));
        QStringList lines;
        DHandBook::GetBonusPowerPoints(character.get(), &lines);
        // With no racial points, no line may mention "Race|". Otherwise the exact line must
        // appear, for example "Race|2" for 2 points.
        QVERIFY2(racialPoints == 0 ? !lines.join(QLatin1Char(' ')).contains(QLatin1String("Race|"))
                                   : lines.contains(QStringLiteral("Race|%1").arg(racialPoints)),
                 qPrintable(what + QStringLiteral(": ") + lines.join(QLatin1Char(' '))));

        // No chosen feat of a bestiary member comes with the race: only its bonus feats.
        FCPointerSet<DChosenFeat>::Cursor cursor;
        character->GetRace()->GetFeatSet().InitializeIterator(cursor);
        DChosenFeat* feat = nullptr;
        // Only races of at most one Hit Die are checked; a race with more dice may bring feats of
        // its own.
        while (character->GetRace()->GetFeatSet().NextObject(feat, cursor))
            if (character->GetRace()->GetHitDieCount() <= 1.0f)
                QVERIFY2(feat->HasFeatFlag(DChosenFeat::kFlagBonus), qPrintable(what));
        // A feat at the first Hit Die and every third: the racial dice kept and the class levels.
        const int hitDice = DTruncate(character->GetCharacterLevel());
        // Level 17 gives 1 + 17/3 = 6 feats; level 4 gives 2.
        QVERIFY2(character->GetCharacterStat(kStatFeatPoints) == 1 + hitDice / 3,
                 qPrintable(what + QStringLiteral(": %1 feats").arg(character->GetCharacterStat(kStatFeatPoints))));
        // Feats taken may fall short of the points, but never exceed them.
        QVERIFY2(character->GetCharacterStat(kStatFeatsTaken) <= character->GetCharacterStat(kStatFeatPoints), qPrintable(what));

        // The level adjustment of racial_traits.csv in the effective level and the experience.
        const QList<int> adjustment = Traits(mTraits, QLatin1String(c.race), QStringLiteral("level_adjustment"));
        // Each race must have exactly one level_adjustment row.
        QVERIFY2(adjustment.size() == 1, qPrintable(what));
        // A level 4 character with a cell of "+1" has effective level 5, which needs 1000 * 5 * 4
        // / 2 = 10,000 experience.
        const int effective =
            DTruncate(character->GetCharacterLevel()) + Number(mTraits.Cell(adjustment.first(), QStringLiteral("value")));
        QCOMPARE(character->GetEffectiveCharacterLevel(), effective);
        QVERIFY2(character->GetCharacterStat(kStatExperience) == ExperienceFor(effective),
                 qPrintable(what + QStringLiteral(": XP %1").arg(character->GetCharacterStat(kStatExperience))));

        // The racial skill bonuses of racial_traits.csv (the unbodied's Bluff and Disguise +4).
        for (int row : Traits(mTraits, QLatin1String(c.race), QStringLiteral("skill"))) {
            // Conditional bonuses are skipped; only unconditional ones are expected in the race
            // modifier.
            if (!mTraits.Cell(row, QStringLiteral("condition")).isEmpty())
                continue;
            const QUuid skill = GuidByName(QStringLiteral("[info Skill]"), mTraits.Cell(row, QStringLiteral("target")));
            QVERIFY2(!skill.isNull(), qPrintable(what));
            const DChosenSkill* held = character->GetSkillPointer(skill, QUuid());
            // The skill must be held, and its race modifier must equal the cell's number.
            QVERIFY2(held != nullptr && held->GetRaceMod() == Number(mTraits.Cell(row, QStringLiteral("value"))),
                     qPrintable(what + QStringLiteral(": ") + mTraits.Cell(row, QStringLiteral("target"))));
        }
    }
    QCOMPARE(reports.count(), 0);
}

void BundledRaceRulesTest::racialSpellLikeAbilitiesAndResistanceAreNamedWithTheirNumbers()
{
    ReportRecorder reports;
    // Every race with spell-like abilities in racial_traits.csv, a sorcerer of it.
    QStringList races;
    // Races are kept in the order they first appear in the file, each once.
    for (int row = 0; row < mTraits.RowCount(); ++row)
        if (mTraits.Cell(row, QStringLiteral("kind")) == QLatin1String("spell_like") &&
            !races.contains(mTraits.Cell(row, QStringLiteral("race"))))
            races << mTraits.Cell(row, QStringLiteral("race"));
    // The exact list and order are pinned, so a race with spell-like abilities added to the facts
    // fails here until it is added to this list.
    QCOMPARE(races, QStringList({"Gnome", "Gnome (Svirfneblin)", "Elf (Drow)", "Dwarf (Duergar)"}));
    for (const QString& race : std::as_const(races)) {
        // Level 1 and level 10, so the spell resistance number is checked at two class levels.
        for (const int level : {1, 10}) {
            const QString what = race + QStringLiteral(" %1").arg(level);
            FCRef<DCharacter> character = Generate(race, QStringLiteral("Sorcerer"), level);
            QVERIFY2(character != nullptr, qPrintable(what));
            // A sorcerer's Charisma meets the gnome's condition; one of 8 does not.
            QVERIFY2(character->GetAbilityStat(kAbilityCharisma) >= 10, qPrintable(what));
            // The true pass runs first. The false pass lowers the base so the total Charisma is 8:
            // a total of 16 lowers the base by 8. The character keeps Charisma 8 for the
            // resistance checks after the loop.
            for (const bool charming : {true, false}) {
                if (!charming)
                    DHandBook::SetCharacterAbilityStatBase(character.get(), kAbilityCharisma,
                                                           character->GetAbilityStatBase(kAbilityCharisma) -
                                                               (character->GetAbilityStat(kAbilityCharisma) - 8),
                                                           false);
                // Rebuilt in each pass, after any Charisma change.
                const QString block = Block(character.get());
                QTreeWidget features;
                Util::FillListWithSpecialAttacks(character->GetRace(), &features, character.get());
                QStringList rows;
                // The iterator visits every item in the tree, children included.
                for (QTreeWidgetItemIterator it(&features); *it != nullptr; ++it)
                    rows << (*it)->text(0);
                // Only one screenshot is taken: the gnome at level 1 with its full Charisma.
                if (charming && level == 1 && race == QLatin1String("Gnome")) {
                    features.setHeaderLabel(QStringLiteral("Special Attacks"));
                    features.resize(420, 200);
                    features.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&features));
                    QVERIFY(SaveShot(&features, QStringLiteral("race-rules-gnome-spell-like")));
                }
                for (int row : Traits(mTraits, race, QStringLiteral("spell_like"))) {
                    const QString spell = mTraits.Cell(row, QStringLiteral("target"));
                    // An ability is expected unless the character's Charisma was lowered and the
                    // row's condition names Charisma.
                    const bool held = charming ||
                                      !mTraits.Cell(row, QStringLiteral("condition")).contains(QLatin1String("Charisma"));
                    const QString uses = spell + QLatin1Char(' ') + mTraits.Cell(row, QStringLiteral("value"));
                    // The stat block must show "spell value" exactly when the ability is held, and
                    // must not show it otherwise.
                    QVERIFY2(block.contains(uses) == held,
                             qPrintable(what + QStringLiteral(": ") + uses + QLatin1Char('\n') + block));
                    bool listed = false;
                    for (const QString& text : std::as_const(rows))
                        listed = listed ||
                                 (text.startsWith(spell + QLatin1Char(' ')) && text.endsWith(QLatin1String("1 per day")));
                    QVERIFY2(listed == held, qPrintable(what + QStringLiteral(": ") + rows.join(QLatin1String(" | "))));
                }
            }
            // Spell resistance of the facts' number and the class levels.
            for (int row : Traits(mTraits, race, QStringLiteral("spell_resistance"))) {
                // "11 + class levels" at level 10 gives "Spell Resistance 21".
                const QString resistance =
                    QStringLiteral("Spell Resistance %1")
                        .arg(Number(mTraits.Cell(row, QStringLiteral("value"))) + DTruncate(character->GetCharacterLevel()));
                QVERIFY2(Block(character.get()).contains(resistance), qPrintable(what + QStringLiteral(": ") + resistance));
            }
        }
    }
    QCOMPARE(reports.count(), 0);
}

void BundledRaceRulesTest::halflingsThrowAndSlingBetter()
{
    ReportRecorder reports;
    // Every race of races.csv that racial_traits.csv gives +1 with thrown weapons and slings, and
    // one it does not: a rogue's sling, dart and thrown dagger against his dagger in hand and
    // shortbow.
    QHash<QString, int> bonus{{QStringLiteral("Gnome"), 0}};
    for (int row = 0; row < mTraits.RowCount(); ++row)
        if (mTraits.Cell(row, QStringLiteral("kind")) == QLatin1String("attack") &&
            mTraits.Cell(row, QStringLiteral("target")) == QLatin1String("thrown weapons and slings"))
            bonus.insert(mTraits.Cell(row, QStringLiteral("race")), Number(mTraits.Cell(row, QStringLiteral("value"))));
    QCOMPARE(bonus.size(), 4);
    const struct
    {
        const char* weapon;
        int range;
        bool thrownOrSling;
    } weapons[] = {{"Sling", 1, true}, {"Dart", 1, true}, {"Dagger", 1, true}, {"Dagger", 0, false}, {"Shortbow", 1, false}};
    // Hash order does not matter, since each race is checked on its own.
    for (auto it = bonus.cbegin(); it != bonus.cend(); ++it) {
        FCRef<DCharacter> rogue = Generate(it.key(), QStringLiteral("Rogue"), 1);
        // A fresh human for each race, so the items added to it never carry over.
        FCRef<DCharacter> human = Generate(QStringLiteral("Human"), QStringLiteral("Rogue"), 1);
        QVERIFY2(rogue != nullptr && human != nullptr, qPrintable(it.key()));
        for (const auto& w : weapons) {
            const QString what = it.key() + QStringLiteral(": ") + QLatin1String(w.weapon);
            int misc[2] = {0, 0};
            DCharacter* both[] = {rogue.get(), human.get()};
            for (int i = 0; i < 2; ++i) {
                // A new record for each wielder, because its range type is changed below.
                FCRef<DItemInfo> record(
                    DHandBook::BuildItemInfo(kItemWeapon, GuidByName(QStringLiteral("[info Weapons]"), QLatin1String(w.weapon))));
                QVERIFY2(record != nullptr, qPrintable(what));
                // Only an offense record carries a range type; for any other record the cast gives
                // null and the range is left alone.
                if (auto* offense = dynamic_cast<DOffenseInfo*>(record.get()))
                    offense->SetRangeType(DWeaponRangeType(w.range));
                // Made for the wielder's size, in his main hand.
                DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(
                    both[i], record.get(), 0, DSizeType(both[i]->GetSizeInfo()->GetSizeId()), true, true);
                QVERIFY2(item != nullptr, qPrintable(what));
                // The weapon is referred to by the id of the item just added, in the main hand.
                DOffenseItem entry(DOffenseItem::kOffenseWeapon, item->GetItemId(), DOffenseItem::kFlagMainHand);
                DOffenseBonusValues values;
                DHandBook::GetOffenseBonus(both[i], &entry, values, false, nullptr);
                misc[i] = values.miscModifier;
            }
            // Only the miscellaneous modifier is compared. A sling with a bonus of 1 must give the
            // racial rogue 1 more than the human; a shortbow must give 0.
            QVERIFY2(misc[0] - misc[1] == (w.thrownOrSling ? it.value() : 0),
                     qPrintable(what + QStringLiteral(": %1 against %2").arg(misc[0]).arg(misc[1])));
        }
    }
    QCOMPARE(reports.count(), 0);
}

void BundledRaceRulesTest::gnomesRaiseTheirIllusionsDCs()
{
    ReportRecorder reports;
    // Each race of the facts whose illusion spells are harder to resist, and the human: a wizard
    // 1's sheet gives his DCs by level and, for the race, his illusions'.
    QHash<QString, int> bonus{{QStringLiteral("Human"), 0}};
    for (int row = 0; row < mTraits.RowCount(); ++row)
        if (mTraits.Cell(row, QStringLiteral("kind")) == QLatin1String("save_dc") &&
            mTraits.Cell(row, QStringLiteral("target")) == QLatin1String("illusion spells") &&
            mPanel->mRaceCombo->findText(mTraits.Cell(row, QStringLiteral("race"))) >= 0)
            bonus.insert(mTraits.Cell(row, QStringLiteral("race")), Number(mTraits.Cell(row, QStringLiteral("value"))));
    QCOMPARE(bonus.size(), 4);
    for (auto it = bonus.cbegin(); it != bonus.cend(); ++it) {
        FCRef<DCharacter> wizard = Generate(it.key(), QStringLiteral("Wizard"), 1);
        QVERIFY2(wizard != nullptr, qPrintable(it.key()));
        // Intelligence 16 gives +3.
        const int modifier = DHandBook::GetAbilityModifier(wizard->GetAbilityStat(kAbilityIntelligence));
        // The same file is overwritten for each race.
        const QString page = mWorld->Root() + QStringLiteral("/sheet.html");
        QVERIFY(DOutput::ExportToHTML(wizard.get(), FCString(page), FCString("Character Sheet.xsl")));
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString sheet = QString::fromUtf8(file.readAll());
        // Ghost Sound (0) and Color Spray (1) of a gnome with Int 16: 14 and 15.
        QVERIFY2(sheet.contains(QStringLiteral("Save DC by level: %1 / %2").arg(10 + modifier).arg(11 + modifier)),
                 qPrintable(it.key()));
        const QString illusion =
            QStringLiteral("Illusion: %1 / %2").arg(10 + modifier + it.value()).arg(11 + modifier + it.value());
        // The illusion line must appear only for races with a non-zero bonus, and must not appear
        // for the human.
        QVERIFY2(sheet.contains(illusion) == (it.value() != 0), qPrintable(it.key() + QStringLiteral(": ") + illusion));
    }
    QCOMPARE(reports.count(), 0);
}

void BundledRaceRulesTest::aRaceWithHitDiceGetsFeatsByHitDiceNotByLevelAdjustment()
{
    ReportRecorder reports;
    // A user's race of racial Hit Dice and a level adjustment, with fighter levels: a feat at
    // the first Hit Die and every third, whatever the adjustment (3 HD + fighter 2: 5 HD, 2).
    const QUuid fighter = GuidByName(QStringLiteral("[info Class]"), QStringLiteral("Fighter"));
    const QUuid monstrous = GuidByName(QStringLiteral("[info Class]"), QStringLiteral("Monstrous Humanoid"));
    // Both classes must exist in the bundled database before a race can be built on them.
    QVERIFY(!fighter.isNull() && !monstrous.isNull());
    const struct
    {
        int hitDice;
        int adjustment;
        int fighterLevels;
        int feats;
    } cases[] = {{3, 2, 2, 2}, {3, 0, 2, 2}, {2, 2, 1, 2}, {4, 3, 5, 4}, {6, 1, 3, 4}};
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 HD, LA %2, fighter %3").arg(c.hitDice).arg(c.adjustment).arg(c.fighterLevels);
        // A race made in memory and not stored in the database.
        FCRef<DRace> race(new DRace);
        race->SetRaceName(FCString("Cave Stalker"));
        race->SetRaceClassGuid(monstrous);
        race->SetHitDieCount(float(c.hitDice));
        race->SetLevelAdjustment(c.adjustment);
        race->SetSizeId(kSizeMedium);
        // Every ability is set to 10.
        for (int ability = 0; ability < kAbilityCount; ++ability)
            race->SetAbility(ability, 10);
        FCRef<DCharacter> character(new DCharacter);
        character->SetRace(race.get());
        // The racial dice go in as levels of the race's class first, then the fighter levels.
        AddLevels(character.get(), monstrous, c.hitDice);
        AddLevels(character.get(), fighter, c.fighterLevels);
        DHandBook::ComputeAndSetFeatPoints(character.get(), true);
        const int bonus = character->GetClassPointer(fighter)->GetBonusFeatPoints();
        QVERIFY2(character->GetCharacterStat(kStatFeatPoints) == c.feats,
                 qPrintable(what + QStringLiteral(": %1").arg(character->GetCharacterStat(kStatFeatPoints))));
        // The fighter's bonus feats beside them: one at 1st and every even level.
        QVERIFY2(bonus == 1 + c.fighterLevels / 2, qPrintable(what));
    }
    QCOMPARE(reports.count(), 0);
}

void BundledRaceRulesTest::dragonDiscipleGrowsNaturalArmor()
{
    ReportRecorder reports;
    const QUuid disciple = GuidByName(QStringLiteral("[info Class]"), QStringLiteral("Dragon Disciple"));
    QVERIFY(!disciple.isNull());
    const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
    QVERIFY(!levels.IsEmpty());
    // The increase of each level by the facts' "Natural armor increase +n", the last one named.
    int increase[11] = {};
    for (int row = 0; row < levels.RowCount(); ++row) {
        if (levels.Cell(row, QStringLiteral("class")) != QLatin1String("Dragon Disciple"))
            continue;
        static const QRegularExpression named(QStringLiteral("Natural armor increase \\+(\\d+)"));
        const QRegularExpressionMatch match = named.match(levels.Cell(row, QStringLiteral("special")));
        const int level = levels.Cell(row, QStringLiteral("level")).toInt();
        // A level with no named increase copies the level before it. This relies on rows in level
        // order with levels from 1 to 10.
        increase[level] = match.hasMatch() ? match.captured(1).toInt() : increase[level - 1];
    }
    // The tenth level must reach +4.
    QCOMPARE(increase[10], 4);
    // A human sorcerer 8, who has arcane spells without preparation; the prestige test below
    // checks that case.
    FCRef<DCharacter> sorcerer = Generate(QStringLiteral("Human"), QStringLiteral("Sorcerer"), 8);
    QVERIFY(sorcerer != nullptr);
    const int natural = sorcerer->GetCharacterStat(kStatNaturalArmor);
    const int armorClass = sorcerer->GetCharacterStat(kStatArmorClass);
    for (int level = 1; level <= 10; ++level) {
        // One level per call, so armour class is recomputed after every level.
        AddLevels(sorcerer.get(), disciple, 1);
        QVERIFY2(sorcerer->GetCharacterStat(kStatNaturalArmor) == natural + increase[level],
                 qPrintable(QStringLiteral("level %1: %2").arg(level).arg(sorcerer->GetCharacterStat(kStatNaturalArmor))));
        // Armour class rises by the same total as natural armour, with nothing else changing it.
        QCOMPARE(sorcerer->GetCharacterStat(kStatArmorClass), armorClass + increase[level]);
    }
    QCOMPARE(reports.count(), 0);
}

void BundledRaceRulesTest::prestigeRequirementsAreTestedAndNamed()
{
    ReportRecorder reports;
    // The requirements the facts name that no plain kind says, each met by one character and
    // unmet by another: the line shown in the requirements and whether the class is open.
    const struct
    {
        const char* prestige;
        const char* line;
        const char* race;
        const char* className;
        int level;
        bool met;
    } cases[] = {
        {"Thaumaturgist", "able to cast Planar Ally (Lesser)", "Human", "Cleric", 7, true},
        {"Thaumaturgist", "able to cast Planar Ally (Lesser)", "Human", "Wizard", 6, false},
        {"Thaumaturgist", "Spell Focus (Conjuration)", "Human", "Wizard", 6, false},
        {"Dragon Disciple", "arcane without preparation", "Human", "Sorcerer", 8, true},
        {"Dragon Disciple", "arcane without preparation", "Human", "Wizard", 8, false},
        {"Arcane Trickster", "Sneak attack +2d6", "Human", "Rogue", 3, true},
        {"Arcane Trickster", "Sneak attack +2d6", "Human", "Rogue", 2, false},
        {"Arcane Trickster", "able to cast Mage Hand", "Human", "Wizard", 5, true},
        {"Arcane Trickster", "able to cast Mage Hand", "Human", "Rogue", 3, false},
        {"Metamind", "psionic >= 4", "Human", "Psion", 4, true},
        {"Metamind", "psionic >= 4", "Human", "Psion", 3, false},
        {"Psionic Fist", "Still Mind", "Human", "Monk", 3, true},
        {"Psionic Fist", "Still Mind", "Human", "Monk", 2, false},
        {"Hierophant", "Any Metamagic", "Human", "Fighter", 5, false},
    };
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1: %2 (%3 %4)")
                                 .arg(QLatin1String(c.prestige), QLatin1String(c.line), QLatin1String(c.className))
                                 .arg(c.level);
        const QUuid prestige = GuidByName(QStringLiteral("[info Class]"), QLatin1String(c.prestige));
        QVERIFY2(!prestige.isNull(), qPrintable(what));
        FCRef<DCharacter> character = Generate(QLatin1String(c.race), QLatin1String(c.className), c.level);
        QVERIFY2(character != nullptr, qPrintable(what));
        QStringList lines;
        // Fills lines with the requirement lines as they are shown, and returns whether the class
        // is open.
        const bool open = Class::areRequirementsMet(character.get(), prestige, &lines);
        QString found;
        // If several lines match, the last one is kept.
        for (const QString& line : std::as_const(lines))
            if (line.contains(QLatin1String(c.line)))
                found = line;
        QVERIFY2(!found.isEmpty(), qPrintable(what + QStringLiteral(": ") + lines.join(QLatin1String(" | "))));
        // A met line is drawn in the met colour, an unmet one in the unmet; an unmet line shuts
        // the class (a met one may leave it shut by the class's other requirements).
        const QString colour = QStringLiteral("<FONT color=<%1>>").arg(c.met ? 2 : 3);
        QVERIFY2(found.startsWith(colour), qPrintable(what + QStringLiteral(": ") + found));
        QVERIFY2(c.met || !open, qPrintable(what));
        // Asking without a list must give the same answer as asking with one.
        QVERIFY2(Class::areRequirementsMet(character.get(), prestige, nullptr) == open,
                 qPrintable(what + QStringLiteral(": ") + found));
    }
    QCOMPARE(reports.count(), 0);
}

int main(int argc, char* argv[])
{
    // The panel and the tree widgets need a QApplication before any slot runs.
    QApplication application(argc, argv);
    BundledRaceRulesTest test;
    // QTest runs initTestCase, then the slots in the order they are declared, then
    // cleanupTestCase.
    return QTest::qExec(&test, argc, argv);
}

#include "BundledRaceRulesTest.moc"
