#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/records/DCoinData.h"
#include "core/records/DIntelligentPower.h"
#include "core/records/DRulesTypes.h"

#include <QUuid>

class DChosenLanguage;
class QTreeWidgetItem;

// The mind of an intelligent magic item: mental scores, alignment, how it communicates, the
// languages it speaks, its primary abilities and extraordinary powers, an optional special
// purpose with its powers, and what the intelligence adds to the item's price. The ids are
// rows of the intelligent-item lookup tables.
class VALTOR_CORE_EXPORT DIntelligentData : public FCObject
{
    FC_DECLARE_DYNAMIC(DIntelligentData)

public:
    using LanguageMap = FCPointerMap<QUuid, DChosenLanguage>;
    using PowerArray = FCPointerArray<DIntelligentPower>;
    // The communication mode that adds to the ego.
    static constexpr int kCommunicationTelepathy = 4;

    DIntelligentData();
    // Languages and powers are cloned: the copy shares nothing with other.
    DIntelligentData(const DIntelligentData& other);
    DIntelligentData& operator=(const DIntelligentData& other);
    ~DIntelligentData() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    // Intelligence, Wisdom and Charisma only; any other ability reads 0 and cannot be set.
    int GetAbilityStat(DAbilityStatType ability) const;
    void SetAbilityStat(DAbilityStatType ability, int score);

    int GetAlignmentId() const { return mAlignmentId; }
    void SetAlignmentId(int id) { mAlignmentId = id; }
    int GetPurposeId() const { return mPurposeId; }
    void SetPurposeId(int id) { mPurposeId = id; }
    bool GetCanReadLanguages() const { return mCanReadLanguages; }
    void SetCanReadLanguages(bool can) { mCanReadLanguages = can; }
    bool GetCanReadMagic() const { return mCanReadMagic; }
    void SetCanReadMagic(bool can) { mCanReadMagic = can; }
    DCoinData& GetCost() { return mCost; }
    const DCoinData& GetCost() const { return mCost; }
    void SetCost(const DCoinData& cost) { mCost = cost; }

    // Stored under the language's GUID, retained; callers add each language once.
    void AddLanguage(DChosenLanguage* language);
    void RemoveLanguage(const QUuid& language);
    void RemoveAllLanguages();
    DChosenLanguage* GetLanguagePointer(const QUuid& language) const;
    LanguageMap& GetLanguageMap() { return mLanguages; }
    // Walks the languages with the map's own cursor: a null *object starts again. False
    // after the last language.
    bool NextLanguageObject(FCObject** object);

    // Add appends even an id already present; Remove drops the first equal id.
    void AddCommunication(int id) { mCommunication.Add(id); }
    void RemoveCommunication(int id) { mCommunication.Remove(id); }
    void RemoveAllCommunication() { mCommunication.RemoveAll(); }
    bool HasCommunication(int id) const { return mCommunication.Find(id) >= 0; }
    FCArray<int>& GetCommunicationArray() { return mCommunication; }

    void AddAbility(int id) { mAbilities.Add(id); }
    void RemoveAbility(int id) { mAbilities.Remove(id); }
    void RemoveAllAbilities() { mAbilities.RemoveAll(); }
    bool HasAbility(int id) const { return mAbilities.Find(id) >= 0; }
    FCArray<int>& GetAbilityArray() { return mAbilities; }

    void AddPurposePower(int id) { mPurposePowers.Add(id); }
    void RemovePurposePower(int id) { mPurposePowers.Remove(id); }
    void RemoveAllPurposePowers() { mPurposePowers.RemoveAll(); }
    bool HasPurposePower(int id) const { return mPurposePowers.Find(id) >= 0; }
    FCArray<int>& GetPurposePowerArray() { return mPurposePowers; }

    // A new power with count 1, held by the array alone.
    void AddPower(int id, DFrequencyType frequency, int data);
    // The first power with that id, or null.
    DIntelligentPower* GetPower(int id) const;
    void RemovePower(int id);
    void RemoveAllPowers();
    PowerArray& GetPowerArray() { return mPowers; }

    int GetEgo() const;
    // "Int %d Wis %d Cha %d".
    FCString GetDescription() const;
    // An opened "Intelligent Stats" row under parent, with one row per trait under it.
    void AddSubItem(QTreeWidgetItem* parent, int ego) const;
    // The short HTML text of the item's print: alignment, scores with the ego,
    // communication, languages and reading, each line ending in "<br>".
    void GetPrintCoreText(int ego, FCString& text) const;

private:
    void CopyFrom(const DIntelligentData& other);
    // The descriptions of the languages, in key order.
    QStringList LanguageDescriptions() const;

    int mInt = 8;
    int mWis = 8;
    int mCha = 8;
    int mAlignmentId = 4;
    LanguageMap mLanguages;
    FCArray<int> mCommunication;
    FCArray<int> mAbilities;
    PowerArray mPowers;
    int mPurposeId = -1;
    FCArray<int> mPurposePowers;
    bool mCanReadLanguages = false;
    bool mCanReadMagic = false;
    DCoinData mCost;
};
