#pragma once

#include "editor/editor_export.h"
#include "System/FCObject.h"
#include "editor/common/PickerBase.h"

#include <QUuid>

class DCharacter;
class DTargetData;
class DWondrousInfo;
struct DPickTargetValues;

// The single-choice picker: a designated foe (pick types 0 and 1), a wondrous item's target
// (2), the class a bonus caster level goes to (9) or the deity weapon (13). Types 9 and 13
// can only be left with OK.
class VALTOR_EDITOR_EXPORT Picker : public PickerBase
{
    Q_OBJECT

public:
    Picker(QWidget* parent, const char* name, bool modal, int flags, int style);
    ~Picker() override;

    // Fills the list for the record's pick type and makes the current target's row current;
    // the number of rows.
    int SetupForPickType(DPickTargetValues& values);
    // Not a new reference: the opener clones it to keep it.
    DTargetData* GetTargetData() const { return mTargetData.get(); }
    QUuid GetPickedGuid() const { return mPickedGuid; }

public slots:
    void accept() override;
    void reject() override;
    void ItemSelected(QTreeWidgetItem* item) override;

protected:
    void FillListWithDesignatedFoes(DPickTargetValues& values);
    void BuildCurrentWondrousTarget(DWondrousInfo* item);
    void FillListWithCasterClasses(DPickTargetValues& values);
    void FillListWithDeityWeapons(DCharacter* character);
    void SelectCurrentTarget();

private:
    void SetTargetData(DTargetData* target);

    int mPickType = -1;
    FCRef<DTargetData> mTargetData;
    QUuid mPickedGuid;
};
