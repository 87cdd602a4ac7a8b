#pragma once

#include "editor/editor_export.h"
#include "System/FCObject.h"
#include "editor/character/CharDialogBase.h"

#include <QUuid>

class CharHistoryItem;
class DCharHistory;
class DCharacter;
class DRace;
class QObject;
class UIListViewGuidItem;
enum DCreatureClassType : int;

// Builds the race, alignment and class levels of a character: a new one (mode 0, the host's
// File > New Character) or one more level of the character being edited (mode 1, the
// experience page's Level Up). Applies the multi-classing rules, the class caps, the maximum
// character level and the class prerequisites to what it offers.
class VALTOR_EDITOR_EXPORT CharDialog : public CharDialogBase
{
    Q_OBJECT

public:
    CharDialog(QWidget* parent, const char* name, bool modal, int flags);
    ~CharDialog() override;

    // A null character makes a new one; otherwise the given one is retained and edited in place.
    void Setup(int mode, DCharacter* character);
    // Not retained for the caller.
    DCharacter* GetCharacter() const { return mCharacter.get(); }
    QObject* qObject() { return this; }

    // Where the class debug listing is appended: a log in the user's cache folder.
    static QString DebugLogPath();

public slots:
    void FromItemSelected(QTreeWidgetItem* item);
    void ToItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);
    void RaceFilterChanged(int);
    void RaceChanged(int);
    void AlignmentChanged(int);
    void ClickAddItem(QTreeWidgetItem* item);
    void ClickRemoveItem(QTreeWidgetItem* item);
    void showRequirements();
    void reject() override;
    void EnforcePrereqChanged(bool);
    void FromItemHelp(QTreeWidgetItem* item);
    void ToItemHelp(QTreeWidgetItem* item);

protected:
    void accept() override;

    void FillRaceFilter() {}
    void FillRaceCombo();
    void FillFromList();
    void AddClasses(UIListViewGuidItem* header, DCreatureClassType classType);
    void FillToList();
    void UpdateToList();
    void UpdateActionButtons();
    void UpdateFromList(bool recheck);
    void UpdateFromItem(QTreeWidgetItem* first, bool recheck, bool advanceOnly);
    void AddSelection();
    void RemoveSelection();
    DCharHistory* GetSelectedCharHistory() const;
    void SetActiveCharHistory(DCharHistory* entry) { mActiveHistory = entry; }
    void FillAlignment();
    void UpdateTotalLevel();
    void BuildRequirementString(const QUuid& classGuid, const QString& className, bool show);
    bool AddBonusCasterInfo(const QUuid& classGuid, int classLevel, DCharHistory* entry);
    void ItemHelp(UIListViewGuidItem* item);
    void ItemHelp(CharHistoryItem* item);
    void ItemHelp(const QUuid& classGuid);
    void AddRaceAdvanceClass(DRace* race);
    bool OnlyAllowAdvanceClass() const;
    // Asks which of several spell-casting classes takes a bonus caster level; null when none.
    virtual QUuid ChooseBonusCasterClass(const QList<QUuid>& candidates);

private:
    void JudgeClassRow(UIListViewGuidItem* row, bool recheck, bool advanceOnly);
    UIListViewGuidItem* SelectedFromRow() const;
    CharHistoryItem* SelectedToRow() const;
    void SelectAlignment(int alignmentId);

    qint16 mAddedCount = 0;
    qint16 mAdvanceAddedCount = 0;
    FCRef<DCharacter> mCharacter;
    DCharHistory* mActiveHistory = nullptr;
    int mDialogMode = 0;
    int mTotalLevel = 0;
    UIListViewGuidItem* mRacialItem = nullptr;
    UIListViewGuidItem* mRaceClassItem = nullptr;
    UIListViewGuidItem* mAdvanceClassItem = nullptr;
};
