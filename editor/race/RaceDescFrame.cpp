/*
 * Holds the race's notes: a combo of description kinds taken from the race description table, and
 * a plain text edit for the text of the chosen kind. mCurrentDescType is the kind whose text the
 * edit shows. Each switch first stores the edit's text under that kind and then loads the new
 * kind's text with the edit's signals blocked. Typing emits dataChanged. The text itself reaches
 * the race only on a kind switch or on CommitChanges.
 */
#include "editor/race/RaceDescFrame.h"

#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/rules/DHelp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

RaceFrame* MakeDescPage(QWidget* parent) { return new RaceDescFrame(parent); }

const bool gDescRegistered = RacePages::Register(RacePages::kNotes, &MakeDescPage);

} // namespace

RaceDescFrameBase::RaceDescFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceDescFrameBase"));
    resize(595, 365);
    mDescType = new QComboBox(this);
    mDescType->setObjectName(QStringLiteral("mDescType"));
    mDescType->setMinimumWidth(250);
    mDescText = new QTextEdit(this);
    mDescText->setObjectName(QStringLiteral("mDescText"));
    mDescText->setAcceptRichText(false);
    mDescText->setMinimumSize(525, 270);
    auto* layout = new QGridLayout(this);
    layout->addWidget(mDescType, 0, 0);
    // The text edit spans both columns. The stretch on column 1 keeps the combo at its own width,
    // and the stretch on row 1 gives the spare height to the text.
    layout->addWidget(mDescText, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
}

RaceDescFrame::RaceDescFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceDescFrameBase(parent, name, flags)
{
    Q_UNUSED(gDescRegistered);
    mDescText->setLineWrapMode(QTextEdit::WidgetWidth);
    connect(mDescType, &QComboBox::activated, this, &RaceDescFrame::DescTypeChanged);
    connect(mDescText, &QTextEdit::textChanged, this, &RaceDescFrame::DescChanged);
}

int RaceDescFrame::GetHelpId() { return DHelp::GetFrameHelpId(41); }

void RaceDescFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    if (!NeedsUpdate() || race == nullptr)
        return;
    // Set to -1 before the call below, so its StoreText writes nothing and text left in the edit
    // never lands under a kind of this race.
    mCurrentDescType = -1;
    Util::FillComboWithTable(mDescType, kTableTypesRaceDescription, 0, 2147483647, FCString("ID"), FCString());
    DescTypeChanged(-1);
    SetNeedsUpdate(false);
}

void RaceDescFrame::DescTypeChanged(int)
{
    StoreText();
    // A negative kind leaves the edit empty and makes a later StoreText do nothing.
    mCurrentDescType = Util::GetCurrentItemData(mDescType);
    QString text;
    // The race gives its first text for a kind beyond its seven.
    if (mRace != nullptr && mCurrentDescType >= 0)
        text = mRace->GetRaceText(mCurrentDescType);
    // Blocking keeps the load from firing textChanged and so from emitting dataChanged.
    const QSignalBlocker blocker(mDescText);
    mDescText->setPlainText(text);
}

void RaceDescFrame::StoreText()
{
    if (mRace != nullptr && mCurrentDescType >= 0)
        mRace->SetRaceText(mCurrentDescType, FCString(mDescText->toPlainText()));
}

// Fires on each edit; the race's text is only written by StoreText.
void RaceDescFrame::DescChanged() { emit dataChanged(); }

void RaceDescFrame::CommitChanges() { StoreText(); }
