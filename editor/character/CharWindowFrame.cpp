/*
 * Runs the content of a character or monster window. It holds one reference to a DCharacter,
 * registers itself as that character's watcher, and keeps the header, ability scores, hit points,
 * category list and lazily created pages in step with it. Changes arrive two ways:
 * HandleHasChanged from the character refreshes the header and passes change flags to pages, and a
 * page's dataChanged reaches FrameDataChanged, which spreads flags to the other pages and re-emits
 * dataChanged for the window. Pages marked NeedsUpdate get no flags, because SetCharacter refills
 * them whole when they are next shown or sized. It also supplies the document's names, folders,
 * printing, export, loading and saving.
 */
#include "editor/character/CharWindowFrame.h"

#include "System/FCReport.h"
#include "System/Style.h"
#include "System/UIListItems.h"
#include "editor/character/CharHeader.h"
#include "editor/character/CharRollDialog.h"
#include "editor/character/MonsterDialog.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "editor/common/ComboRows.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/DocumentOutput.h"
#include "editor/common/EntryWidths.h"
#include "editor/common/HitDiceText.h"
#include "editor/common/PageArea.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "editor/help/EditorHelp.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/rules/DHandBook.h"

#include <QSplitter>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QTimer>

namespace {
// Turns a category row into the page index that BuildPageList stored in its data; a null or
// foreign item gives -1, which GetPage maps to null.
int PageOfItem(const QListWidgetItem* item)
{
    const auto* row = dynamic_cast<const UIItemBase*>(item);
    return row != nullptr ? row->GetData() : -1;
}
} // namespace

CharWindowFrame::CharWindowFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharWindowFrameBase(parent, name, flags)
{
    // The callback looks up the current page each time it runs, so the page area follows
    // mCurrentPage as pages change.
    mPageArea = new PageAreaFit(mPageView, mLocationFrame, [this] { return GetPage(mCurrentPage); });
    // An empty new character, so every member can rely on mCharacter being set; SetCharacter calls
    // Retain on it before the local reference is released.
    FCRef<DCharacter> character(new DCharacter);
    SetCharacter(character.get());

    connect(mCategoryList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { CategorySelected(current); });
    connect(mRollStats, &QPushButton::clicked, this, &CharWindowFrame::RollStats);
    connect(mHelpButton, &QPushButton::clicked, this, &CharWindowFrame::DisplayHelp);

    // timerDone compares the list's width with this recorded value every 500 ms and resizes the
    // pages only when it differs.
    mCategoryListWidth = mCategoryList->width();
    mTimer = new QTimer(this);
    connect(mTimer, &QTimer::timeout, this, &CharWindowFrame::timerDone);
    mTimer->start(500);

    EditorHelp::SetHelpIcon(mHelpButton);
}

// Going through SetCharacter detaches this frame as the character's watcher before the frame is
// destroyed.
CharWindowFrame::~CharWindowFrame() { SetCharacter(nullptr); }

void CharWindowFrame::SetCharacter(DCharacter* character)
{
    // The old character stops calling this frame before the new one starts.
    if (mCharacter != nullptr)
        mCharacter->SetWatcher(nullptr);
    if (character != nullptr) {
        character->SetWatcher(this);
        character->Retain();
    }
    mCharacter.reset(character);
}

void CharWindowFrame::Setup()
{
    BuildHeader();
    bool missingItems = false;
    mCharacter->GetItemMap();
    DChosenItem* item = nullptr;
    // The walk starts from a null cursor and stops at the first chosen item without record info;
    // one such item is enough for the warning.
    while (mCharacter->GetNextItem(&item)) {
        if (item != nullptr && item->GetItemInfo() == nullptr) {
            missingItems = true;
            break;
        }
    }
    BuildPageList();
    FillHeader();
    ShowAbilityScores();
    ShowAbilityModifiers();
    ShowHitPoints();
    // If row 0 is already current, setCurrentRow(0) emits no currentItemChanged, so the page is
    // shown by calling CategorySelected directly.
    if (mCategoryList->count() > 0) {
        if (mCategoryList->currentRow() == 0)
            CategorySelected(mCategoryList->item(0));
        else
            mCategoryList->setCurrentRow(0);
    }
    // The warning comes only after the header, scores and first page are filled.
    if (missingItems)
        FCReport::Critical(nullptr, tr("Missing items"),
                           tr("All items possessed by this character could not be found in the database.\n"
                              "Continued editing may result in erroneous behavior.\n"));
}

void CharWindowFrame::BuildHeader()
{
    // The header is built once per frame; a later character of the other kind keeps the first
    // header.
    if (mCharHeader != nullptr || mMonsterHeader != nullptr)
        return;
    if (IsMonster()) {
        mMonsterHeader = new CharMonsterHeader(mHeaderLocationFrame);
        if (QStyle* style = GetStyle(7))
            mMonsterHeader->setStyle(style);
        mHeaderLocationFrame->layout()->addWidget(mMonsterHeader);
        // A race without advancement offers none.
        const DRace* race = mCharacter->GetRace();
        // Advancement is offered only when the race allows more than zero hit dice.
        if (race != nullptr && race->GetMaxHitDieCount() > 0.0f)
            connect(mMonsterHeader->mAdvanceButton, &QPushButton::clicked, this, &CharWindowFrame::AdvanceMonster);
        else
            mMonsterHeader->mAdvanceButton->hide();
    } else {
        mCharHeader = new CharHeader(mHeaderLocationFrame);
        if (QStyle* style = GetStyle(1))
            mCharHeader->setStyle(style);
        mHeaderLocationFrame->layout()->addWidget(mCharHeader);
        connect(mCharHeader->mClassCombo, &QComboBox::activated, this, &CharWindowFrame::ClassChanged);
        connect(mCharHeader->mGenderCombo, &QComboBox::activated, this, &CharWindowFrame::GenderChanged);
    }
}

void CharWindowFrame::FillHeader()
{
    DRace* race = mCharacter->GetRace();
    const QString raceName = race != nullptr ? QString(race->GetRaceName()) : QString();
    const QString sizeName = mCharacter->GetSizeInfo() != nullptr ? QString(mCharacter->GetSizeInfo()->GetSizeName()) : QString();
    if (mMonsterHeader != nullptr) {
        // The racial class becomes the active class before the hit dice are read and shown.
        mCharacter->SetActiveClassId(mCharacter->GetRaceClassGuid(true));
        mMonsterHeader->mMonsterHD->setText(HitDiceText(double(mCharacter->GetCharacterLevel())));
        mMonsterHeader->mMonsterRace->setText(raceName);
        mMonsterHeader->mMonsterSize->setText(sizeName);
        // The type is a class record: a humanoid with class levels and a template's new type
        // have no level of it among the character's classes.
        mMonsterHeader->mMonsterType->setText(Util::GetCreatureTypeName(mCharacter->GetRaceClassGuid(true)));
        // Disabled when there is no race or the level has reached the race's maximum. For example,
        // a maximum of 12 at level 12 fails 12 > 12, so the button is disabled; nothing here
        // enables it again.
        if (race == nullptr || !(race->GetMaxHitDieCount() > mCharacter->GetCharacterLevel()))
            mMonsterHeader->mAdvanceButton->setEnabled(false);
    } else if (mCharHeader != nullptr) {
        FillClassCombo();
        FillGenderCombo();
        FillCharacterHeaderTexts();
    }
}

void CharWindowFrame::FillCharacterHeaderTexts()
{
    const DRace* race = mCharacter->GetRace();
    mCharHeader->mLevel->setText(DHandBook::BuildLevelString(mCharacter->GetEffectiveCharacterLevel()));
    mCharHeader->mRace->setText(race != nullptr ? QString(race->GetRaceName()) : QString());
    mCharHeader->mSize->setText(mCharacter->GetSizeInfo() != nullptr ? QString(mCharacter->GetSizeInfo()->GetSizeName())
                                                                     : QString());
    mCharHeader->mAlignment->setText(mCharacter->GetAlignmentName());
}

void CharWindowFrame::FillClassCombo()
{
    QComboBox* combo = mCharHeader->mClassCombo;
    comborows::Filler rows(combo);
    rows.Clear();
    FCPointerArray<DCharacterClass>& classes = mCharacter->GetClassList();
    for (int i = 0; i < classes.GetSize(); ++i) {
        if (DCharacterClass* entry = classes.GetAt(i))
            rows.AddGuid(entry->GetClassDescription(true), entry->GetClassGuid());
    }
    rows.Finish();
    // When the active class is not among the rows, the first row is chosen, and ApplyActiveClass
    // then stores that row's class as active.
    if (Util::SetCurrentItemWithGuid(combo, mCharacter->GetActiveClassId()) < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    ApplyActiveClass();
}

void CharWindowFrame::FillGenderCombo()
{
    QComboBox* combo = mCharHeader->mGenderCombo;
    Util::FillComboWithTable(combo, 2, 0, 9999, FCString(QStringLiteral("ID")), FCString());
    Util::SetCurrentItemWithData(combo, mCharacter->GetGender());
    // ApplyGender emits no dataChanged, so filling the header never counts as an edit;
    // GenderChanged handles the user's choice.
    ApplyGender();
}

void CharWindowFrame::ShowAbilityScores()
{
    // Six abilities, indexes 0 to 5; an ability the character lacks shows "--".
    for (int i = 0; i < 6; ++i)
        AbilityLabel(i)->setText(mCharacter->IsNullAbility(i) ? QStringLiteral("--")
                                                              : QString::number(mCharacter->GetAbilityStat(i)));
}

void CharWindowFrame::ShowAbilityModifiers()
{
    for (int i = 0; i < 6; ++i) {
        const int score = mCharacter->GetAbilityStat(i);
        // A negative score shows "--" in place of a modifier.
        ModifierLabel(i)->setText(score < 0 ? QStringLiteral("--") : QString::number(DHandBook::GetAbilityModifier(score)));
    }
}

void CharWindowFrame::ShowHitPoints() { mHP->setText(QString::number(mCharacter->GetCharacterStat(kStatHitPoints))); }

void CharWindowFrame::BuildPageList()
{
    // A nested call made while the list is being built returns at once.
    if (mBuildingPageList)
        return;
    mBuildingPageList = true;
    // Before the stats page exists, new pages are not resized here; on later rebuilds a newly
    // created page takes the location frame's current size.
    const bool firstBuild = mPages[CharPages::kStats] == nullptr;
    {
        // Blocking signals keeps clearing and refilling from calling CategorySelected for each row
        // change.
        const QSignalBlocker blocker(mCategoryList);
        mCategoryList->clear();
    }
    for (int page = 0; page < CharPages::kPageCount; ++page) {
        if (CharPages::IsListed(mCharacter.get(), page)) {
            auto* entry = new UIListBoxItem(CharPages::Label(mCharacter.get(), page));
            entry->SetData(page);
            {
                const QSignalBlocker blocker(mCategoryList);
                mCategoryList->addItem(entry);
            }
            // A page is created the first time it is listed and kept while unlisted. Only the
            // companions page is deleted, once the character can no longer have an animal.
            if (mPages[page] == nullptr) {
                mPages[page] = CharPages::GetFactory(page)(mLocationFrame);
                if (!firstBuild)
                    mPages[page]->resize(mLocationFrame->size());
            }
        } else if (page == CharPages::kCompanions && mPages[page] != nullptr &&
                   !CharPages::CanCharacterHaveAnimal(mCharacter.get())) {
            // The current page becomes -1 so nothing refers to the deleted page.
            if (mCurrentPage == page)
                mCurrentPage = -1;
            delete mPages[page];
            mPages[page] = nullptr;
        }
    }
    FitWidthToEntries(mCategoryList);
    for (CharFrame* page : mPages) {
        if (page == nullptr)
            continue;
        // Every rebuild reconnects all pages; UniqueConnection keeps each page to one connection,
        // or one change would reach FrameDataChanged several times.
        connect(page, &CharFrame::dataChanged, this, &CharWindowFrame::FrameDataChanged, Qt::UniqueConnection);
        page->SetHelpBrowser(mHelpText);
        page->hide();
    }
    mBuildingPageList = false;
}

void CharWindowFrame::SizeWindow()
{
    // Every listed page filled now, hidden, so the window opens as large as the largest of them
    // needs and keeps that size from page to page.
    QList<QWidget*> listed;
    QSize largest;
    for (int row = 0; row < mCategoryList->count(); ++row) {
        CharFrame* page = GetPage(PageOfItem(mCategoryList->item(row)));
        if (page == nullptr)
            continue;
        // Stale pages other than the shown one are filled now, so their size reflects this
        // character.
        if (page->NeedsUpdate() && page != GetPage(mCurrentPage))
            page->SetCharacter(mCharacter.get());
        largest = largest.expandedTo(page->LeastForEveryChoice());
        ContentColumns::FitWithin(page);
        listed.append(page);
    }
    // The window is sized for the larger of what the listed pages need together and the biggest
    // least size of any single page.
    mPageArea->SizeWindowFor(PageAreaFit::Needed(listed).expandedTo(largest));
    // Pages filled behind the shown one may have written the shared help pane.
    if (CharFrame* shown = GetPage(mCurrentPage))
        shown->ClearHelpText();
}

void CharWindowFrame::CategorySelected(QListWidgetItem* item)
{
    if (item != nullptr)
        ShowPage(PageOfItem(item));
}

void CharWindowFrame::ShowPage(int page)
{
    // Painting is off while one page hides and the next shows, so no half-switched state is drawn.
    setUpdatesEnabled(false);
    if (CharFrame* shown = GetPage(mCurrentPage))
        shown->hide();
    if (CharFrame* next = GetPage(page)) {
        mCurrentPage = page;
        // An up-to-date page first handles the change flags it has collected; a stale page is
        // refilled by SetCharacter instead.
        if (!next->NeedsUpdate())
            next->HandleChanges();
        next->SetCharacter(mCharacter.get());
        next->resize(mLocationFrame->size());
        next->show();
        mPageArea->Fit();
    }
    setUpdatesEnabled(true);
    update();
}

void CharWindowFrame::HandleHasChanged(DCharacter* character)
{
    // A null character has nothing to report.
    if (character == nullptr)
        return;
    if (character->HasChangeFlag(DCharacter::kChangeEverything)) {
        // Which pages are listed depends on the character, so a character's list is rebuilt; a
        // monster keeps its list.
        if (!IsMonster()) {
            BuildPageList();
            // The list was made anew: its current entry follows the page shown.
            const int row = Util::GetIndexOfItemWithData(mCategoryList, mCurrentPage);
            if (row >= 0) {
                const QSignalBlocker blocker(mCategoryList);
                mCategoryList->setCurrentRow(row);
            }
            ShowPage(mCurrentPage);
        }
        FillHeader();
        ShowAbilityScores();
        ShowAbilityModifiers();
        ShowHitPoints();
    } else {
        // A template may have changed a monster's type, size or hit dice, a character's
        // alignment, size or level (a lich is evil, a lycanthrope has its animal's hit dice).
        if (IsMonster())
            FillHeader();
        else if (mCharHeader != nullptr)
            FillCharacterHeaderTexts();
        if (character->HasChangeFlag(DCharacter::kChangeAbilities)) {
            ShowAbilityScores();
            ShowAbilityModifiers();
        }
        if (character->HasChangeFlag(DCharacter::kChangeHitPoints))
            ShowHitPoints();
    }
    // Flags go to every up-to-date page, but only the shown page handles them now; the others
    // handle them in ShowPage when next shown.
    for (int page = 0; page < CharPages::kPageCount; ++page) {
        CharFrame* frame = mPages[page];
        if (frame == nullptr || frame->NeedsUpdate())
            continue;
        frame->AddChangeFlags(character->GetChangeFlags());
        if (page == mCurrentPage)
            frame->HandleChanges();
    }
}

// Choosing the row emits currentItemChanged, which shows the page through CategorySelected; a page
// not in the list is left unshown.
void CharWindowFrame::ActivateSpecificFrame(int page)
{
    const int row = Util::GetIndexOfItemWithData(mCategoryList, page);
    if (row >= 0)
        mCategoryList->setCurrentRow(row);
}

void CharWindowFrame::FrameDataChanged(DCharacter::Changes changeFlags)
{
    // Flags from one page reach every up-to-date page, the sender included; with no flags, only
    // dataChanged is emitted.
    if (changeFlags)
        for (CharFrame* page : mPages)
            if (page != nullptr && !page->NeedsUpdate())
                page->AddChangeFlags(changeFlags);
    emit dataChanged();
}

void CharWindowFrame::ApplyActiveClass()
{
    const QUuid guid = Util::GetCurrentItemGuid(mCharHeader->mClassCombo);
    // Refilling the combo with the class that is already active leaves the pages untouched.
    if (guid == mCharacter->GetActiveClassId())
        return;
    mCharacter->SetActiveClassId(guid);
    for (CharFrame* page : mPages)
        if (page != nullptr && !page->NeedsUpdate())
            page->ActiveClassChanged();
    // Pages refilled behind the shown one may have written the shared help pane: it goes back
    // to the shown page's own help.
    if (CharFrame* shown = GetPage(mCurrentPage))
        shown->ClearHelpText();
}

void CharWindowFrame::ClassChanged(int) { ApplyActiveClass(); }

void CharWindowFrame::ApplyGender()
{
    const int gender = Util::GetCurrentItemData(mCharHeader->mGenderCombo);
    // An empty gender list gives no choice; the stored gender stays.
    if (gender < 0)
        return;
    mCharacter->SetGender(DGenderType(gender));
    // The bio page is marked stale and refilled at once only if it is on screen; otherwise it is
    // refilled when next shown.
    if (CharFrame* bio = mPages[CharPages::kBio]) {
        bio->SetNeedsUpdate(true);
        if (mCurrentPage == CharPages::kBio)
            bio->SetCharacter(mCharacter.get());
    }
}

void CharWindowFrame::GenderChanged(int)
{
    const DGenderType before = mCharacter->GetGender();
    ApplyGender();
    // Only the user's change is an edit of the document; filling the header is not.
    if (mCharacter->GetGender() != before)
        emit dataChanged();
}

void CharWindowFrame::RollStats()
{
    // Style 7 for a monster and 1 for a character, the same choice as the headers.
    CharRollDialog dialog(this, "", true, 0x1b0, IsMonster() ? 7 : 1);
    dialog.SetCharacter(mCharacter.get());
    if (dialog.exec() == QDialog::Accepted) {
        // Only an accepted roll makes the character report its changes and marks the document
        // edited.
        mCharacter->HandleHasChanged();
        emit dataChanged();
    }
}

void CharWindowFrame::DisplayHelp()
{
    CharFrame* page = GetPage(mCurrentPage);
    if (page == nullptr)
        return;
    const int topic = page->GetHelpId();
    // A negative help id means the page has no topic.
    if (topic >= 0)
        EditorHelp::ShowTopic(DDatabase::GetFullHelpfileName(), topic);
}

void CharWindowFrame::AdvanceMonster()
{
    MonsterAdvanceDialog dialog(this, "", true, 0x1b0);
    dialog.Setup(mCharacter.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The everything flag is set before the advance, so the change report that follows covers the
    // whole creature.
    mCharacter->AddChangeFlag(DCharacter::kChangeEverything);
    DCharacterClass* racial = mCharacter->GetRaceClassPointer();
    // Without a racial class, the advance starts from level 0.
    DHandBook::AdvanceCharacterWithHD(mCharacter.get(), racial != nullptr ? racial->GetLevel() : 0.0f, dialog.GetNewHitDice(),
                                      false);
    mCharacter->HandleHasChanged();
    // The page on screen learned that everything changed; shown again, it shows the new monster.
    ShowPage(mCurrentPage);
    emit dataChanged();
}

void CharWindowFrame::timerDone()
{
    if (mCategoryList->width() == mCategoryListWidth)
        return;
    mCategoryListWidth = mCategoryList->width();
    ResizePages();
}

void CharWindowFrame::resizeEvent(QResizeEvent* event)
{
    // The base class lays out first, so the location frame has its new size before the pages take
    // it.
    CharWindowFrameBase::resizeEvent(event);
    ResizePages();
}

void CharWindowFrame::ResizePages()
{
    for (CharFrame* page : mPages)
        if (page != nullptr)
            page->resize(mLocationFrame->size());
}

QString CharWindowFrame::getDefaultExtension() { return IsMonster() ? QStringLiteral("mon") : QStringLiteral("chr"); }

QString CharWindowFrame::getDefaultFilter()
{
    return IsMonster() ? QStringLiteral("Monster (*.mon)") : QStringLiteral("Character (*.chr)");
}

QString CharWindowFrame::getDefaultDirectory() { return IsMonster() ? QStringLiteral("Monsters") : QStringLiteral("Characters"); }

QString CharWindowFrame::getDocumentName()
{
    if (mCharacter == nullptr)
        return QString();
    // A creature never named keeps the name "Unknown", which names nothing.
    const QString own = QString(mCharacter->GetCharacterName()).trimmed();
    // The fallback joins race and first non-racial class and trims the result. For example, race
    // "Elf" and class "Wizard" give "Elf Wizard"; with no race, " Wizard" trims to "Wizard".
    if (!own.isEmpty() && own != QLatin1String("Unknown"))
        return own;
    // Without a name of its own a monster is its kind, a character its race and first class;
    // the racial hit dice of a monstrous race are its race already ("Thornback", not
    // "Thornback Monstrous Humanoid").
    QString name = mCharacter->GetRace() != nullptr ? QString(mCharacter->GetRace()->GetRaceName()) : QString();
    if (!IsMonster())
        if (const DCharacterClass* first = mCharacter->GetFirstNonRaceClassPointer())
            if (const DClassInfo* info = Class::getInfo(first->GetClassGuid()))
                name = (name + QLatin1Char(' ') + QString(info->GetClassFullName())).trimmed();
    return name;
}

QStringList CharWindowFrame::getDocumentFolders()
{
    return DObjectManager::GetKindFolders(IsMonster() ? kObjectTypeMonster : kObjectTypeCharacter);
}

void CharWindowFrame::print(QPrinter*)
{
    // Printing and preview differ only in the boolean passed here.
    DocumentOutput::Print(mCharacter.get(), DOutput::GetKindFolder(mCharacter.get()), false, {},
                          DocumentOutput::DocumentName(this));
}

void CharWindowFrame::print_preview(QPrinter*)
{
    DocumentOutput::Print(mCharacter.get(), DOutput::GetKindFolder(mCharacter.get()), true, {},
                          DocumentOutput::DocumentName(this));
}

void CharWindowFrame::exportAs(int kind)
{
    DocumentOutput::Export(this, mCharacter.get(), kind, DOutput::GetKindFolder(mCharacter.get()), getDefaultDirectory(),
                           FCString(), {});
}

bool CharWindowFrame::loadFromFile(const QString& path)
{
    // Cleared first, so a failed load reports no change from loading.
    mChangedByLoading = false;
    FCRef<DCharacter> loaded(DCharacter::CreateFromFile(FCString(path), false, nullptr));
    // A file without a race counts as a failure, and the current character stays as it is.
    if (loaded == nullptr || loaded->GetRace() == nullptr)
        return false;
    // Records the database lacks are dropped before the character is shown; the report of them
    // then decides changedByLoading.
    DHandBook::DropMissingRecords(loaded.get());
    SetCharacter(loaded.get());
    Setup();
    mChangedByLoading = loaded->GetMissingRecords().Report(this, QFileInfo(path).completeBaseName());
    return true;
}

// Only writes the file; the window tells the document sets afterwards.
bool CharWindowFrame::saveToFile(const QString& path) { return mCharacter->SaveToFile(FCString(path)); }
