/*
 * Answers the rules engine's feat-target request with a modal PickerMulti. After the user accepts,
 * it turns the FeatItem rows of the dialog's chosen list into target and sub-target pairs. It
 * remembers whether the run gave nothing, so an identical next request shows the same dialog with
 * its lists intact. A file-level unique_ptr holds the program's one instance, which
 * RegisterForProgram creates and registers and UnregisterForProgram unregisters and destroys.
 */
#include "editor/common/EditorFeatTargetPicker.h"

#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"

#include <QTreeWidget>

namespace {

std::unique_ptr<EditorFeatTargetPicker> gProgramPicker;

bool SameChoice(const DPickFeatTargetValues& a, const DPickFeatTargetValues& b)
{
    return a.pickType == b.pickType && a.charRace == b.charRace && a.isCharacter == b.isCharacter && a.feat == b.feat &&
           a.enforcePrereqs == b.enforcePrereqs && a.targetCount == b.targetCount;
}

} // namespace

EditorFeatTargetPicker::EditorFeatTargetPicker() = default;

EditorFeatTargetPicker::~EditorFeatTargetPicker() = default;

bool EditorFeatTargetPicker::PickFeatTargets(const DPickFeatTargetValues& values, QList<DFeatTarget>& chosen)
{
    chosen.clear();
    // The dialog is reused only when all three hold: a dialog exists, the last run gave nothing,
    // and every field SameChoice compares is equal. Otherwise a fresh dialog replaces it.
    if (!(mDialog != nullptr && mLastGaveNothing && SameChoice(values, mValues))) {
        mDialog.reset();
        mDialog = std::make_unique<PickerMulti>(nullptr, "Picker", true, DialogFlags::kCloseButtonOnly, 1);
        mValues = values;
        mDialog->SetupForPickFeatTarget(mValues);
    }
    const bool accepted = mDialog->exec() == QDialog::Accepted;
    if (accepted) {
        QTreeWidget* list = mDialog->GetToList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // Rows that are not FeatItems add no target.
            if (auto* row = dynamic_cast<FeatItem*>(list->topLevelItem(i)))
                chosen.append(DFeatTarget{row->GetTargetGuid(), row->GetSubGuid()});
        }
    }
    mLastGaveNothing = !accepted || chosen.isEmpty();
    return accepted;
}

void EditorFeatTargetPicker::RegisterForProgram()
{
    if (gProgramPicker == nullptr)
        gProgramPicker = std::make_unique<EditorFeatTargetPicker>();
    DFeatTargetPicker::Register(gProgramPicker.get());
}

void EditorFeatTargetPicker::UnregisterForProgram()
{
    // The registration is cleared only when it is still this picker, so a different picker that
    // was registered stays registered.
    if (DFeatTargetPicker::Registered() == gProgramPicker.get())
        DFeatTargetPicker::Register(nullptr);
    gProgramPicker.reset();
}
