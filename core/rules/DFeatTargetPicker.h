#pragma once

#include "core/core_export.h"
#include <QList>
#include <QUuid>

class DCharRaceBase;
class DFeatInfo;

// The set-up of a feat-target choice: whose feat it is and how many targets to take.
struct VALTOR_CORE_EXPORT DPickFeatTargetValues
{
    int pickType = 10;
    DCharRaceBase* charRace = nullptr;
    bool isCharacter = false;
    DFeatInfo* feat = nullptr;
    bool enforcePrereqs = false; // offer only the weapons the character qualifies for
    bool isBonus = false; // carried for the opener; the picker does not read it
    bool isEpic = false; // likewise
    int targetCount = 1;
};

// One chosen row of the picker: the target and its sub-target (null when it has none).
struct VALTOR_CORE_EXPORT DFeatTarget
{
    QUuid target;
    QUuid subTarget;
};

// The multi-choice picker as the rules engine sees it. Core cannot link the editor's
// dialogs, so the editor registers its picker at start-up; tests register a fake.
class VALTOR_CORE_EXPORT DFeatTargetPicker
{
public:
    virtual ~DFeatTargetPicker();

    // Runs the modal picker set up for the feat's targets. Accepted: true, with the
    // chosen rows in list order (possibly none). Cancelled: false.
    virtual bool PickFeatTargets(const DPickFeatTargetValues& values, QList<DFeatTarget>& chosen) = 0;

    // The picker stays owned by the caller; null unregisters. Without a registered picker
    // a choice behaves as cancelled.
    static void Register(DFeatTargetPicker* picker);
    static DFeatTargetPicker* Registered();
};
