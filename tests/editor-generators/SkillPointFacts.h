#pragma once
// The skill points a character earns level by level by the rules, for the pre-built humans and
// the characters the generator makes of them: each level's points at the Intelligence of that
// level (the increase of every fourth level counts from its level on), four times the first
// level's unless racial hit dice took that, a human's extra point a level (four at the first).
#include "core/character/DCharacter.h"
#include "core/character/DChosenSkill.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>

namespace skill_point_facts {

// A pre-built class's array (database/npcs/npcs.json, our picks): its Intelligence and whether
// the increase of every fourth level goes to it.
struct Picks
{
    int intelligence = 0;
    bool raisesIntelligence = false;
};

inline QHash<QString, Picks> ReadPicks()
{
    QHash<QString, Picks> picks;
    QFile file(qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/database/npcs/npcs.json"));
    if (!file.open(QIODevice::ReadOnly))
        return picks;
    constexpr int kIntelligence = 3;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("characters")).toArray()) {
        const QJsonObject character = value.toObject();
        picks.insert(character.value(QStringLiteral("className")).toString(),
                     {character.value(QStringLiteral("abilities")).toArray().at(kIntelligence).toInt(),
                      character.value(QStringLiteral("key")).toInt() == kIntelligence});
    }
    return picks;
}

inline int Modifier(int score) { return score >= 10 ? (score - 10) / 2 : -((11 - score) / 2); }

// The points of levels 1 to levels of a class of pointsPerLevel, the Intelligence of the first
// level intelligence (raised by one at every fourth level when raises), a race's extra points a
// level (four times at the first), the first level's x4 unless racial hit dice took it.
inline int ClassPoints(int pointsPerLevel, int levels, int intelligence, bool raises, int extraPerLevel, bool firstLevel)
{
    int points = 0;
    for (int level = 1; level <= levels; ++level) {
        const int perLevel = std::max(1, pointsPerLevel + Modifier(intelligence + (raises ? level / 4 : 0)));
        points += level == 1 && firstLevel ? (perLevel + extraPerLevel) * 4 : perLevel + extraPerLevel;
    }
    return points;
}

// The points the ranks bought in the class cost: a class skill's rank one, another's two.
inline int SpentPoints(DCharacter* character, const QUuid& classGuid)
{
    double spent = 0;
    FCPointerSet<DChosenSkill>& skills = character->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (skills.NextObject(skill, cursor)) {
        if (skill == nullptr)
            continue;
        const FCArray<DSkillRankInfo>& ranks = skill->GetRankInfoArray();
        for (int i = 0; i < ranks.GetSize(); ++i) {
            const DSkillRankInfo& info = ranks.GetAt(i);
            if (info.mClassGuid == classGuid)
                spent += double(info.mRanks + info.mLockedRanks) * (info.mUsability == 1 ? 1 : 2);
        }
    }
    return int(spent + 0.5);
}

} // namespace skill_point_facts
