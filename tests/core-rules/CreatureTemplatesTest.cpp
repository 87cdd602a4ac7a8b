// The creature templates of the bundled rules on the bundled bestiary: which creatures a template
// is offered to, and what it makes of a creature it is applied to (type, hit dice, scores, feats,
// alignment, resistances, fast healing and spell resistance), as the stat block shows it.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "core/records/DItemInfo.h"
#include "core/records/Template.h"
#include "tests/common/FactsTable.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <tuple>

// Texts in the failures as they read.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace creature_templates_test {

namespace {

using bundled::BundledRulesTest;

const QUuid kSetFauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));

int Modifier(int score) { return score / 2 - 5; }

int Signed(const QString& text) { return text.trimmed().remove(QLatin1Char('+')).toInt(); }

class CreatureTemplates : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        if (HasFatalFailure())
            return;
        DDatabase::gameStyle = 1;
        ASSERT_FALSE(mMonsters.IsEmpty() || mEffects.IsEmpty() || mFeatEffects.IsEmpty())
            << "the facts are not in database/facts";
    }

    static FCRef<DCharacter> Monster(const QString& name)
    {
        DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(name), kSetFauna);
        return FCRef<DCharacter>(document != nullptr ? DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr)
                                                     : nullptr);
    }

    // The creature with the template, as the Templates page applies it.
    static FCRef<DCharacter> WithTemplate(const QString& creature, const char* name)
    {
        FCRef<DCharacter> monster = Monster(creature);
        if (monster == nullptr || !monster->AddTemplate(GuidOf("[info Template]", name)))
            return FCRef<DCharacter>();
        monster->HandleHasChanged();
        return monster;
    }

    // A creature of the tests: a bestiary monster by its document's name, or "Class N" for a human
    // of that class and level as the editor makes him.
    static FCRef<DCharacter> Creature(const QString& name)
    {
        const QRegularExpression classed(QStringLiteral("^(\\w+) (\\d+)$"));
        const QRegularExpressionMatch match = classed.match(name);
        if (!match.hasMatch()) {
            DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(name), kSetFauna);
            return FCRef<DCharacter>(
                document != nullptr ? DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr) : nullptr);
        }
        FCRef<DCharacter> character(
            BundledRulesTest::NewCharacterOfClass(qPrintable(match.captured(1)), match.captured(2).toInt()));
        // Every die at its average, as the bestiary's blocks count them.
        character->AddCharacterFlag(DCharacter::kFlagAveragedHitPoints);
        DHandBook::ComputeAndSetHitPoints(character.get(), true, false);
        return character;
    }

    // Applies the templates (comma separated) as the Templates page does, their requirements aside.
    static bool ApplyAll(DCharacter* creature, const QString& names)
    {
        for (const QString& name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!creature->AddTemplate(BundledRulesTest::GuidOf("[info Template]", qPrintable(name.trimmed()))))
                return false;
            creature->HandleHasChanged();
        }
        return true;
    }

    static QString Block(DCharacter* creature)
    {
        QString block;
        return DOutput::ExportToText(creature, block) ? block : QString();
    }

    // The special qualities of a stat block, each as written.
    static QStringList Qualities(const QString& block)
    {
        static const QRegularExpression qualities(QStringLiteral("; SQ (.*?); AL "));
        return qualities.match(block).captured(1).split(QStringLiteral(", "));
    }

    // A cell of the facts' block of the monster.
    QString Cell(const QString& monster, const char* column) const
    {
        return mMonsters.Cell(int(mMonsters.Column(QStringLiteral("name")).indexOf(monster)), QLatin1String(column));
    }

    // The racial hit dice of the facts' block: "6d8+12" gives 6.
    int HitDice(const QString& monster) const { return Cell(monster, "hit_dice").section(QLatin1Char('d'), 0, 0).toInt(); }

    // What the template's effects of that kind give a creature of these hit dice: the qualities
    // as a stat block writes them ("Resistance to cold 10", "Fast healing 5", "Spell resistance
    // 7" for "HD + 5", "max 25").
    QStringList TemplateQualities(const QString& name, int hitDice) const
    {
        QStringList out;
        for (int row = 0; row < mEffects.RowCount(); ++row) {
            if (mEffects.Cell(row, QStringLiteral("template")) != name)
                continue;
            const QString effect = mEffects.Cell(row, QStringLiteral("effect"));
            const QString value = mEffects.Cell(row, QStringLiteral("value"));
            const QString condition = mEffects.Cell(row, QStringLiteral("condition"));
            if (effect == QLatin1String("energy_resistance")) {
                const QRegularExpressionMatch range =
                    QRegularExpression(QStringLiteral("^(\\d+)(?:-(\\d+)|\\+) HD$")).match(condition);
                if (range.hasMatch() && (hitDice < range.captured(1).toInt() ||
                                         (!range.captured(2).isEmpty() && hitDice > range.captured(2).toInt())))
                    continue;
                out << QStringLiteral("Resistance to %1 %2").arg(mEffects.Cell(row, QStringLiteral("target")), value);
            } else if (effect == QLatin1String("fast_healing")) {
                out << QStringLiteral("Fast healing %1").arg(value);
            } else if (effect == QLatin1String("spell_resistance")) {
                const int plus = value.section(QLatin1Char('+'), 1).toInt();
                const int most = condition.section(QLatin1Char(' '), 1).toInt();
                out << QStringLiteral("Spell resistance %1").arg(std::min(hitDice + plus, most));
            }
        }
        return out;
    }

    // The value of a feat's effect on a number of the sheet (feat_effects.csv).
    int FeatValue(const char* feat, const char* modifies) const
    {
        for (int row = 0; row < mFeatEffects.RowCount(); ++row)
            if (mFeatEffects.Cell(row, QStringLiteral("feat")) == QLatin1String(feat) &&
                mFeatEffects.Cell(row, QStringLiteral("modifies")) == QLatin1String(modifies))
                return mFeatEffects.Cell(row, QStringLiteral("value")).toInt();
        return 0;
    }

    // A template's ability adjustment (templates.csv).
    int Adjustment(const char* name, const char* column) const
    {
        const int row = int(mTemplates.Column(QStringLiteral("name")).indexOf(QLatin1String(name)));
        return Signed(mTemplates.Cell(row, QLatin1String(column)));
    }

    FactsTable mMonsters{FactsFile(QStringLiteral("monsters.csv"))};
    FactsTable mTemplates{FactsFile(QStringLiteral("templates.csv"))};
    FactsTable mEffects{FactsFile(QStringLiteral("template_effects.csv"))};
    FactsTable mFeatEffects{FactsFile(QStringLiteral("feat_effects.csv"))};
};

// Each template with requirements on a creature it applies to and on one it does not, as the
// Templates page offers them: the facts' creature types of templates.csv (an undead wolf is no
// animal), and where the facts leave them out the rules' own: the lich and the vampire are
// humanoids (the vampire monstrous humanoids too), the half-celestial and the half-fiend need an
// Intelligence of 4 (a wolf has 2). (The lich's caster level: below.)
TEST_F(CreatureTemplates, ATemplateIsOfferedToTheCreaturesItAppliesTo)
{
    struct Case
    {
        const char* templateName;
        const char* creature;
        bool allowed;
    } const cases[] = {
        {"Celestial", "Wolf", true},
        {"Celestial", "Wolf Skeleton", false},
        {"Fiendish", "Wolf", true},
        {"Fiendish", "Wolf Skeleton", false},
        {"Ghost", "Wolf", true},
        {"Ghost", "Wolf Skeleton", false},
        {"Half-Celestial", "Minotaur", true},
        {"Half-Celestial", "Wolf", false},
        {"Half-Fiend", "Minotaur", true},
        {"Half-Fiend", "Wolf", false},
        {"Lich", "Wolf", false},
        {"Lycanthrope", "Bugbear", true},
        {"Lycanthrope", "Wolf", false},
        {"Vampire", "Minotaur", true},
        {"Vampire", "Bugbear", true},
        {"Vampire", "Wolf", false},
        {"Phrenic", "Wolf", true},
        {"Phrenic", "Brain Mole", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " on " + c.creature);
        FCRef<DCharacter> creature = Monster(QLatin1String(c.creature));
        ASSERT_NE(creature, nullptr);
        const QUuid guid = GuidOf("[info Template]", c.templateName);
        ASSERT_FALSE(guid.isNull());
        QStringList lines;
        EXPECT_EQ(Template::areRequirementsMet(creature.get(), guid, &lines), c.allowed)
            << lines.join(QLatin1Char('\n')).toStdString();
    }
}

// A vampire minotaur: an undead has no Constitution, so its d12 hit dice have no Constitution
// bonus and its Fortitude loses the minotaur's; the vampire's feats count (Improved Initiative,
// Lightning Reflexes) beside its Dexterity +4; fast healing and resistances have their amounts.
TEST_F(CreatureTemplates, AVampireHasNoConstitutionAndItsFeatsCount)
{
    const QString minotaur = QStringLiteral("Minotaur");
    FCRef<DCharacter> vampire = WithTemplate(minotaur, "Vampire");
    ASSERT_NE(vampire, nullptr);
    const QString block = Block(vampire.get());
    const int hitDice = HitDice(minotaur);
    const int constitution = Modifier(Cell(minotaur, "con").toInt());
    const int dexterity =
        Modifier(Cell(minotaur, "dex").toInt() + Adjustment("Vampire", "dex_adj")) - Modifier(Cell(minotaur, "dex").toInt());
    // d12: every other die rounds its average up.
    EXPECT_TRUE(block.contains(QStringLiteral("HD %1d12; hp %2;").arg(hitDice).arg(hitDice * 6 + hitDice / 2)))
        << block.toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral(", Con --, "))) << block.toStdString();
    EXPECT_EQ(vampire->GetCharacterStat(kStatFortitude), Signed(Cell(minotaur, "fort")) - constitution);
    EXPECT_EQ(vampire->GetCharacterStat(kStatReflex),
              Signed(Cell(minotaur, "ref")) + dexterity + FeatValue("Lightning Reflexes", "save"));
    EXPECT_EQ(vampire->GetCharacterStat(kStatInitiative),
              Signed(Cell(minotaur, "initiative")) + dexterity + FeatValue("Improved Initiative", "initiative"));
    const QStringList qualities = Qualities(block);
    for (const QString& quality : TemplateQualities(QStringLiteral("Vampire"), hitDice))
        EXPECT_TRUE(qualities.contains(quality)) << quality.toStdString() << " in " << block.toStdString();
    // Chaotic evil is one of the vampire's alignments.
    EXPECT_TRUE(block.contains(QStringLiteral("; AL CE;"))) << block.toStdString();

    // Taken away again, the minotaur is as it was.
    ASSERT_TRUE(vampire->RemoveTemplate(GuidOf("[info Template]", "Vampire")));
    vampire->HandleHasChanged();
    EXPECT_EQ(vampire->GetCharacterStat(kStatFortitude), Signed(Cell(minotaur, "fort")));
    EXPECT_EQ(vampire->GetCharacterStat(kStatReflex), Signed(Cell(minotaur, "ref")));
    EXPECT_EQ(vampire->GetCharacterStat(kStatInitiative), Signed(Cell(minotaur, "initiative")));
    EXPECT_EQ(vampire->GetCharacterStat(kStatHitPoints), Cell(minotaur, "hit_points").toInt());
}

// The alignment a template allows and the amounts of its resistances and spell resistance by the
// creature's hit dice. A creature keeps an alignment the template allows; else it takes the
// nearest allowed one, changing good and evil before law and chaos, and an evil creature turning
// neutral before good: the neutral wolf becomes neutral good as a celestial, the chaotic evil
// minotaur chaotic neutral as a half-celestial.
TEST_F(CreatureTemplates, AlignmentsResistancesAndSpellResistanceFollowTheTemplate)
{
    struct Case
    {
        const char* templateName;
        const char* creature;
        const char* alignment;
    } const cases[] = {
        {"Celestial", "Wolf", "NG"},          {"Celestial", "Dire Lion", "NG"}, {"Fiendish", "Wolf", "N"},
        {"Half-Celestial", "Minotaur", "CN"}, {"Half-Fiend", "Minotaur", "CE"}, {"Lich", "Bugbear", "CE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " on " + c.creature);
        FCRef<DCharacter> creature = WithTemplate(QLatin1String(c.creature), c.templateName);
        ASSERT_NE(creature, nullptr);
        const QString block = Block(creature.get());
        EXPECT_TRUE(block.contains(QStringLiteral("; AL %1;").arg(QLatin1String(c.alignment)))) << block.toStdString();
        const QStringList qualities = Qualities(block);
        const QStringList expected = TemplateQualities(QLatin1String(c.templateName), HitDice(QLatin1String(c.creature)));
        for (const QString& quality : expected)
            EXPECT_TRUE(qualities.contains(quality)) << quality.toStdString() << " in " << block.toStdString();
        // No resistance of another amount beside them.
        for (const QString& quality : qualities) {
            if (quality.startsWith(QLatin1String("Resistance to ")) || quality.startsWith(QLatin1String("Spell resistance"))) {
                EXPECT_TRUE(expected.contains(quality)) << quality.toStdString();
            }
        }
    }
}


// The text of a stat block's field: "HD (.*?);" gives "8d12+3".
QString Field(const QString& block, const QString& pattern) { return QRegularExpression(pattern).match(block).captured(1); }

// A block's "+N natural" of its armour class.
int NaturalArmor(const QString& armorClass) { return Field(armorClass, QStringLiteral("\\+(\\d+) natural")).toInt(); }

// Every template of templates.csv on a creature it applies to and on one it is refused for: its
// creature types (a lycanthrope is a humanoid or giant, a wolf neither), the types it excludes (a
// half-celestial is no undead: not after a lich), the lich's caster level of 11 and more, and the
// alignments of the templates the creature has already: none is shared by a half-celestial and a
// half-fiend (templates.csv: LG/LN/NG/N/CG/CN against LE/NE/CE), nor by a good half-dragon and a
// half-fiend, an evil one and a half-celestial, a skeleton or zombie (NE) and a half-celestial, a
// celestial and a fiendish creature.
TEST_F(CreatureTemplates, EveryTemplateIsOfferedToACreatureItAllowsAndRefusedToAnother)
{
    struct Case
    {
        const char* templateName;
        const char* creature;
        const char* before;
        bool allowed;
    } const cases[] = {
        {"Celestial", "Wolf", "", true},
        {"Celestial", "Wolf", "Fiendish", false},
        {"Fiendish", "Wolf", "", true},
        {"Fiendish", "Wolf", "Celestial", false},
        {"Half-Celestial", "Minotaur", "", true},
        {"Half-Celestial", "Minotaur", "Lich", false},
        {"Half-Celestial", "Minotaur", "Half-Fiend", false},
        {"Half-Fiend", "Minotaur", "", true},
        {"Half-Fiend", "Minotaur", "Half-Celestial", false},
        {"Half Dragon (Black)", "Troll", "", true},
        {"Half Dragon (Black)", "Troll", "Half-Celestial", false},
        {"Half Dragon (Blue)", "Troll", "", true},
        {"Half Dragon (Blue)", "Troll", "Half-Celestial", false},
        {"Half Dragon (Green)", "Troll", "", true},
        {"Half Dragon (Green)", "Troll", "Half-Celestial", false},
        {"Half Dragon (Red)", "Troll", "", true},
        {"Half Dragon (Red)", "Troll", "Half-Celestial", false},
        {"Half Dragon (White)", "Troll", "", true},
        {"Half Dragon (White)", "Troll", "Half-Celestial", false},
        {"Half Dragon (Brass)", "Troll", "", true},
        {"Half Dragon (Brass)", "Troll", "Half-Fiend", false},
        {"Half Dragon (Bronze)", "Troll", "", true},
        {"Half Dragon (Bronze)", "Troll", "Half-Fiend", false},
        {"Half Dragon (Copper)", "Troll", "", true},
        {"Half Dragon (Copper)", "Troll", "Half-Fiend", false},
        {"Half Dragon (Gold)", "Troll", "", true},
        {"Half Dragon (Gold)", "Troll", "Half-Fiend", false},
        {"Half Dragon (Silver)", "Troll", "", true},
        {"Half Dragon (Silver)", "Troll", "Half-Fiend", false},
        {"Lycanthrope", "Bugbear", "", true},
        {"Lycanthrope", "Wolf", "", false},
        {"Ghost", "Wolf", "", true},
        {"Ghost", "Wolf Skeleton", "", false},
        {"Lich", "Wizard 11", "", true},
        {"Lich", "Wizard 10", "", false},
        {"Lich", "Warrior 1", "", false},
        {"Skeleton", "Ogre", "", true},
        {"Skeleton", "Ogre", "Half-Celestial", false},
        {"Vampire", "Bugbear", "", true},
        {"Vampire", "Wolf", "", false},
        {"Zombie", "Ogre", "", true},
        {"Zombie", "Ogre", "Half-Celestial", false},
        {"Phrenic", "Wolf", "", true},
        {"Phrenic", "Brain Mole", "", false},
    };
    QSet<QString> allowed;
    QSet<QString> refused;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " on " + c.creature + " after " + c.before);
        FCRef<DCharacter> creature = Creature(QLatin1String(c.creature));
        ASSERT_NE(creature, nullptr);
        ASSERT_TRUE(ApplyAll(creature.get(), QLatin1String(c.before)));
        QStringList lines;
        EXPECT_EQ(Template::areRequirementsMet(creature.get(), GuidOf("[info Template]", c.templateName), &lines), c.allowed)
            << lines.join(QLatin1Char('\n')).toStdString();
        (c.allowed ? allowed : refused).insert(QLatin1String(c.templateName));
    }
    // The table holds every template of the facts both ways.
    for (const QString& name : mTemplates.Column(QStringLiteral("name"))) {
        EXPECT_TRUE(allowed.contains(name)) << name.toStdString();
        EXPECT_TRUE(refused.contains(name)) << name.toStdString();
    }
}

// Templates that stack: every pair of templates of templates.csv, both orders, on a human wizard
// 11 (a humanoid every template takes alone). The second is offered as the creature is after the
// first: its type (templates.csv's new_type, the half-dragons' from template_effects.csv), its
// sub-types (a ghost is incorporeal), the types the second applies to or excludes, and what the
// rules ask beyond the columns: a living creature (neither undead nor construct) for the
// half-celestial, half-fiend, half-dragons, skeleton and zombie, a corporeal one for those and
// the celestial and fiendish creature; one half-dragon template; alignments one of the first's
// allows. A refused template says why: a line not met.
TEST_F(CreatureTemplates, EveryPairOfTemplatesStacksAsTheRulesAllow)
{
    const QStringList names = mTemplates.Column(QStringLiteral("name"));
    ASSERT_GE(names.size(), 2);
    const auto row = [&](const QString& name) { return int(names.indexOf(name)); };
    const auto items = [&](const QString& name, const char* column) {
        QStringList out;
        for (const QString& item : mTemplates.Cell(row(name), QLatin1String(column)).split(QLatin1Char(';')))
            if (!item.trimmed().isEmpty())
                out << item.trimmed();
        return out;
    };
    const auto isHalfDragon = [](const QString& name) { return name.startsWith(QLatin1String("Half Dragon")); };
    // What the creature is after the template.
    const auto typeAfter = [&](const QString& name) {
        QString type = mTemplates.Cell(row(name), QStringLiteral("new_type")).trimmed();
        for (int r = 0; r < mEffects.RowCount() && type.isEmpty(); ++r)
            if (mEffects.Cell(r, QStringLiteral("template")) == name &&
                mEffects.Cell(r, QStringLiteral("effect")) == QLatin1String("type"))
                type = mEffects.Cell(r, QStringLiteral("value")).trimmed();
        return type.isEmpty() ? QStringLiteral("Humanoid") : type;
    };
    // The rules' creature types where templates.csv leaves them out.
    const auto appliesTo = [&](const QString& name) {
        if (name == QLatin1String("Lich"))
            return QStringList{QStringLiteral("Humanoid")};
        if (name == QLatin1String("Vampire"))
            return QStringList{QStringLiteral("Humanoid"), QStringLiteral("Monstrous Humanoid")};
        return items(name, "applies_to_types");
    };
    const QStringList needLiving = {QStringLiteral("Half-Celestial"), QStringLiteral("Half-Fiend"), QStringLiteral("Skeleton"),
                                    QStringLiteral("Zombie")};
    const QStringList needCorporeal = needLiving + QStringList{QStringLiteral("Celestial"), QStringLiteral("Fiendish")};
    const auto expected = [&](const QString& first, const QString& second) {
        const QString type = typeAfter(first);
        const QStringList subtypes = items(first, "added_subtypes");
        const QStringList applies = appliesTo(second);
        const QStringList excluded = items(second, "excluded_types");
        if (!applies.isEmpty() && !applies.contains(type))
            return false;
        if (excluded.contains(type))
            return false;
        for (const QString& subtype : subtypes)
            if (excluded.contains(subtype))
                return false;
        const bool living = type != QLatin1String("Undead") && type != QLatin1String("Construct");
        if ((needLiving.contains(second) || isHalfDragon(second)) && !living)
            return false;
        if ((needCorporeal.contains(second) || isHalfDragon(second)) && subtypes.contains(QStringLiteral("Incorporeal")))
            return false;
        if (isHalfDragon(first) && isHalfDragon(second))
            return false;
        const QStringList wanted =
            mTemplates.Cell(row(second), QStringLiteral("alignment")).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const QStringList allowed =
            mTemplates.Cell(row(first), QStringLiteral("alignment")).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!wanted.isEmpty() && !allowed.isEmpty()) {
            bool shared = false;
            for (const QString& alignment : wanted)
                shared = shared || allowed.contains(alignment);
            if (!shared)
                return false;
        }
        return true;
    };
    int pairs = 0;
    for (const QString& first : names) {
        FCRef<DCharacter> creature = Creature(QStringLiteral("Wizard 11"));
        ASSERT_NE(creature, nullptr);
        // Alone, every template takes the wizard.
        ASSERT_TRUE(Template::areRequirementsMet(creature.get(), GuidOf("[info Template]", qPrintable(first)), nullptr))
            << first.toStdString();
        ASSERT_TRUE(ApplyAll(creature.get(), first)) << first.toStdString();
        for (const QString& second : names) {
            if (second == first)
                continue;
            SCOPED_TRACE((second + QStringLiteral(" after ") + first).toStdString());
            QStringList lines;
            const bool allowed = expected(first, second);
            EXPECT_EQ(Template::areRequirementsMet(creature.get(), GuidOf("[info Template]", qPrintable(second)), &lines),
                      allowed)
                << lines.join(QLatin1Char('\n')).toStdString();
            // A refusal names the need not met.
            if (!allowed) {
                EXPECT_TRUE(lines.join(QString()).contains(QStringLiteral("<FONT color=<3>>")))
                    << lines.join(QLatin1Char('\n')).toStdString();
            }
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, names.size() * (names.size() - 1));
}

// What a template takes away: every winged creature of the bestiary (a fly speed in monsters.csv)
// that a skeleton can be made of (living and corporeal) flies no more as a skeleton, its wings
// bearing it no longer, unless it flew by magic (its block's supernatural "Flight"), and keeps its
// other movements. A zombie keeps its flight, as the bestiary's wyvern zombie flies.
TEST_F(CreatureTemplates, ASkeletonFliesNoMoreWithItsWingsButByMagic)
{
    const QMap<QString, QString> documents = bundled::DocumentsOfRows();
    ASSERT_FALSE(documents.isEmpty()) << "no database/races/monsters.json";
    const QRegularExpression fly(QStringLiteral("\\bfly \\d+ ft"), QRegularExpression::CaseInsensitiveOption);
    constexpr int kFly = 4;
    int winged = 0;
    int byMagic = 0;
    for (int r = 0; r < mMonsters.RowCount(); ++r) {
        const QString name = mMonsters.Cell(r, QStringLiteral("name")).trimmed();
        const QString type = mMonsters.Cell(r, QStringLiteral("type")).trimmed();
        if (!fly.match(mMonsters.Cell(r, QStringLiteral("speed"))).hasMatch() || type == QLatin1String("Undead") ||
            type == QLatin1String("Construct") ||
            mMonsters.Cell(r, QStringLiteral("subtypes")).contains(QStringLiteral("Incorporeal")))
            continue;
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(documents.contains(name));
        const bool magic =
            mMonsters.Cell(r, QStringLiteral("special_qualities")).split(QLatin1Char(';')).contains(QStringLiteral("Flight"));
        for (const char* templateName : {"Skeleton", "Zombie"}) {
            SCOPED_TRACE(templateName);
            FCRef<DCharacter> creature = Monster(documents.value(name));
            ASSERT_NE(creature, nullptr);
            const DChosenSpeed* flies = creature->GetSpeedPointer(kFly);
            ASSERT_NE(flies, nullptr) << "its document flies as its block";
            const int feet = flies->GetSpeedValue();
            QList<int> others;
            for (int kind = 1; kind <= 5; ++kind)
                if (const DChosenSpeed* speed = kind != kFly ? creature->GetSpeedPointer(kind) : nullptr)
                    others << kind * 10000 + speed->GetSpeedValue();
            ASSERT_TRUE(ApplyAll(creature.get(), QLatin1String(templateName)));
            const DChosenSpeed* after = creature->GetSpeedPointer(kFly);
            if (magic || qstrcmp(templateName, "Zombie") == 0) {
                ASSERT_NE(after, nullptr);
                EXPECT_EQ(after->GetSpeedValue(), feet);
            } else {
                EXPECT_EQ(after, nullptr) << after->GetSpeedValue();
            }
            QList<int> kept;
            for (int kind = 1; kind <= 5; ++kind)
                if (const DChosenSpeed* speed = kind != kFly ? creature->GetSpeedPointer(kind) : nullptr)
                    kept << kind * 10000 + speed->GetSpeedValue();
            EXPECT_EQ(kept, others);
        }
        (magic ? byMagic : winged)++;
    }
    EXPECT_GT(winged, 50);
    EXPECT_GT(byMagic, 0);

    // The skeleton young white dragon's block: its burrow and swim speeds, no flight.
    FCRef<DCharacter> dragon = WithTemplate(documents.value(QStringLiteral("White Dragon, Young")), "Skeleton");
    ASSERT_NE(dragon, nullptr);
    const QString block = Block(dragon.get());
    EXPECT_FALSE(block.contains(QStringLiteral("fly"), Qt::CaseInsensitive)) << block.left(400).toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral("burrow 30 ft."), Qt::CaseInsensitive)) << block.left(400).toStdString();
}

// A natural attack used alone strikes with one and a half times the Strength bonus when it is the
// creature's one natural attack, a weapon beside it or not; beside other natural attacks it takes
// the bonus once. The bestiary's blocks (monsters.csv) agree: the dire wolf's bite alone, the
// owlbear's claw beside its bite. A fighter 8 (his longsword in hand) and a bugbear (its morningstar and
// javelins) made vampires: their slam, the template's one natural attack (template_effects.csv),
// with their Strength and the vampire's +6.
TEST_F(CreatureTemplates, ANaturalAttackAloneTakesOneAndAHalfStrengthWhenItIsTheOnlyOne)
{
    const QMap<QString, QString> documents = bundled::DocumentsOfRows();
    ASSERT_FALSE(documents.isEmpty()) << "no database/races/monsters.json";
    const auto atk = [](const QString& block) {
        return QRegularExpression(QStringLiteral("; Atk (.*?); Full Atk")).match(block).captured(1);
    };
    const auto damageBonus = [](const QString& line, const QString& attack) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("(?:^|or )(?:\\d+ )?%1s? [+-]\\d+ melee \\(\\d+d\\d+([+-]\\d+)").arg(attack),
                               QRegularExpression::CaseInsensitiveOption)
                .match(line);
        return match.hasMatch() ? match.captured(1).toInt() : -99;
    };
    struct Case
    {
        const char* row;
        const char* attack;
        bool only;
    } const cases[] = {
        {"Dire Wolf", "Bite", true},
        {"Owlbear", "Claw", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.attack);
        const QString name = QLatin1String(c.row);
        ASSERT_TRUE(documents.contains(name));
        FCRef<DCharacter> monster = Monster(documents.value(name));
        ASSERT_NE(monster, nullptr);
        const int strength = Modifier(Cell(name, "str").toInt());
        const int expected = c.only ? strength * 3 / 2 : strength;
        // The block agrees with the rule.
        ASSERT_EQ(damageBonus(Cell(name, "attack"), QLatin1String(c.attack)), expected) << Cell(name, "attack").toStdString();
        const QString line = atk(Block(monster.get()));
        EXPECT_EQ(damageBonus(line, QLatin1String(c.attack)), expected) << line.toStdString();
    }

    struct Vampire
    {
        int set;
        const char* document;
        const char* weapon;
        int baseAttack;
    } const vampires[] = {
        {kObjectSetCharacters, "Human, Fighter, 8th Level", "Longsword", 8},
        {kObjectSetMonsters, "Bugbear", "Morningstar", 2},
    };
    for (const Vampire& c : vampires) {
        SCOPED_TRACE(c.document);
        FCRef<DCharacter> creature;
        for (const QUuid& set : {kSetCore, kSetFauna})
            if (DFileObject* document = DObjectManager::FindObject(c.set, FCString(QLatin1String(c.document)), set);
                creature == nullptr && document != nullptr)
                creature = FCRef<DCharacter>(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
        ASSERT_NE(creature, nullptr);
        const int strength = Modifier(creature->GetAbilityStat(kAbilityStrength) + Adjustment("Vampire", "str_adj"));
        ASSERT_TRUE(ApplyAll(creature.get(), QStringLiteral("Vampire")));
        const QString alone = QStringLiteral("Slam %1 melee (1d6%2")
                                  .arg(QString(FCString::numberWithSign(c.baseAttack + strength)),
                                       QString(FCString::numberWithSign(strength * 3 / 2)));
        QString line = atk(Block(creature.get()));
        EXPECT_TRUE(line.contains(QLatin1String(c.weapon), Qt::CaseInsensitive)) << line.toStdString();
        EXPECT_TRUE(line.contains(alone)) << line.toStdString();
        // The slam put into the weapon's routine ("longsword and slam", as the full attack of the
        // rules has it) is still the one natural attack when used alone.
        int slam = -1;
        for (int g = 0; g < creature->GetOffenseGroupArray().GetSize() && slam < 0; ++g)
            if (DOffenseGroup* group = creature->GetOffenseGroup(g))
                for (int i = 0; i < group->GetOffenseItemCount(); ++i)
                    if (group->GetOffenseItem(i)->GetOffenseType() == DOffenseItem::kOffenseAttack)
                        slam = group->GetOffenseItem(i)->GetOffenseId();
        ASSERT_GE(slam, 0);
        ASSERT_NE(creature->AddOffenseToGroup(DOffenseItem::kOffenseAttack, slam, 0, 0), nullptr);
        creature->HandleHasChanged();
        line = atk(Block(creature.get()));
        EXPECT_TRUE(line.contains(alone)) << line.toStdString();
    }
}

// The skeletons and zombies of the bestiary made anew: the template on the base creature gives
// the block's numbers (monsters.csv): hit dice (the zombie's doubled, d12 by templates.csv), hit
// points, base attack and grapple, saves, scores (Int -, Wis 10, Cha 1), the skeleton's Improved
// Initiative or the zombie's Toughness alone, natural armour by size, the rating by hit dice,
// the qualities in place of the base creature's (those that improve its attacks kept), and the
// type without the base creature's kind. A human warrior or commoner has the scores of the
// block's less the template's changes. What a block gives against the rules it follows is left
// out of its row, with the cause.
TEST_F(CreatureTemplates, SkeletonsAndZombiesAreTheBestiarysUndead)
{
    struct Case
    {
        const char* base;
        const char* templateName;
        const char* block;
        // Fields of the block left out, and why.
        QStringList skipped;
    } const cases[] = {
        {"Warrior 1", "Skeleton", "Human Warrior Skeleton", {}},
        {"Wolf", "Skeleton", "Wolf Skeleton", {}},
        {"Owlbear", "Skeleton", "Owlbear Skeleton", {}},
        {"Troll", "Skeleton", "Troll Skeleton", {}},
        {"Chimera", "Skeleton", "Chimera Skeleton", {}},
        // It writes the ettin's superior two-weapon fighting as "Superior twoweapon", its darkvision
        // twice and leaves out the undead traits.
        {"Ettin", "Skeleton", "Ettin Skeleton", {QStringLiteral("qualities")}},
        // It leaves out the cloud giant's Air sub-type, which only alignment and kind sub-types do,
        // and writes its "Oversized weapon" as "Oversize weapon".
        {"Giant, Cloud", "Skeleton", "Cloud Giant Skeleton", {QStringLiteral("type"), QStringLiteral("qualities")}},
        // Its Will of +8 is no good save of 19 hit dice (+11); its immunity to fire is its Fire
        // sub-type's, which the program does not name.
        {"Dragon, Red, Young Adult",
         "Skeleton",
         "Young Adult Red Dragon Skeleton",
         {QStringLiteral("will"), QStringLiteral("qualities")}},
        // Its Strength of 8 is not the bundled kobold warrior's 9 and the zombie's +2.
        {"Kobold, 1st-Level Warrior",
         "Zombie",
         "Kobold Zombie",
         {QStringLiteral("str"), QStringLiteral("grapple"), QStringLiteral("attack")}},
        {"Commoner 1", "Zombie", "Human Commoner Zombie", {}},
        {"Troglodyte", "Zombie", "Troglodyte Zombie", {}},
        {"Bugbear", "Zombie", "Bugbear Zombie", {}},
        {"Ogre", "Zombie", "Ogre Zombie", {}},
        {"Minotaur", "Zombie", "Minotaur Zombie", {}},
        // Its armour class and slam count it Huge (-2 size, +12 natural, 2d6) where its size is Large.
        {"Wyvern", "Zombie", "Wyvern Zombie", {QStringLiteral("natural"), QStringLiteral("attack")}},
        // Its +8 natural is not the gray render's +10 and a Large zombie's +3.
        {"Gray Render", "Zombie", "Gray Render Zombie", {QStringLiteral("natural")}},
    };
    const auto rating = [](const QString& text) {
        return text.contains(QLatin1Char('/'))
                   ? text.section(QLatin1Char('/'), 0, 0).toDouble() / text.section(QLatin1Char('/'), 1).toDouble()
                   : text.toDouble();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " of " + c.base);
        const QString name = QLatin1String(c.block);
        const auto check = [&c](const char* field) { return !c.skipped.contains(QLatin1String(field)); };
        FCRef<DCharacter> undead = Creature(QLatin1String(c.base));
        ASSERT_NE(undead, nullptr);
        if (undead->GetRace() != nullptr && undead->GetRace()->GetHitDieCount() < 1.0f) {
            for (const auto& [ability, column, adjustment] :
                 {std::tuple{kAbilityStrength, "str", "str_adj"}, std::tuple{kAbilityDexterity, "dex", "dex_adj"}})
                DHandBook::SetCharacterAbilityStatBase(undead.get(), DAbilityStatType(ability),
                                                       Cell(name, column).toInt() - Adjustment(c.templateName, adjustment), true);
        }
        ASSERT_TRUE(ApplyAll(undead.get(), QLatin1String(c.templateName)));
        const QString block = Block(undead.get());
        const int templateRow = int(mTemplates.Column(QStringLiteral("name")).indexOf(QLatin1String(c.templateName)));
        EXPECT_EQ(Field(block, QStringLiteral("; HD (\\d+)d\\d+")), QString::number(HitDice(name))) << block.toStdString();
        EXPECT_EQ(QStringLiteral("d") + Field(block, QStringLiteral("; HD \\d+d(\\d+)")),
                  mTemplates.Cell(templateRow, QStringLiteral("hit_die")));
        EXPECT_EQ(Field(block, QStringLiteral("; hp (\\d+);")), Cell(name, "hit_points"));
        EXPECT_EQ(Field(block, QStringLiteral("; Base Atk ([-+]\\d+);")), Cell(name, "base_attack"));
        if (check("grapple")) {
            EXPECT_EQ(Field(block, QStringLiteral("; Grp ([-+]\\d+);")), Cell(name, "grapple"));
        }
        EXPECT_EQ(Field(block, QStringLiteral("SV Fort ([-+]\\d+),")), Cell(name, "fort"));
        EXPECT_EQ(Field(block, QStringLiteral("SV Fort [-+]\\d+, Ref ([-+]\\d+)")), Cell(name, "ref"));
        if (check("will")) {
            EXPECT_EQ(Field(block, QStringLiteral("SV Fort [-+]\\d+, Ref [-+]\\d+, Will ([-+]\\d+)")), Cell(name, "will"));
        }
        for (const char* score : {"str", "dex", "con", "int", "wis", "cha"}) {
            if (!check(score))
                continue;
            const QString shown = Cell(name, score) == QLatin1String("-") ? QStringLiteral("--") : Cell(name, score);
            const QString label = QString::fromLatin1(score).left(1).toUpper() + QString::fromLatin1(score).mid(1);
            EXPECT_EQ(Field(block, label + QStringLiteral(" ([-0-9]+)[,.]")), shown) << score;
        }
        EXPECT_NEAR(rating(Field(block, QStringLiteral("; CR ([^;]+);"))), rating(Cell(name, "challenge_rating")), 1e-3);
        EXPECT_EQ(Field(block, QStringLiteral("<b>Feats:</b> (.*?)\\.<br>")), Cell(name, "feats"));
        if (check("natural")) {
            EXPECT_EQ(DHandBook::GetRacialNaturalArmor(undead.get()), NaturalArmor(Cell(name, "armor_class")));
        }
        const QString subtypes = Cell(name, "subtypes");
        if (check("type")) {
            EXPECT_EQ(Field(block, QStringLiteral("; \\w+ (Undead[^;]*); HD")),
                      subtypes.isEmpty() ? QStringLiteral("Undead") : QStringLiteral("Undead (%1)").arg(subtypes));
        }
        if (check("qualities")) {
            QStringList expected = Cell(name, "special_qualities").toLower().split(QLatin1Char(';'));
            QStringList qualities = Qualities(block).join(QLatin1Char(';')).toLower().split(QLatin1Char(';'));
            expected.sort();
            qualities.sort();
            EXPECT_EQ(qualities, expected);
        }
        // The block's natural attacks that the template gives (the skeleton's claws, the zombie's
        // slam), with their bonus and dice.
        const QRegularExpression natural(QStringLiteral("(?:\\d+ )?(claws?|slam) ?\\+(\\d+) melee,? \\((\\d+d\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch given = natural.match(Cell(name, "full_attack"));
        if (given.hasMatch() && check("attack")) {
            const QRegularExpressionMatch made = natural.match(Field(block, QStringLiteral("; Full Atk (.*?); Space")));
            EXPECT_TRUE(made.hasMatch()) << block.toStdString();
            EXPECT_EQ(made.captured(2), given.captured(2));
            EXPECT_EQ(made.captured(3), given.captured(3));
        }
        // Saved and opened again, the undead is the same.
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/undead.mon");
        ASSERT_TRUE(undead->SaveToFile(FCString(path)));
        const FCRef<DCharacter> reopened(DCharacter::CreateFromFile(FCString(path), false, nullptr));
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(Block(reopened.get()), block);
    }
}

// The undead templates' numbers (template_effects.csv): the lich's touch (1d8+5 negative
// energy), its fear aura (60 ft., creatures of less than 5 HD) and paralysing touch with their
// save DC of 10 + half the hit dice + the Charisma modifier, its immunities; the turn resistance
// of the lich, the ghost and the vampire with its +4; and every undead's darkvision 60 ft. and
// undead traits. A lich wizard's hit dice are d12s (first die whole, then the average).
TEST_F(CreatureTemplates, UndeadTemplatesGiveTheirNumbers)
{
    FCRef<DCharacter> lich = Creature(QStringLiteral("Wizard 11"));
    ASSERT_NE(lich, nullptr);
    const int charisma = lich->GetAbilityStat(kAbilityCharisma) + Adjustment("Lich", "cha_adj");
    ASSERT_TRUE(ApplyAll(lich.get(), QStringLiteral("Lich")));
    const QString block = Block(lich.get());
    const int dc = 10 + 11 / 2 + Modifier(charisma);
    const auto effect = [this](const char* templateName, const char* kind, const char* target, const char* column) {
        for (int row = 0; row < mEffects.RowCount(); ++row)
            if (mEffects.Cell(row, QStringLiteral("template")) == QLatin1String(templateName) &&
                mEffects.Cell(row, QStringLiteral("effect")) == QLatin1String(kind) &&
                mEffects.Cell(row, QStringLiteral("target")) == QLatin1String(target))
                return mEffects.Cell(row, QLatin1String(column));
        return QString();
    };
    const QString attacks = Field(block, QStringLiteral("; SA (.*?); SQ "));
    EXPECT_TRUE(attacks.contains(QStringLiteral("Touch attack %1 (negative energy, Will DC %2 half)")
                                     .arg(effect("Lich", "special_attack", "touch", "value"))
                                     .arg(dc)))
        << attacks.toStdString();
    EXPECT_TRUE(attacks.contains(QStringLiteral("Fear aura %1 (%2, Will DC %3)")
                                     .arg(effect("Lich", "special_attack", "fear aura", "value"),
                                          effect("Lich", "special_attack", "fear aura", "condition"))
                                     .arg(dc)))
        << attacks.toStdString();
    EXPECT_TRUE(attacks.contains(QStringLiteral("Paralyzing touch (Fort DC %1)").arg(dc))) << attacks.toStdString();
    EXPECT_TRUE(Field(block, QStringLiteral("; SQ (.*?); AL "))
                    .contains(QStringLiteral("Immunity to cold, electricity, polymorph, and mind-affecting attacks")));
    // 11d12 without a Constitution: the first die whole, then 6 and 7 in turn.
    EXPECT_TRUE(block.contains(QStringLiteral("HD 11d12; hp %1;").arg(12 + 5 * 6 + 5 * 7))) << block.toStdString();

    struct Case
    {
        const char* templateName;
        const char* creature;
    } const undead[] = {{"Lich", "Wizard 11"}, {"Ghost", "Wolf"}, {"Vampire", "Bugbear"}};
    for (const Case& c : undead) {
        SCOPED_TRACE(c.templateName);
        FCRef<DCharacter> creature = Creature(QLatin1String(c.creature));
        ASSERT_NE(creature, nullptr);
        ASSERT_TRUE(ApplyAll(creature.get(), QLatin1String(c.templateName)));
        const QStringList qualities = Qualities(Block(creature.get()));
        EXPECT_TRUE(
            qualities.contains(QStringLiteral("+%1 turn resistance").arg(effect(c.templateName, "turn_resistance", "", "value"))))
            << qualities.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(qualities.contains(QStringLiteral("Darkvision 60 ft.")));
        EXPECT_TRUE(qualities.contains(QStringLiteral("Undead traits")));
    }
}

// An amulet of natural armour enhances the natural armour a template gives (templates.csv: the
// lich's +5, the half-celestial's +1), as it gives a creature without any its own value
// (item_effects.csv): the natural armour of the Stats page and the XML, and the armour class.
TEST_F(CreatureTemplates, AnAmuletOfNaturalArmorEnhancesATemplatesNaturalArmor)
{
    const auto natural = [this](const char* templateName) {
        if (templateName == nullptr)
            return 0;
        const int row = int(mTemplates.Column(QStringLiteral("name")).indexOf(QLatin1String(templateName)));
        return Signed(mTemplates.Cell(row, QStringLiteral("natural_armor")).section(QLatin1Char(';'), 0, 0));
    };
    const FactsTable items(FactsFile(QStringLiteral("item_effects.csv")));
    const auto amuletValue = [&items](const QString& amulet) {
        const int row = int(items.Column(QStringLiteral("item")).indexOf(amulet));
        return row < 0 ? -1 : items.Cell(row, QStringLiteral("value")).toInt();
    };
    const struct
    {
        const char* creature;
        const char* templateName;
        const char* amulet;
    } cases[] = {
        {"Wizard 11", "Lich", "Amulet of Natural Armor +2"},
        {"Fighter 1", "Half-Celestial", "Amulet of Natural Armor +1"},
        {"Fighter 1", "Half-Celestial", "Amulet of Natural Armor +5"},
        {"Fighter 1", nullptr, "Amulet of Natural Armor +3"},
    };
    ASSERT_EQ(natural("Lich"), 5);
    ASSERT_EQ(natural("Half-Celestial"), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.creature) + " " + (c.templateName != nullptr ? c.templateName : "") + " " + c.amulet);
        FCRef<DCharacter> creature = Creature(QLatin1String(c.creature));
        ASSERT_NE(creature, nullptr);
        if (c.templateName != nullptr) {
            ASSERT_TRUE(ApplyAll(creature.get(), QLatin1String(c.templateName)));
        }
        const int before = creature->GetCharacterStat(kStatArmorClass);
        const int amulet = amuletValue(QLatin1String(c.amulet));
        ASSERT_GT(amulet, 0);
        const FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemWondrous, GuidOf("[info Wondrous Items]", c.amulet)));
        ASSERT_NE(record, nullptr);
        DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(creature.get(), record.get(), 0, kSizeNone, true, true);
        ASSERT_NE(item, nullptr);
        DHandBook::EquipItem(creature.get(), item, true);
        const int expected = natural(c.templateName) + amulet;
        DACValues values;
        DHandBook::GetArmorClassValues(creature.get(), values);
        EXPECT_EQ(values.natural, expected);
        EXPECT_EQ(creature->GetCharacterStat(kStatArmorClass), before + amulet);
        QString xml;
        QTextStream stream(&xml);
        writeCombatXML(creature.get(), stream, -2, nullptr);
        stream.flush();
        EXPECT_TRUE(xml.contains(QStringLiteral("<modifier name=\"natural\" value=\"%1\"/>").arg(expected)));
    }
}

// A lycanthrope takes the form of its animal: the bestiary's were-creatures made anew from a
// human of their class with the scores of their human form (Wisdom less the template's +2) and
// the animal of their kind. The animal's hit dice count the form's Constitution (the block's
// "plus 2d8+6"); base attack, grapple and saves as the human form's block; the animal's bonus
// feats (its block's "(B)") with the template's Iron Will; the animal form's curse, damage
// reduction and empathy; a whole challenge rating: 1/2 for the warrior and the step of the animal's
// hit dice (+2 for 1-2, +3 for 3-5, +4 for 6-10), rounded up. The wererat's block gives 2 where the
// same rule gives the werewolf 3, and the weretiger's counts its tiger form's Constitution 16 where
// the tiger's 17 adds 6 to the human's 12, and the wererat's Will of +4 a good Will save the
// bundled dire rat has not: those are left out.
TEST_F(CreatureTemplates, ALycanthropeTakesItsAnimalsForm)
{
    struct Case
    {
        const char* base;
        const char* animal;
        const char* human;
        const char* animalForm;
        bool rated;
        bool formDice;
        bool will;
    } const cases[] = {
        {"Warrior 1", "Wolf", "Werewolf, Human Form", "Werewolf, Wolf Form", true, true, true},
        {"Warrior 1", "Bear, Brown", "Werebear, Human Form", "Werebear, Bear Form", true, true, true},
        {"Warrior 1", "Boar", "Wereboar, Human Form", "Wereboar, Boar Form", true, true, true},
        {"Warrior 1", "Tiger", "Weretiger, Human Form", "Weretiger, Tiger Form", true, false, true},
        {"Warrior 1", "Dire Rat", "Wererat, Human Form", "Wererat, Dire Rat Form", false, true, false},
    };
    const QUuid lycanthrope = GuidOf("[info Template]", "Lycanthrope");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.human);
        const QString human = QLatin1String(c.human);
        FCRef<DCharacter> were = Creature(QLatin1String(c.base));
        ASSERT_NE(were, nullptr);
        int ability = 0;
        for (const char* score : {"str", "dex", "con", "int", "wis", "cha"}) {
            const int value = Cell(human, score).toInt() - (ability == kAbilityWisdom ? Adjustment("Lycanthrope", "wis_adj") : 0);
            DHandBook::SetCharacterAbilityStatBase(were.get(), DAbilityStatType(ability++), value, true);
        }
        DFileObject* file = DObjectManager::FindObject(kObjectSetRaces, FCString(QLatin1String(c.animal)), kSetFauna);
        ASSERT_NE(file, nullptr);
        const auto* animal = dynamic_cast<const DRace*>(file->GetCoreObject(kFileObjectComplete));
        ASSERT_NE(animal, nullptr);
        ASSERT_TRUE(were->AddTemplate(lycanthrope, animal, true));
        were->HandleHasChanged();
        const QString block = Block(were.get());
        if (c.formDice) {
            EXPECT_EQ(Field(block, QStringLiteral("; HD .*( plus .*?); hp")),
                      Field(Cell(human, "hit_dice"), QStringLiteral("( plus .*)")));
        }
        EXPECT_EQ(Field(block, QStringLiteral("; Base Atk ([-+]\\d+);")), Cell(human, "base_attack"));
        EXPECT_EQ(Field(block, QStringLiteral("; Grp ([-+]\\d+);")), Cell(human, "grapple"));
        EXPECT_EQ(Field(block, QStringLiteral("SV Fort ([-+]\\d+),")), Cell(human, "fort"));
        EXPECT_EQ(Field(block, QStringLiteral("SV Fort [-+]\\d+, Ref ([-+]\\d+)")), Cell(human, "ref"));
        if (c.will) {
            EXPECT_EQ(Field(block, QStringLiteral("SV Fort [-+]\\d+, Ref [-+]\\d+, Will ([-+]\\d+)")), Cell(human, "will"));
        }
        if (c.rated) {
            EXPECT_EQ(Field(block, QStringLiteral("; CR ([^;]+);")), Cell(human, "challenge_rating"));
        }
        const QStringList qualities = Qualities(block);
        const QString animalForm = QLatin1String(c.animalForm);
        for (const QString& quality : Cell(animalForm, "special_qualities").split(QLatin1Char(';'))) {
            if (quality.startsWith(QLatin1String("Damage reduction")) || quality.endsWith(QLatin1String(" empathy"))) {
                EXPECT_TRUE(qualities.contains(quality, Qt::CaseInsensitive))
                    << quality.toStdString() << " in " << block.toStdString();
            }
        }
        EXPECT_TRUE(Field(block, QStringLiteral("; SA (.*?); SQ ")).contains(QStringLiteral("Curse of lycanthropy")));
        // The template's Iron Will and the animal's bonus feats.
        const QString feats = Field(block, QStringLiteral("<b>Feats:</b> (.*?)\\.<br>"));
        EXPECT_TRUE(feats.contains(QStringLiteral("Iron Will"))) << feats.toStdString();
        for (const QString& feat : Cell(QLatin1String(c.animal), "feats").split(QLatin1Char(';'))) {
            if (feat.endsWith(QLatin1String(" (B)"))) {
                EXPECT_TRUE(feats.contains(feat.chopped(4))) << feat.toStdString() << " in " << feats.toStdString();
            }
        }
    }
}

// The outsider and planar templates on the bestiary: a half-fiend minotaur's greataxe takes both
// hands, so its claws make a routine of their own with its gore and bite (1d8 and 1d6 at Large by
// the facts' Medium 1d6 and 1d4); its powerful charge follows its Strength of 23 (4d6 + 1 1/2 x
// +6); it smites good once a day for its 6 hit dice; its spell-like abilities are those of up to
// 6 hit dice at caster level 6 (darkness 3/day, desecrate, unholy blight; poison only at 7). A
// fiendish dire wolf and a celestial wolf become magical beasts of Intelligence 3 that smite for
// their hit dice.
TEST_F(CreatureTemplates, OutsiderAndPlanarTemplatesOnTheBestiary)
{
    FCRef<DCharacter> minotaur = Creature(QStringLiteral("Minotaur"));
    ASSERT_NE(minotaur, nullptr);
    ASSERT_TRUE(ApplyAll(minotaur.get(), QStringLiteral("Half-Fiend")));
    const QString block = Block(minotaur.get());
    const QStringList routines = Field(block, QStringLiteral("; Full Atk (.*?); Space")).split(QStringLiteral(" or "));
    ASSERT_EQ(routines.size(), 2) << block.toStdString();
    EXPECT_TRUE(routines.at(0).contains(QStringLiteral("Greataxe")) && !routines.at(0).contains(QStringLiteral("Claw")))
        << routines.at(0).toStdString();
    EXPECT_TRUE(routines.at(1).contains(QStringLiteral("2 Claw")) && routines.at(1).contains(QStringLiteral("(1d6+")) &&
                routines.at(1).contains(QStringLiteral("Bite")) && routines.at(1).contains(QStringLiteral("Gore")))
        << routines.at(1).toStdString();
    const int strength = Cell(QStringLiteral("Minotaur"), "str").toInt() + Adjustment("Half-Fiend", "str_adj");
    const QString attacks = Field(block, QStringLiteral("; SA (.*?); SQ "));
    EXPECT_TRUE(attacks.contains(QStringLiteral("Powerful charge 4d6+%1").arg(Modifier(strength) * 3 / 2)))
        << attacks.toStdString();
    EXPECT_TRUE(attacks.contains(QStringLiteral("Smite good 1/day (+%1 damage)").arg(HitDice(QStringLiteral("Minotaur")))));
    EXPECT_EQ(Field(block, QStringLiteral("<b>Spell-Like Abilities:</b> (.*?)\\.<br>")),
              QStringLiteral("Darkness 3/day, Desecrate 1/day, Unholy Blight 1/day (caster level 6)"));

    struct Case
    {
        const char* templateName;
        const char* creature;
        const char* smite;
    } const planar[] = {{"Fiendish", "Dire Wolf", "good"}, {"Celestial", "Wolf", "evil"}};
    for (const Case& c : planar) {
        SCOPED_TRACE(c.templateName);
        FCRef<DCharacter> beast = Creature(QLatin1String(c.creature));
        ASSERT_NE(beast, nullptr);
        ASSERT_TRUE(ApplyAll(beast.get(), QLatin1String(c.templateName)));
        const QString text = Block(beast.get());
        EXPECT_EQ(Field(text, QStringLiteral("; \\w+ (Magical Beast) \\(")), QStringLiteral("Magical Beast"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(", Int 3, "))) << text.toStdString();
        EXPECT_TRUE(text.contains(
            QStringLiteral("Smite %1 1/day (+%2 damage)").arg(QLatin1String(c.smite)).arg(HitDice(QLatin1String(c.creature)))))
            << text.toStdString();
    }
}


// A unicorn's horn is a +3 magic weapon: its block (Horn +11 melee (1d8+8), Str 20, base attack
// +4, Large) holds the +3 on attack and damage. The bundled unicorn, a half-celestial unicorn
// (the template's Strength on top) and a unicorn made anew of its race keep it, and the new one
// has the block's Jump (its 60 ft. speed and Strength on top of ranks its Hit Dice allow).
TEST_F(CreatureTemplates, AUnicornsHornKeepsItsEnhancementAndItsJumpItsRanks)
{
    const QString row = QStringLiteral("Unicorn");
    const QRegularExpressionMatch horn =
        QRegularExpression(QStringLiteral("^Horn ([+-]\\d+) melee \\(1d8([+-]\\d+)\\)$")).match(Cell(row, "attack"));
    ASSERT_TRUE(horn.hasMatch()) << Cell(row, "attack").toStdString();
    const int attack = horn.captured(1).toInt();
    const int damage = horn.captured(2).toInt();
    const int strength = Cell(row, "str").toInt();
    const int lift = Modifier(strength + Adjustment("Half-Celestial", "str_adj")) - Modifier(strength);
    const auto lines = [](const QString& block) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("; Atk (.*?); Full Atk (.*?);")).match(block);
        return QStringList{m.captured(1), m.captured(2)};
    };
    const auto hornOf = [](int bonus, int added) {
        return QStringLiteral("Horn %1 melee (1d8%2)")
            .arg(QString(FCString::numberWithSign(bonus)), QString(FCString::numberWithSign(added)));
    };

    FCRef<DCharacter> fresh(new DCharacter);
    DFileObject* race = DObjectManager::FindObject(kObjectSetRaces, FCString(row), kSetFauna);
    ASSERT_NE(race, nullptr);
    fresh->AddInfoFlag(1);
    DHandBook::SetupCharacterWithRace(fresh.get(), race);
    DHandBook::CharacterSetup(fresh.get(), true);
    fresh->HandleHasChanged();

    struct Case
    {
        const char* what;
        DCharacter* creature;
        int lift;
    };
    FCRef<DCharacter> bundled = Monster(row);
    FCRef<DCharacter> celestial = WithTemplate(row, "Half-Celestial");
    ASSERT_NE(bundled, nullptr);
    ASSERT_NE(celestial, nullptr);
    for (const Case& c :
         {Case{"bundled", bundled.get(), 0}, Case{"half-celestial", celestial.get(), lift}, Case{"made anew", fresh.get(), 0}}) {
        SCOPED_TRACE(c.what);
        const QString expected = hornOf(attack + c.lift, damage + c.lift);
        for (const QString& line : lines(Block(c.creature)))
            EXPECT_TRUE(line.startsWith(expected)) << line.toStdString() << " for " << expected.toStdString();
    }

    const QRegularExpressionMatch jump = QRegularExpression(QStringLiteral("Jump ([+-]\\d+)")).match(Cell(row, "skills"));
    ASSERT_TRUE(jump.hasMatch());
    bool found = false;
    FCPointerSet<DChosenSkill>& skills = fresh->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (skills.NextObject(skill, cursor)) {
        if (QString(skill->GetSkillDescription()) != QLatin1String("Jump"))
            continue;
        found = true;
        EXPECT_EQ(int(skill->GetTotalBonus()) + DHandBook::ComputeSkillSpeedModifier(fresh.get(), skill->GetSkillId()),
                  jump.captured(1).toInt());
        EXPECT_LE(skill->GetTotalRanks(), HitDice(row) + 3);
    }
    EXPECT_TRUE(found);
}

} // namespace

} // namespace creature_templates_test
