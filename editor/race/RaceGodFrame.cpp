/*
 * Builds and runs the race's deities page. The left list holds every deity in the database marked
 * RestrictedByRace; the right list mirrors the race's available-god array. A left row's state is 1
 * while the race already has that deity, which keeps Add disabled for it. Each button click
 * changes the race at once, re-marks the left list, refreshes the buttons and emits dataChanged.
 * Selecting or clicking a row in either list stores its guid in mHelpGod and ClearHelpText renders
 * that deity's help.
 */
#include "editor/race/RaceGodFrame.h"

#include "System/UIListItems.h"
#include "core/character/DRace.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Odbc.h"
#include "editor/race/RacePageRows.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace RacePageRows;

namespace {

// Uses the "RaceGodFrameBase" translation context for every string of the page.
QString GodTr(const char* text) { return QCoreApplication::translate("RaceGodFrameBase", text); }

RaceFrame* MakeGodPage(QWidget* parent) { return new RaceGodFrame(parent); }

const bool gGodRegistered = RacePages::Register(RacePages::kDeities, &MakeGodPage);

// Both lists have one Deity column and are flat.
QTreeWidget* GodList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels({GodTr("Deity")});
    list->setRootIsDecorated(false);
    return list;
}

} // namespace

RaceGodFrameBase::RaceGodFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceGodFrameBase"));
    // Initial size only; the layouts below decide placement.
    resize(595, 365);
    TextLabel1 = new QLabel(GodTr("Select Primary Deities"), this);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    mFromList = GodList(this, "mFromList");
    mToList = GodList(this, "mToList");

    auto* box = new QGroupBox(GodTr("Available Deities"), this);
    box->setObjectName(QStringLiteral("mActionButtonGroupBox"));
    mAddButton = new QPushButton(GodTr("&Add"), box);
    mAddButton->setObjectName(QStringLiteral("mAddButton"));
    mRemoveButton = new QPushButton(GodTr("&Remove"), box);
    mRemoveButton->setObjectName(QStringLiteral("mRemoveButton"));
    mClearButton = new QPushButton(GodTr("&Clear All"), box);
    mClearButton->setObjectName(QStringLiteral("mClearButton"));
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // Ids 0, 1 and 2 are the add, remove and clear branches of PerformAction.
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    mActionButtonGroup->addButton(mClearButton, 2);
    auto* buttons = new QVBoxLayout(box);
    buttons->addWidget(mAddButton);
    buttons->addWidget(mRemoveButton);
    // The extra space sets Clear All apart from Add and Remove.
    buttons->addSpacing(30);
    buttons->addWidget(mClearButton);
    buttons->addStretch(1);

    auto* lists = new QHBoxLayout;
    lists->addWidget(mFromList, 1);
    lists->addWidget(box);
    lists->addWidget(mToList, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextLabel1);
    layout->addLayout(lists, 1);
}

RaceGodFrame::RaceGodFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceGodFrameBase(parent, name, flags)
{
    Q_UNUSED(gGodRegistered);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceGodFrame::PerformAction);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    // The chosen list reacts to any selection change, including keyboard moves.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(Selected(mToList)); });
    // Clicks show help even when the clicked row is already selected.
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ItemHelp(item); });
}

int RaceGodFrame::GetHelpId() { return DHelp::GetFrameHelpId(38); }

void RaceGodFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    // Filling happens once per race; mRace is already set, which UpdateAvailableGods needs to mark
    // rows.
    if (NeedsUpdate() && race != nullptr) {
        FillAvailableGods();
        UpdateAvailableGods();
        FillRaceGods();
        SetNeedsUpdate(false);
    }
    // Buttons are refreshed on every showing, since selections may differ from when the page was
    // last left.
    UpdateButtons();
}

void RaceGodFrame::FillAvailableGods()
{
    // Cleared first, so with no connection or a failed query the list is left empty or partly
    // filled rather than stale.
    mFromList->clear();
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    const QString sql = QStringLiteral("SELECT Guid, Name, RestrictedByRace FROM %1").arg(DDatabase::GetTableName(kTableInfoGod));
    try {
        // The unique_ptr deletes the statement on every path out of the try block, including the
        // exception path.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        while (rows->next()) {
            // Any non-zero value marks the deity, as the database's true (-1) does.
            if (!rows->getBoolean(QStringLiteral("RestrictedByRace")))
                continue;
            auto* row = new UIListViewGuidItem(mFromList);
            row->SetGuid(rows->getGUID(QStringLiteral("Guid")));
            row->setText(0, rows->getString(QStringLiteral("Name")));
        }
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

void RaceGodFrame::UpdateAvailableGods()
{
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = mFromList->topLevelItem(i);
        // Example: if the race already has deity X, X's row gets state 1 and Add stays disabled
        // while it is selected; every other row gets 0. With no race, all rows get 0.
        SetState(row, mRace != nullptr && mRace->HasAvailableGod(Guid(row)) ? 1 : 0);
    }
    Util::UpdateSelectionStatus(mFromList);
}

void RaceGodFrame::FillRaceGods()
{
    mToList->clear();
    if (mRace == nullptr)
        return;
    // Rows follow the order of the race's array.
    const FCArray<QUuid>& gods = mRace->GetAvailableGodArray();
    for (int i = 0; i < gods.GetSize(); ++i)
        AddGodItem(gods.GetAt(i));
}

void RaceGodFrame::AddGodItem(const QUuid& god)
{
    auto* row = new UIListViewGuidItem(mToList);
    row->SetGuid(god);
    DSimpleGuidInfo info;
    // If the lookup fails the row has no name but still carries its guid, so Remove still works on
    // it.
    if (DDatabase::GetInfo(kTableInfoGod, god, &info))
        row->setText(0, QString(info.GetInfoName()));
}

void RaceGodFrame::PerformAction(int id)
{
    if (mRace != nullptr) {
        if (id == 0) {
            QTreeWidgetItem* from = Selected(mFromList);
            // Only rows with state 0 are added, so a deity never enters the race twice;
            // UpdateAvailableGods then re-marks the whole list from the race.
            if (from != nullptr && State(from) == 0) {
                const QUuid god = Guid(from);
                mRace->AddAvailableGod(god);
                AddGodItem(god);
                SetState(from, 1);
                UpdateAvailableGods();
            }
        } else if (id == 1) {
            if (QTreeWidgetItem* row = Selected(mToList)) {
                mRace->RemoveAvailableGod(Guid(row));
                // Deleting the item also takes it out of mToList; the race was updated first, so
                // the re-marking below frees the deity in the left list.
                delete row;
                UpdateAvailableGods();
            }
        } else if (id == 2) {
            // Both the list and the race are emptied, then every left row returns to state 0.
            mToList->clear();
            mRace->RemoveAllAvailableGods();
            UpdateAvailableGods();
        }
    }
    // This runs even with no race or when nothing changed, and dataChanged is still emitted.
    Util::UpdateSelectionStatus(mFromList);
    UpdateButtons();
    emit dataChanged();
}

void RaceGodFrame::UpdateButtons()
{
    QTreeWidgetItem* from = Selected(mFromList);
    // Add needs a selected deity the race does not have yet; Clear All needs at least one chosen
    // row.
    mAddButton->setEnabled(from != nullptr && State(from) == 0);
    mRemoveButton->setEnabled(Selected(mToList) != nullptr);
    mClearButton->setEnabled(mToList->topLevelItemCount() > 0);
}

void RaceGodFrame::FromItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    ItemHelp(item);
}

void RaceGodFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    ItemHelp(item);
}

// A null item gives a null guid, which empties the help pane.
void RaceGodFrame::ItemHelp(QTreeWidgetItem* item) { ShowGodHelp(item != nullptr ? Guid(item) : QUuid()); }

void RaceGodFrame::ShowGodHelp(const QUuid& god)
{
    mHelpGod = god;
    ClearHelpText();
}

void RaceGodFrame::ClearHelpText()
{
    // Renders mHelpGod's database help text, or empty text when mHelpGod is null.
    if (mHelpBrowser == nullptr)
        return;
    FCString text;
    if (!mHelpGod.isNull())
        DDatabase::GetHelpText(kTableInfoGod, mHelpGod, text);
    mHelpBrowser->setText(QString(text));
}
