#pragma once

#include "editor/editor_export.h"
#include "System/FCObject.h"
#include "System/UIListItems.h"

#include <QUuid>

class DCharRaceBase;
class DChosenFeat;
class FeatItem;
class QAbstractButton;
class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// A chosen feat of the to list of a feat page: column 0 its description, column 1 its type.
// A record made for display only (a feat a template grants) belongs to its row.
class VALTOR_EDITOR_EXPORT ChosenFeatItem : public UIListViewItem
{
public:
    explicit ChosenFeatItem(QTreeWidget* view);
    ChosenFeatItem(const ChosenFeatItem&) = delete;
    ChosenFeatItem& operator=(const ChosenFeatItem&) = delete;
    ~ChosenFeatItem() override;

    DChosenFeat* GetChosenFeat() const { return mFeat; }
    // owned: the row keeps a reference of its own and releases it when it goes.
    void SetChosenFeat(DChosenFeat* feat, bool owned = false);
    bool OwnsChosenFeat() const { return mOwnedFeat != nullptr; }

private:
    DChosenFeat* mFeat = nullptr;
    FCRef<DChosenFeat> mOwnedFeat;
};

// The shared logic of the pages on which feats are chosen for a character or a race: the
// page owns the widgets and hands them out through the accessors; this fills the list of
// every feat with its usable state, the list of chosen feats, adds feats (normal, bonus,
// epic, epic bonus; through the target picker where a feat needs targets), removes them and
// keeps the buttons' enabled states current.
class VALTOR_EDITOR_EXPORT FeatFrame
{
public:
    FeatFrame() = default;
    FeatFrame(const FeatFrame&) = delete;
    FeatFrame& operator=(const FeatFrame&) = delete;
    virtual ~FeatFrame();

    // The ids of the add buttons beside Add and Remove (formparts::kActionAdd, kActionRemove) in
    // the action group: bonus, epic and epic bonus feats.
    static constexpr int kActionAddBonus = 3;
    static constexpr int kActionAddEpic = 4;
    static constexpr int kActionAddEpicBonus = 5;

    virtual QWidget* GetWidget() = 0;
    virtual QTreeWidget* GetFromList() = 0;
    virtual QTreeWidget* GetToList() = 0;
    virtual QCheckBox* GetEnforcePrereqCheckBox() = 0;
    virtual QAbstractButton* GetAddButton() = 0;
    virtual QAbstractButton* GetRemoveButton() = 0;
    virtual QAbstractButton* GetAddBonusButton() = 0;
    virtual QAbstractButton* GetAddEpicButton() = 0;
    virtual QAbstractButton* GetAddEpicBonusButton() = 0;
    virtual QUuid GetClassGuid() = 0;
    virtual DCharRaceBase* GetCharRaceBase() = 0;
    virtual bool IsCharacter() = 0;
    virtual void UpdatePoints() {}
    // Remaining normal, bonus, epic and epic-bonus feat points.
    virtual void GetFeatPoints(int& normal, int& bonus, int& epic, int& epicBonus);

    void FillFeatList();
    // Mode 0 every row, 1 the rows now usable, 2 the rows now unusable.
    void UpdateFromListStates(int mode);
    void FillChosenList();
    void UpdateActionButtons();
    void PickFeatTargets(FeatItem* item, bool bonus, bool epic);
    void AddChosenFeatToList(DChosenFeat* feat, bool displayOnly = false);
    int GetFeatHelpId();
    void SetHelpFeat(const QUuid& feat) { mHelpFeat = feat; }
    QUuid GetHelpFeat() const { return mHelpFeat; }

    // The page's slots forward here.
    void PerformAction(int id);
    void FromItemSelected(QTreeWidgetItem* item);
    void ToItemSelected(QTreeWidgetItem* item);
    void EnforcePrereqChanged(bool checked);

    // Set while a removal notifies the window, so the list is not re-evaluated half way.
    static bool mBlockStateUpdates;

protected:
    void AddSelectedFeat(bool bonus, bool epic);
    void AddFeatForItem(FeatItem* item, bool bonus, bool epic);
    void RemoveSelectedFeat();

private:
    QUuid mHelpFeat;
};
