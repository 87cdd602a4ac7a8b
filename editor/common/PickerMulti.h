#pragma once

#include "editor/editor_export.h"
#include "System/FCContainers.h"
#include "System/FCString.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/PickerMultiBase.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRulesTypes.h"
#include "core/rules/DFeatTargetPicker.h"

#include <QUuid>

class DCharacter;
class DCharacterClass;
class DChosenFeature;
class DChosenFeatureBase;
class DFeatInfo;
class DTargetData;
class DWeaponInfo;
class DWondrousInfo;
class FeatItem;
class QTreeWidget;
class QTreeWidgetItem;
class UIListViewItem;

// The multi-choice picker: the user moves candidates from the from list into the to list
// within a point budget. A pick type tells the kinds of choice apart (SetupForPickType);
// pick type 10 picks the targets of one feat (SetupForPickFeatTarget). In pick types 4 to 8,
// 11, 12, 14 and 15 every Add and Remove changes the character at once; Cancel undoes those
// of 4, 5, 6, 8, 11 and 12. A closed dialog keeps its lists and may be run again.
class VALTOR_EDITOR_EXPORT PickerMulti : public PickerMultiBase
{
    Q_OBJECT

public:
    // style: the window style number of GetStyle.
    PickerMulti(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0, int style = 15);
    ~PickerMulti() override;

    // classPointer is read by pick type 15 only; the others find their class themselves.
    void SetupForPickType(DPickTargetValues& values, DCharacterClass* classPointer);
    void SetupForPickFeatTarget(DPickFeatTargetValues& values);

    QTreeWidget* GetToList() const { return mToList; }
    QTreeWidget* GetFromList() const { return mFromList; }
    // Pick type 3: the targets chosen so far (the dialog holds one reference each).
    FCPointerArray<DTargetData>& GetTargetDataArray() { return mTargetDataArray; }
    QObject* qObject() { return this; }

    int GetPickType() const { return mPickType; }
    int GetPointsLeft() const { return mPointsLeft; }

    // The first four bytes of a target sub GUID that marks a weapon target.
    static QUuid WeaponSubTarget();

public slots:
    void accept() override;
    void reject() override;
    void FromItemSelected(QTreeWidgetItem* item) override;
    void FromListDoubleClick() override;
    void ToListDoubleClick() override;
    void PerformAction(int id) override;
    void ToItemSelected(QTreeWidgetItem* item) override;

protected:
    // Shared by every pick type.
    int UpdatePoints();
    void UpdateActionButtons();
    void UpdateFromList();
    void AddSelectedTarget();
    void RemoveSelectedTarget();
    void RemoveAllTargets();
    void BackupChosenFeaturesInGroup();
    void RestoreChosenFeaturesInGroup();
    void RemoveAllChosenFeatures();
    void FillListWithFeatureGroup(QTreeWidget* list);
    void AddTarget(DTargetData* target);
    DTargetData* AddTargetData(int target, int targetSub, int extraData, const FCString& text);
    void ModifyChosenEnemy(DChosenFeatureBase* feature, bool increase);
    void AddClassSkillToList(const QUuid& skill, const QUuid& subSkill);
    void AddFeatTargetToList(FeatItem* item);
    bool HasFeatItem(const QUuid& feat, const QUuid& target, const QUuid& targetSub) const;
    FeatItem* CreateFeatItem(QTreeWidget* list, DFeatInfo* feat, const QUuid& target, const QUuid& targetSub,
                             const FCString& text);
    FeatItem* CreateFeatItem(QTreeWidgetItem* parent, DFeatInfo* feat, const QUuid& target, const QUuid& targetSub,
                             const FCString& text);

    // Pick types (Add and Remove of the class features go through these).
    void FillFromListWithRangerEnemies();
    void FillFromListWithRogueSpecials();
    void FillFromListWithBardWeaponProfs();
    void FillFromListWithLoremasterSecrets();
    void FillFromListWithSimpleItems();
    void FillFromListWithRacialWeapons();
    void FillFromListWithSkills();
    void FillToListWithClassSkills();
    void FillToListWithFavoredEnemies();
    void FillFromListWithDynamicGroups();
    void FillToListWithDynamicGroups();
    void FillFromListWithMetamagic();
    void BuildCurrentWondrousTargetList(DWondrousInfo* item);
    void FillToListWithTargets();
    void UpdateFromListWithFeatures();
    void UpdateFromListWithClassSkills();
    void UpdateFromListWithMetamagic(QTreeWidgetItem* first);

    // Feat targets.
    void AddFeatTargetOffense();
    void AddProfWeaponsAndAttacks(bool finesseOnly);
    void BuildProfWeaponArray();
    void AddStandardWeaponFeatTargets();
    void AddAttackFeatTargets();
    void AddWeapons(int skillType);
    void AddWeaponFeatItems(const QUuid& baseFeat, const QUuid& required1, const QUuid& required2);
    void AddFeatTargetSkills();
    void AddFeatTargetSchools();
    void AddFeatTargetDisciplines();
    void AddFeatTargetKnownSpells();
    void AddFeatTargetFeatType(DFeatType type, bool fromCharacter);
    void AddFeatTargetMaxSpellLevel(const QUuid& unused);
    void AddFeatTargetMaxSpellLevelKnown(int offset);
    void AddFeatTargetsFromTable(int table);
    void AddFeatTargetsFromTable(int table, const FCString& condition, int multiplier);
    void AddFeatTargetCasterClass();
    void UpdateFromListWithFeatTargets();

private:
    // A class feature added or removed the way the pick type does it.
    void GiveFeature(FCShared<DChosenFeature> feature);
    void TakeFeature(DChosenFeature* feature);
    void AddWeaponRow(DWeaponInfo* weapon);
    void AddSchoolLikeTargets(int table, const char* columns, const QUuid& required);
    DCharacter* FeatCharacter() const;

    int mPickType = 0;
    DCharacter* mCharacter = nullptr;
    DCharacterClass* mCharacterClass = nullptr;
    int mFeatureGroup = 0;
    // Pick type 3: the targets chosen so far.
    FCPointerArray<DTargetData> mTargetDataArray{kFCCounting};
    // Pick type 10: the weapons the character is proficient with.
    FCPointerArray<DWeaponInfo> mProfWeaponArray{kFCCounting};
    FCPointerArray<DChosenFeature> mBackupFeatures{kFCCounting};
    DPickFeatTargetValues mFeatTargetValues;
    int mPointsLeft = 0;
    QUuid mGroupGuid;
    // Favoured enemies made for the to list that the character does not hold (pick type 14).
    FCPointerArray<DChosenFeature> mShownFeatures{kFCCounting};
};
