// The character and monster documents: their frame and the first half of the body they
// share with companions (identity, options, magic bonuses, templates, schools, deity, size,
// race, classes and abilities).

#include "core/documents/DOutputCharacterSupport.h"
#include "core/documents/DOutputSupport.h"
#include "core/documents/DOutputValues.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DXMLWriter.h"

#include "System/FCFileManager.h"
#include "System/FCGuid.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DRace.h"
#include "core/character/DRaceAdvance.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "core/database/DSimpleInfo.h"
#include "core/database/DDatabaseTables.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/Class.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DTemplateInfo.h"
#include "core/records/Template.h"
#include "core/records/DAlignmentInfo.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DDisciplineInfo.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DGodInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DRulesStrings.h"
#include "core/records/DSchoolInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DTemplateEffect.h"
#include "core/rules/DHandBook.h"

#include <QFile>
#include <QTextStream>
#include <memory>

// Indexed by ability number from 0 to kAbilityCount-1. WriteAbilities and the discipline's stat
// both use this order.
const char* const kOutputAbilityNames[kAbilityCount] = {"Strength",     "Dexterity", "Constitution",
                                                        "Intelligence", "Wisdom",    "Charisma"};

namespace {

// A history entry with this flag bit set adds no dice to the count of a monster class in
// WriteHitDice.
constexpr unsigned kHistoryFlagNoHitDice = 1024;
// Classes of this type get their die count from the history, not from their level.
constexpr int kClassTypeMonster = 6;
// A magic bonus with this source item type is written with the source "Racial".
constexpr int kMagicSourceRacial = 17;

FCString NameById(int table, int id)
{
    // Starts empty and stays empty when ById finds no record. Every caller therefore always gets
    // an element text, possibly an empty one.
    FCString name(QStringLiteral(""));
    DRecordNames::ById(table, id, name);
    return name;
}

FCString SchoolName(const QUuid& school)
{
    const DSchoolInfo* info = DDatabase::GetSchoolInfo(school);
    return info != nullptr ? info->GetSchoolName() : FCString(QStringLiteral(""));
}

// GameModes.txt names a mode as its menu shows it: "&&" stands for "&", a lone "&" marks the
// mnemonic letter. Documents get the name the user reads.
QString ShownMenuText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    // Example: "Save && &Load" becomes "Save & Load". The first "&&" keeps one "&", and the "&"
    // before "L" is dropped. A lone "&" at the end is dropped too.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('&'))
                continue;
            ++i;
        }
        shown.append(text.at(i));
    }
    return shown;
}

void WriteOptions(QTextStream& stream)
{
    startXMLElement(stream, "options");
    startXMLElement(stream, "gamemode");
    // The name, index and database path all come from the same active mode, read once, so they
    // always agree with each other.
    const int mode = DDatabase::GetActiveGameMode();
    writeXMLElement(stream, "name", ShownMenuText(DDatabase::GetGameModeName(mode)));
    writeXMLElement(stream, "index", mode);
    writeXMLElement(stream, "style", DDatabase::gameStyle);
    writeXMLElement(stream, "dbase", DDatabase::GetGameModePath(mode));
    endXMLElement(stream, "gamemode");
    // Flags are written as 1 or 0, which is how the style sheets test them.
    writeXMLElement(stream, "revised-weapon-mode", DDatabase::bUseRevisedWeaponSize ? 1 : 0);
    writeXMLElement(stream, "spell-sorting", DDatabase::XMLOption_SpellSortOrder);
    writeXMLElement(stream, "text-offhand-indication", DDatabase::XMLOption_OffHandText ? 1 : 0);
    writeXMLElement(stream, "armor-as-damage-reduction", DDatabase::bArmorAsDR ? 1 : 0);

    // Nothing loads or unloads a set while a lookup scope lives: every row of a stat block
    // writes the titles read for the first. A failed query writes what it read before it
    // failed, and is not kept.
    static LookupKept<int, QStringList> kept;
    // Receives the rows read before a query failure, so those rows are still written once even
    // though the failed result is not kept.
    QStringList partial;
    std::optional<QStringList> titles;
    // Without a connection, titles stays empty and partial stays empty, so no loaded-sources
    // element is written.
    if (odbc::Connection* connection = DDatabase::GetConnection()) {
        titles = kept.get(0, [&]() -> std::optional<QStringList> {
            QStringList read;
            try {
                // Asked by every export: the statement is kept prepared.
                odbc::KeptStatement statement(
                    connection,
                    QStringLiteral("SELECT * FROM %1 WHERE ([Load]<>0)").arg(DDatabase::GetTableName(kTableTypesSet)));
                // Rows are read in the order the query returns them, and that order becomes the
                // order of the name elements.
                odbc::ResultSet* row = statement->executeQuery();
                while (row->next())
                    read.append(row->getString(QStringLiteral("Title")));
            } catch (const std::exception& error) {
                DDatabase::ReportQueryFailed(error);
                partial = read;
                return std::nullopt;
            }
            return read;
        });
    }
    bool started = false;
    // Uses the kept titles when the query succeeded; otherwise it uses the rows read before the
    // failure.
    for (const QString& title : titles ? *titles : partial) {
        // The element is opened at the first title, so an empty list writes no loaded-sources
        // element at all.
        if (!started) {
            startXMLElement(stream, "loaded-sources");
            started = true;
        }
        writeXMLElement(stream, "name", title);
    }
    if (started)
        endXMLElement(stream, "loaded-sources");
    endXMLElement(stream, "options");
}

void WriteMagicBonuses(DCharacter* character, QTextStream& stream)
{
    FCPointerArray<DMagicBonus>& bonuses = character->GetMagicBonusArray();
    // An array whose bonuses are all unapplied still writes an empty active-magic-bonuses element.
    // Only a completely empty array writes none.
    if (bonuses.GetSize() == 0)
        return;
    startXMLElement(stream, "active-magic-bonuses");
    for (int i = 0; i < bonuses.GetSize(); ++i) {
        const DMagicBonus* bonus = bonuses.GetAt(i);
        if (bonus == nullptr || !bonus->GetIsApplied())
            continue;
        startXMLElement(stream, "magic-bonus");
        FCString text;
        if (DRecordNames::ById(kTableLookupMagicModifyType, bonus->GetModifyType(), text))
            writeXMLElement(stream, "name", text);
        const int modify = bonus->GetModifyType();
        // Modify type 0 looks up its target GUID in the skill table. Types 2 and 6 look up their
        // target data in the abilities table, and a negative value is skipped. Any other type
        // writes no target.
        if (modify == 0) {
            if (DRecordNames::ByGuid(kTableInfoSkill, bonus->GetTargetGuid(), text))
                writeXMLElement(stream, "target", text);
        } else if ((modify == 2 || modify == 6) && bonus->GetTargetData() >= 0) {
            if (DRecordNames::ById(kTableTypesAbilities, bonus->GetTargetData(), text))
                writeXMLElement(stream, "target", text);
        }
        // A bonus type with no name gets "None" when it is 0. Any other unnamed type writes no
        // type element.
        if (DRecordNames::ById(kTableLookupMagicBonusType, bonus->GetBonusType(), text))
            writeXMLElement(stream, "type", text);
        else if (bonus->GetBonusType() == 0)
            writeXMLElement(stream, "type", "None");
        writeXMLElement(stream, "bonus", bonus->GetBonus());
        const int source = bonus->GetSourceItemType();
        if (source == kMagicSourceRacial) {
            writeXMLElement(stream, "source", "Racial");
        } else if (DRecordNames::ById(kTableTypesItem, source, text)) {
            writeXMLElement(stream, "source", text);
        } else if (source != INT_MIN && DRecordNames::ById(kTableInfoVariableNames, -source, text)) {
            writeXMLElement(stream, "source", "Variable");
            writeXMLElement(stream, "source-variable", text);
        }
        endXMLElement(stream, "magic-bonus");
    }
    endXMLElement(stream, "active-magic-bonuses");
}

void WriteTemplates(DCharacter* character, QTextStream& stream)
{
    if (character->GetAppliedTemplateCount() == 0)
        return;
    startXMLElement(stream, "templates");
    for (int i = 0; i < character->GetAppliedTemplateCount(); ++i) {
        const QUuid guid = character->GetAppliedTemplate(i);
        const DTemplateInfo* info = Template::getInfo(guid);
        // A template that is not in the database is written as its GUID text, so the entry still
        // shows.
        writeXMLElement(stream, "name", info != nullptr ? info->GetTemplateName() : FCString(toODBCString(guid)));
    }
    endXMLElement(stream, "templates");
}

FCString FavoredClass(DRace* race)
{
    // A missing race, or a race with no favored class, gives "Any".
    if (race == nullptr || race->GetFavoredClass().isNull())
        return FCString("Any");
    const DClassInfo* info = Class::getInfo(race->GetFavoredClass());
    // An unknown class gives empty text, but a known school is still appended, which gives just "
    // (name)".
    QString text = info != nullptr ? QString(info->GetClassFullName()) : QString();
    const QUuid school = race->GetFavoredClassSchool();
    if (!school.isNull())
        if (const DSchoolInfo* schoolInfo = DDatabase::GetSchoolInfo(school))
            text += QStringLiteral(" (") + schoolInfo->GetSchoolName() + QLatin1Char(')');
    return FCString(text);
}

bool PortraitExists(const QString& relative)
{
    hvl_flist_s list;
    FCFileManager::CreateFileInfoList(&list, QFile::encodeName(relative).constData());
    // The list is freed whether or not anything was found, and only the count is kept.
    const bool found = list.count > 0;
    FCFileManager::DestroyFileInfolist(&list);
    return found;
}

FCString PortraitPath(DCharacter* character)
{
    QString name = character->GetPortraitName();
    QString folder;
    // Tries the stored name first. For example, "PC/Aria" is checked as Portraits/PC/Aria.jpg. If
    // that file is missing, the part before the first slash is cut off and the folders PC/, User/
    // and then BST/ are tried, with BST/ used without any check.
    if (!PortraitExists(QStringLiteral("Portraits/") + name + QStringLiteral(".jpg"))) {
        const int slash = name.indexOf(QLatin1Char('/'));
        // The cut happens only when the slash is not the first character, so a name that starts
        // with "/" keeps it.
        if (slash > 0)
            name = name.mid(slash + 1);
        if (PortraitExists(QStringLiteral("Portraits/PC/") + name + QStringLiteral(".jpg")))
            folder = QStringLiteral("PC/");
        else if (PortraitExists(QStringLiteral("Portraits/User/") + name + QStringLiteral(".jpg")))
            folder = QStringLiteral("User/");
        else
            folder = QStringLiteral("BST/");
    }
    // The path is relative to the page's style folder, <installation>/xml/<kind>. Going up two
    // levels reaches the installation folder, which holds Portraits.
    return FCString(QStringLiteral("../../Portraits/") + folder + name + QStringLiteral(".jpg"));
}

void WriteSchoolsAndDiscipline(DCharacter* character, QTextStream& stream)
{
    if (character->HasPickedSchool()) {
        writeXMLElement(stream, "selected-school", SchoolName(character->GetSchool()));
        startXMLElement(stream, "prohibited-school");
        // The loop is bounded by both counts, so it never reads past the shorter of the two.
        for (int i = 0; i < character->GetNumProhibitedSchools() && i < character->GetProhibitedSchoolCount(); ++i)
            writeXMLElement(stream, "name", SchoolName(character->GetProhibitedSchool(i)));
        endXMLElement(stream, "prohibited-school");
    }
    if (character->HasPickedDiscipline()) {
        DDisciplineInfo discipline;
        const bool found = DDatabase::GetInfo(kTableInfoPsionDisciplines, character->GetDiscipline(), &discipline);
        startXMLElement(stream, "selected-discipline");
        writeXMLElement(stream, "name", found ? discipline.GetDisciplineName() : FCString(QStringLiteral("")));
        writeXMLElement(stream, "nickname", found ? discipline.GetNickname() : FCString(QStringLiteral("")));
        // A discipline that is not found, or a stat outside 0 to 5, writes an empty stat.
        const int ability = found ? int(discipline.GetStatType()) : -1;
        writeXMLElement(stream, "stat", ability >= 0 && ability < kAbilityCount ? kOutputAbilityNames[ability] : "");
        endXMLElement(stream, "selected-discipline");
    }
}

void WriteDeity(DCharacter* character, QTextStream& stream)
{
    // The deity element opens either for a found god or for the first domain, so domains are
    // written even when no god was picked.
    bool started = false;
    if (character->HasPickedGod()) {
        DGodInfo god;
        if (DDatabase::GetInfo(kTableInfoGod, character->GetGod(), &god)) {
            startXMLElement(stream, "deity");
            started = true;
            writeXMLElement(stream, "name", god.GetGodName());
        }
    }
    for (int i = 0; i < character->GetNumDomains(); ++i) {
        if (!started) {
            startXMLElement(stream, "deity");
            started = true;
        }
        startXMLElement(stream, "domain");
        DDomainInfo domain;
        // A domain that is not found still writes an empty domain element, so the number of domain
        // elements matches GetNumDomains.
        if (DDatabase::GetInfo(kTableInfoDomain, character->GetDomain(i), &domain)) {
            writeXMLElement(stream, "name", domain.GetDomainName());
            writeXMLElement(stream, "special-power", domain.GetDomainAbility());
        }
        endXMLElement(stream, "domain");
    }
    if (started)
        endXMLElement(stream, "deity");
}

void WriteSize(DCharacter* character, QTextStream& stream)
{
    startXMLElement(stream, "size");
    const DSizeInfo* size = character->GetSizeInfo();
    writeXMLElement(stream, "category", size != nullptr ? size->GetSizeName() : FCString(QStringLiteral("")));
    if (const DClassInfo* type = Class::getInfo(character->GetRaceClassGuid(true)))
        writeXMLElement(stream, "type", type->GetClassFullName());
    writeXMLElement(stream, "subtype", DOutputValues::SubTypeString(character));
    const int height = character->GetCharacterStat(kStatHeight);
    // Height is stored in inches. For example, 70 becomes 5' 10".
    writeXMLElement(stream, "height", QStringLiteral("%1' %2\"").arg(height / 12).arg(height % 12));
    const int weight = character->GetCharacterStat(kStatWeight);
    // A weight of exactly 1 gives "1 lb."; every other value, 0 included, gets "lbs.".
    writeXMLElement(stream, "weight", QStringLiteral("%1 %2").arg(weight).arg(weight == 1 ? "lb." : "lbs."));
    // A creature advanced to another size takes that size's space and reach.
    DHandBook::SpaceAndReach space;
    DHandBook::GetSpaceAndReach(character, space);
    startXMLElement(stream, "face");
    writeXMLElement(stream, "x", space.width);
    writeXMLElement(stream, "y", space.length);
    endXMLElement(stream, "face");
    int reach = space.reach;
    // A reach feature replaces the reach that comes from the size with its own data.
    if (const DChosenFeature* feature = character->GetFeatureWithType(DFeatureInfo::kFeatureReach, QUuid(), kFeaturesAll))
        reach = feature->GetFeatureData();
    writeXMLElement(stream, "reach", reach);
    // An attack that reaches further than the creature (a dragon's bite): "10 ft. with bite".
    // A dragon's bite reaches 5 ft. even from a Tiny dragon.
    constexpr int kLeastFurtherReach = 5;
    // For example, with tallReach 10 and reach 5, further is 10 and a reach-with element is
    // written. With tallReach 0 and reach 5, further is 5, which does not exceed reach, so nothing
    // is written.
    const int further = std::max(space.tallReach, kLeastFurtherReach);
    FCPointerMap<int, DAttackInfo>& attacks = character->GetAttackMap();
    attacks.InitializeIterator();
    DAttackInfo* attack = nullptr;
    while (attacks.NextObject(attack)) {
        if (attack == nullptr || !attack->HasInfoFlag(DAttackInfo::kInfoFlagTallReach) || further <= reach)
            continue;
        DSimpleGuidInfo kind;
        if (!DDatabase::GetInfo(kTableTypesRaceAttack, attack->GetItemGuid(), &kind))
            continue;
        startXMLElement(stream, "reach-with");
        // The kind's name is lowercased, so "Bite" is written as "bite".
        writeXMLElement(stream, "attack", QString(kind.GetInfoName()).toLower());
        writeXMLElement(stream, "feet", further);
        endXMLElement(stream, "reach-with");
    }
    endXMLElement(stream, "size");
}

void WriteRaceInfo(DCharacter* character, QTextStream& stream)
{
    DRace* race = character->GetRace();
    startXMLElement(stream, "race-info");
    startXMLElement(stream, "climate");
    if (race != nullptr)
        for (int i = 0; i < race->GetClimateArray().GetSize(); ++i) {
            FCString name;
            if (DRecordNames::ById(kTableTypesClimate, race->GetClimateArray().GetAt(i), name))
                writeXMLElement(stream, "name", name);
        }
    endXMLElement(stream, "climate");

    startXMLElement(stream, "advancement");
    if (race != nullptr) {
        FCPointerArray<DRaceAdvance>& advances = race->GetAdvanceArray();
        const DRaceAdvance* last = nullptr;
        for (int i = 0; i < advances.GetSize(); ++i) {
            const DRaceAdvance* row = advances.GetAt(i);
            if (row == nullptr)
                continue;
            // last follows the last row that is not null, and the open-ended check below looks
            // only at that row.
            last = row;
            startXMLElement(stream, "advance");
            writeXMLElement(stream, "min", row->GetMinHitDie());
            writeXMLElement(stream, "max", row->GetMaxHitDie());
            writeXMLElement(stream, "size", DHandBook::BuildSizeTypeString(DSizeType(row->GetSizeId())));
            endXMLElement(stream, "advance");
        }
        // When there are no rows, or the last row has a negative max, a row from 0 to the race's
        // own dice is added. Fewer than one die gives a max of 0.
        if (last == nullptr || last->GetMaxHitDie() < 0) {
            startXMLElement(stream, "advance");
            writeXMLElement(stream, "min", 0);
            const float dice = race->GetHitDieCount();
            writeXMLElement(stream, "max", dice < 1.0f ? 0 : DTruncate(dice));
            writeXMLElement(stream, "size", DHandBook::BuildSizeTypeString(DSizeType(race->GetSizeId())));
            endXMLElement(stream, "advance");
        }
    }
    endXMLElement(stream, "advancement");

    if (race != nullptr) {
        bool started = false;
        race->InitializeIterator(DCharRaceBase::kIterateLanguages);
        FCObject* object = nullptr;
        while (race->NextObject(DCharRaceBase::kIterateLanguages, &object)) {
            auto* language = dynamic_cast<DChosenLanguage*>(object);
            if (language == nullptr)
                continue;
            if (!started) {
                startXMLElement(stream, "automatic-language");
                started = true;
            }
            writeXMLElement(stream, "language", language->GetLanguageDescription());
        }
        if (started)
            endXMLElement(stream, "automatic-language");

        started = false;
        for (int i = 0; i < race->GetAvailableLanguageArray().GetSize(); ++i) {
            FCString name;
            if (!DRecordNames::ByGuid(kTableInfoLanguage, race->GetAvailableLanguageArray().GetAt(i), name))
                continue;
            if (!started) {
                startXMLElement(stream, "bonus-language");
                started = true;
            }
            writeXMLElement(stream, "language", name);
        }
        if (started)
            endXMLElement(stream, "bonus-language");

        started = false;
        for (int i = 0; i < race->GetRoleArray().GetSize(); ++i) {
            FCString name;
            if (!DRecordNames::ById(kTableTypesRaceRole, race->GetRoleArray().GetAt(i), name))
                continue;
            if (!started) {
                startXMLElement(stream, "roles");
                started = true;
            }
            writeXMLElement(stream, "role", name);
        }
        if (started)
            endXMLElement(stream, "roles");
    }

    startXMLElement(stream, "alignment");
    if (race != nullptr) {
        FCString name;
        if (DRecordNames::ById(kTableInfoAlignment, race->GetAlignmentId(), name))
            writeXMLElement(stream, "alignment", name);
        if (DRecordNames::ById(kTableTypesAlignmentModifiers, race->GetAlignmentModId(), name))
            writeXMLElement(stream, "modifier", name);
    }
    endXMLElement(stream, "alignment");

    startXMLElement(stream, "treasure");
    static const char* const kinds[] = {"coins", "goods", "items"};
    for (int kind = 0; kind < 3; ++kind) {
        startXMLElement(stream, kinds[kind]);
        // Without a race every kind uses type 1. The percentage branch therefore only runs when a
        // race exists, which is why it can call race directly.
        const int type = race != nullptr ? race->GetTreasureType(kind) : 1;
        writeXMLElement(stream, "type", NameById(kTableTypesCreatureTreasure, type));
        if (type == 3 || type == 4)
            writeXMLElement(stream, "percentage", race->GetTreasureData(kind));
        endXMLElement(stream, kinds[kind]);
    }
    endXMLElement(stream, "treasure");
    endXMLElement(stream, "race-info");
}

void WriteHitDice(DCharacter* character, QTextStream& stream, int position, DCharacter* owner)
{
    startXMLElement(stream, "hit-dice");
    // Only the first applied effect of each type counts; see OutputTemplateEffectOfType.
    const DTemplateEffect* dieEffect = OutputTemplateEffectOfType(character, DTemplateEffect::kEffectHitDie);
    const DTemplateEffect* stepEffect = OutputTemplateEffectOfType(character, DTemplateEffect::kEffectHitDieSteps);
    // Index 2 is Constitution in the ability order of kOutputAbilityNames.
    const int constitution = DOutputValues::AbilityModifier(character, 2);
    const QUuid raceClass = character->GetRaceClassGuid(false);
    // The hit points of feats (Toughness) belong to the dice as the Constitution's do; the first
    // die written carries them.
    qint64 featHitPoints = character->GetCharacterStat(kStatFeatHitPoints);
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* characterClass = character->GetClassAtPosition(i);
        const DClassInfo* info = characterClass != nullptr ? Class::getInfo(characterClass->GetClassGuid()) : nullptr;
        if (info == nullptr)
            continue;
        startXMLElement(stream, "hit-die");
        writeXMLElement(stream, "class", info->GetClassFullName());
        float count = characterClass->GetLevel();
        int die = info->GetHitDieId();
        // The familiar, at position 0 with an owner, counts as many dice as its master's level
        // whenever that level is higher than the class level.
        if (position == 0 && owner != nullptr) {
            if (owner->GetCharacterLevel() > count)
                count = owner->GetCharacterLevel();
        } else if (info->GetClassType() == kClassTypeMonster) {
            // A monster class counts its dice from the history. For example, entries of 3 and 2
            // levels for the class, with the 2 flagged, give 3 dice.
            count = 0;
            for (int h = 0; h < character->GetHistoryCount(); ++h) {
                const DCharHistory* entry = character->GetHistoryAtPosition(h);
                if (entry != nullptr && entry->GetClassGuid() == info->GetClassGuid() &&
                    !entry->HasHistoryFlag(kHistoryFlagNoHitDice))
                    count += entry->GetLevel();
            }
        }
        // A hit-die effect replaces the die of every class. A step effect changes only the racial
        // class and monster classes, and it is capped at the effect's Data2.
        if (dieEffect != nullptr) {
            die = dieEffect->GetData1();
        } else if (stepEffect != nullptr && (info->GetClassGuid() == raceClass || info->GetClassType() == kClassTypeMonster)) {
            die = qMin(stepEffect->GetData2(), DHandBook::AdjustDieSides(die, stepEffect->GetData1()));
        }
        writeXMLElement(stream, "die", DHandBook::BuildDieString(count, die));
        // Levels below 1 count as 1 for the Constitution bonus, so a half level still gets one
        // full modifier.
        const float level = characterClass->GetLevel() < 1.0f ? 1.0f : characterClass->GetLevel();
        // An animal form's dice count the form's Constitution.
        int dieConstitution = constitution;
        if (const DTemplateEffect* form = character->GetAnimalForm();
            form != nullptr && form->GetDataGuid1() == info->GetClassGuid() && !character->IsNullAbility(kAbilityConstitution))
            dieConstitution =
                DHandBook::GetAbilityModifier(character->GetAbilityStat(kAbilityConstitution) + form->GetData2() / 10);
        // For example, Constitution +2, level 3 and 3 feat points give 2×3+3 = 9. Setting
        // featHitPoints to zero keeps the later dice from adding the feat points again.
        qint64 bonus = qint64(DTruncate(double(dieConstitution) * level)) + featHitPoints;
        featHitPoints = 0;
        // A construct's hit points for its size belong to its racial dice (22d10+40).
        if (info->GetClassGuid() == raceClass)
            bonus += DHandBook::GetRaceSizeBonusHitPoints(character);
        // Companions at position 0 never show a bonus element. The main creature is written at
        // position -2, so it does show one.
        if (bonus != 0 && position != 0)
            writeXMLElement(stream, "bonus", FCString::numberWithSign(DSaturate(bonus)));
        endXMLElement(stream, "hit-die");
    }
    endXMLElement(stream, "hit-dice");
}

FCString ClassNameOrGuid(const QUuid& guid)
{
    const DClassInfo* info = Class::getInfo(guid);
    return info != nullptr ? info->GetClassFullName() : FCString(toODBCString(guid));
}

void WriteHistory(DCharacter* character, QTextStream& stream)
{
    startXMLElement(stream, "history");
    for (int i = 0; i < character->GetHistoryCount(); ++i) {
        const DCharHistory* entry = character->GetHistoryAtPosition(i);
        if (entry == nullptr)
            continue;
        startXMLElement(stream, "history-info");
        writeXMLElement(stream, "class", ClassNameOrGuid(entry->GetClassGuid()));
        writeXMLElement(stream, "level", entry->GetLevel());
        if (entry->GetSpecialClassCount() > 0) {
            startXMLElement(stream, "bonus-caster");
            // Special classes are written from the last one to the first.
            for (int s = entry->GetSpecialClassCount() - 1; s >= 0; --s)
                writeXMLElement(stream, "class", ClassNameOrGuid(entry->GetSpecialClassGuid(s)));
            endXMLElement(stream, "bonus-caster");
        }
        endXMLElement(stream, "history-info");
    }
    endXMLElement(stream, "history");
}

void WriteClasses(DCharacter* character, QTextStream& stream)
{
    const int adjustment = character->GetLevelAdjustment();
    startXMLElement(stream, "classes");
    if (!character->HasInfoFlag(DCharacter::kInfoMonster)) {
        QString summary;
        bool first = true;
        const DCharacterClass* racial = character->GetRaceClassPointer();
        for (int i = 0; i < character->GetClassCount(); ++i) {
            const DCharacterClass* characterClass = character->GetClassAtPosition(i);
            const DClassInfo* info = characterClass != nullptr ? Class::getInfo(characterClass->GetClassGuid()) : nullptr;
            // Racial hit dice are the race's, named before the summary: "Thornback Ftr2".
            if (info == nullptr || (racial != nullptr && characterClass == racial))
                continue;
            if (!first)
                summary += QLatin1Char('/');
            first = false;
            // Each class in the summary is joined with "/" and may carry an "Ex-" prefix. For
            // example, an ex-paladin 3 and a fighter 2 give "Ex-Pal3/Ftr2".
            if (characterClass->GetIsExClass())
                summary += QStringLiteral("Ex-");
            QString name = info->GetClassShortName();
            // A psion is written as its discipline's nickname. A discipline that is not found
            // leaves just the level.
            if (info->GetClassGuid() == kClassPsion && character->HasPickedDiscipline()) {
                DDisciplineInfo discipline;
                name = DDatabase::GetInfo(kTableInfoPsionDisciplines, character->GetDiscipline(), &discipline)
                           ? QString(discipline.GetNickname())
                           : QString();
            }
            // %g drops trailing zeros, so a level of 2.0 is written "2" and a level of 0.5 is
            // written "0.5".
            summary += name + QString::asprintf("%g", double(characterClass->GetLevel()));
        }
        writeXMLElement(stream, "string", summary);
    }
    // The total adds the level adjustment. For example, level 5 with adjustment +2 gives 7.
    writeXMLElement(stream, "total", float(character->GetCharacterLevel() + float(adjustment)));
    writeXMLElement(stream, "unadjusted", character->GetCharacterLevel());
    bool first = true;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* characterClass = character->GetClassAtPosition(i);
        const DClassInfo* info = characterClass != nullptr ? Class::getInfo(characterClass->GetClassGuid()) : nullptr;
        if (info == nullptr)
            continue;
        startXMLElement(stream, "class");
        writeXMLElement(stream, "name", info->GetClassFullName());
        writeXMLElement(stream, "level", characterClass->GetLevel());
        // The adjustment is attached only to the first class element that is written, and only
        // when it is not zero.
        if (first && adjustment != 0)
            writeXMLElement(stream, "adjustment", adjustment);
        first = false;
        writeXMLElement(stream, "exclass", characterClass->GetIsExClass() ? 1 : 0);
        endXMLElement(stream, "class");
    }
    endXMLElement(stream, "classes");
}

void WriteAbilities(DCharacter* character, QTextStream& stream)
{
    startXMLElement(stream, "abilities");
    for (int ability = 0; ability < kAbilityCount; ++ability) {
        startXMLElement(stream, "ability");
        writeXMLElement(stream, "name", kOutputAbilityNames[ability]);
        writeXMLElement(stream, "abbr", gModStrings[ability]);
        // An ability the creature does not have writes "--" for both its score and its modifier.
        if (character->IsNullAbility(ability)) {
            writeXMLElement(stream, "base", "--");
            writeXMLElement(stream, "modifier", "--");
        } else {
            const int score = character->GetAbilityStat(ability);
            writeXMLElement(stream, "base", QString::number(score));
            writeXMLElement(stream, "modifier", FCString::numberWithSign(DHandBook::GetAbilityModifier(score)));
        }
        endXMLElement(stream, "ability");
    }
    endXMLElement(stream, "abilities");
}

// The frame both documents share; the notes differ.
template <class Notes>
void WriteDocument(DCharacter* character, QTextStream& stream, const FCString& styleSheet, int number, bool composite,
                   const char* root, bool sortSpells, Notes writeNotes)
{
    if (character == nullptr)
        return;
    DOutputWaitCursor cursor;
    // Hundreds of lookups: one lock on the database for all of them, and a name asked again
    // (a spell in the lists, a type of every spell) is read once.
    odbc::ReadTransaction reading(DDatabase::GetConnection());
    DDatabase::LookupScope lookups;
    // Resets the writer's depth before the prologue, so the root element starts at depth 0
    // whatever was written before.
    xmlSetDepth(0);
    // Composite entries pass false here; a standalone document passes true.
    writeXMLPrologue(stream, styleSheet, !composite);
    startXMLElement(stream, root);
    writeXMLElement(stream, "valtor-version", kXMLVersionText);
    if (number != 0)
        writeXMLElement(stream, "number", number);
    // Position -2 marks the main creature. It is neither the familiar's position 0 nor an animal's
    // position counted from 1, and it has no owner.
    writeCharacterBodyXML(character, stream, sortSpells, -2, nullptr);
    writeNotes();
    endXMLElement(stream, root);
}

} // namespace

const DTemplateEffect* OutputTemplateEffectOfType(DCharacter* character, int type)
{
    // Effects are searched in array order, and effects that are not applied are skipped.
    FCPointerArray<DTemplateEffect>& effects = character->GetTemplateEffectArray();
    for (int i = 0; i < effects.GetSize(); ++i) {
        const DTemplateEffect* effect = effects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == type)
            return effect;
    }
    return nullptr;
}

void writeCharacterXML(DCharacter* character, QTextStream& stream, const FCString& styleSheet, int number, bool composite)
{
    // A character's spells are sorted whenever a sheet is named, even an empty name. Only a null
    // name leaves them unsorted.
    WriteDocument(character, stream, styleSheet, number, composite, "character", !styleSheet.isNull(), [&] {
        static const char* const notes[DCharacter::kTextCount] = {"appearance", "background", "journal",
                                                                  "campaign",   "reference",  "misc"};
        startXMLElement(stream, "notes");
        // The note names must stay in the order of the text indices, from 0 to kTextCount-1.
        for (int i = 0; i < DCharacter::kTextCount; ++i)
            writeXMLElement(stream, notes[i], character->GetText(i));
        endXMLElement(stream, "notes");
        bool started = false;
        for (int i = 0; i < character->GetAnimalCount(); ++i) {
            DChosenAnimal* animal = character->GetAnimalAtIndex(i);
            if (animal == nullptr)
                continue;
            if (!started) {
                startXMLElement(stream, "animals");
                started = true;
            }
            startXMLElement(stream, "animal");
            // The companion's own document may be missing: the element holds only its kind.
            const FCString kind = NameById(kTableTypesCompanion, int(animal->GetAnimalType()));
            if (!kind.isEmpty())
                writeXMLElement(stream, "animal-type", kind);
            DCharacter* creature = animal->GetAnimal();
            // Position 0 is the familiar's, whose numbers come from its master; other animals
            // follow it whatever their place.
            const int position = animal->GetAnimalType() == kAnimalFamiliar ? 0 : i + 1;
            // A companion that is the character itself is skipped, so the document does not write
            // its own body inside itself again.
            if (creature != nullptr && creature != character)
                writeCharacterBodyXML(creature, stream, false, position, character);
            endXMLElement(stream, "animal");
        }
        if (started)
            endXMLElement(stream, "animals");
    });
}

void writeMonsterXML(DCharacter* character, QTextStream& stream, const FCString& styleSheet, int number, bool composite)
{
    // A monster's spells are sorted only for "Character Sheet.xsl", with the name compared
    // case-insensitively.
    const bool sort = QString(styleSheet).compare(QStringLiteral("Character Sheet.xsl"), Qt::CaseInsensitive) == 0;
    WriteDocument(character, stream, styleSheet, number, composite, "monster", sort, [&] {
        static const char* const order[] = {"description", "combat", "special-attacks", "special-qualities", "society",
                                            "characters",  "misc"};
        DRace* race = character->GetRace();
        startXMLElement(stream, "notes");
        // The seven notes are the race's texts 0 to 6, in the order of the list above. Without a
        // race, each note is written empty.
        for (int i = 0; i < 7; ++i)
            writeXMLElement(stream, order[i], race != nullptr ? race->GetRaceText(i) : FCString(QStringLiteral("")));
        endXMLElement(stream, "notes");
    });
}

void writeCharacterBodyXML(DCharacter* character, QTextStream& stream, bool sortSpells, int position, DCharacter* owner)
{
    if (character == nullptr)
        return;
    DRace* race = character->GetRace();
    writeXMLElement(stream, "name", character->GetCharacterName());
    writeXMLElement(stream, "player", character->GetPlayerName());
    writeXMLElement(stream, "gender", NameById(kTableTypesGender, character->GetGender()));
    writeXMLElement(stream, "hair", character->GetHairInfo());
    writeXMLElement(stream, "eyes", character->GetEyeInfo());
    writeXMLElement(stream, "race", race != nullptr ? race->GetRaceName() : FCString(QStringLiteral("")));
    writeXMLElement(stream, "experience", character->GetCharacterStat(kStatExperience));
    // The options are written for each body, companions included. Within one lookup scope, the
    // loaded titles are queried only once.
    WriteOptions(stream);
    WriteMagicBonuses(character, stream);
    WriteTemplates(character, stream);
    writeXMLElement(stream, "favored-class", FavoredClass(race));
    writeXMLElement(stream, "experience-mulitple", DOutputValues::ExperienceMultiplier(character));
    writeXMLElement(stream, "portrait", PortraitPath(character));
    WriteSchoolsAndDiscipline(character, stream);
    int basePoints = 0, bonusPoints = 0;
    DOutputValues::PowerPoints(character, basePoints, bonusPoints);
    // The power-points element appears only when base or bonus is not zero. The sum is formed in
    // 64 bits, so adding two ints cannot overflow before DSaturate gets it.
    if (basePoints != 0 || bonusPoints != 0) {
        startXMLElement(stream, "power-points");
        writeXMLElement(stream, "total", DSaturate(qint64(basePoints) + bonusPoints));
        writeXMLElement(stream, "base", basePoints);
        writeXMLElement(stream, "bonus", bonusPoints);
        endXMLElement(stream, "power-points");
    }
    WriteDeity(character, stream);
    writeXMLElement(stream, "challenge-rating", DHandBook::BuildChallengeRatingString(DOutputValues::ChallengeRating(character)));
    const DAlignmentInfo* alignment = DDatabase::GetAlignmentInfo(character->GetAlignmentId());
    startXMLElement(stream, "alignment");
    writeXMLElement(stream, "name", alignment != nullptr ? alignment->GetAlignmentName() : FCString(QStringLiteral("")));
    writeXMLElement(stream, "abbr", alignment != nullptr ? alignment->GetAlignmentShortName() : FCString(QStringLiteral("")));
    endXMLElement(stream, "alignment");
    WriteSize(character, stream);
    WriteRaceInfo(character, stream);
    writeXMLElement(stream, "age", character->GetCharacterStat(kStatAge));
    // The order of these calls sets the order of the elements in the document that the style
    // sheets read.
    WriteHitDice(character, stream, position, owner);
    WriteHistory(character, stream);
    WriteClasses(character, stream);
    writeFeaturesXML(character, stream);
    WriteAbilities(character, stream);
    writeCombatXML(character, stream, position, owner);
    writeSkillsXML(character, stream, position, owner);
    writeCharacterPossessionsXML(character, stream, sortSpells);
}
