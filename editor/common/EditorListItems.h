#pragma once

// The editor's list rows: each carries the record or value it shows, so a page goes from the
// selected row back to the character's feat, spell, item, attack or history entry without a
// lookup. Pointer members are not owned unless said "retained": then setting another pointer
// releases the old one and retains the new one, and the row's deletion releases it.

#include "editor/editor_export.h"
#include "System/FCString.h"
#include "System/UIListItems.h"
#include "editor/common/PlainTextRow.h"
#include "core/character/DChosenFeature.h"
#include "core/records/DCoinData.h"
#include "core/records/DMagicSpecialAbility.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesTypes.h"
#include "core/records/DSpellBase.h"
#include "core/records/DTargetData.h"

#include <QList>
#include <QUuid>

#include <array>
#include <memory>

class DAttackInfo;
class DCharHistory;
class DChosenAnimal;
class DChosenItem;
class DChosenSkill;
class DChosenSpell;
class DFeatInfo;
class DFileObject;
class DItem;
class DItemInfo;
class DTableItem;
class UIDocWindowBase;

class VALTOR_EDITOR_EXPORT BonusItem : public UIListViewGuidItem
{
public:
    explicit BonusItem(QTreeWidget* view) : UIListViewGuidItem(view) {}

    void SetBonus(int bonus) { mBonus = bonus; }
    int GetBonus() const { return mBonus; }

private:
    int mBonus = -1;
};

// A special ability of a custom magic item being picked.
class VALTOR_EDITOR_EXPORT MagicSpecialAbilityItem : public UIListViewItem
{
public:
    explicit MagicSpecialAbilityItem(QTreeWidget* view) : UIListViewItem(view) {}

    void SetAbilityType(int type) { mAbility.SetType(type); }
    int GetAbilityType() const { return mAbility.GetType(); }
    void SetAbilityBonus(int bonus) { mAbility.SetBonus(bonus); }
    int GetAbilityBonus() const { return mAbility.GetBonus(); }
    void SetAbilityCategory(int category) { mAbility.SetCategory(category); }
    int GetAbilityCategory() const { return mAbility.GetCategory(); }
    void SetAbilityRank(int rank) { mAbility.SetRank(rank); }
    int GetAbilityRank() const { return mAbility.GetRank(); }
    // The weapon type of "[Table 8-15 and 8-16 Special Abilities]".
    void SetAbilityWeaponType(int type) { mWeaponType = type; }
    int GetAbilityWeaponType() const { return mWeaponType; }
    void SetAbilityOppostiteCategory(int category) { mOppositeCategory = category; }
    int GetAbilityOppostiteCategory() const { return mOppositeCategory; }
    void SetAbilityFlags(int flags) { mAbilityFlags = flags; }
    int GetAbilityFlags() const { return mAbilityFlags; }
    DMagicSpecialAbility* GetMagicSpecialAbility() { return &mAbility; }

private:
    DMagicSpecialAbility mAbility;
    int mWeaponType = 0;
    int mOppositeCategory = 0;
    int mAbilityFlags = 0;
};

class VALTOR_EDITOR_EXPORT TargetDataItem : public UIListViewGuidItem, public DTargetDataBase
{
public:
    explicit TargetDataItem(QTreeWidget* view) : UIListViewGuidItem(view) {}
};

class VALTOR_EDITOR_EXPORT AttackItem : public UIListViewItem
{
public:
    explicit AttackItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit AttackItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}
    AttackItem(QTreeWidget* view, QTreeWidgetItem* after) : UIListViewItem(view, after) {}
    AttackItem(QTreeWidgetItem* parent, QTreeWidgetItem* after) : UIListViewItem(parent, after) {}

    void SetAttackInfo(DAttackInfo* attack) { mAttack = attack; }
    DAttackInfo* GetAttackInfo() const { return mAttack; }
    void SetGroup(int group) { mGroup = group; }
    int GetGroup() const { return mGroup; }

private:
    DAttackInfo* mAttack = nullptr;
    int mGroup = 0;
};

// An item offered for purchase or pick; column 1 sorts by its copper cost.
class VALTOR_EDITOR_EXPORT PickItem : public UIListViewItem
{
public:
    explicit PickItem(QTreeWidget* view) : UIListViewItem(view) { Initialize(); }
    explicit PickItem(QTreeWidgetItem* parent) : UIListViewItem(parent) { Initialize(); }

    void SetItem(DItemType type, const QUuid& guid)
    {
        mItemType = type;
        mItemGuid = guid;
    }
    void SetCost(const DCoinData& cost);
    DCoinData& GetCost() { return mCost; }
    QUuid GetItemGuid() const { return mItemGuid; }
    DItemType GetItemType() const { return mItemType; }

    QString key(int column, bool ascending) const override;

protected:
    void SetCopperCost(int cost) { mCopperCost = cost; }
    // New rows stand for item type 1 until SetItem.
    void Initialize() { mItemType = DItemType(1); }

private:
    int mCopperCost = 0;
    DItemType mItemType = DItemType(1);
    QUuid mItemGuid;
    DCoinData mCost;
};

// An item the character or a hoard holds (retained); column 1 sorts by its copper cost.
class VALTOR_EDITOR_EXPORT ChosenItem : public UIListViewGuidItem
{
public:
    explicit ChosenItem(QTreeWidget* view) : UIListViewGuidItem(view) { Initialize(); }
    explicit ChosenItem(QTreeWidgetItem* parent) : UIListViewGuidItem(parent) { Initialize(); }
    ChosenItem(const ChosenItem&) = delete;
    ChosenItem& operator=(const ChosenItem&) = delete;
    ~ChosenItem() override;

    void SetItem(DItem* item);
    DItem* GetItem() const { return mItem; }
    void SetCopperCost(int cost) { mCopperCost = cost; }
    int GetCopperCost() const { return mCopperCost; }

    QString key(int column, bool ascending) const override;

protected:
    void Initialize()
    {
        mItem = nullptr;
        mCopperCost = 0;
    }

private:
    int mCopperCost = 0;
    DItem* mItem = nullptr;
};

// A coin amount or item of a treasure hoard.
class VALTOR_EDITOR_EXPORT TreasureItem : public ChosenItem
{
public:
    explicit TreasureItem(QTreeWidget* view) : ChosenItem(view) { Initialize(); }
    explicit TreasureItem(QTreeWidgetItem* parent) : ChosenItem(parent) { Initialize(); }

    void SetCoinData(const DCoinData& coins);
    DCoinData& GetCoinData() { return mCoinData; }

protected:
    void Initialize() {}

private:
    DCoinData mCoinData;
};

class VALTOR_EDITOR_EXPORT CharHistoryItem : public UIListViewItem
{
public:
    explicit CharHistoryItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit CharHistoryItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}
    CharHistoryItem(QTreeWidget* view, QTreeWidgetItem* after) : UIListViewItem(view, after) {}
    CharHistoryItem(QTreeWidgetItem* parent, QTreeWidgetItem* after) : UIListViewItem(parent, after) {}

    void SetHistory(DCharHistory* history) { mHistory = history; }
    DCharHistory* GetHistory() const { return mHistory; }

private:
    DCharHistory* mHistory = nullptr;
};

// The item part of the inventory rows: the record and the item, both retained.
class VALTOR_EDITOR_EXPORT InventoryItemBase
{
public:
    InventoryItemBase() = default;
    InventoryItemBase(const InventoryItemBase&) = delete;
    InventoryItemBase& operator=(const InventoryItemBase&) = delete;
    virtual ~InventoryItemBase();

    void SetCopperCost(int cost) { mCopperCost = cost; }
    int GetCopperCost() const { return mCopperCost; }
    void SetItemInfo(DItemInfo* info);
    DItemInfo* GetItemInfo() const { return mItemInfo; }
    void SetItem(DItem* item);
    DItem* GetItem() const { return mItem; }
    // The item when it is one the character holds, else null.
    DChosenItem* GetChosenItem() const;
    void SetInvItemFlags(unsigned flags) { mInvItemFlags = flags; }
    unsigned GetInvItemFlags() const { return mInvItemFlags; }
    void AddInvItemFlag(unsigned flags) { mInvItemFlags |= flags; }
    void RemoveInvItemFlag(unsigned flags) { mInvItemFlags &= ~flags; }
    bool HasInvItemFlag(unsigned flags) const { return (mInvItemFlags & flags) != 0; }

private:
    int mCopperCost = 0;
    DItemInfo* mItemInfo = nullptr;
    DItem* mItem = nullptr;
    unsigned mInvItemFlags = 0;
};

class VALTOR_EDITOR_EXPORT InventoryItem : public UIListViewGuidItem, public InventoryItemBase, public PlainTextRow
{
public:
    explicit InventoryItem(QTreeWidget* view) : UIListViewGuidItem(view) {}
    explicit InventoryItem(QTreeWidgetItem* parent) : UIListViewGuidItem(parent) {}

    // Sets a column's text as setText does, without a value made for it when the row keeps it
    // inline.
    void SetCellText(int column, const QString& text);
    bool PlainCellText(int column, QString& text) const override;

    QString key(int column, bool ascending) const override;
    // Column 1 by copper price, the others by their texts with numbers by value, then by name.
    bool operator<(const QTreeWidgetItem& other) const override;
    // The rows of one list share its columns' alignment instead of each storing its own (a
    // value and a change signal per cell); a column's own alignment set on the row wins.
    void SetColumnAlignments(std::shared_ptr<const QList<Qt::Alignment>> alignments)
    {
        mColumnAlignments = std::move(alignments);
    }
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

private:
    // Whether the row keeps the column's text inline: apart from its list, and holding none of
    // its own there.
    bool KeepsApart(int column) const;
    void KeepApart(int column, const QString& text);

    std::shared_ptr<const QList<Qt::Alignment>> mColumnAlignments;
    // The name and price of a row made apart from its list (null where none), kept here rather
    // than as the item's values, which cost an allocation and a lookup each. A text set on a
    // row in a list is the item's own, so that the list hears of the change as usual.
    std::array<QString, 2> mApartTexts;
    // Whether anything but a text was ever set on the row: its cells are then not known to be
    // plain text.
    bool mOtherData = false;
};

// An inventory row with a check box (equipped or not).
class VALTOR_EDITOR_EXPORT EquipInventoryItem : public UICheckListViewItem, public InventoryItemBase
{
public:
    static constexpr int kRtti = 12500;

    EquipInventoryItem(QTreeWidget* view, const QString& text, CheckType type) : UICheckListViewItem(view, text, type) {}
    EquipInventoryItem(QTreeWidgetItem* parent, const QString& text, CheckType type) : UICheckListViewItem(parent, text, type) {}

    virtual int rtti() const { return kRtti; }
    // Column 1 by copper cost, the others by their texts.
    virtual QString key(int column, bool ascending) const;
    // As an InventoryItem sorts.
    bool operator<(const QTreeWidgetItem& other) const override;
};

class VALTOR_EDITOR_EXPORT OffenseItem : public UIListViewItem
{
public:
    explicit OffenseItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit OffenseItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}
    OffenseItem(QTreeWidget* view, QTreeWidgetItem* after) : UIListViewItem(view, after) {}
    OffenseItem(QTreeWidgetItem* parent, QTreeWidgetItem* after) : UIListViewItem(parent, after) {}

    void SetOffenseItem(const DOffenseItem& entry) { mOffense = entry; }
    DOffenseItem& GetOffenseItem() { return mOffense; }
    void AddOffenseFlag(quint32 flags) { mOffense.AddOffenseFlag(flags); }
    void RemoveOffenseFlag(quint32 flags) { mOffense.RemoveOffenseFlag(flags); }
    // The row's own flags, apart from the entry's.
    void AddFlags(unsigned flags) { mFlags |= flags; }
    bool HasFlag(unsigned flags) const { return (mFlags & flags) != 0; }
    void SetGroup(int group) { mGroup = group; }
    int GetGroup() const { return mGroup; }

private:
    DOffenseItem mOffense;
    int mGroup = 0;
    unsigned mFlags = 0;
};

// A spell of a list to pick from; columns 1 and 2 sort by their text, then by the name.
class VALTOR_EDITOR_EXPORT SpellItem : public UIListViewGuidItem, public DSpellBase
{
public:
    explicit SpellItem(QTreeWidget* view) : UIListViewGuidItem(view) {}

    void SetSchoolId(const QUuid& school) { mSchool = school; }
    QUuid GetSchoolId() const { return mSchool; }
    void SetDomainId(const QUuid& domain) { mDomain = domain; }
    QUuid GetDomainId() const { return mDomain; }

    QString key(int column, bool ascending) const override;

private:
    QUuid mSchool;
    QUuid mDomain;
};

// A known spell of the character, or under it one of its metamagic feats (no spell).
class VALTOR_EDITOR_EXPORT ChosenSpellItem : public UIListViewItem
{
public:
    explicit ChosenSpellItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit ChosenSpellItem(ChosenSpellItem* parent) : UIListViewItem(parent) {}

    void SetChosenSpell(DChosenSpell* spell) { mSpell = spell; }
    DChosenSpell* GetChosenSpell() const { return mSpell; }

    QString key(int column, bool ascending) const override;

private:
    DChosenSpell* mSpell = nullptr;
};

class VALTOR_EDITOR_EXPORT FileObjectItem : public UIListViewItem
{
public:
    explicit FileObjectItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit FileObjectItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}

    void SetFileObject(DFileObject* document) { mFileObject = document; }
    DFileObject* GetFileObject() const { return mFileObject; }

private:
    DFileObject* mFileObject = nullptr;
};

class VALTOR_EDITOR_EXPORT AnimalItem : public UIListViewItem
{
public:
    explicit AnimalItem(QTreeWidget* view) : UIListViewItem(view) {}

    void SetAnimal(DChosenAnimal* animal) { mAnimal = animal; }
    DChosenAnimal* GetAnimal() const { return mAnimal; }

private:
    DChosenAnimal* mAnimal = nullptr;
};

// A class feature being offered; column 1 sorts by the row's data.
class VALTOR_EDITOR_EXPORT FeatureItem : public UIListViewItem, public DChosenFeatureBase
{
public:
    explicit FeatureItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit FeatureItem(FeatureItem* parent) : UIListViewItem(parent) {}

    QString key(int column, bool ascending) const override;
};

class VALTOR_EDITOR_EXPORT ChosenFeatureItem : public UIListViewItem
{
public:
    explicit ChosenFeatureItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit ChosenFeatureItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}

    void SetChosenFeature(DChosenFeature* feature) { mFeature = feature; }
    DChosenFeature* GetChosenFeature() const { return mFeature; }
    void SetCount(int count) { mCount = count; }
    int GetCount() const { return mCount; }

private:
    DChosenFeature* mFeature = nullptr;
    int mCount = 1;
};

// A document window of the host's window list.
class VALTOR_EDITOR_EXPORT DocWindowItem : public UIListViewItem
{
public:
    explicit DocWindowItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit DocWindowItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}

    void SetDocWindow(UIDocWindowBase* window) { mWindow = window; }
    UIDocWindowBase* GetDocWindow() const { return mWindow; }
    // True when the window shows that file, letter case aside.
    bool MatchesFileName(const FCString& fileName) const;

private:
    UIDocWindowBase* mWindow = nullptr;
};

// A row whose columns 0 to 7 sort by a number given with the text (-1: by the text).
class VALTOR_EDITOR_EXPORT SortListItem : public FileObjectItem
{
public:
    static constexpr int kSortColumns = 8;

    explicit SortListItem(QTreeWidget* view) : FileObjectItem(view) {}
    explicit SortListItem(QTreeWidgetItem* parent) : FileObjectItem(parent) {}

    using QTreeWidgetItem::setText;
    // Columns outside 0 to 7 get the text and keep sorting by it.
    virtual void setText(int column, const QString& text, int value);
    QString key(int column, bool ascending) const override;

private:
    int mSortValues[kSortColumns] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// A table result with how often it came up.
class VALTOR_EDITOR_EXPORT SortCountListItem : public SortListItem
{
public:
    explicit SortCountListItem(QTreeWidget* view) : SortListItem(view) {}
    explicit SortCountListItem(QTreeWidgetItem* parent) : SortListItem(parent) {}

    void setItem(DTableItem* item) { mTableItem = item; }
    DTableItem* getItem() const { return mTableItem; }
    void setCount(int count) { mCount = count; }
    int Count() const { return mCount; }

private:
    DTableItem* mTableItem = nullptr;
    int mCount = 0;
};

// A monster race: column 1 sorts by the type (of its first child when it has children) and
// then the name, column 2 by the number it shows.
class VALTOR_EDITOR_EXPORT MonsterRaceItem : public FileObjectItem
{
public:
    explicit MonsterRaceItem(QTreeWidget* view) : FileObjectItem(view) {}
    explicit MonsterRaceItem(QTreeWidgetItem* parent) : FileObjectItem(parent) {}

    QString key(int column, bool ascending) const override;
};

class VALTOR_EDITOR_EXPORT SkillItem : public UIListViewItem
{
public:
    explicit SkillItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit SkillItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}

    void SetSkillGuid(const QUuid& skill) { mSkill = skill; }
    QUuid GetSkillGuid() const { return mSkill; }
    void SetSubSkillGuid(const QUuid& subSkill) { mSubSkill = subSkill; }
    QUuid GetSubSkillGuid() const { return mSubSkill; }
    void SetChosenSkill(DChosenSkill* skill) { mChosenSkill = skill; }
    DChosenSkill* GetChosenSkill() const { return mChosenSkill; }
    // The row heads a skill with sub-skills.
    void SetIsMultiSkillHeader(bool header) { mMultiSkillHeader = header; }
    bool GetIsMultiSkillHeader() const { return mMultiSkillHeader; }
    // The class for which the skill is a class skill.
    void SetClassGuid(const QUuid& classGuid) { mClass = classGuid; }
    QUuid GetClassGuid() const { return mClass; }

private:
    QUuid mSkill;
    QUuid mSubSkill;
    DChosenSkill* mChosenSkill = nullptr;
    bool mMultiSkillHeader = false;
    QUuid mClass;
};

// A feat, or a feat with a target, being offered.
class VALTOR_EDITOR_EXPORT FeatItem : public UIListViewItem
{
public:
    explicit FeatItem(QTreeWidget* view) : UIListViewItem(view) {}
    explicit FeatItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}

    DFeatInfo* GetFeatInfo() const { return mFeat; }
    void SetFeatInfo(DFeatInfo* feat) { mFeat = feat; }
    // A group row of the picker.
    bool IsHeader() const { return mHeader; }
    void SetHeader(bool header) { mHeader = header; }
    QUuid GetTargetGuid() const { return mTarget; }
    void SetTargetGuid(const QUuid& target) { mTarget = target; }
    QUuid GetSubGuid() const { return mTargetSub; }
    void SetSubGuid(const QUuid& targetSub) { mTargetSub = targetSub; }
    // An int in the sub GUID's first four bytes (the picker keeps spell levels there).
    void SetSubLong(int value) { mTargetSub.data1 = uint(value); }
    bool IsBonus() const { return mBonus != 0; }
    void SetBonus(bool bonus) { mBonus = bonus ? 1 : 0; }
    bool IsEpic() const { return mEpic != 0; }
    void SetEpic(bool epic) { mEpic = epic ? 1 : 0; }
    // Open only as a bonus feat of the class: the class takes its prerequisites away (a monk's
    // Deflect Arrows) while they are not met.
    bool IsBonusOnly() const { return mBonusOnly; }
    void SetBonusOnly(bool only) { mBonusOnly = only; }
    // Open as a bonus feat of the class now: offered at this level, its pick not made.
    bool IsBonusOpen() const { return mBonusOpen; }
    void SetBonusOpen(bool open) { mBonusOpen = open; }

private:
    DFeatInfo* mFeat = nullptr;
    bool mBonusOnly = false;
    bool mBonusOpen = true;
    bool mHeader = false;
    QUuid mTarget;
    QUuid mTargetSub;
    quint8 mBonus = 0;
    quint8 mEpic = 0;
};
