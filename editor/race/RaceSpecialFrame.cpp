/*
 * Runs the special page. The type combo picks the kind that is shown, and FillPage rebuilds both
 * lists for that kind. Each add or remove writes into the race at once, then refreshes the buttons
 * and emits dataChanged. Choose-from rows come from a database table and are renamed so each "%d"
 * or "%i" reads X, Y or Z, and the count stored on the row decides how many number boxes are
 * enabled. Rows the race already has get item state 1, which blocks adding them again; caster-type
 * attacks are the exception. Chosen attack rows hold only a pointer, which is matched back against
 * the race's array before use.
 */
#include "editor/race/RaceSpecialFrame.h"

#include "System/UIListItems.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/PickerSpells.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DSpell.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

namespace {

RaceFrame* MakeSpecialPage(QWidget* parent) { return new RaceSpecialFrame(parent); }

// The page factory is registered during static initialisation, before any frame exists, and the
// constructor names the flag so it stays referenced.
const bool gSpecialRegistered = RacePages::Register(RacePages::kSpecial, &MakeSpecialPage);

QUuid SpecialRowGuid(QTreeWidgetItem* row)
{
    // A row that is not a UIListViewGuidItem yields a null QUuid instead of failing.
    const auto* guidRow = dynamic_cast<UIListViewGuidItem*>(row);
    return guidRow != nullptr ? guidRow->GetGuid() : QUuid();
}

int SpecialRowState(QTreeWidgetItem* row)
{
    // State 0 means the row may be added, and 1 means the race has it already; a plain row counts
    // as 0.
    const auto* item = dynamic_cast<UIListViewItem*>(row);
    return item != nullptr ? item->GetItemState() : 0;
}

void SpecialSetRowState(QTreeWidgetItem* row, int state)
{
    auto* item = dynamic_cast<UIListViewItem*>(row);
    // The state is set only when it differs, which avoids a redundant SetItemState call.
    if (item != nullptr && item->GetItemState() != state)
        item->SetItemState(state);
}

QTreeWidgetItem* SpecialSelected(QTreeWidget* list)
{
    // Only the first selected row counts, and an empty selection gives null, which every caller
    // checks for.
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// A from-list row keeps how many numbers its record takes; its text shows the name with a
// letter for each number, the letter beside that number's box.
constexpr int kParamCountRole = Qt::UserRole + 1;
constexpr int kMaxParams = 3;
// The letter at index i names the i-th number: X for the first, Y for the second and Z for the
// third, the same letters as the base frame's box labels.
const char kParamLetters[kMaxParams] = {'X', 'Y', 'Z'};

struct ShownName
{
    QString text;
    int params = 0;
};

// "Breath weapon (cone of acid) %dd8 (DC %d)" reads "Breath weapon (cone of acid) Xd8 (DC Y)".
// Numbers are filled as the name's "%d" or "%i" come, and "%%" is a percent sign.
ShownName ShowRecordName(const QString& name)
{
    // Walks the name one character at a time and looks ahead one character. For example, "%d%%
    // chance %d %d %d" becomes "X% chance Y Z %d", and params reaches 4 before it is capped to 3.
    ShownName shown;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Past the last character the look-ahead is a null QChar, so a trailing lone '%' falls to
        // the plain branch and is kept.
        const QChar kind = i + 1 < name.size() ? name.at(i + 1) : QChar();
        if (c == QLatin1Char('%') && kind == QLatin1Char('%')) {
            shown.text += c;
            ++i;
        } else if (c == QLatin1Char('%') && (kind == QLatin1Char('d') || kind == QLatin1Char('i'))) {
            // A number beyond the third is never filled: it shows as the description will.
            if (shown.params < kMaxParams)
                shown.text += QLatin1Char(kParamLetters[shown.params]);
            else
                shown.text += QStringView(name).mid(i, 2);
            ++shown.params;
            ++i;
        } else {
            shown.text += c;
        }
    }
    // The stored count never exceeds the three boxes, however many numbers the name holds.
    shown.params = std::min(shown.params, kMaxParams);
    return shown;
}

// A row without this role gives 0 through QVariant::toInt, so it enables no boxes.
int ParamCount(QTreeWidgetItem* row) { return row->data(0, kParamCountRole).toInt(); }

} // namespace

RaceSpecialFrame::RaceSpecialFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceSpecialFrameBase(parent, name, flags)
{
    Q_UNUSED(gSpecialRegistered);
    // The ids are the base frame's: 0 is Add and 1 is Remove.
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceSpecialFrame::PerformAction);
    // Both current-item and selection changes end in FromItemSelected, which ignores its argument
    // and refreshes the buttons from the live selection.
    connect(mFromList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FromItemSelected(current); });
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, [this] { FromItemSelected(SpecialSelected(mFromList)); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(SpecialSelected(mToList)); });
    // activated fires only on a user's choice, not on programmatic index changes, so setting the
    // combo in code does not refill the page.
    connect(mSpecialType, qOverload<int>(&QComboBox::activated), this, &RaceSpecialFrame::SpecialTypeChanged);
    connect(mRaceFeature, &QLineEdit::textChanged, this, &RaceSpecialFrame::RaceFeatureChanged);
    connect(mEditButton, &QPushButton::clicked, this, &RaceSpecialFrame::EditSpecialAttack);
}

void RaceSpecialFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    // The page is rebuilt only when it needs an update and a race is set; otherwise only the
    // buttons are refreshed against the current lists.
    if (NeedsUpdate() && race != nullptr) {
        FillPage();
        SetNeedsUpdate(false);
    } else {
        UpdateButtons();
    }
}

int RaceSpecialFrame::GetHelpId() { return DHelp::GetFrameHelpId(36); }

DSpecialAttack* RaceSpecialFrame::AttackOfRow(QTreeWidgetItem* row) const
{
    // Returns null for a null row, when no race is set, or for a row without pointer data.
    if (row == nullptr || mRace == nullptr)
        return nullptr;
    const QVariant data = row->data(0, Qt::UserRole);
    if (!data.isValid())
        return nullptr;
    // The row only names the attack; it is taken from the race, so a row never outlives it.
    const void* named = data.value<void*>();
    FCPointerArray<DSpecialAttack>& attacks = mRace->GetSpecialAttackArray();
    // A linear search over the race's attacks means a pointer the race no longer holds gives null,
    // so it is never dereferenced.
    for (int i = 0; i < attacks.GetSize(); ++i)
        if (attacks.GetAt(i) == named)
            return attacks.GetAt(i);
    return nullptr;
}

void RaceSpecialFrame::FillPage()
{
    // Combo indices match the Kind values, so the shown kind's combo text becomes both list
    // headers.
    const QString title = mSpecialType->itemText(mShownKind);
    // Other features are typed into the line edit, so the from-list and the three number boxes are
    // hidden.
    if (mShownKind == kOther) {
        mRaceFeature->show();
        mSpinParam1->hide();
        mSpinParam2->hide();
        mSpinParam3->hide();
        mParamLabel1->hide();
        mParamLabel2->hide();
        mParamLabel3->hide();
        mFromList->hide();
    } else {
        mRaceFeature->hide();
        mSpinParam1->show();
        mSpinParam2->show();
        mSpinParam3->show();
        mParamLabel1->show();
        mParamLabel2->show();
        mParamLabel3->show();
        // The list must be filled before UpdateFromStates, because the states are set on the fresh
        // rows.
        FillFromList();
        UpdateFromStates();
        mFromList->headerItem()->setText(0, title);
    }
    FillToList();
    mToList->headerItem()->setText(0, title);
    UpdateButtons();
}

void RaceSpecialFrame::FillFromList()
{
    // FillPage calls this only for attacks or qualities, so the second table is the qualities
    // table.
    Util::FillListViewWithGuidTable(
        mFromList, mShownKind == kSpecialAttacks ? kTableInfoRaceSpecialAttack : kTableInfoRaceSpecialQuality, FCString("GUID"));
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = mFromList->topLevelItem(i);
        // After the rewrite, a row's text no longer equals its database name, and the guid stays
        // the row's key.
        const ShownName shown = ShowRecordName(row->text(0));
        row->setText(0, shown.text);
        row->setData(0, kParamCountRole, shown.params);
    }
    mFromList->show();
    mFromList->scrollToTop();
}

void RaceSpecialFrame::UpdateFromStates()
{
    if (mRace == nullptr)
        return;
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = mFromList->topLevelItem(i);
        const QUuid guid = SpecialRowGuid(row);
        // taken is worked out again for each row from the race, so rows freed by a removal go back
        // to state 0.
        bool taken;
        if (mShownKind == kSpecialAttacks)
            // An attack cast as a class may be had once per class.
            taken = mRace->HasSpecialAttack(guid) && DDatabase::GetSpecialAttackType(guid) != DSpecialAttack::kAttackSpellCaster;
        else
            taken = mRace->HasRacialSpecialQuality(guid);
        SpecialSetRowState(row, taken ? 1 : 0);
    }
    Util::UpdateSelectionStatus(mFromList);
}

void RaceSpecialFrame::FillToList()
{
    if (mShownKind == kSpecialAttacks)
        Util::FillListWithSpecialAttacks(mRace, mToList, nullptr);
    else if (mShownKind == kSpecialQualities)
        Util::FillListWithSpecialQualities(mRace, mToList, nullptr);
    else
        Util::FillListWithRaceFeatures(mRace, mToList);
}

void RaceSpecialFrame::UpdateButtons()
{
    // For other features, Add needs text in the line edit and Remove needs a chosen row, while
    // Edit stays disabled.
    if (mShownKind == kOther) {
        mAddButton->setEnabled(!mRaceFeature->text().isEmpty());
        mRemoveButton->setEnabled(SpecialSelected(mToList) != nullptr);
        mEditButton->setEnabled(false);
        return;
    }
    int params = 0;
    bool canAdd = false;
    QTreeWidgetItem* from = SpecialSelected(mFromList);
    // Add needs a selected row in state 0, and that row's stored count decides how many boxes
    // open.
    if (from != nullptr && SpecialRowState(from) == 0) {
        canAdd = true;
        params = ParamCount(from);
    }
    bool canRemove = false;
    bool canEdit = false;
    QTreeWidgetItem* to = SpecialSelected(mToList);
    // For attacks, Remove needs the row to map back to a race attack, and Edit is allowed only for
    // spell-list attacks, the same test EditSpecialAttack makes.
    if (mShownKind == kSpecialAttacks) {
        if (DSpecialAttack* attack = AttackOfRow(to)) {
            canRemove = true;
            canEdit = attack->IsKindOf(DSpecialAttackSpells::GetStaticClassInfo());
        }
    } else {
        canRemove = to != nullptr;
    }
    mAddButton->setEnabled(canAdd);
    mRemoveButton->setEnabled(canRemove);
    mEditButton->setEnabled(canEdit);
    QSpinBox* boxes[] = {mSpinParam1, mSpinParam2, mSpinParam3};
    QLabel* labels[] = {mParamLabel1, mParamLabel2, mParamLabel3};
    // Boxes past the count are disabled and reset to 0. For a name with two numbers, X and Y stay
    // enabled and Z is cleared.
    for (int i = 0; i < kMaxParams; ++i) {
        labels[i]->setEnabled(params > i);
        boxes[i]->setEnabled(params > i);
        if (params <= i)
            boxes[i]->setValue(0);
    }
}

void RaceSpecialFrame::PerformAction(int id)
{
    // With no race nothing changes, but the buttons are still refreshed and dataChanged is still
    // emitted.
    if (mRace != nullptr) {
        if (mShownKind == kSpecialAttacks) {
            if (id == 0)
                AddSpecialAttack();
            else if (id == 1)
                RemoveSpecialAttack();
        } else if (mShownKind == kSpecialQualities) {
            if (id == 0)
                AddSpecialQuality();
            else if (id == 1)
                RemoveSpecialQuality();
        } else {
            if (id == 0)
                AddRaceFeature();
            else if (id == 1)
                RemoveRaceFeature();
        }
    }
    UpdateButtons();
    emit dataChanged();
}

void RaceSpecialFrame::AddSpecialAttack()
{
    QTreeWidgetItem* from = SpecialSelected(mFromList);
    if (from == nullptr || SpecialRowState(from) != 0)
        return;
    const QUuid guid = SpecialRowGuid(from);
    // The database type picks the subclass, because spell and caster attacks each need their own
    // picker before they are added.
    const int type = DDatabase::GetSpecialAttackType(guid);
    FCRef<DSpecialAttack> attack;
    if (type == DSpecialAttack::kAttackSpells)
        attack.reset(new DSpecialAttackSpells);
    else if (type == DSpecialAttack::kAttackSpellCaster)
        attack.reset(new DSpecialAttackSpellCaster);
    else
        attack.reset(new DSpecialAttack);
    attack->SetAttackId(guid);
    // The boxes are hidden only for other features, so here each enabled box's value becomes
    // parameter i and disabled boxes leave that parameter unset.
    if (!mSpinParam1->isHidden()) {
        QSpinBox* boxes[] = {mSpinParam1, mSpinParam2, mSpinParam3};
        for (int i = 0; i < 3; ++i)
            if (boxes[i]->isEnabled())
                attack->SetParam(i, boxes[i]->value());
    }
    // Plain attacks need no dialog. Cancelling either picker leaves the race and both lists
    // untouched.
    bool accepted = true;
    if (type == DSpecialAttack::kAttackSpells)
        accepted = EditSpells(static_cast<DSpecialAttackSpells*>(attack.get()));
    else if (type == DSpecialAttack::kAttackSpellCaster)
        accepted = PickSpellCaster(static_cast<DSpecialAttackSpellCaster*>(attack.get()));
    if (accepted) {
        mRace->AddSpecialAttack(attack.get());
        attack->AddItemToList(mToList, 0);
        // Caster rows stay in state 0, so the same attack can be added again with another class.
        if (type != DSpecialAttack::kAttackSpellCaster)
            SpecialSetRowState(from, 1);
        Util::UpdateSelectionStatus(mFromList);
    }
}

void RaceSpecialFrame::RemoveSpecialAttack()
{
    QTreeWidgetItem* row = SpecialSelected(mToList);
    DSpecialAttack* attack = AttackOfRow(row);
    if (attack == nullptr)
        return;
    delete row;
    mRace->RemoveSpecialAttack(attack);
    // The from-list row goes back to state 0 once the race no longer has that attack.
    UpdateFromStates();
}

void RaceSpecialFrame::AddSpecialQuality()
{
    QTreeWidgetItem* from = SpecialSelected(mFromList);
    if (from == nullptr || SpecialRowState(from) != 0)
        return;
    // All three box values are passed, including those of disabled boxes, which UpdateButtons has
    // reset to 0.
    DSpecialQuality* quality =
        mRace->AddSpecialQuality(SpecialRowGuid(from), mSpinParam1->value(), mSpinParam2->value(), mSpinParam3->value());
    Util::AddSpecialQualityToList(quality, mToList, nullptr, 0);
    SpecialSetRowState(from, 1);
    Util::UpdateSelectionStatus(mFromList);
}

void RaceSpecialFrame::RemoveSpecialQuality()
{
    QTreeWidgetItem* row = SpecialSelected(mToList);
    if (row == nullptr)
        return;
    // The to-list row's guid is the quality key, and a row that is not a guid row passes a null
    // QUuid.
    mRace->RemoveSpecialQuality(SpecialRowGuid(row));
    delete row;
    UpdateFromStates();
}

void RaceSpecialFrame::AddRaceFeature()
{
    const QString text = mRaceFeature->text();
    if (text.isEmpty())
        return;
    // Features are keyed by their text. Clearing the edit afterwards emits textChanged, which
    // disables Add through RaceFeatureChanged.
    mRace->AddRaceFeature(FCString(text));
    Util::AddRaceFeatureToList(FCString(text), mToList);
    mRaceFeature->setText(QString());
}

void RaceSpecialFrame::RemoveRaceFeature()
{
    QTreeWidgetItem* row = SpecialSelected(mToList);
    if (row == nullptr)
        return;
    // The first-column text is the key, so two features with the same text are not told apart
    // here.
    mRace->RemoveRaceFeature(FCString(row->text(0)));
    delete row;
}

void RaceSpecialFrame::EditSpecialAttack()
{
    DSpecialAttack* attack = AttackOfRow(SpecialSelected(mToList));
    // This is the same test UpdateButtons uses to enable Edit, so a click on a stale selection
    // does nothing.
    if (attack == nullptr || !attack->IsKindOf(DSpecialAttackSpells::GetStaticClassInfo()))
        return;
    if (!EditSpells(static_cast<DSpecialAttackSpells*>(attack)))
        return;
    // The whole to-list is refilled so that it shows the attack as it is after editing.
    FillToList();
    UpdateButtons();
    emit dataChanged();
}

void RaceSpecialFrame::FromItemSelected(QTreeWidgetItem*) { UpdateButtons(); }

void RaceSpecialFrame::ToItemSelected(QTreeWidgetItem*) { UpdateButtons(); }

void RaceSpecialFrame::SpecialTypeChanged(int index)
{
    // The combo index is used directly as the Kind.
    mShownKind = index;
    FillPage();
}

void RaceSpecialFrame::RaceFeatureChanged(const QString&)
{
    // Text edits matter only while the line edit is shown.
    if (mShownKind == kOther)
        UpdateButtons();
}

bool RaceSpecialFrame::EditSpells(DSpecialAttackSpells* attack)
{
    PickerSpells picker(this, "PickerSpells", true, DialogFlags::kCloseButtonOnly, 3, 1);
    picker.Setup(attack->GetSpellArray());
    if (picker.exec() != QDialog::Accepted)
        return false;
    // The picker's spells live with the picker: the attack keeps copies of its own.
    FCPointerArray<DSpell>& picked = picker.GetSpellArray();
    // Null entries in the picked array are skipped. The vector holds the clones while the attack's
    // old spells are removed.
    std::vector<FCRef<DSpell>> copies;
    for (int i = 0; i < picked.GetSize(); ++i)
        if (DSpell* spell = picked.GetAt(i))
            copies.emplace_back(static_cast<DSpell*>(spell->Clone()));
    // The old spells are dropped and replaced by the copies, in the picked order.
    attack->RemoveAllSpells();
    FCPointerArray<DSpell>& spells = attack->GetSpellArray();
    for (const FCRef<DSpell>& copy : copies)
        spells.Add(copy.get());
    return true;
}

bool RaceSpecialFrame::PickSpellCaster(DSpecialAttackSpellCaster* attack)
{
    PickerSpellCaster picker(this, "PickerSpellCaster", true, DialogFlags::kCloseButtonOnly, 3);
    picker.SetupForSpellCasterAttack(mRace);
    if (picker.exec() != QDialog::Accepted)
        return false;
    // The class and level are written only on acceptance, so a cancelled picker leaves the attack
    // unchanged and it is never added.
    attack->SetCasterClassGuid(picker.GetCasterClassGuid());
    attack->SetCasterLevel(picker.GetCasterLevel());
    return true;
}
