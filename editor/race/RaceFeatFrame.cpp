/*
 * Implements the race's feats page on top of the shared feat-list logic in FeatFrame. It registers
 * its factory as the kFeats page and connects the lists, buttons, checkbox and spin boxes to its
 * slots. SetRace fills the lists and spin boxes only while NeedsUpdate is set, then on every
 * showing re-renders help and refreshes list states and buttons. Selecting or clicking a row in
 * either list goes through FromItemHelp or ToItemHelp to ShowFeatHelp, which records mShownFeat
 * and redraws the help pane. The two extra-feat spin boxes write straight into the race and emit
 * dataChanged.
 */
#include "editor/race/RaceFeatFrame.h"

#include "core/character/DChosenFeat.h"
#include "core/character/DRace.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/RowChosen.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DFeatInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// Factory that the page registry calls to build this page under the given parent.
RaceFrame* MakeFeatPage(QWidget* parent) { return new RaceFeatFrame(parent); }

// Registration runs during static initialization of this file, before any race window asks for the
// kFeats page.
const bool gFeatRegistered = RacePages::Register(RacePages::kFeats, &MakeFeatPage);

} // namespace

RaceFeatFrame::RaceFeatFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFeatFrameBase(parent, name, flags)
{
    Q_UNUSED(gFeatRegistered);
    // The base form hides root decoration only on mToList, so only the source list shows expand
    // markers for rows with children.
    mFromList->setRootIsDecorated(true);
    // Whole names and types, each list as wide as they are.
    for (QTreeWidget* list : {mFromList, mToList})
        ContentColumns::NamesFirstWhole(list);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceFeatFrame::PerformAction);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    // The chosen list follows selection changes and passes the current item, so keyboard moves
    // also update buttons and help.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->currentItem()); });
    connect(mEnforcePrereq, &QCheckBox::toggled, this, &RaceFeatFrame::EnforcePrereqChanged);
    connect(mExtraFeatsFirst, qOverload<int>(&QSpinBox::valueChanged), this, &RaceFeatFrame::ExtraFeatPointsFirstLevelChanged);
    connect(mExtraFeatsPer, qOverload<int>(&QSpinBox::valueChanged), this, &RaceFeatFrame::ExtraFeatPointsPerLevelChanged);
    // Clicks also show help, so re-clicking an already selected row, which fires no selection
    // change, still brings its description back.
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { FromItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItemHelp(item); });
}

QAbstractButton* RaceFeatFrame::GetAddButton() { return mAddButton; }

QAbstractButton* RaceFeatFrame::GetRemoveButton() { return mRemoveButton; }

DCharRaceBase* RaceFeatFrame::GetCharRaceBase() { return GetRace(); }

void RaceFeatFrame::SetRace(DRace* race)
{
    // Stores the race and blanks the help pane; the filling below relies on mRace already being
    // set.
    RaceFrame::SetRace(race);
    if (NeedsUpdate() && race != nullptr) {
        {
            // Ticking the box at the first filling re-evaluates nothing twice and reports nothing.
            const QSignalBlocker blocker(mEnforcePrereq);
            mEnforcePrereq->setChecked(true);
        }
        FillFeatList();
        UpdateFromListStates(0);
        FillChosenList();
        // Spin boxes come last; FillExtraFeatPoints blocks their signals, so loading values
        // neither writes back nor emits dataChanged.
        FillExtraFeatPoints();
        SetNeedsUpdate(false);
    }
    // The base SetRace emptied the help pane; this override redraws the description of mShownFeat,
    // so a feat chosen earlier reappears when the page is shown again.
    ClearHelpText();
    UpdateFromListStates(0);
    UpdateActionButtons();
}

int RaceFeatFrame::GetHelpId()
{
    // A result of 2000 from the shared feat logic is replaced by the frame help id of PageTopic(),
    // which is 29 unless a subclass overrides it; any other value is returned unchanged.
    const int topic = GetFeatHelpId();
    return topic == 2000 ? DHelp::GetFrameHelpId(PageTopic()) : topic;
}

// Despite its name, this redraws rather than empties: it shows mShownFeat's description, or empty
// text when mShownFeat is null.
void RaceFeatFrame::ClearHelpText()
{
    if (mHelpBrowser == nullptr)
        return;
    FCString text;
    if (!mShownFeat.isNull())
        Feat::getDescription(mShownFeat, text);
    mHelpBrowser->setText(QString(text));
}

void RaceFeatFrame::FillExtraFeatPoints()
{
    // With no race the spin boxes keep whatever values they had.
    if (mRace == nullptr)
        return;
    // Without the blockers, setValue would fire the changed slots, which write the same values
    // back into the race and emit dataChanged as if the user had edited.
    const QSignalBlocker first(mExtraFeatsFirst);
    const QSignalBlocker per(mExtraFeatsPer);
    mExtraFeatsFirst->setValue(mRace->GetExtraFeatPointsFirstLevel());
    mExtraFeatsPer->setValue(mRace->GetExtraFeatPointsPerLevel());
}

void RaceFeatFrame::ShowFeatHelp(const QUuid& feat)
{
    // Records the feat in both the shared logic and this page, then renders it; a null guid
    // empties the pane.
    SetHelpFeat(feat);
    mShownFeat = feat;
    ClearHelpText();
}

void RaceFeatFrame::PerformAction(int id)
{
    // Only what the Add button offers is added: never an epic feat, never an unusable row.
    UpdateActionButtons();
    // The button state is refreshed first, so id 0 runs only while mAddButton would accept it;
    // every other id goes straight to the shared logic. dataChanged is emitted even when nothing
    // was done.
    if (id != 0 || mAddButton->isEnabled())
        FeatFrame::PerformAction(id);
    emit dataChanged();
}

void RaceFeatFrame::FromItemSelected(QTreeWidgetItem* item)
{
    FeatFrame::FromItemSelected(item);
    FromItemHelp(item);
}

void RaceFeatFrame::ToItemSelected(QTreeWidgetItem* item)
{
    FeatFrame::ToItemSelected(item);
    ToItemHelp(item);
}

void RaceFeatFrame::EnforcePrereqChanged(bool checked) { FeatFrame::EnforcePrereqChanged(checked); }

void RaceFeatFrame::ExtraFeatPointsFirstLevelChanged(int value)
{
    // With no race the edit is dropped and nothing is reported.
    if (mRace == nullptr)
        return;
    mRace->SetExtraFeatPointsFirstLevel(value);
    emit dataChanged();
}

void RaceFeatFrame::ExtraFeatPointsPerLevelChanged(int value)
{
    if (mRace == nullptr)
        return;
    mRace->SetExtraFeatPointsPerLevel(value);
    emit dataChanged();
}

void RaceFeatFrame::FromItemHelp(QTreeWidgetItem* item)
{
    // Rows that are not FeatItem, or that carry no feat info, give a null guid, so the help pane
    // is emptied.
    auto* row = dynamic_cast<FeatItem*>(item);
    ShowFeatHelp(row != nullptr && row->GetFeatInfo() != nullptr ? row->GetFeatInfo()->GetFeatGuid() : QUuid());
}

void RaceFeatFrame::ToItemHelp(QTreeWidgetItem* item)
{
    // The same rule for the chosen list: anything but a ChosenFeatItem with a chosen feat empties
    // the help pane.
    auto* row = dynamic_cast<ChosenFeatItem*>(item);
    ShowFeatHelp(row != nullptr && row->GetChosenFeat() != nullptr ? row->GetChosenFeat()->GetFeatGuid() : QUuid());
}
