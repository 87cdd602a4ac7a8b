#pragma once

#include "editor/editor_export.h"
#include "core/rules/DFeatTargetPicker.h"

#include <memory>

class PickerMulti;

// The rules engine's feat-target choice as the editor answers it: a modal multi-choice
// picker without parent, set up for the feat's targets. When a run brought back no target,
// the next run for the same feat shows the same dialog again with its lists as they were.
class VALTOR_EDITOR_EXPORT EditorFeatTargetPicker : public DFeatTargetPicker
{
public:
    EditorFeatTargetPicker();
    ~EditorFeatTargetPicker() override;

    bool PickFeatTargets(const DPickFeatTargetValues& values, QList<DFeatTarget>& chosen) override;

    // The program's picker: made and registered at start-up, unregistered at shut-down.
    static void RegisterForProgram();
    static void UnregisterForProgram();

    // The dialog of the last run (tests drive it); null before the first.
    PickerMulti* LastDialog() const { return mDialog.get(); }

private:
    std::unique_ptr<PickerMulti> mDialog;
    DPickFeatTargetValues mValues;
    bool mLastGaveNothing = false;
};
