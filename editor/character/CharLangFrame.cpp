/*
 * Implements the Languages page. It shows the languages the character could learn and the ones it
 * knows, with Add, Add From Skill, Remove and Clear All sent through the base form's button group
 * into PerformAction. The character model and DHandBook hold the real state: the lists are rebuilt
 * from it in SetCharacter and HandleChanges, and each action re-reads it to update points, row
 * states and buttons. Rows carry language GUIDs, and a row is marked unusable when its language is
 * already known or locked. PerformAction compares a signature of the known languages before and
 * after, so dataChanged fires only on a real change.
 */
#include "editor/character/CharLangFrame.h"
#include "editor/common/FormParts.h"

#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "System/UIListItems.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DRace.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/DLanguageInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {
// The factory CharPages stores under kLanguages; it takes only the parent.
CharFrame* MakeLanguagesPage(QWidget* parent) { return new CharLangFrame(parent); }
// Registers the page during static initialisation of this file; the constructor refers to the flag
// through Q_UNUSED.
const bool gLangRegistered = CharPages::Register(CharPages::kLanguages, &MakeLanguagesPage);

// Language flag bit read by HasLanguageFlag: a known language carrying it is shown unusable and
// Clear All keeps it.
constexpr quint32 kLanguageLocked = 8;

// Appends a top-level row that stores the GUID for later lookups and shows the text in column 0.
UIListViewGuidItem* AddRow(QTreeWidget* list, const QUuid& guid, const QString& text)
{
    auto* row = new UIListViewGuidItem(list);
    row->SetGuid(guid);
    row->setText(0, text);
    return row;
}

// Returns the first selected row only when it is a GUID row; it returns null when nothing is
// selected or the row is of another item type.
UIListViewGuidItem* LangSelected(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> rows = list->selectedItems();
    return rows.isEmpty() ? nullptr : dynamic_cast<UIListViewGuidItem*>(rows.first());
}
} // namespace

CharLangFrame::CharLangFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharLangFrameBase(parent, name, flags)
{
    Q_UNUSED(gLangRegistered);
    // idClicked passes the id each button was added with, so this one slot handles all four
    // actions.
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharLangFrame::PerformAction);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    // itemSelectionChanged carries no item, so the current selection is read again here.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(LangSelected(mToList)); });
    connect(mToList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { ToItemHelp(current); });
    // A click on a row in either list shows its help, even when the selection does not change.
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItemHelp(item); });
    // Toggling Allow Negative only re-evaluates the buttons; EnforceMax ignores the value.
    connect(chkAllowNegative, &QCheckBox::toggled, this, &CharLangFrame::EnforceMax);
    // Both add buttons start disabled until UpdateButtons sees a usable selection.
    mAddButton->setEnabled(false);
    mAddSkillButton->setEnabled(false);
}

// After the base stores the character, this either rebuilds everything when NeedsUpdate is set and
// then clears the flag, or, on a skill-rank change, refills only the source side and the points.
// Skill ranks decide which languages are offered.
void CharLangFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    // With no character nothing is refreshed, and the lists keep their previous contents.
    if (mCharacter == nullptr)
        return;
    if (NeedsUpdate()) {
        FillFromList();
        FillToList();
        UpdateFromStates();
        UpdatePoints();
        UpdateButtons();
        SetNeedsUpdate(false);
        return;
    }
    if (mCharacter->HasChangeFlag(DCharacter::kChangeSkillRanks)) {
        FillFromList();
        UpdateFromStates();
        UpdatePoints();
    }
    UpdateButtons();
}

void CharLangFrame::HandleChanges()
{
    const DCharacter::Changes flags = GetChangeFlags();
    // A full change is deferred to the next SetCharacter; a skill rank or modifier change refills
    // the source side now.
    if (flags.testAnyFlag(DCharacter::kChangeEverything)) {
        SetNeedsUpdate(true);
    } else if (flags.testAnyFlags(DCharacter::kChangeSkillRanks | DCharacter::kChangeSkillMods)) {
        FillFromList();
        UpdateFromStates();
        UpdatePoints();
        UpdateButtons();
    }
    // Always cleared, so the same change is not handled twice.
    ClearChangeFlags();
}

int CharLangFrame::GetHelpId()
{
    const bool plainMonster = mCharacter != nullptr && mCharacter->IsMonsterClassOnly();
    // A character that is a monster class only gets a different frame help id.
    return DHelp::GetFrameHelpId(plainMonster ? 48 : 6);
}

// Shows the help of mHelpLanguage, or empty text when no language is set.
void CharLangFrame::ClearHelpText()
{
    // The page may have no help browser attached.
    if (mHelpBrowser == nullptr)
        return;
    FCString text;
    if (!mHelpLanguage.isNull())
        DDatabase::GetHelpText(kTableInfoLanguage, mHelpLanguage, text);
    mHelpBrowser->setText(text);
}

void CharLangFrame::FillFromList()
{
    // Refilled quietly: the help language stays as the user left it.
    const QSignalBlocker quiet(mFromList);
    // Cleared before the null check, so a page without a character shows an empty list.
    mFromList->clear();
    if (mCharacter == nullptr)
        return;
    // Sorting is off while filling so the row indices stay stable, and it is restored on both
    // return paths.
    const bool sorting = mFromList->isSortingEnabled();
    mFromList->setSortingEnabled(false);
    // With at least one Speak Language point, every language in the table is offered; otherwise
    // only the race's languages and the class bonus languages are offered.
    if (mCharacter->GetSpeakLanguagePoints() >= 1) {
        Util::FillListViewWithGuidTable(mFromList, kTableInfoLanguage, FCString(QStringLiteral("GUID")));
        // A secret language (Druidic) comes only with the class that teaches it, never for a point.
        for (int i = mFromList->topLevelItemCount() - 1; i >= 0; --i) {
            auto* row = dynamic_cast<UIListViewGuidItem*>(mFromList->topLevelItem(i));
            DLanguageInfo language;
            if (row != nullptr && DDatabase::GetInfo(kTableInfoLanguage, row->GetGuid(), &language) && language.GetIsAutoOnly())
                delete mFromList->takeTopLevelItem(i);
        }
        mFromList->setSortingEnabled(sorting);
        return;
    }
    if (DRace* race = mCharacter->GetRace()) {
        FCArray<QUuid>& languages = race->GetAvailableLanguageArray();
        for (int i = 0; i < languages.GetSize(); ++i) {
            const QUuid language = languages.GetAt(i);
            DSimpleGuidInfo info;
            const bool found = DDatabase::GetInfo(kTableInfoLanguage, language, &info);
            // A race language missing from the table still gets a row, labelled with its GUID as
            // an ODBC string.
            AddRow(mFromList, language, found ? QString(info.GetInfoName()) : toODBCString(language));
        }
    }
    if (DCharacterClass* first = mCharacter->GetFirstNonRaceClassPointer()) {
        QList<QUuid> bonus;
        // The first non-race class decides the bonus: Draconic for a wizard, Abyssal, Celestial
        // and Infernal for a cleric.
        if (first->GetClassGuid() == kClassWizard)
            bonus = {kLanguageDraconic};
        else if (first->GetClassGuid() == kClassCleric)
            bonus = {kLanguageAbyssal, kLanguageCelestial, kLanguageInfernal};
        for (const QUuid& language : bonus) {
            // Skips languages the race already gave, so no row appears twice.
            if (Util::GetItemWithGuid(mFromList, language) != nullptr)
                continue;
            DSimpleGuidInfo info;
            // Unlike race languages, a bonus language missing from the table is left out.
            if (DDatabase::GetInfo(kTableInfoLanguage, language, &info))
                AddRow(mFromList, language, info.GetInfoName());
        }
    }
    mFromList->setSortingEnabled(sorting);
}

// Applies the same class-bonus and race rules as the second mode of FillFromList; Speak Language
// points are not consulted here.
bool CharLangFrame::IsLanguageAvailable(const QUuid& language)
{
    DCharacterClass* first = mCharacter != nullptr ? mCharacter->GetFirstNonRaceClassPointer() : nullptr;
    // With no character or class, the null GUID matches neither class, so only the race check
    // remains.
    const QUuid classGuid = first != nullptr ? first->GetClassGuid() : QUuid();
    if (language == kLanguageDraconic && classGuid == kClassWizard)
        return true;
    if ((language == kLanguageAbyssal || language == kLanguageCelestial || language == kLanguageInfernal) &&
        classGuid == kClassCleric)
        return true;
    DRace* race = mCharacter != nullptr ? mCharacter->GetRace() : nullptr;
    if (race == nullptr)
        return false;
    FCArray<QUuid>& languages = race->GetAvailableLanguageArray();
    for (int i = 0; i < languages.GetSize(); ++i)
        if (languages.GetAt(i) == language)
            return true;
    return false;
}

// Marks rows of languages the character already knows as unusable and resets all other rows to
// state 0.
void CharLangFrame::UpdateFromStates()
{
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        const bool known = mCharacter != nullptr && mCharacter->GetLanguagePointer(row->GetGuid()) != nullptr;
        row->SetItemState(known ? UIItemBase::StateUnusable : 0);
    }
    Util::UpdateSelectionStatus(mFromList);
}

void CharLangFrame::FillToList()
{
    // Rebuilt wholly from the character's language map.
    mToList->clear();
    if (mCharacter == nullptr)
        return;
    const bool sorting = mToList->isSortingEnabled();
    mToList->setSortingEnabled(false);
    for (DChosenLanguage* language : KnownLanguages())
        AddKnownLanguageRow(language);
    mToList->setSortingEnabled(sorting);
}

QList<DChosenLanguage*> CharLangFrame::KnownLanguages() const
{
    QList<DChosenLanguage*> languages;
    if (mCharacter == nullptr)
        return languages;
    FCPointerMap<QUuid, DChosenLanguage>& map = mCharacter->GetLanguageMap();
    map.InitializeIterator();
    DChosenLanguage* language = nullptr;
    while (map.NextObject(language))
        if (language != nullptr)
            languages.append(language);
    return languages;
}

// Locked languages get the unusable state, which keeps Remove disabled for them because
// UpdateButtons requires state 0.
void CharLangFrame::AddKnownLanguageRow(DChosenLanguage* language)
{
    UIListViewGuidItem* row = AddRow(mToList, language->GetLanguageGuid(), language->GetLanguageDescription());
    if (language->HasLanguageFlag(kLanguageLocked))
        row->SetItemState(UIItemBase::StateUnusable);
}

void CharLangFrame::UpdatePoints()
{
    if (mCharacter == nullptr)
        return;
    // Shows bonus points, then Speak Language points: 2 bonus points and 1 skill point left give
    // "2 + 1".
    mPoints->setText(QStringLiteral("%1 + %2")
                         .arg(mCharacter->GetRemainingLanguagePoints())
                         .arg(mCharacter->GetRemainingSpeakLanguagePoints()));
}

// Add needs a usable, available language and either bonus points or Allow Negative. Add From Skill
// needs only a remaining skill point. Remove needs an unlocked known row, and Clear All needs any
// row.
void CharLangFrame::UpdateButtons()
{
    auto* from = LangSelected(mFromList);
    if (from != nullptr && from->GetItemState() == 0 && mCharacter != nullptr) {
        mAddButton->setEnabled(IsLanguageAvailable(from->GetGuid()) &&
                               (mCharacter->GetRemainingLanguagePoints() > 0 || chkAllowNegative->isChecked()));
        mAddSkillButton->setEnabled(mCharacter->GetRemainingSpeakLanguagePoints() > 0);
    } else {
        mAddButton->setEnabled(false);
        mAddSkillButton->setEnabled(false);
    }
    auto* to = LangSelected(mToList);
    mRemoveButton->setEnabled(to != nullptr && to->GetItemState() == 0);
    mClearButton->setEnabled(mToList->topLevelItemCount() > 0);
}

QString CharLangFrame::LanguageSignature() const
{
    QString signature;
    if (mCharacter == nullptr)
        return signature;
    for (const DChosenLanguage* language : KnownLanguages())
        signature += language->GetLanguageGuid().toString() + QString::number(language->GetLanguageFlags()) + QLatin1Char(';');
    return signature;
}

void CharLangFrame::PerformAction(int id)
{
    if (mCharacter == nullptr)
        return;
    // Taken before the action, so a refused add or a remove with nothing selected is not reported
    // as a change.
    const QString before = LanguageSignature();
    switch (id) {
    case formparts::kActionAdd: AddBonusLanguage(); break;
    case formparts::kActionRemove: RemoveSelectedLanguage(); break;
    case formparts::kActionClear: ClearLanguages(); break;
    case kActionAddFromSkill: AddSkillLanguage(); break;
    default: break;
    }
    // Refreshes in every case, including unknown ids.
    UpdatePoints();
    Util::UpdateSelectionStatus(mFromList);
    UpdateButtons();
    // A refused add leaves the document as it was.
    if (LanguageSignature() != before)
        emit dataChanged();
}

void CharLangFrame::AddBonusLanguage() { AddLanguage(false); }

void CharLangFrame::AddSkillLanguage() { AddLanguage(true); }

void CharLangFrame::AddLanguage(bool fromSkill)
{
    // Reads the pool that matches the kind of add; below one point the add is refused with a
    // warning unless Allow Negative is checked.
    const int left = fromSkill ? mCharacter->GetRemainingSpeakLanguagePoints() : mCharacter->GetRemainingLanguagePoints();
    if (left <= 0 && !chkAllowNegative->isChecked()) {
        FCReport::Warning(nullptr, tr("Valtor"), tr("No points remaining"));
        return;
    }
    // Checked after the points, so the warning shows even with nothing selected.
    auto* row = LangSelected(mFromList);
    if (row == nullptr)
        return;
    const QUuid guid = row->GetGuid();
    // FCRef holds the new language; whether the character keeps it is decided by
    // DHandBook::AddLanguage.
    FCRef<DChosenLanguage> language(new DChosenLanguage(guid));
    DHandBook::AddLanguage(mCharacter, language, fromSkill);
    // A language known already is not bought twice, nor listed twice.
    if (mCharacter->GetLanguagePointer(guid) == language.get())
        AddKnownLanguageRow(language.get());
    // Found again: a notification on the way may have refilled the list.
    if (UIListViewItem* added = Util::GetItemWithGuid(mFromList, guid))
        added->SetItemState(UIItemBase::StateUnusable);
}

void CharLangFrame::RemoveSelectedLanguage()
{
    auto* row = LangSelected(mToList);
    if (row == nullptr)
        return;
    // The GUID is used before the row is deleted.
    DHandBook::RemoveLanguage(mCharacter, row->GetGuid());
    // The row is removed directly instead of refilling the list; UpdateFromStates then frees the
    // language on the left.
    delete row;
    UpdateFromStates();
}

void CharLangFrame::ClearLanguages()
{
    QList<QUuid> removable;
    // Collects the GUIDs first and removes them afterwards, so the rows are not walked while the
    // character changes; locked languages and rows the character does not know are kept.
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(mToList->topLevelItem(i));
        if (row == nullptr)
            continue;
        DChosenLanguage* known = mCharacter->GetLanguagePointer(row->GetGuid());
        if (known != nullptr && !known->HasLanguageFlag(kLanguageLocked))
            removable.append(row->GetGuid());
    }
    for (const QUuid& language : removable)
        DHandBook::RemoveLanguage(mCharacter, language);
    // Rebuilt from the character, since the removed rows are scattered.
    FillToList();
    UpdateFromStates();
}

void CharLangFrame::FromItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    ToItemHelp(item);
}

void CharLangFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    ToItemHelp(item);
}

void CharLangFrame::ToItemHelp(QTreeWidgetItem* item)
{
    // Used for both lists; a null or non-GUID item clears the help language and so empties the
    // help text.
    const auto* row = dynamic_cast<UIListViewGuidItem*>(item);
    SetHelpLanguage(row != nullptr ? row->GetGuid() : QUuid());
}

void CharLangFrame::SetHelpLanguage(const QUuid& language)
{
    mHelpLanguage = language;
    ClearHelpText();
}

void CharLangFrame::EnforceMax(bool) { UpdateButtons(); }
