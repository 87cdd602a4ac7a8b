// The bundled bestiary's numbers against the statistics blocks it is made from
// (database/races/monsters.csv): every monster document of the staged installation folder is
// loaded as the program loads it and its figures compared field by field. The agreement of each
// field is printed; the check fails below 97% on any one field.
#include "FactsTable.h"
#include "StagedWorld.h"
#include "character/DCharacter.h"
#include "character/DChosenFeat.h"
#include "character/DChosenItem.h"
#include "character/DChosenSkill.h"
#include "character/DChosenSpeed.h"
#include "database/DDatabase.h"
#include "documents/DObjectManager.h"
#include "DOptions.h"
#include "FCObject.h"
#include "FCReport.h"
#include "records/DFeatInfo.h"
#include "records/DSizeInfo.h"
#include "records/Feat.h"
#include "rules/DHandBook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <memory>

namespace bestiary_facts_test {

namespace {

QString Stage() { return StagedWorld::Stage(); }
QString Source() { return qEnvironmentVariable("VALTOR_TEST_SOURCE"); }

// The leading signed whole number of a cell ("+7", "16 (-2 size ...)"); false for "-" and blanks.
bool LeadingNumber(const QString& cell, int& value)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(cell);
    if (!match.hasMatch())
        return false;
    value = match.captured(1).toInt();
    return true;
}

// The racial and class hit dice of a block ("8d8+56 plus 10d4+70", "1/4 d8").
double HitDice(const QString& cell)
{
    static const QRegularExpression dice(QStringLiteral("(\\d+)(?:/(\\d+))?\\s*d\\d+"));
    double total = 0;
    auto it = dice.globalMatch(cell);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        total += m.captured(2).isEmpty() ? m.captured(1).toDouble() : m.captured(1).toDouble() / m.captured(2).toDouble();
    }
    return total;
}

double Challenge(const QString& cell, bool& ok)
{
    static const QRegularExpression rating(QStringLiteral("^\\s*(\\d+)(?:/(\\d+))?"));
    const QRegularExpressionMatch m = rating.match(cell);
    ok = m.hasMatch();
    if (!ok)
        return 0;
    return m.captured(2).isEmpty() ? m.captured(1).toDouble() : m.captured(1).toDouble() / m.captured(2).toDouble();
}

// The grapple modifier of each size, Fine to Colossal.
int GrappleSize(int size)
{
    static const int bySize[] = {-16, -12, -8, -4, 0, 4, 8, 12, 16};
    return size >= 0 && size < 9 ? bySize[size] : 0;
}

QString Plain(QString text)
{
    return text.toLower().remove(QLatin1Char('`')).remove(QLatin1Char('\'')).simplified();
}

// A lycanthrope's other forms give their feats as "(same as human form)": those of the row of
// that form of the same creature (the longest such name).
QString SameAs(const QString& name, const QString& feats, const QMap<QString, QString>& featsOfRow)
{
    static const QRegularExpression same(QStringLiteral("^\\(same as (\\w+) form\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = same.match(feats.trimmed());
    if (!match.hasMatch())
        return feats;
    const QString form = QLatin1Char(' ') + match.captured(1) + QStringLiteral(" form");
    QString best;
    for (auto it = featsOfRow.begin(); it != featsOfRow.end(); ++it) {
        const QString& other = it.key();
        if (other == name || !other.endsWith(form, Qt::CaseInsensitive))
            continue;
        QString prefix = other.left(other.size() - form.size());
        while (prefix.endsWith(QLatin1Char(',')))
            prefix.chop(1);
        const bool sameCreature = name.startsWith(prefix + QLatin1Char(',')) || name.startsWith(prefix + QLatin1Char(' '));
        if (sameCreature && other.size() > best.size())
            best = other;
    }
    return best.isEmpty() ? feats : featsOfRow.value(best);
}

struct Tally
{
    int agree = 0;
    int total = 0;
};

class BestiaryFacts : public StagedWorldTest
{
protected:
    static void SetUpTestSuite()
    {
        StagedWorldTest::SetUpTestSuite();
        if (sWorld.IsReady())
            Compare();
    }

    static void Count(const char* field, bool agree, const QString& monster, const QString& expected,
                      const QString& actual)
    {
        Tally& tally = sTallies[field];
        ++tally.total;
        if (agree)
            ++tally.agree;
        else
            sMismatches << QStringLiteral("%1\t%2\t%3\t%4").arg(monster, QString::fromLatin1(field), expected, actual);
    }
    static void CountNumber(const char* field, const QString& cell, int actual, const QString& monster)
    {
        int expected = 0;
        if (LeadingNumber(cell, expected))
            Count(field, expected == actual, monster, QString::number(expected), QString::number(actual));
    }

    static void Compare()
    {
        QFile description(Source() + QStringLiteral("/database/races/monsters.json"));
        QMap<QString, QString> fileOfRow;
        if (description.open(QIODevice::ReadOnly))
            for (const QJsonValue& value :
                 QJsonDocument::fromJson(description.readAll()).object().value(QStringLiteral("monsters")).toArray())
                fileOfRow.insert(value.toObject().value(QStringLiteral("row")).toString(),
                                 value.toObject().value(QStringLiteral("file")).toString());
        const QList<QStringList> csv = ReadCsv(Source() + QStringLiteral("/database/races/monsters.csv"));
        if (csv.isEmpty())
            return;
        QMap<QString, int> column;
        for (int i = 0; i < csv.first().size(); ++i)
            column.insert(csv.first().at(i), i);
        QMap<QString, QString> featsOfRow;
        for (int r = 1; r < csv.size(); ++r)
            featsOfRow.insert(csv.at(r).value(0), csv.at(r).value(column.value(QStringLiteral("feats"), -1)));
        for (int r = 1; r < csv.size(); ++r) {
            const QStringList& row = csv.at(r);
            const QString feats = SameAs(row.value(0), row.value(column.value(QStringLiteral("feats"), -1)), featsOfRow);
            auto cell = [&](const char* name) {
                return qstrcmp(name, "feats") == 0 ? feats : row.value(column.value(QString::fromLatin1(name), -1));
            };
            const QString name = cell("name");
            ++sRows;
            const QString path = Stage() + QStringLiteral("/Core/Monsters/Fauna Register/") + fileOfRow.value(name) +
                                 QStringLiteral(".mon");
            DCharacter* monster = DCharacter::CreateFromFile(FCString(path), false, nullptr);
            if (monster == nullptr) {
                sMissing << name;
                continue;
            }
            CompareOne(monster, name, cell);
            monster->Release();
        }
    }

    template <class Cell> static void CompareOne(DCharacter* monster, const QString& name, const Cell& cell)
    {
        const double dice = HitDice(cell("hit_dice"));
        if (dice > 0)
            Count("hit dice", qAbs(dice - monster->GetCharacterLevel()) < 0.01, name, QString::number(dice),
                  QString::number(monster->GetCharacterLevel()));
        CountNumber("hit points", cell("hit_points"), monster->GetCharacterStat(kStatHitPoints), name);
        CountNumber("initiative", cell("initiative"), monster->GetCharacterStat(kStatInitiative), name);
        DACValues ac;
        DHandBook::GetArmorClassValues(monster, ac);
        const int total = monster->GetCharacterStat(kStatArmorClass);
        CountNumber("armor class", cell("armor_class"), total, name);
        // Touch armour class leaves out the armour and shields worn, their enhancements too.
        int worn = 0;
        for (int slot = 0; slot < kEquipSlotCount; ++slot) {
            DArmorShieldValues gear;
            DHandBook::GetArmorShieldValues(monster->GetEquipment(slot), gear);
            worn += gear.magicBonus;
        }
        CountNumber("touch armor class", cell("touch_ac"), total - ac.armor - ac.shield - ac.natural - worn, name);
        CountNumber("flat-footed armor class", cell("flat_footed_ac"), total - qMax(0, ac.ability), name);
        const int baseAttack = monster->GetCharacterStat(kStatBaseAttack);
        CountNumber("base attack", cell("base_attack"), baseAttack, name);
        const int size = monster->GetSizeInfo() != nullptr ? monster->GetSizeInfo()->GetSizeId() : kSizeMedium;
        CountNumber("grapple", cell("grapple"),
                    baseAttack + DHandBook::GetAbilityModifier(monster->GetAbilityStat(kAbilityStrength)) + GrappleSize(size),
                    name);
        CountNumber("fortitude", cell("fort"), monster->GetCharacterStat(kStatFortitude), name);
        CountNumber("reflex", cell("ref"), monster->GetCharacterStat(kStatReflex), name);
        CountNumber("will", cell("will"), monster->GetCharacterStat(kStatWill), name);
        const char* abilities[] = {"str", "dex", "con", "int", "wis", "cha"};
        for (int i = 0; i < 6; ++i)
            CountNumber("abilities", cell(abilities[i]), monster->GetAbilityStat(i), name);
        bool rated = false;
        const double rating = Challenge(cell("challenge_rating"), rated);
        if (rated)
            Count("challenge rating", qAbs(rating - monster->GetChallengeRating()) < 0.01, name, QString::number(rating),
                  QString::number(monster->GetChallengeRating()));

        // The land speed: the block's first speed when it names no other kind.
        static const QRegularExpression land(QStringLiteral("^\\s*(\\d+) ft"));
        const QRegularExpressionMatch landMatch = land.match(cell("speed"));
        if (landMatch.hasMatch()) {
            int feet = -1;
            FCPointerArray<DChosenSpeed>& speeds = monster->GetSpeedArray();
            for (int i = 0; i < speeds.GetSize(); ++i) {
                const DChosenSpeed* speed = speeds.GetAt(i);
                if (speed != nullptr && speed->GetSpeedId() == 1) {
                    const auto* adjusted = dynamic_cast<const DAdjChosenSpeed*>(speed);
                    feet = adjusted != nullptr ? adjusted->GetAdjSpeedValue() : speed->GetSpeedValue();
                }
            }
            Count("land speed", feet == landMatch.captured(1).toInt(), name, landMatch.captured(1), QString::number(feet));
        }

        // Skills: each of the block's totals against the skill of that name (and sub-skill).
        QMap<QString, int> skills;
        FCPointerSet<DChosenSkill>& skillSet = monster->GetSkillSet();
        FCPointerSet<DChosenSkill>::Cursor skillCursor;
        skillSet.InitializeIterator(skillCursor);
        DChosenSkill* skill = nullptr;
        while (skillSet.NextObject(skill, skillCursor))
            skills.insert(Plain(skill->GetSkillDescription()), int(skill->GetTotalBonus()));
        static const QRegularExpression item(QStringLiteral("^(.+?) ([+-]?\\d+)\\*?(?: \\(.*\\))?\\*?$"));
        for (const QString& text : cell("skills").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = item.match(text.trimmed());
            if (!m.hasMatch())
                continue;
            const QString skill = Plain(m.captured(1));
            const int expected = m.captured(2).toInt();
            const auto found = skills.constFind(skill);
            Count("skills", found != skills.constEnd() && found.value() == expected, name, text.trimmed(),
                  found != skills.constEnd() ? QString::number(found.value()) : QStringLiteral("none"));
        }

        // Feats: each feat of the block among the monster's, by its name.
        QStringList feats;
        FCPointerSet<DChosenFeat>& featSet = monster->GetFeatSet();
        FCPointerSet<DChosenFeat>::Cursor featCursor;
        featSet.InitializeIterator(featCursor);
        DChosenFeat* feat = nullptr;
        while (featSet.NextObject(feat, featCursor))
            if (const DFeatInfo* info = Feat::getInfo(feat->GetFeatGuid()))
                for (int n = 0; n < qMax(1, feat->GetCount()); ++n)
                    feats << Plain(info->GetFeatName());
        static const QRegularExpression bonus(QStringLiteral("\\s*\\(B\\)$"));
        static const QRegularExpression target(QStringLiteral("\\s*\\(.*\\)$"));
        for (QString text : cell("feats").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            text = Plain(text.remove(bonus));
            const QString base = QString(text).remove(target);
            const bool found = feats.removeOne(text) || feats.removeOne(base);
            Count("feats", found, name, text, found ? text : QStringLiteral("none"));
        }
    }

    static inline int sRows = 0;
    static inline QStringList sMissing;
    static inline QStringList sMismatches;
    static inline std::map<std::string, Tally> sTallies;
};

TEST_F(BestiaryFacts, EveryMonsterAgreesWithItsBlockFieldByField)
{
    ASSERT_TRUE(sWorld.IsReady()) << "no staged rules database";
    ASSERT_GT(sRows, 500) << "the facts are not in database/races/monsters.csv";
    EXPECT_TRUE(sMissing.isEmpty()) << sMissing.join(QStringLiteral(", ")).toStdString();

    // VALTOR_BESTIARY_MISMATCHES names a file that gets every disagreement, one a line.
    const QString listing = qEnvironmentVariable("VALTOR_BESTIARY_MISMATCHES");
    if (!listing.isEmpty()) {
        QFile out(listing);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(sMismatches.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    Tally all;
    std::printf("%-24s %7s %7s %7s\n", "field", "agree", "values", "percent");
    for (const auto& [field, tally] : sTallies) {
        all.agree += tally.agree;
        all.total += tally.total;
        std::printf("%-24s %7d %7d %6.1f%%\n", field.c_str(), tally.agree, tally.total,
                    100.0 * tally.agree / qMax(1, tally.total));
    }
    std::printf("%-24s %7d %7d %6.1f%%\n", "overall", all.agree, all.total, 100.0 * all.agree / qMax(1, all.total));
    std::fflush(stdout);

    EXPECT_GE(100.0 * all.agree, 97.0 * all.total);
    for (const auto& [field, tally] : sTallies)
        EXPECT_GE(100.0 * tally.agree, 97.0 * tally.total) << field;
}

} // namespace

} // namespace bestiary_facts_test
