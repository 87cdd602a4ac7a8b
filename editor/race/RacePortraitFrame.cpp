/*
 * Builds the race's portrait page and registers its factory with RacePages when the program's
 * statics are initialised. The base form lays out a folder combo box, a file list beneath it and a
 * fixed 250 by 250 preview beside both. RacePortraitFrame hands these three widgets to
 * PortraitFrame and fills the folder combo once in its constructor. It forwards a folder
 * activation to FolderChanged, and a new current file to PortraitSelected followed by dataChanged.
 */
#include "editor/race/RacePortraitFrame.h"

#include "core/character/DRace.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/rules/DHelp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace {

RaceFrame* MakePortraitPage(QWidget* parent) { return new RacePortraitFrame(parent); }

const bool gPortraitRegistered = RacePages::Register(RacePages::kPortrait, &MakePortraitPage);

} // namespace

RacePortraitFrameBase::RacePortraitFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RacePortraitFrameBase"));
    resize(595, 365);
    mActiveType = new QComboBox(this);
    mActiveType->setObjectName(QStringLiteral("mActiveType"));
    mActiveType->setMinimumWidth(150);
    mFromList = new QListWidget(this);
    mFromList->setObjectName(QStringLiteral("mFromList"));
    mFromList->setMinimumWidth(150);
    mPortrait = new QLabel(this);
    mPortrait->setObjectName(QStringLiteral("mPortrait"));
    mPortrait->setFixedSize(250, 250);
    mPortrait->setScaledContents(true);
    mPortrait->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* layout = new QGridLayout(this);
    layout->addWidget(mActiveType, 0, 0);
    layout->addWidget(mFromList, 1, 0);
    // The preview spans both rows of column 1, aligned top-left, and column 2 takes all spare
    // width so the widgets stay at the left.
    layout->addWidget(mPortrait, 0, 1, 2, 1, Qt::AlignTop | Qt::AlignLeft);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(1, 1);
    setTabOrder(mActiveType, mFromList);
}

RacePortraitFrame::RacePortraitFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RacePortraitFrameBase(parent, name, flags)
{
    Q_UNUSED(gPortraitRegistered);
    connect(mActiveType, &QComboBox::activated, this, &RacePortraitFrame::ActiveTypeChanged_Slot);
    connect(mFromList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { FromItemChanged_Slot(current); });
    FillFolderCombo();
}

DCharRaceBase* RacePortraitFrame::GetCharRaceBase() { return GetRace(); }

int RacePortraitFrame::GetHelpId() { return DHelp::GetFrameHelpId(42); }

void RacePortraitFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    // The stored portrait is selected only for a non-null race that needs refreshing, and then the
    // flag is cleared.
    if (NeedsUpdate() && race != nullptr) {
        SelectPortrait();
        SetNeedsUpdate(false);
    }
}

void RacePortraitFrame::ActiveTypeChanged_Slot(int index) { FolderChanged(index); }

void RacePortraitFrame::FromItemChanged_Slot(QListWidgetItem* item)
{
    // A null current item, as when the list is cleared, stores nothing and emits no change.
    if (item == nullptr)
        return;
    PortraitSelected(item);
    emit dataChanged();
}
