/*
 * Turns one template-effect row into readable text. GetDescription switches on the effect type and
 * reads the row's two GUIDs and two numbers differently for each type. Names come from database
 * tables through the small helpers below, which fall back to the GUID's text or the bare number
 * when no row is found. Record names that hold "%d" are filled with the effect's numbers by
 * FormatRecordText. Packed numbers, such as a natural attack's dice or a speed's kind and size,
 * are split here by division and remainder.
 */
#include "core/character/DChosenFeat.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/database/FormatRecordText.h"
#include "System/FCGuid.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpellInfo.h"
#include "core/records/DTemplateEffectInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

namespace {

// The name of the GUID's row in the table, or the GUID's text when there is none.
QString GuidName(int table, const QUuid& guid, bool* found = nullptr)
{
    // The found flag reports whether the row exists, so a caller can try a second table when the
    // first has no match.
    DSimpleGuidInfo record;
    const bool has = DDatabase::GetInfo(table, guid, &record);
    if (found != nullptr)
        *found = has;
    return has ? QString(record.GetInfoName()) : toODBCString(guid);
}

// The name of the id's row in the table, or the id itself when there is none.
QString IdName(int table, int id)
{
    // Looks up an integer-keyed row; an unknown id shows as its number, so id 7 without a row
    // reads "7".
    DSimpleInfo record;
    if (DDatabase::GetInfo(table, id, &record))
        return record.GetInfoName();
    return QString::number(id);
}

// Gives the class's full name through Class::getInfo. It is used for creature types, racial
// classes, animal forms and caster classes.
QString ClassName(const QUuid& classGuid)
{
    if (const DClassInfo* info = Class::getInfo(classGuid))
        return info->GetClassFullName();
    return toODBCString(classGuid);
}

// A die of "[types Dice]" by id, or "?d<id>?".
QString DieName(int die)
{
    DSimpleInfo record;
    // An id with no row reads as "?d7?" for id 7.
    if (DDatabase::GetInfo(kTableTypesDice, die, &record))
        return record.GetInfoName();
    return QStringLiteral("?d%1?").arg(die);
}

// A bonus feat with the target its effect stores: a sub-skill stands for its skill with that
// sub-skill, and a weapon gets the mark by which a chosen feat's text names it.
QString BonusFeatText(const DFeatInfo& feat, const QUuid& featGuid, const QUuid& stored)
{
    // The target starts as the stored GUID. A weapon target only gets the mark when the stored
    // GUID is a weapon row.
    QUuid target = stored;
    QUuid sub;
    if (feat.GetFeatTargetType() == DFeatInfo::kTargetWeapon) {
        if (DDatabase::GetWeaponInfo(stored) != nullptr)
            sub.data1 = 1;
    } else if (feat.GetFeatTargetType() == DFeatInfo::kTargetSkill && !stored.isNull()) {
        DSimpleGuidInfo subSkill;
        // A skill target's stored GUID is matched as a sub-skill's SubGuid under the sub-skill
        // table's source filter. On a match, the target becomes the parent skill's key and the
        // stored GUID moves to the sub slot; otherwise the stored GUID stays the target with no
        // sub.
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (SubGuid=%2)%3")
                                .arg(DDatabase::GetTableName(kTableInfoSkillSub), toODBCString(stored),
                                     DDatabase::MakeSourceFilter(kTableInfoSkillSub, false, FCString()));
        if (DDatabase::GetInfo(sql, &subSkill)) {
            target = subSkill.GetPrimaryKeyGuid();
            sub = stored;
        }
    }
    // The words come from a temporary chosen feat with no character, so they do not depend on
    // whoever holds the effect.
    return DChosenFeat(featGuid, target, sub, QUuid()).GetFeatDescription(nullptr);
}

} // namespace

FCString DTemplateEffectInfo::GetDescription() const
{
    // Each case gives these two numbers its own meaning; the effect-type constants describe their
    // layouts.
    const int d1 = mData1;
    const int d2 = mData2;
    QString text;
    switch (mEffectType) {
    case kEffectSpecialAttack:
    case kEffectSpecialAttackModifier: {
        DSimpleGuidInfo attack;
        const int kind = DDatabase::GetSpecialAttackType(mDataGuid1);
        // Record names may carry "%d" for the effect's numbers; nothing else is formatted. A DC
        // given by an ability (0 to 5) is the creature's own.
        if (DDatabase::GetInfo(kTableInfoRaceSpecialAttack, mDataGuid1, &attack)) {
            QString name = attack.GetInfoName();
            const qsizetype dc = name.indexOf(QLatin1String("DC %d"), 0, Qt::CaseInsensitive);
            // Only kind 0 of a plain special attack with a valid ability index is rewritten. The
            // two characters after "DC " are replaced, so "Gaze (Will DC %d)" with d2 = 2 becomes
            // "Gaze (Will DC 10 + HD/2 + <ability 2's name>)" before any remaining "%d" is filled.
            if (kind == 0 && mEffectType == kEffectSpecialAttack && dc >= 0 && d2 >= 0 && d2 < kAbilityCount)
                name.replace(dc + 3, 2, QStringLiteral("10 + HD/2 + ") + IdName(kTableTypesAbilities, d2));
            text = FormatRecordText(name, {d1, d2});
        } else {
            text = toODBCString(mDataGuid1);
        }
        // For kind 1, the spell is appended with its use. With d1 = 0 and d2 = 3 it reads
        // ":<spell> (hit dice 3/day)"; with d1 = 5 and d2 = 0 it reads ":<spell> (<level string of
        // 5> At Will)".
        if (kind == 1) {
            DSpellInfo spell;
            text += QLatin1Char(':');
            text += DDatabase::GetInfo(kTableInfoSpell, mDataGuid2, &spell) ? QString(spell.GetSpellName())
                                                                            : toODBCString(mDataGuid2);
            text += QStringLiteral(" (");
            text += d1 != 0 ? QString(DHandBook::BuildLevelString(d1)) + QLatin1Char(' ') : QStringLiteral("hit dice ");
            text += d2 != 0 ? QString::number(d2) + QStringLiteral("/day") : QStringLiteral("At Will");
            text += QLatin1Char(')');
        } else if (kind == 3) {
            // For kind 3, the caster class and its level are appended, as in ":<class> 4".
            text += QLatin1Char(':') + ClassName(mDataGuid2) + QLatin1Char(' ') + QString::number(d1);
        }
        break;
    }
    case kEffectSpecialQuality:
    case kEffectSpecialQualityModifier: {
        DSimpleGuidInfo quality;
        if (DDatabase::GetInfo(kTableInfoRaceSpecialQuality, mDataGuid1, &quality))
            text = FormatRecordText(quality.GetInfoName(), {d1, d2});
        else
            text = toODBCString(mDataGuid1);
        break;
    }
    case kEffectClassFeature: {
        DFeatureInfo feature;
        // A size feature is not formatted. It shows the size named by d1 after a colon, or just
        // the feature's name when d1 has no size row.
        if (!DDatabase::GetInfo(kTableInfoFeatures, mDataGuid1, &feature)) {
            text = toODBCString(mDataGuid1);
        } else if (feature.GetFeatureType() != DFeatureInfo::kFeatureSize) {
            text = FormatRecordText(feature.GetFeatureName(), {d1, d2});
        } else {
            text = feature.GetFeatureName();
            if (const DSizeInfo* size = DDatabase::GetSizeInfo(d1))
                text += QStringLiteral(": ") + QString(size->GetSizeName());
        }
        break;
    }
    case kEffectChallengeRating: text = QString::number(d1); break;
    case kEffectCreatureType:
        // A null source GUID means any creature type, giving "All --> <new type>".
        text = mDataGuid1.isNull() ? QStringLiteral("All") : ClassName(mDataGuid1);
        text += QStringLiteral(" --> ") + ClassName(mDataGuid2);
        break;
    case kEffectMinimumAbility:
    case kEffectAbilityScore:
    // Reads as "<ability name>:<d1>", with d2 as the ability id.
    case kEffectAbilityModifier: text = IdName(kTableTypesAbilities, d2) + QLatin1Char(':') + QString::number(d1); break;
    // The rating is shown as a fraction only when d2 is above 1: 1 and 2 give "1/2", while d2 of 0
    // or 1 gives just "1".
    case kEffectChallengeRatingByHitDice: text = d2 > 1 ? QStringLiteral("%1/%2").arg(d1).arg(d2) : QString::number(d1); break;
    case kEffectChallengeRatingByAnimalForm: text = QString(FCString::numberWithSign(d1)); break;
    case kEffectNaturalArmorInPlace: text = QString::number(d1); break;
    case kEffectHitDiceReplaced:
        text = ClassName(mDataGuid2);
        // A multiplier of 1 or less is not shown; d1 = 3 gives "<class> x3".
        if (d1 > 1)
            text += QStringLiteral(" x%1").arg(d1);
        break;
    case kEffectSpecialAbilitiesLost:
        // A row of a special attack or quality keeps that one when the others go.
        if (!mDataGuid1.isNull()) {
            bool found = false;
            QString kept = GuidName(kTableInfoRaceSpecialQuality, mDataGuid1, &found);
            if (!found)
                kept = GuidName(kTableInfoRaceSpecialAttack, mDataGuid1);
            text = QStringLiteral("Keeps ") + kept;
        }
        break;
    case kEffectSubtypeLost: text = IdName(kTableInfoRaceSubtypes, d1); break;
    case kEffectAnimalForm:
        // A d1 below 1 leaves the text empty. The kind is d2's last digit, so d1 = 3 and d2 = 22
        // give "3 HD of <class>, natural"; every kind other than kNatural reads "afflicted".
        if (d1 >= 1)
            text = QStringLiteral("%1 HD of %2, %3")
                       .arg(d1)
                       .arg(ClassName(mDataGuid1), d2 % 10 == kNatural ? QStringLiteral("natural") : QStringLiteral("afflicted"));
        break;
    case kEffectDamageReductionByKind: {
        DSimpleGuidInfo quality;
        // Only d1 fills the name. Any d2 other than kNatural, including -1, is labelled afflicted.
        text = DDatabase::GetInfo(kTableInfoRaceSpecialQuality, mDataGuid1, &quality)
                   ? FormatRecordText(quality.GetInfoName(), {d1})
                   : toODBCString(mDataGuid1);
        text += d2 == kNatural ? QStringLiteral(" (natural)") : QStringLiteral(" (afflicted)");
        break;
    }
    case kEffectLevelAdjustment:
        text = QString(FCString::numberWithSign(d1));
        // A d2 of -1 (any kind) adds no suffix.
        if (d2 == kNatural || d2 == kAfflicted)
            text += d2 == kNatural ? QStringLiteral(" (natural)") : QStringLiteral(" (afflicted)");
        break;
    case kEffectNaturalAttackOfHands:
    case kEffectNaturalAttack: {
        // d1 packs the attack count × 10000 + the dice count × 100 + the die id. So 20106 gives
        // count 2, one die of id 6, and reads "2 <attack> <die string>"; a count of 1 or 0 is not
        // shown.
        text = GuidName(kTableTypesRaceAttack, mDataGuid1) + QLatin1Char(' ') +
               DHandBook::BuildDieString(float((d1 / 100) % 100), d1 % 100);
        if (d1 / 10000 > 1)
            text = QString::number(d1 / 10000) + QLatin1Char(' ') + text;
        break;
    }
    case kEffectQualityPerHitDie: {
        bool found = false;
        const QString name = GuidName(kTableInfoRaceSpecialQuality, mDataGuid1, &found);
        const QString perHitDie = QStringLiteral("(%1*HD)").arg(d1);
        // Only the first "%d" is replaced. "Resist %d" with d1 = 2 gives "Resist (2*HD)", a name
        // without "%d" stays as it is, and a missing row gives the GUID text with "(2*HD)"
        // attached directly.
        const qsizetype at = found ? name.indexOf(QStringLiteral("%d")) : -1;
        if (!found)
            text = name + perHitDie;
        else if (at < 0)
            text = name;
        else
            text = name.left(at) + perHitDie + name.mid(at + 2);
        break;
    }
    case kEffectHitDieSteps:
        text = QString::number(d1);
        // The maximum die is only shown when d1 is above 0.
        if (d1 > 0)
            text += QStringLiteral(" (max ") + DieName(d2) + QLatin1Char(')');
        break;
    case kEffectHitDie: text = DieName(d1); break;
    case kEffectSkillModifier: {
        if (const DSkillInfo* skill = DDatabase::GetSkillInfo(mDataGuid1)) {
            text = skill->GetSkillName();
            // For a multi-type skill, the sub-skill is found by its SubGuid, as in BonusFeatText,
            // and named in parentheses only when found. The signed modifier is always appended,
            // even after a GUID.
            if (skill->GetIsMultiType()) {
                DSimpleGuidInfo subSkill;
                const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (SubGuid=%2)%3")
                                        .arg(DDatabase::GetTableName(kTableInfoSkillSub), toODBCString(mDataGuid2),
                                             DDatabase::MakeSourceFilter(kTableInfoSkillSub, false, FCString()));
                if (DDatabase::GetInfo(sql, &subSkill))
                    text += QStringLiteral(" (") + QString(subSkill.GetInfoName()) + QLatin1Char(')');
            }
        } else {
            text = toODBCString(mDataGuid1);
        }
        text += QLatin1Char(' ') + QString(FCString::numberWithSign(d1));
        break;
    }
    case kEffectNullAbility: text = IdName(kTableTypesAbilities, d2); break;
    case kEffectSpeedLost:
        // Only the last digit of d2, the speed kind, is used here.
        text = IdName(kTableInfoSpeed, d2 % 10);
        if (!mDataGuid1.isNull())
            text += QStringLiteral(" unless ") + GuidName(kTableInfoRaceSpecialQuality, mDataGuid1);
        break;
    case kEffectSpeed: {
        // d2 packs kind + 10 × manoeuvrability + 100 × size. d1 = -200 gives "2 x land speed", d1
        // = -50 gives "50% of land speed", and d1 = 0 gives "0 ft.".
        text = IdName(kTableInfoSpeed, d2 % 10) + QLatin1Char(' ');
        if (d1 >= 0)
            text += QStringLiteral("%1 ft.").arg(d1);
        else if (d1 == -100)
            text += QStringLiteral("land speed");
        else if (-d1 % 100 == 0)
            text += QStringLiteral("%1 x land speed").arg(-d1 / 100);
        else
            text += QStringLiteral("%1% of land speed").arg(-d1);
        // A manoeuvrability of 0 or 1 is not shown. With d2 = 231 it shows manoeuvrability 3 and
        // "<size 2's name> or larger".
        if ((d2 / 10) % 10 > 1)
            text += QStringLiteral(" (") + IdName(kTableTypesSpeed, (d2 / 10) % 10) + QLatin1Char(')');
        if (const DSizeInfo* size = d2 >= 100 ? DDatabase::GetSizeInfo(d2 / 100) : nullptr)
            text += QStringLiteral(", ") + QString(size->GetSizeName()) + QStringLiteral(" or larger");
        break;
    }
    case kEffectSubtype: text = IdName(kTableInfoRaceSubtypes, d1); break;
    case kEffectAlignment: text = IdName(kTableInfoAlignment, d1); break;
    case kEffectBonusFeat:
        // An unknown feat shows its GUID text.
        if (const DFeatInfo* feat = Feat::getInfo(mDataGuid1))
            text = BonusFeatText(*feat, mDataGuid1, mDataGuid2);
        else
            text = toODBCString(mDataGuid1);
        break;
    default:
        // A zero d1 leaves the text empty.
        if (d1 != 0)
            text = QString::number(d1);
        break;
    }
    return FCString(text);
}
