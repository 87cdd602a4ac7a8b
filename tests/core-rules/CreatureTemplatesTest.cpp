// The creature templates of the bundled rules on the bundled bestiary: which creatures a template
// is offered to, and what it makes of a creature it is applied to (type, hit dice, scores, feats,
// alignment, resistances, fast healing and spell resistance), as the stat block shows it.
#include "tests/core-rules/BundledRules.h"

#include "core/documents/DFileObject.h"
#include "core/documents/DOutput.h"
#include "core/records/Template.h"
#include "tests/common/FactsTable.h"

#include <QRegularExpression>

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
// Intelligence of 4 (a wolf has 2).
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
        {"Lich", "Bugbear", true},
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

} // namespace

} // namespace creature_templates_test
