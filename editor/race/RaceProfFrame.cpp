/*
 * Builds and runs the race's proficiency page. The base constructor lays out three sorted weapon
 * lists, the Add, Remove and Clear buttons and four armour checkboxes. When the page needs an
 * update, RaceProfFrame fills the available list with base weapons and fills the automatic list
 * and the checkboxes from the race; it rebuilds the family's optional list on every SetRace. Rows
 * carry weapon GUIDs and a state of 1 when the race already has the weapon, which UpdateButtons
 * reads to allow Add. Every button action and checkbox toggle is written into the race at once and
 * followed by dataChanged.
 */
#include "editor/race/RaceProfFrame.h"

#include "System/UIListItems.h"
#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RacePageRows.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace RacePageRows;

namespace {

// Translates under the base form's context, so all of the page's strings share one context.
QString ProfTr(const char* text) { return QCoreApplication::translate("RaceProfFrameBase", text); }

RaceFrame* MakeProfPage(QWidget* parent) { return new RaceProfFrame(parent); }

// Registering at static initialisation makes the page's factory known to RacePages; the constant
// is named in the constructor only to mark it used.
const bool gProfRegistered = RacePages::Register(RacePages::kProficiency, &MakeProfPage);

QTreeWidget* ProfList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels({ProfTr("Weapon")});
    list->setRootIsDecorated(false);
    // Weapons by name, whatever order the race or the rules list them in.
    list->setSortingEnabled(true);
    // Sorted ascending by column 0, the only column.
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}

QPushButton* ProfButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

} // namespace

RaceProfFrameBase::RaceProfFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceProfFrameBase"));
    resize(595, 365);
    lblAvailableWeaponProfs = new QLabel(ProfTr("Available Weapon Proficiencies"), this);
    lblAvailableWeaponProfs->setObjectName(QStringLiteral("lblAvailableWeaponProfs"));
    mFromList = ProfList(this, "mFromList");
    lblSelectedWeaponProfs = new QLabel(ProfTr("Automatic Weapon Proficiencies"), this);
    lblSelectedWeaponProfs->setObjectName(QStringLiteral("lblSelectedWeaponProfs"));
    mToList = ProfList(this, "mToList");
    lblOptionalWeaponProfs = new QLabel(ProfTr("Optional Weapon Proficiencies"), this);
    lblOptionalWeaponProfs->setObjectName(QStringLiteral("lblOptionalWeaponProfs"));
    mOptionalToList = ProfList(this, "mOptionalToList");

    GroupBox1 = new QGroupBox(ProfTr("Automatic Armor and Shield Proficiencies"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    mLightArmorProf = Check(GroupBox1, "mLightArmorProf", ProfTr("&Light Armor"));
    mMediumArmorProf = Check(GroupBox1, "mMediumArmorProf", ProfTr("&Medium Armor"));
    mHeavyArmorProf = Check(GroupBox1, "mHeavyArmorProf", ProfTr("&Heavy Armor"));
    mShieldProf = Check(GroupBox1, "mShieldProf", ProfTr("&Shield"));
    // The four boxes sit in one row inside GroupBox1.
    auto* armor = new QHBoxLayout(GroupBox1);
    for (QCheckBox* check : {mLightArmorProf, mMediumArmorProf, mHeavyArmorProf, mShieldProf})
        armor->addWidget(check);

    mActionButtonBox = new QGroupBox(ProfTr("Automatic"), this);
    mActionButtonBox->setObjectName(QStringLiteral("mActionButtonBox"));
    mAddButton = ProfButton(mActionButtonBox, "mAddButton", ProfTr("&Add"));
    mRemoveButton = ProfButton(mActionButtonBox, "mRemoveButton", ProfTr("&Remove"));
    mClearButton = ProfButton(mActionButtonBox, "mClearButton", ProfTr("&Clear All"));
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // Ids 0, 1 and 2 are what PerformAction receives through idClicked to add, remove or clear, so
    // changing an id changes which action a button runs.
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    mActionButtonGroup->addButton(mClearButton, 2);
    auto* automatic = new QVBoxLayout(mActionButtonBox);
    automatic->addWidget(mAddButton);
    automatic->addWidget(mRemoveButton);
    automatic->addWidget(mClearButton);

    mOptionalActionButtonBox = new QGroupBox(ProfTr("Optional"), this);
    mOptionalActionButtonBox->setObjectName(QStringLiteral("mOptionalActionButtonBox"));
    mAddOptionalButton = ProfButton(mOptionalActionButtonBox, "mAddOptionalButton", ProfTr("A&dd"));
    mRemoveOptionalButton = ProfButton(mOptionalActionButtonBox, "mRemoveOptionalButton", ProfTr("R&emove"));
    mOptionalActionButtonGroup = new QButtonGroup(this);
    mOptionalActionButtonGroup->setObjectName(QStringLiteral("mOptionalActionButtonGroup"));
    mOptionalActionButtonGroup->addButton(mAddOptionalButton, 0);
    mOptionalActionButtonGroup->addButton(mRemoveOptionalButton, 1);
    auto* optional = new QVBoxLayout(mOptionalActionButtonBox);
    optional->addWidget(mAddOptionalButton);
    optional->addWidget(mRemoveOptionalButton);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(mActionButtonBox);
    buttons->addWidget(mOptionalActionButtonBox);
    // The stretch keeps both button boxes at the top of the middle column.
    buttons->addStretch(1);

    auto* available = new QVBoxLayout;
    available->addWidget(lblAvailableWeaponProfs);
    available->addWidget(mFromList, 1);
    auto* chosen = new QVBoxLayout;
    chosen->addWidget(lblSelectedWeaponProfs);
    chosen->addWidget(mToList, 1);
    chosen->addWidget(lblOptionalWeaponProfs);
    chosen->addWidget(mOptionalToList, 1);

    auto* lists = new QHBoxLayout;
    // The available and chosen columns share spare width equally, while the buttons keep their
    // natural width.
    lists->addLayout(available, 1);
    lists->addLayout(buttons);
    lists->addLayout(chosen, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(GroupBox1);
}

RaceProfFrame::RaceProfFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceProfFrameBase(parent, name, flags)
{
    Q_UNUSED(gProfRegistered);
    // idClicked delivers the button's id, not the button.
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceProfFrame::PerformAction);
    connect(mFromList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FromItemSelected(current); });
    // A click that keeps the current row still changes the selection.
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // Selection changes, not current-item changes, drive the automatic list, so Remove follows
    // whether any row there is selected.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(Selected(mToList)); });
    connect(mLightArmorProf, &QCheckBox::toggled, this, &RaceProfFrame::LightArmorProfToggled);
    connect(mMediumArmorProf, &QCheckBox::toggled, this, &RaceProfFrame::MediumArmorProfToggled);
    connect(mHeavyArmorProf, &QCheckBox::toggled, this, &RaceProfFrame::HeavyArmorProfToggled);
    connect(mShieldProf, &QCheckBox::toggled, this, &RaceProfFrame::ShieldProfToggled);
    // The optional list is read-only.
    mOptionalActionButtonBox->hide();
}

int RaceProfFrame::GetHelpId() { return DHelp::GetFrameHelpId(39); }

void RaceProfFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    // With no race the lists keep what they showed before, and nothing is refilled.
    if (race == nullptr)
        return;
    // Order matters: the available rows must exist before UpdateAvailableWeapons marks them. These
    // lists are rebuilt only when the page was flagged as needing an update.
    if (NeedsUpdate()) {
        FillAvailableWeapons();
        UpdateAvailableWeapons();
        FillAutomaticWeapons();
        FillArmorChecks();
        SetNeedsUpdate(false);
    }
    // The family may have changed on another page since the last showing.
    const int family = race->GetRaceFamilyId();
    // An empty family name leaves the label plain; a family named Name gives "Optional Weapon
    // Proficiencies (Name)".
    QString name = Util::GetRacialFamilyName(family);
    if (!name.isEmpty())
        name = QStringLiteral(" (") + name + QLatin1Char(')');
    lblOptionalWeaponProfs->setText(ProfTr("Optional Weapon Proficiencies") + name);
    const QString weapons = DDatabase::GetTableName(kTableInfoWeapons);
    const QString proficiencies = DDatabase::GetTableName(kTableInfoRacialWeaponProficiency);
    // The two-argument arg fills %1 with the weapons table and %2 with the proficiency table. Each
    // later single arg takes the lowest marker left, so the family id lands in %3 and the weapon
    // source filter in %4.
    const QString sql = QStringLiteral("SELECT %1.Guid,%1.Name FROM %1 INNER JOIN %2 ON %2.WeaponGuid=%1.Guid"
                                       " WHERE (%2.RaceFamilyID=%3)%4")
                            .arg(weapons, proficiencies)
                            .arg(family)
                            .arg(QString(DDatabase::MakeSourceFilter(kTableInfoWeapons, false, FCString())));
    // This list is rebuilt on every call, even when NeedsUpdate is false.
    mOptionalToList->clear();
    // Rows are filled from the query, with their GUIDs taken from the Guid column.
    Util::FillWidgetWithGuidTable(mOptionalToList, Util::kWidgetListView, FCString(sql), true, FCString("Guid"));
    UpdateButtons();
}

void RaceProfFrame::FillAvailableWeapons()
{
    mFromList->clear();
    // InitializeListOfType starts the weapon list so NextObjectInList can walk it; objects that
    // are not DWeaponInfo are skipped below.
    DDatabase::InitializeListOfType(DDatabase::kListWeapons);
    FCObject* object = nullptr;
    while (DDatabase::NextObjectInList(DDatabase::kListWeapons, &object)) {
        auto* weapon = dynamic_cast<DWeaponInfo*>(object);
        // A weapon that counts as another is judged by that one: only base weapons.
        if (weapon == nullptr || !weapon->GetActsAsWeaponId().isNull())
            continue;
        auto* row = new UIListViewGuidItem(mFromList);
        row->SetGuid(weapon->GetItemGuid());
        // The row carries the weapon's GUID for the race calls; the name is only for display.
        row->setText(0, QString(weapon->GetItemName()));
    }
}

void RaceProfFrame::UpdateAvailableWeapons()
{
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = mFromList->topLevelItem(i);
        // State 1 marks a weapon the race already has, and UpdateButtons disables Add for such a
        // row; with no race every row returns to 0.
        SetState(row, mRace != nullptr && mRace->HasWeaponProf(Guid(row)) ? 1 : 0);
    }
    Util::UpdateSelectionStatus(mFromList);
}

void RaceProfFrame::FillAutomaticWeapons()
{
    mToList->clear();
    if (mRace == nullptr)
        return;
    const FCArray<QUuid>& weapons = mRace->GetWeaponProfArray();
    // Rows are added in the race's order, but the enabled sorting still shows them by name.
    for (int i = 0; i < weapons.GetSize(); ++i)
        AddWeaponItem(weapons.GetAt(i));
}

void RaceProfFrame::AddWeaponItem(const QUuid& weapon)
{
    auto* row = new UIListViewGuidItem(mToList);
    row->SetGuid(weapon);
    // A weapon the rules no longer hold keeps an empty name and can still be removed.
    if (const DWeaponInfo* info = DDatabase::GetWeaponInfo(weapon))
        row->setText(0, QString(info->GetItemName()));
}

void RaceProfFrame::FillArmorChecks()
{
    const struct
    {
        QCheckBox* check;
        unsigned flag;
    } checks[] = {{mLightArmorProf, kLightArmorProf},
                  {mMediumArmorProf, kMediumArmorProf},
                  {mHeavyArmorProf, kHeavyArmorProf},
                  {mShieldProf, kShieldProf}};
    for (const auto& c : checks) {
        if (mRace == nullptr || !mRace->HasRaceFlag(c.flag))
            continue;
        // Blocking signals keeps the toggled slot from writing the flag back into the race and
        // emitting dataChanged while the page is only being loaded.
        const QSignalBlocker blocker(c.check);
        c.check->setChecked(true);
    }
}

void RaceProfFrame::PerformAction(int id)
{
    if (mRace != nullptr) {
        if (id == 0) {
            QTreeWidgetItem* from = Selected(mFromList);
            // The state check keeps a weapon the race already holds from being added a second
            // time.
            if (from != nullptr && State(from) == 0) {
                const QUuid weapon = Guid(from);
                mRace->AddWeaponProf(weapon);
                AddWeaponItem(weapon);
                SetState(from, 1);
                // Rechecks every available row against the race, so the states stay in step beyond
                // the row just marked.
                UpdateAvailableWeapons();
            }
        } else if (id == 1) {
            if (QTreeWidgetItem* row = Selected(mToList)) {
                mRace->RemoveWeaponProf(Guid(row));
                // Deleting the item takes it out of mToList; its GUID was read first.
                delete row;
                UpdateAvailableWeapons();
            }
        } else if (id == 2) {
            // The view is emptied and the race's whole weapon list removed; the optional list is
            // left as it is.
            mToList->clear();
            mRace->RemoveAllWeaponProfs();
            UpdateAvailableWeapons();
        }
    }
    // These run even without a race, so the buttons are refreshed and dataChanged is emitted after
    // any button id.
    Util::UpdateSelectionStatus(mFromList);
    UpdateButtons();
    emit dataChanged();
}

void RaceProfFrame::UpdateButtons()
{
    QTreeWidgetItem* from = Selected(mFromList);
    // Add is enabled only for a selected available weapon the race lacks.
    mAddButton->setEnabled(from != nullptr && State(from) == 0);
    mRemoveButton->setEnabled(Selected(mToList) != nullptr);
    mClearButton->setEnabled(mToList->topLevelItemCount() + mOptionalToList->topLevelItemCount() > 0);
}

void RaceProfFrame::FromItemSelected(QTreeWidgetItem*) { UpdateButtons(); }
void RaceProfFrame::ToItemSelected(QTreeWidgetItem*) { UpdateButtons(); }

// Sets or clears one armour flag bit in the race; dataChanged is emitted even when there is no
// race.
void RaceProfFrame::SetArmorFlag(unsigned flag, bool on)
{
    if (mRace != nullptr) {
        if (on)
            mRace->AddRaceFlag(flag);
        else
            mRace->RemoveRaceFlag(flag);
    }
    emit dataChanged();
}

void RaceProfFrame::LightArmorProfToggled(bool on) { SetArmorFlag(kLightArmorProf, on); }
void RaceProfFrame::MediumArmorProfToggled(bool on) { SetArmorFlag(kMediumArmorProf, on); }
void RaceProfFrame::HeavyArmorProfToggled(bool on) { SetArmorFlag(kHeavyArmorProf, on); }
void RaceProfFrame::ShieldProfToggled(bool on) { SetArmorFlag(kShieldProf, on); }
