/*
 * The Companions page's logic. When a character is set and the page is stale, it fills the kind
 * combo with the companion types the character may have, fills the candidate list for the current
 * kind, marks each candidate usable or not, and lists the character's chosen animals. Candidates
 * come from the companion cache table; when that table yields no rows, every monster document is
 * walked once and the cache is written anew with each monster that may be some kind of animal. The
 * action buttons reach PerformAction by id; adding and removing re-mark the candidates and emit
 * dataChanged.
 */
#include "editor/character/CharAnimalFrame.h"

#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharRequirementsBox.h"
#include "editor/character/CharWindow.h"
#include "System/UIWindowManager.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DCharacter.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/RowChosen.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/documents/DDocumentFile.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTreeWidget>
#include <memory>
#include <vector>

namespace {

// Registered with CharPages under kCompanions during static initialisation; the constructor names
// gRegistered so that the variable counts as used.
CharFrame* MakeAnimalPage(QWidget* parent) { return new CharAnimalFrame(parent); }
const bool gRegistered = CharPages::Register(CharPages::kCompanions, &MakeAnimalPage);

// A fill shows its percentage at most once in this many milliseconds.
constexpr qint64 kProgressEveryMs = 100;
// The style of a monster's document window.
constexpr int kMonsterStyle = 7;

QString CacheTable() { return DDatabase::GetTableName(kTableCacheCompanion); }

// Gives the first selected row, or null when nothing is selected.
QTreeWidgetItem* Selected(QTreeWidget* view)
{
    const QList<QTreeWidgetItem*> rows = view->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

// Writes the cache afresh: emptied and filled in one transaction, every value bound. On
// failure nothing changes and one warning says why.
void WriteCache(const std::vector<DMonsterFileObject*>& entries)
{
    // With no connection nothing is written, so the next fill again reads no rows and rebuilds
    // again.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        // With autocommit off, the DELETE and every INSERT commit together. A throw before commit
        // is rolled back below and leaves the old rows in place.
        connection->setAutoCommit(false);
        std::unique_ptr<odbc::Statement> empty(connection->createStatement());
        empty->executeUpdate(QStringLiteral("DELETE FROM %1").arg(CacheTable()));
        // Prepared once and rebound for each entry; the file path goes in the first parameter and
        // the object set's GUID in the second.
        std::unique_ptr<odbc::PreparedStatement> insert(
            connection->prepareStatement(QStringLiteral("INSERT INTO %1 ([FileName],[SetType]) VALUES(?,?)").arg(CacheTable())));
        for (DMonsterFileObject* entry : entries) {
            insert->setString(1, entry->GetRelativeFilePath());
            insert->setGUID(2, entry->GetObjectSet());
            insert->executeUpdate();
        }
        connection->commit();
        connection->setAutoCommit(true);
    } catch (const std::exception& error) {
        // Rollback and the autocommit reset are each guarded on their own, so a second failure
        // cannot replace the first error, which is the one reported.
        try {
            connection->rollback();
        } catch (const std::exception&) {
            // The warning below is the one the user gets.
        }
        try {
            connection->setAutoCommit(true);
        } catch (const std::exception&) {
        }
        DDatabase::ReportQueryFailed(error);
    }
}

// The kinds of animal the entry's monster may be, read from its document as a complete load
// reads them (its own and its race's), without the work a load does for the character sheet;
// false when a complete load would give no monster either.
bool ReadCompanionKinds(DMonsterFileObject* entry, FCArray<int>& kinds)
{
    // An entry flagged never to load gives false, just as a complete load would give no monster.
    if (entry->HasFlag(kFileObjectNeverLoad))
        return false;
    // The file a load would open.
    const FCString& relative = entry->GetRelativeFilePath();
    FCString path;
    // A bare file name (no slash, backslash or drive colon) is looked up by name among the
    // documents of the entry's set. For example, "wolf" is found through FindObject and opened at
    // the found document's path, while "beasts/wolf" is opened at the entry's own access path. An
    // unknown bare name gives false.
    if (!relative.contains(QLatin1Char('\\')) && !relative.contains(QLatin1Char('/')) && !relative.contains(QLatin1Char(':'))) {
        DFileObject* found =
            DObjectManager::FindObject(DFileObject::SetIdForType(entry->GetObjectType()), relative, entry->GetObjectSet());
        if (found == nullptr)
            return false;
        path = found->GetAccessFilePath();
    } else {
        path = entry->GetAccessFilePath();
    }
    // The FCRef owns what was read, so the document is let go when this function returns and only
    // the copied kinds outlive it.
    FCRef<FCObject> read(DDocumentFile::ReadFile(path, DCharacter::kMagicNumber, DCharacter::GetStaticClassInfo()));
    // A failed read, or one that gives anything but a DCharacter, leaves kinds untouched and
    // returns false.
    auto* creature = dynamic_cast<DCharacter*>(read.get());
    if (creature != nullptr)
        kinds = creature->GetAllowedCompanionArray();
    return creature != nullptr;
}

// True when a complete load would read the entry's document afresh: nothing is held, or
// only what a header-only read gave (as the program's start leaves every monster).
bool LoadWouldRead(const DMonsterFileObject* entry)
{
    // The cases are: nothing held means a read; something held that is not header-only means a
    // full load already happened; header-only means a read unless the held character is complete.
    const FCObject* held = entry->GetCoreObjectRaw();
    if (held == nullptr)
        return true;
    if (!entry->HasFlag(kFileObjectHeaderOnly))
        return false;
    const auto* character = dynamic_cast<const DCharacter*>(held);
    return character == nullptr || !character->GetIsComplete();
}

} // namespace

CharAnimalFrame::CharAnimalFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharAnimalFrameBase(parent, name, flags)
{
    Q_UNUSED(gRegistered);
    // The button group's ids 0 to 3 are the Add, Remove, Requirements and Open buttons, as
    // CharAnimalFrameBase numbers them.
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharAnimalFrame::PerformAction);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* item) { FromItemSelected(item); });
    // Follows every change of selection, including a cleared selection, where Selected gives null
    // and the name field is emptied.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(Selected(mToList)); });
    connect(mAnimalType, &QComboBox::activated, this, &CharAnimalFrame::AnimalTypeChanged);
    connect(mAnimalName, &QLineEdit::textChanged, this, &CharAnimalFrame::NameChanged);
    connect(mClearCacheButton, &QPushButton::clicked, this, &CharAnimalFrame::ClearCache);
}

// The work is done only when the page is stale. The order matters: kinds first, because the
// candidate fill reads CurrentKind; the candidate states need the rows; and the chosen animals
// come last. The buttons are refreshed on every call.
void CharAnimalFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    if (NeedsUpdate()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FillAnimalTypes();
        FillAnimalList(CurrentKind());
        UpdateFromStates();
        FillToList();
        SetNeedsUpdate(false);
        QApplication::restoreOverrideCursor();
    }
    UpdateButtons();
}

// Only kChangeEverything marks the page stale. Other change flags are cleared without any refill.
void CharAnimalFrame::HandleChanges()
{
    if (GetChangeFlags() & DCharacter::kChangeEverything)
        SetNeedsUpdate(true);
    ClearChangeFlags();
}

int CharAnimalFrame::GetHelpId() { return DHelp::GetFrameHelpId(14); }

// The companion-type id stored with the chosen combo entry, or -1 when the combo is empty because
// the character may have no kind of animal.
int CharAnimalFrame::CurrentKind() const { return mAnimalType->currentIndex() >= 0 ? mAnimalType->currentData().toInt() : -1; }

// The combo stays empty with no connection or no character. A query error is reported, and entries
// added before the error remain.
void CharAnimalFrame::FillAnimalTypes()
{
    mAnimalType->clear();
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr || mCharacter == nullptr)
        return;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        std::unique_ptr<odbc::ResultSet> rows(
            statement->executeQuery(QStringLiteral("SELECT * FROM %1").arg(DDatabase::GetTableName(kTableTypesCompanion))));
        while (rows->next()) {
            const int id = rows->getInt(QStringLiteral("Id"));
            if (DHandBook::CanCharacterHaveAnimal(mCharacter, DAnimalType(id)))
                mAnimalType->addItem(rows->getString(QStringLiteral("Name")), id);
        }
    } catch (const odbc::SQLException& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

// An initialized entry returns true with no load. Otherwise the monster's complete core object is
// loaded and its allowed companion kinds are copied onto the entry. A load that gives no
// DCharacter returns false and leaves the entry uninitialized, so a later fill tries it again.
bool CharAnimalFrame::InitializeEntry(DMonsterFileObject* entry)
{
    if (entry->GetIsInitialized())
        return true;
    auto* creature = dynamic_cast<DCharacter*>(entry->GetCoreObject(kFileObjectComplete));
    if (creature == nullptr)
        return false;
    entry->AddAllowedCompanion(creature->GetAllowedCompanionArray());
    entry->SetIsInitialized(true);
    return true;
}

// The short read is used only when a complete load would open the file anyway. A monster whose
// document lists some kinds is then loaded through InitializeEntry. One that lists none is marked
// initialized with no kinds added, so it is never read again and is never loaded.
bool CharAnimalFrame::InitializeEntryFromDocument(DMonsterFileObject* entry)
{
    if (entry->GetIsInitialized() || !LoadWouldRead(entry))
        return InitializeEntry(entry);
    // Most monsters may be no animal: theirs are read and let go, a header held stays as it
    // is; the others are loaded.
    FCArray<int> kinds;
    if (!ReadCompanionKinds(entry, kinds))
        return false;
    if (kinds.GetSize() != 0)
        return InitializeEntry(entry);
    entry->SetIsInitialized(true);
    return true;
}

// The row keeps the entry so that states, requirements and Add can reach the monster document.
void CharAnimalFrame::AddCandidateRow(DMonsterFileObject* entry)
{
    auto* row = new FileObjectItem(mFromList);
    row->setText(0, entry->GetBaseFileName());
    row->SetFileObject(entry);
}

// done counts every row, shown or not. Example: done 37 of count 200 gives 3700 / 200 = 18
// percent. The product is computed in 64 bits so a large done cannot overflow. Nothing is shown
// when count is zero or negative.
void CharAnimalFrame::Progress(int& done, int count, int& shown)
{
    ++done;
    if (count <= 0)
        return;
    const int percent = qMin(100, int(qint64(done) * 100 / count));
    // A fill that is over in a moment shows nothing; a longer one a few times a second.
    if (percent == shown || mProgressShown.elapsed() < kProgressEveryMs)
        return;
    mProgressShown.start();
    shown = percent;
    if (mHelpBrowser != nullptr)
        mHelpBrowser->setText(tr("Loading...") + QString::number(percent) + tr("% done"));
    // Paint only: no click or key may act on the page while it fills.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
}

// There are two paths. The cache path counts every row it reads, even rows whose monster is not
// found or does not fit the kind, and any row at all means the cache is used. Only a cache with no
// readable rows leads to the rebuild below. Clearing the cache is therefore the way to make the
// list see new or changed monster documents.
void CharAnimalFrame::FillAnimalList(int kind)
{
    mFromList->clear();
    mLastFillRebuilt = false;
    mProgressShown.start();
    int done = 0;
    int shown = 0;
    int read = 0;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection != nullptr) {
        try {
            const QString filter = DDatabase::MakeSourceFilter(kTableCacheCompanion, true, FCString());
            std::unique_ptr<odbc::Statement> counting(connection->createStatement());
            std::unique_ptr<odbc::ResultSet> total(
                counting->executeQuery(QStringLiteral("SELECT COUNT(*) AS RecordCount FROM %1%2").arg(CacheTable(), filter)));
            // The total used only for progress; it falls back to 0 when the count query returns no
            // row, and Progress then shows nothing.
            const int count = total->next() ? total->getInt(QStringLiteral("RecordCount")) : 0;
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            std::unique_ptr<odbc::ResultSet> rows(
                statement->executeQuery(QStringLiteral("SELECT * FROM %1%2").arg(CacheTable(), filter)));
            // Each cached monster is found by name among the monsters once indexed.
            const DObjectManager::FindScope finds;
            while (rows->next()) {
                ++read;
                // Paths written elsewhere may use the other separator.
                const FCString path = DFileObject::SafeStoredPath(rows->getString(QStringLiteral("FileName")));
                const QUuid set = rows->getGUID(QStringLiteral("SetType"));
                auto* entry = dynamic_cast<DMonsterFileObject*>(DObjectManager::FindObject(kObjectSetMonsters, path, set));
                Progress(done, count, shown);
                // An entry that is not found or cannot be initialized is skipped silently; it
                // still counted toward read above.
                if (entry == nullptr || !InitializeEntry(entry))
                    continue;
                if (entry->CanBeCompanion(kind))
                    AddCandidateRow(entry);
            }
        } catch (const odbc::SQLException&) {
            // An unreadable cache is rebuilt below.
        }
    }
    if (read > 0) {
        if (mHelpBrowser != nullptr)
            mHelpBrowser->setText(QString());
        return;
    }

    // Nothing cached: every monster document is looked at once and the cache written anew.
    mFromList->clear();
    mLastFillRebuilt = true;
    const int count = DObjectManager::GetMonsterSet().GetSize();
    std::vector<DMonsterFileObject*> cached;
    {
        // One pass that writes no rules and during which no document comes or goes: the set
        // folders, rows and document lookups every monster and its race ask for are read
        // once, and forgotten when it ends.
        const DDatabase::LookupScope lookups;
        const DObjectManager::FindScope finds;
        DObjectManager::Cursor cursor;
        DObjectManager::InitializeIterator(kObjectSetMonsters, cursor);
        FCObject* object = nullptr;
        while (DObjectManager::NextObject(kObjectSetMonsters, object, cursor)) {
            auto* entry = dynamic_cast<DMonsterFileObject*>(object);
            // Every initialized monster with at least one kind goes into the cache, whatever the
            // current kind, so that a later fill of any kind can use the cache. Only those fitting
            // the current kind become rows.
            if (entry != nullptr && InitializeEntryFromDocument(entry)) {
                if (entry->GetAllowedCompanionCount() != 0)
                    cached.push_back(entry);
                if (entry->CanBeCompanion(kind))
                    AddCandidateRow(entry);
            }
            Progress(done, count, shown);
        }
    }
    // Written after the lookup scopes have ended, and even when the list is empty; an empty cache
    // just means the next fill rebuilds again.
    WriteCache(cached);
    if (mHelpBrowser != nullptr)
        mHelpBrowser->setText(QString());
}

// When the character already has an animal of the current kind, every candidate is unusable.
// Otherwise DHandBook::CompanionAllowed decides for each row. State 0 means usable, and it is what
// Add and the Add button test for.
void CharAnimalFrame::UpdateFromStates()
{
    const int kind = CurrentKind();
    const bool taken = mCharacter != nullptr && mCharacter->GetAnimalOfType(DAnimalType(kind)) != nullptr;
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<FileObjectItem*>(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        const bool usable = !taken && mCharacter != nullptr &&
                            DHandBook::CompanionAllowed(mCharacter, DAnimalType(kind), row->GetFileObject(), nullptr);
        row->SetItemState(usable ? 0 : UIItemBase::StateUnusable);
    }
    UpdateButtons();
}

void CharAnimalFrame::FillToList()
{
    mToList->clear();
    if (mCharacter == nullptr)
        return;
    // Walks indexes from 0 until GetAnimalAtIndex gives null.
    for (int i = 0; DChosenAnimal* animal = mCharacter->GetAnimalAtIndex(i); ++i)
        AddAnimalRow(animal);
}

// Column 0 shows the loaded creature's character name, or else the document's base file name, or
// is left blank. Column 1 shows the type's name from the companion-types table, when found.
AnimalItem* CharAnimalFrame::AddAnimalRow(DChosenAnimal* animal)
{
    DCharacter* creature = animal->GetAnimal();
    auto* row = new AnimalItem(mToList);
    row->SetAnimal(animal);
    if (creature != nullptr)
        row->setText(0, creature->GetFileCharacterName());
    else if (animal->GetFileObject() != nullptr)
        row->setText(0, animal->GetFileObject()->GetBaseFileName());
    DSimpleInfo type;
    if (DDatabase::GetInfo(kTableTypesCompanion, int(animal->GetAnimalType()), &type))
        row->setText(1, type.GetInfoName());
    return row;
}

// Add needs a selected candidate in state 0. Remove, Open and the name field need a selected
// chosen animal.
void CharAnimalFrame::UpdateButtons()
{
    auto* from = dynamic_cast<FileObjectItem*>(Selected(mFromList));
    mAddButton->setEnabled(from != nullptr && from->GetItemState() == 0);
    const bool animal = Selected(mToList) != nullptr;
    mRemoveButton->setEnabled(animal);
    mOpenButton->setEnabled(animal);
    mAnimalName->setEnabled(animal);
    mAnimalNameLabel->setEnabled(animal);
    mRequirementsButton->setEnabled(true);
    mClearCacheButton->setEnabled(true);
}

// Requirements and Open change nothing on the character, so they return before dataChanged. Add,
// Remove and any other id fall through to the button refresh and dataChanged.
void CharAnimalFrame::PerformAction(int id)
{
    if (id == 0) {
        AddAnimal();
    } else if (id == 1) {
        RemoveAnimal();
    } else if (id == 2) {
        ShowRequirements();
        return;
    } else if (id == 3) {
        OpenAnimal();
        return;
    }
    UpdateButtons();
    emit dataChanged();
}

// DHandBook::AddCharacterAnimal returns the new animal or null. The chosen list is rebuilt from
// the character, then the row holding the returned animal is made current and selected. The
// candidate states are refreshed whether or not an animal was added.
void CharAnimalFrame::AddAnimal()
{
    auto* row = dynamic_cast<FileObjectItem*>(Selected(mFromList));
    if (row != nullptr && row->GetItemState() == 0 && mCharacter != nullptr) {
        if (DChosenAnimal* animal = DHandBook::AddCharacterAnimal(mCharacter, row->GetFileObject(), DAnimalType(CurrentKind()))) {
            // The animal it replaced is gone: its row goes with it.
            FillToList();
            for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
                auto* shown = dynamic_cast<AnimalItem*>(mToList->topLevelItem(i));
                if (shown != nullptr && shown->GetAnimal() == animal) {
                    mToList->setCurrentItem(shown);
                    shown->setSelected(true);
                }
            }
        }
    }
    UpdateFromStates();
}

void CharAnimalFrame::RemoveAnimal()
{
    auto* row = dynamic_cast<AnimalItem*>(Selected(mToList));
    if (row != nullptr && mCharacter != nullptr) {
        DChosenAnimal* animal = row->GetAnimal();
        // The row is deleted before the animal is removed, so the list never holds a row for an
        // animal that is gone.
        delete row;
        DHandBook::RemoveCharacterAnimal(mCharacter, animal, true);
    }
    UpdateFromStates();
}

void CharAnimalFrame::FromItemSelected(QTreeWidgetItem*) { UpdateButtons(); }

// Shows the name held by the loaded creature, not DChosenAnimal's own name. The field is blank
// when the animal's document holds no loaded character.
void CharAnimalFrame::ToItemSelected(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<AnimalItem*>(item);
    DChosenAnimal* animal = row != nullptr ? row->GetAnimal() : nullptr;
    DFileObject* document = animal != nullptr ? animal->GetFileObject() : nullptr;
    auto* creature = document != nullptr ? dynamic_cast<DCharacter*>(document->GetCoreObjectRaw()) : nullptr;
    {
        // Showing a name is no rename.
        const QSignalBlocker blocker(mAnimalName);
        mAnimalName->setText(creature != nullptr ? QString(creature->GetCharacterName()) : QString());
    }
    UpdateButtons();
}

// The creature's name is always written. The animal's own name is written, and dataChanged
// emitted, only when it differs from the text. Nothing happens unless the selected animal's
// document holds a loaded character.
void CharAnimalFrame::NameChanged(const QString& text)
{
    auto* row = dynamic_cast<AnimalItem*>(Selected(mToList));
    DChosenAnimal* animal = row != nullptr ? row->GetAnimal() : nullptr;
    DFileObject* document = animal != nullptr ? animal->GetFileObject() : nullptr;
    auto* creature = document != nullptr ? dynamic_cast<DCharacter*>(document->GetCoreObjectRaw()) : nullptr;
    if (creature == nullptr)
        return;
    creature->SetCharacterName(FCString(text));
    if (QString(animal->GetAnimalName()) != text) {
        animal->SetAnimalName(FCString(text));
        emit dataChanged();
    }
}

void CharAnimalFrame::AnimalTypeChanged(int)
{
    FillAnimalList(CurrentKind());
    UpdateFromStates();
    UpdateButtons();
}

// After the table is emptied, the refill reads no rows and so rebuilds the cache from the monster
// documents. If the DELETE fails, the refill uses the rows that remain.
void CharAnimalFrame::ClearCache()
{
    if (odbc::Connection* connection = DDatabase::GetConnection()) {
        try {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            statement->executeUpdate(QStringLiteral("DELETE FROM %1").arg(CacheTable()));
        } catch (const odbc::SQLException&) {
            // The list fills from what the cache still holds.
        }
    }
    AnimalTypeChanged(0);
}

// Nothing happens unless the selected chosen animal has a creature.
void CharAnimalFrame::OpenAnimal()
{
    auto* row = dynamic_cast<AnimalItem*>(Selected(mToList));
    DChosenAnimal* animal = row != nullptr ? row->GetAnimal() : nullptr;
    DCharacter* creature = animal != nullptr ? animal->GetAnimal() : nullptr;
    if (creature == nullptr)
        return;
    // A copy: its feats and skills are chosen on its own pages and kept by saving it as a monster
    // of the user's, which this page then offers; the master's companion stays as it is.
    const FCRef<DCharacter> copy(new DCharacter(*creature));
    auto* window = new CharWindow(nullptr, nullptr, false, Qt::Window, kMonsterStyle);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetCharacter(copy.get());
    // The title is "<type>: <name>", built from the row's two columns.
    window->setFileName(row->text(1) + QStringLiteral(": ") + row->text(0));
    // Its name is a title, not a file: Save asks where to put it.
    window->setHasNeverBeenSaved(true);
    window->setCaptionWithFileName();
    window->setupForModeType(UIDocumentMode);
    window->Setup();
    // Unchanged until the user edits it: closing it untouched asks nothing.
    window->setHasChanged(false);
    // The parents are walked up to the first document window that has a window manager, and the
    // new window is registered with that manager. If there is no such ancestor, the window is only
    // shown.
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        auto* master = dynamic_cast<UIDocWindowBase*>(up);
        if (master != nullptr && master->getWindowManager() != nullptr) {
            master->getWindowManager()->windowOpened(window);
            break;
        }
    }
    window->show();
    window->PostShowSetup();
}

// Uses the current item, not the selection. DHandBook::CompanionAllowed fills lines with the
// requirement text, which is shown in a box titled with the candidate's name.
void CharAnimalFrame::ShowRequirements()
{
    auto* row = dynamic_cast<FileObjectItem*>(mFromList->currentItem());
    if (row == nullptr || mCharacter == nullptr)
        return;
    QStringList lines;
    DHandBook::CompanionAllowed(mCharacter, DAnimalType(CurrentKind()), row->GetFileObject(), &lines);
    CharRequirementsBox::Show(this, tr("Requirements for ") + row->text(0), CharRequirementsBox::Text(this, lines));
}
