// Checks the creature templates, the feat and class requirements and the class features of the
// rules database the build stages against the facts they are generated from.
#include "tests/common/FactsTable.h"
#include "tests/core-schema/StagedRules.h"

#include <QRegularExpression>
#include <QSet>

namespace requirement_content_test {

namespace {

// Counts of the facts files the templates are made from (database/facts).
struct TemplateFacts
{
    FactsTable templates{FactsFile(QStringLiteral("templates.csv"))};
    QStringList effects = FactsColumn("template_effects.csv", "effect");

    // The ';'-separated items of a column of templates.csv.
    qint64 Items(const char* column) const { return templates.Items(QLatin1String(column)).size(); }
    // The rows of template_effects.csv of that effect.
    qint64 Effects(const char* effect) const { return effects.count(QLatin1String(effect)); }
    // The half dragons, one per dragon kind: the dragon type's immunity to sleep and paralysis
    // and low-light vision, and wings at Large and larger.
    qint64 HalfDragons() const
    {
        return templates.Column(QStringLiteral("name")).filter(QRegularExpression(QStringLiteral("^Half Dragon \\("))).size();
    }
    // The templates whose creature becomes of that type.
    qint64 NewTypes(const char* type) const { return templates.Column(QStringLiteral("new_type")).count(QLatin1String(type)); }
    // The alignments the templates allow, "LG/NG/CG" three.
    qint64 Alignments() const
    {
        qint64 count = 0;
        for (const QString& cell : templates.Column(QStringLiteral("alignment")))
            count += cell.split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
        return count;
    }
    // Resistances and fast healing by their amounts: a row of template_effects.csv each, in place
    // of the one special ability of templates.csv that names them.
    qint64 Amounts() const { return Effects("energy_resistance") + Effects("fast_healing"); }
    qint64 AmountedAbilities() const
    {
        QSet<QString> named;
        for (int row = 0; row < effectRows.RowCount(); ++row) {
            const QString effect = effectRows.Cell(row, QStringLiteral("effect"));
            if (effect == QLatin1String("energy_resistance") || effect == QLatin1String("fast_healing"))
                named.insert(effectRows.Cell(row, QStringLiteral("template")) + QLatin1Char(':') +
                             effectRows.Cell(row, QStringLiteral("target")));
        }
        return named.size();
    }
    // The sizes a natural armour of that kind ("increase", "replaces") names, a row each: "Tiny or
    // smaller" three, "Medium or Large" two.
    qint64 SizeRows(const char* kind) const
    {
        qint64 rows = 0;
        for (int row = 0; row < effectRows.RowCount(); ++row) {
            const QString condition = effectRows.Cell(row, QStringLiteral("condition"));
            if (effectRows.Cell(row, QStringLiteral("effect")) != QLatin1String("natural_armor") ||
                !condition.endsWith(QLatin1String(kind)))
                continue;
            rows += condition.startsWith(QLatin1String("Tiny or smaller")) ? 3
                    : condition.contains(QLatin1String(" or "))            ? 2
                                                                           : 1;
        }
        return rows;
    }
    // The rows of an effect whose condition starts so ("animal form", "afflicted").
    qint64 EffectsWhere(const char* effect, const char* condition) const
    {
        qint64 rows = 0;
        for (int row = 0; row < effectRows.RowCount(); ++row)
            if (effectRows.Cell(row, QStringLiteral("effect")) == QLatin1String(effect) &&
                effectRows.Cell(row, QStringLiteral("condition")).startsWith(QLatin1String(condition)))
                ++rows;
        return rows;
    }
    // Spell resistance "HD + 5", "max 25": a row for each hit die below 20, and one from 20 up.
    qint64 SpellResistanceRows() const
    {
        qint64 rows = 0;
        for (int row = 0; row < effectRows.RowCount(); ++row)
            if (effectRows.Cell(row, QStringLiteral("effect")) == QLatin1String("spell_resistance"))
                rows += effectRows.Cell(row, QStringLiteral("condition")).section(QLatin1Char(' '), 1).toInt() -
                        effectRows.Cell(row, QStringLiteral("value")).section(QLatin1Char('+'), 1).toInt();
        return rows;
    }
    FactsTable effectRows{FactsFile(QStringLiteral("template_effects.csv"))};
};
// templates.csv, with template_effects.csv where a template's row leaves a value blank.
constexpr int kFactsNewTypes = 17; // new_type given, or a "type" effect
constexpr int kFactsHitDice = 5; // hit_die given as a die
constexpr int kFactsHitDieSteps = 10; // hit_die given as steps up ("+1 step")
// cr_adjustment steps, or "cr" effects, of the templates rated neither by their hit dice (the
// skeleton and zombie: "cr_by_hd" effects) nor by their animal form (the lycanthrope).
constexpr int kFactsChallengeSteps = 26;
constexpr int kFactsAbilityAdjustments = 66; // *_adj given, or "ability" effects
constexpr int kFactsNaturalArmor = 15; // natural_armor given, or a "natural_armor" effect of no size
// template_effects.csv "attack" effects at Medium, one row for each size the rules' damage steps
// reach: 1d6 (11 bites, 1 slam) at all nine sizes, 1d4 (11 claws) from Diminutive up.
constexpr int kNaturalAttackRows = 12 * 9 + 11 * 8;
// What the rules give where the facts are silent (gen_templates.py): the celestial and fiendish
// animal or vermin a magical beast (two templates, each of Animal, Animal (Will), Vermin and
// Vermin (Intelligent)) of Intelligence 3; the skeleton and zombie mindless (no Intelligence,
// Wisdom 10, Charisma 1), their hit dice replaced, the base creature's specials lost but two that
// improve its attacks and its magical flight, its 20 sub-types of kind and alignment lost, the zombie's slam (1d6 at all
// nine sizes) and Toughness and the skeleton's claws (1d4 from Diminutive up); every undead's
// darkvision and traits; the lich's immunities; the half-celestial's 15 and the half-fiend's 11
// spell-like abilities; smites a row for each hit die up to 20; the lycanthrope's curse.
constexpr int kMagicalBeastChanges = 2 * 4;
constexpr int kLeastIntelligence = 2;
constexpr int kMindless = 2;
constexpr int kKeptSpecials = 3;
constexpr int kLostSubtypes = 20;
constexpr int kZombieSlamRows = 9;
constexpr int kSkeletonClawRows = 8;
// The skeleton's wings bear it no more: its flight goes, unless it flew by magic.
constexpr int kSpeedLostRows = 1;
constexpr int kSpellLikeRows = 15 + 11;
constexpr int kSmiteRows = 20;
constexpr int kFeatsOfTheRules = 1;
constexpr int kQualitiesOfTheRules = 1;
constexpr int kAttacksOfTheRules = 1;
// Bonus feats of the classes whose class record counts them by formula (fighter, wizard, ...).
constexpr int kFormulaBonusFeats = 24;
// The cleric's choice of two domains, a feature the facts leave to the class's description.
constexpr int kDomainChoices = 1;
// Rows that act beside the texts of the levels (class_feature_effects.csv): the monk's Wisdom to
// the armour class, his granted feat, his stunning attacks while he holds the feat and his four AC
// bonus levels as a variable; the duelist's Intelligence to the armour class (canny defense) and
// its cap at each of her ten levels.
constexpr int kActingRows = 7 + 1 + 10;
// Texts of the levels an acting row shows in its place: the monk's 1st-level AC Bonus, the
// duelist's Canny Defense.
constexpr int kShownByActingRows = 2;
// The bard's music the class table leaves out: countersong, fascinate, inspire competence,
// suggestion, inspire greatness, song of freedom, inspire heroics, mass suggestion.
constexpr int kBardMusic = 8;
// The druid's Nature Sense on his two skills and his Druidic (classes.csv automatic_languages).
constexpr int kSkillAndLanguageRows = 2 + 1;

const QString kNull = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

class StagedRequirements : public StagedRulesTest
{
protected:
    static qint64 Effects(int type)
    {
        return Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] WHERE [Type]=%1").arg(type));
    }
    // Requirement rows of a named feat or class, as "type:data" texts in row order.
    static QStringList FeatRows(const QString& feat)
    {
        return Texts(QStringLiteral("SELECT r.[Type] || ':' || r.[Ability] || ':' || r.[Data] || ':' || "
                                    "COALESCE((SELECT Name FROM [info Feat] WHERE Guid=r.FeatId AND Guid<>'%2'), '') "
                                    "FROM [info Feat Requirements] r, [info Feat] f WHERE f.Guid=r.Id AND f.Name='%1' "
                                    "ORDER BY r.rowid")
                         .arg(feat, kNull));
    }
    static QStringList ClassRows(const QString& cls)
    {
        return Texts(QStringLiteral("SELECT r.[Type] || ':' || r.[RaceId] || ':' || r.[Data] || ':' || r.[AlignmentId] || ':' || "
                                    "COALESCE((SELECT Name FROM [info Feat] WHERE Guid=r.FeatId AND Guid<>'%2'), '') || "
                                    "COALESCE((SELECT Name FROM [info Spell Schools] WHERE Guid=r.School AND Guid<>'%2'), '') "
                                    "FROM [info Class Requirements] r, [info Class] c WHERE c.Guid=r.Id AND c.Name='%1' "
                                    "ORDER BY r.rowid")
                         .arg(cls, kNull));
    }
};

} // namespace

TEST_F(StagedRequirements, TemplatesAndTheirEffectsMatchTheFacts)
{
    const TemplateFacts facts;
    ASSERT_FALSE(facts.templates.IsEmpty() || facts.effects.isEmpty()) << "the facts are not in database/facts";
    const qint64 addedSubtypes = facts.Items("added_subtypes");
    const qint64 reductions = facts.Items("damage_reduction");
    const qint64 specialAbilities = facts.Items("special_abilities");
    const qint64 skills = facts.Effects("skill");
    const qint64 qualities = facts.Effects("special_quality");
    const qint64 speeds = facts.Effects("speed");
    const qint64 halfDragons = facts.HalfDragons();
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template]")), facts.templates.RowCount());
    EXPECT_EQ(Effects(5), kFactsNewTypes + kMagicalBeastChanges);
    EXPECT_EQ(Effects(11), kFactsHitDice);
    EXPECT_EQ(Effects(10), kFactsHitDieSteps);
    EXPECT_EQ(Effects(16), addedSubtypes);
    EXPECT_EQ(Effects(4), kFactsChallengeSteps);
    EXPECT_EQ(Effects(14), kFactsAbilityAdjustments);
    EXPECT_EQ(Effects(7), kFactsNaturalArmor + facts.SizeRows("increase"));
    EXPECT_EQ(Effects(13), skills);
    // The effects the original program did not have: the rating by hit dice and by animal form,
    // natural armour in place of the creature's by size, the damage reduction of the lycanthrope
    // born or bitten, and what the rules give the mindless undead and the lycanthrope.
    const qint64 byForm = facts.EffectsWhere("cr", "animal form");
    const qint64 byKind = facts.EffectsWhere("damage_reduction", "afflicted") + facts.EffectsWhere("damage_reduction", "natural");
    EXPECT_EQ(Effects(22), facts.Effects("cr_by_hd"));
    EXPECT_EQ(Effects(30), byForm);
    EXPECT_EQ(Effects(23), facts.SizeRows("replaces"));
    EXPECT_EQ(Effects(31), byKind);
    EXPECT_EQ(Effects(6), kLeastIntelligence);
    EXPECT_EQ(Effects(24), kMindless);
    EXPECT_EQ(Effects(25), 2 * kMindless);
    EXPECT_EQ(Effects(27), kMindless * (1 + kKeptSpecials));
    EXPECT_EQ(Effects(28), kMindless * kLostSubtypes);
    EXPECT_EQ(Effects(26), kSkeletonClawRows);
    EXPECT_EQ(Effects(29), byForm > 0 ? 1 : 0);
    // A level adjustment is a row of its own, a lycanthrope's one for each kind.
    EXPECT_EQ(Effects(33), facts.Effects("la"));
    EXPECT_EQ(Effects(32), kSpeedLostRows);
    // Each damage reduction is a quality with an amount, its later steps modifiers of it; the
    // lycanthrope's are one for each kind.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e, [info Race Special Quality] q "
                                    "WHERE e.DataGuid1=q.Guid AND q.Name LIKE 'Damage Reduction ^%d/%' ESCAPE '^'")),
              reductions + byKind);
    // Resistances and fast healing come a row for each amount of theirs, spell resistance a row for
    // each hit die up to its largest.
    const qint64 amounted = facts.Amounts() - facts.AmountedAbilities() + facts.SpellResistanceRows();
    // A smite is a row for each hit die in place of its one ability; every undead has two more
    // qualities.
    const qint64 smites =
        facts.templates.Items(QStringLiteral("special_abilities")).filter(QRegularExpression(QStringLiteral("^Smite "))).size();
    const qint64 ofTheRules = smites * (kSmiteRows - 1) + kSpellLikeRows + kAttacksOfTheRules + 2 * facts.NewTypes("Undead") +
                              kQualitiesOfTheRules + kFeatsOfTheRules;
    EXPECT_EQ(Effects(1) + Effects(2) + Effects(17) + Effects(19),
              specialAbilities + reductions + qualities + 2 * halfDragons + amounted + ofTheRules);
    EXPECT_EQ(Effects(8), kNaturalAttackRows + kZombieSlamRows);
    EXPECT_EQ(Effects(20), speeds + halfDragons);
    // An undead has no Constitution, a mindless one no Intelligence; each alignment a template
    // allows is a row.
    EXPECT_EQ(Effects(15), facts.NewTypes("Undead") + kMindless);
    EXPECT_EQ(Effects(21), facts.Alignments());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects]")),
              kFactsNewTypes + kMagicalBeastChanges + kFactsHitDice + addedSubtypes + kFactsChallengeSteps +
                  kFactsAbilityAdjustments + kFactsNaturalArmor + facts.SizeRows("increase") + reductions + specialAbilities +
                  skills + kFactsHitDieSteps + qualities + 2 * halfDragons + kNaturalAttackRows + kZombieSlamRows + speeds +
                  halfDragons + amounted + ofTheRules + facts.NewTypes("Undead") + kMindless + facts.Alignments() +
                  facts.Effects("cr_by_hd") + byForm + facts.SizeRows("replaces") + byKind + kLeastIntelligence + kMindless +
                  2 * kMindless + kMindless * (1 + kKeptSpecials) + kMindless * kLostSubtypes + kSkeletonClawRows +
                  (byForm > 0 ? 1 : 0) + facts.Effects("la") + kSpeedLostRows);
    // Every effect names what exists.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e WHERE NOT EXISTS "
                                    "(SELECT 1 FROM [info Template] t WHERE t.Guid=e.Id)")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e WHERE e.Type=5 AND NOT EXISTS "
                                    "(SELECT 1 FROM [info Class] c WHERE c.Guid=e.DataGuid2 AND c.ClassType=2)")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e WHERE e.Type IN (2, 19) AND NOT EXISTS "
                                    "(SELECT 1 FROM [info Race Special Quality] q WHERE q.Guid=e.DataGuid1)")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e WHERE e.Type=1 AND NOT EXISTS "
                                    "(SELECT 1 FROM [info Race Special Attack] a WHERE a.Guid=e.DataGuid1)")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e WHERE e.Type=17 AND NOT EXISTS "
                                    "(SELECT 1 FROM [info Feat] f WHERE f.Guid=e.DataGuid1)")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e WHERE e.Type IN (8, 26) AND NOT EXISTS "
                                    "(SELECT 1 FROM [types Race Attack] a WHERE a.Guid=e.DataGuid1)")),
              0);
    // The red half-dragon: its cone of fire of 6d8 with a Constitution DC (ability 2), its bite of
    // 1d6 at Medium and 1d8 at Large (size 5), and wings from Large up: twice the land speed
    // (-200), flying (4), average (4 x 10), Large (5 x 100).
    const QString red = QStringLiteral("SELECT %1 FROM [info Template Effects] e, [info Template] t "
                                       "WHERE t.Guid=e.Id AND t.Name='Half Dragon (Red)' AND %2");
    EXPECT_EQ(Texts(QStringLiteral("SELECT a.Name || ':' || e.Data1 || ':' || e.Data2 FROM [info Template Effects] e, "
                                   "[info Template] t, [info Race Special Attack] a WHERE t.Guid=e.Id AND "
                                   "t.Name='Half Dragon (Red)' AND e.Type=1 AND a.Guid=e.DataGuid1")),
              QStringList{QStringLiteral("Breath weapon (cone of fire) %dd8 (DC %d):6:2")});
    EXPECT_EQ(Texts(QStringLiteral("SELECT e.Data1 || '@' || e.Data2 FROM [info Template Effects] e, [info Template] t, "
                                   "[types Race Attack] a WHERE t.Guid=e.Id AND t.Name='Half Dragon (Red)' AND "
                                   "e.Type=8 AND a.Guid=e.DataGuid1 AND a.Name='Bite' AND e.Data2 IN (4, 5) ORDER BY e.Data2")),
              (QStringList{QStringLiteral("10106@4"), QStringLiteral("10108@5")}));
    EXPECT_EQ(Texts(red.arg(QStringLiteral("e.Data1 || ':' || e.Data2"), QStringLiteral("e.Type=20"))),
              QStringList{QStringLiteral("-200:544")});
    // The vampire: undead of d12, five ability changes and five bonus feats.
    const QString vampire = QStringLiteral("SELECT COUNT(*) FROM [info Template Effects] e, [info Template] t "
                                           "WHERE t.Guid=e.Id AND t.Name='Vampire' AND e.Type=%1");
    EXPECT_EQ(Number(vampire.arg(11)), 1);
    EXPECT_EQ(Number(vampire.arg(14)), 5);
    EXPECT_EQ(Number(vampire.arg(17)), 5);
}

TEST_F(StagedRequirements, TemplateRequirementsNameTheCreatureTypesTheyApplyTo)
{
    const TemplateFacts facts;
    const QStringList types = FactsColumn("creature_types.csv", "creature_type");
    ASSERT_FALSE(facts.templates.IsEmpty() || types.isEmpty()) << "the facts are not in database/facts";
    // A type stands for each of its variants ("Animal" for "Animal (Will)" too); the lich and the
    // vampire, for which the facts name none, apply to what the rules say: humanoids, and for the
    // vampire monstrous humanoids too.
    const auto variants = [&types](const QString& type) {
        return types
            .filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(type) + QStringLiteral("( \\(|$)")))
            .size();
    };
    qint64 appliesTo = 0;
    QStringList named = facts.templates.Items(QStringLiteral("applies_to_types"));
    named << QStringLiteral("Humanoid") << QStringLiteral("Humanoid") << QStringLiteral("Monstrous Humanoid");
    for (const QString& type : named)
        appliesTo += variants(type);
    ASSERT_GT(appliesTo, 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Requirements] r, [info Class] c "
                                    "WHERE r.Type=1 AND r.Data<>1 AND c.Guid=r.DataGuid AND c.ClassType=2")),
              appliesTo);
    // The types a template excludes, each variant marked with Data 1 (the half-celestial's undead
    // and constructs).
    qint64 excluded = 0;
    for (const QString& type : facts.templates.Items(QStringLiteral("excluded_types")))
        excluded += variants(type);
    // The rules give the half-fiend, every half-dragon, the skeleton and the zombie to living
    // creatures alone: each excludes undead and constructs as well.
    const qint64 halfDragons =
        FactsColumn("templates.csv", "name").filter(QRegularExpression(QStringLiteral("^Half Dragon"))).size();
    ASSERT_GT(halfDragons, 0);
    excluded += (3 + halfDragons) * (variants(QStringLiteral("Undead")) + variants(QStringLiteral("Construct")));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Requirements] r, [info Class] c "
                                    "WHERE r.Type=1 AND r.Data=1 AND c.Guid=r.DataGuid AND c.ClassType=2")),
              excluded);
    // The lich is a caster of level 11 or more (kind 7).
    EXPECT_EQ(Texts(QStringLiteral("SELECT t.Name || ':' || r.Data FROM [info Template Requirements] r, [info Template] t "
                                   "WHERE t.Guid=r.Id AND r.Type=7")),
              QStringList{QStringLiteral("Lich:11")});
    // The half-celestial and the half-fiend ask an Intelligence of 4 (ability 3).
    EXPECT_EQ(Texts(QStringLiteral("SELECT t.Name FROM [info Template Requirements] r, [info Template] t "
                                   "WHERE t.Guid=r.Id AND r.Type=2 AND r.DataId=3 AND r.Data=4 ORDER BY t.Name")),
              (QStringList{QStringLiteral("Half-Celestial"), QStringLiteral("Half-Fiend")}));
    // The phrenic template excludes the psionic sub-type.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Template Requirements] r, [info Race Subtypes] s "
                                    "WHERE r.Type=4 AND r.Data<0 AND s.Id=r.DataId AND s.Name='Psionic'")),
              1);
}

TEST_F(StagedRequirements, FeatRequirementsOfTheFacts)
{
    EXPECT_EQ(FeatRows(QStringLiteral("Power Attack")), QStringList({"4:0:13:"}));
    EXPECT_EQ(FeatRows(QStringLiteral("Cleave")), QStringList({"4:0:13:", "0:-1:0:Power Attack"}));
    EXPECT_EQ(FeatRows(QStringLiteral("Weapon Specialization")), QStringList({"0:-1:0:Weapon Focus", "6:-1:4:"}));
    // The proficiency a class gives counts as the armour feat the facts ask for.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Feat Requirements] r, [info Feat] f, [info Feat] g "
                                    "WHERE f.Guid=r.Id AND f.Name='Armor Proficiency (Medium)' AND r.Type=0 "
                                    "AND g.Guid=r.FeatId AND g.Name='Armor Proficiency (Light)'")),
              1);
    // Every requirement names a feat that exists; weapon targets name weapons.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Feat Requirements] r WHERE NOT EXISTS "
                                    "(SELECT 1 FROM [info Feat] f WHERE f.Guid=r.Id) OR (r.Type=0 AND NOT EXISTS "
                                    "(SELECT 1 FROM [info Feat] f WHERE f.Guid=r.FeatId))")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(DISTINCT Guid) FROM [info Feat Requirements]")),
              Number(QStringLiteral("SELECT COUNT(*) FROM [info Feat Requirements]")));
}

TEST_F(StagedRequirements, ClassRequirementsAndRestrictionsOfTheFacts)
{
    // The arcane archer's bow focus and arcane spells are the program's own test.
    EXPECT_EQ(ClassRows(QStringLiteral("Arcane Archer")),
              QStringList({"1:0:6:0:", "2:0:0:0:Point Blank Shot", "2:0:0:0:Precise Shot", "0:3:0:0:", "0:5:0:0:"}));
    EXPECT_EQ(ClassRows(QStringLiteral("Loremaster")), QStringList({"5:0:3:0:Divination", "6:0:7:0:Divination"}));
    EXPECT_EQ(ClassRows(QStringLiteral("Assassin")).mid(0, 3), QStringList({"4:0:0:17:", "4:0:0:20:", "4:0:0:18:"}));
    // A paladin may be lawful good alone; a fighter any alignment.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Restrictions] r, [info Class] c "
                                    "WHERE c.Guid=r.Id AND c.Name='Paladin' AND r.Type=4")),
              8);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Restrictions] r, [info Class] c "
                                    "WHERE c.Guid=r.Id AND c.Name='Paladin' AND r.AlignmentId=9")),
              0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Restrictions] r, [info Class] c "
                                    "WHERE c.Guid=r.Id AND c.Name='Fighter'")),
              0);
}

TEST_F(StagedRequirements, ClassFeaturesOfTheClassLevels)
{
    // One feature per item of class_levels.csv's special column.
    const qint64 classSpecials =
        FactsTable(FactsFile(QStringLiteral("class_levels.csv"))).Items(QStringLiteral("special")).size();
    ASSERT_GT(classSpecials, 0) << "the facts are not in database/facts";
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Features]")),
              classSpecials - kFormulaBonusFeats + kDomainChoices + kActingRows - kShownByActingRows + kBardMusic +
                  kSkillAndLanguageRows);
    // A cleric chooses two domains at 1st level; the feature names no domain of its own.
    EXPECT_EQ(Number(QStringLiteral("SELECT r.Data FROM [info Class Features] r, [info Features] f, [info Class] c "
                                    "WHERE f.Guid=r.FeatureId AND c.Guid=r.ClassId AND c.Name='Cleric' AND f.Type=17 "
                                    "AND r.Level=1 AND r.DataGuid='%1'")
                         .arg(kNull)),
              2);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Features] r WHERE NOT EXISTS "
                                    "(SELECT 1 FROM [info Features] f WHERE f.Guid=r.FeatureId)")),
              0);
    // A growing feature is one record with its number as data and a group of its own.
    EXPECT_EQ(Number(QStringLiteral("SELECT r.Data FROM [info Class Features] r, [info Features] f, [info Class] c "
                                    "WHERE f.Guid=r.FeatureId AND c.Guid=r.ClassId AND c.Name='Rogue' AND r.Level=5 "
                                    "AND f.Name='Sneak attack +%dd6'")),
              3);
    EXPECT_GE(Number(QStringLiteral("SELECT [Group] FROM [info Features] WHERE Name='Sneak attack +%dd6'")), 100);
    // The barbarian's rage is the group an ex-barbarian loses.
    EXPECT_EQ(Number(QStringLiteral("SELECT [Group] FROM [info Features] WHERE Name='Rage %d/day'")), 1);
    // The fighter's bonus feats come from his class record, the monk's from features.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Features] r, [info Features] f, [info Class] c "
                                    "WHERE f.Guid=r.FeatureId AND c.Guid=r.ClassId AND c.Name='Fighter' AND f.Type=18")),
              0);
    EXPECT_GT(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Features] r, [info Features] f, [info Class] c "
                                    "WHERE f.Guid=r.FeatureId AND c.Guid=r.ClassId AND c.Name='Monk' AND f.Type=18")),
              0);
    // The monk's AC bonus acts as variable 32 beside the text of its level.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Class Features] r, [info Features] f, [info Class] c "
                                    "WHERE f.Guid=r.FeatureId AND c.Guid=r.ClassId AND c.Name='Monk' AND f.Type=30 "
                                    "AND r.Var1=32")),
              4);
    // The ranger's combat style: a choice of two styles, each bringing a feat at 2nd, 6th and 11th level.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Dynamic Class Features]")), 2 + 2 * 3);
    // Every dynamic group has its name: the choice and each style.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM (SELECT GroupId AS g FROM [info Dynamic Class Features] "
                                    "UNION SELECT r.DataGuid FROM [info Class Features] r, [info Features] f "
                                    "WHERE f.Guid=r.FeatureId AND f.Type=38 UNION SELECT d.DataGuid FROM "
                                    "[info Dynamic Class Features] d, [info Features] f WHERE f.Guid=d.FeatureId "
                                    "AND f.Type=38) WHERE g NOT IN (SELECT Guid FROM [info Dynamic Feature Groups])")),
              0);
    EXPECT_EQ(Texts(QStringLiteral("SELECT g.Name FROM [info Class Features] r, [info Features] f, "
                                   "[info Dynamic Feature Groups] g, [info Class] c WHERE f.Guid=r.FeatureId "
                                   "AND f.Type=38 AND g.Guid=r.DataGuid AND c.Guid=r.ClassId AND c.Name='Ranger'")),
              QStringList{QStringLiteral("Combat Style")});
    EXPECT_EQ(Texts(QStringLiteral("SELECT Name FROM [info Dynamic Feature Groups] ORDER BY Name")),
              (QStringList{QStringLiteral("Archery Combat Style"), QStringLiteral("Combat Style"),
                           QStringLiteral("Two-Weapon Combat Style")}));
    // The features the program knows by a constant keep their rows.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Features] WHERE Name='Spellbooks'")), 1);
}

} // namespace requirement_content_test
