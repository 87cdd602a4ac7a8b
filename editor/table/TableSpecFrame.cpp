/*
 * Lists every row of a table with its result, count, kind, name and an Extra summary, and lets the
 * selected row's details be edited by kind. Monsters get hit dice; characters get level, race and
 * alignment; treasure gets an encounter level; and text gets an order number. FillList builds the
 * rows from the table's items. ItemSelected reads the row's document to show the fields with their
 * defaults. Update writes back only what differs from those defaults, storing 0 or null for the
 * rest, then emits dataChanged. Race choices come from the races set through mRaceFiles, and
 * alignment and kind names come from database queries.
 */
#include "editor/table/TableSpecFrame.h"

#include "System/FCReport.h"
#include "System/UIListItems.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTableListItem.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/rules/DHelp.h"
#include "editor/table/TableMainFrame.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

#include <cmath>
#include <memory>

namespace {
// A document read for a moment: what was not loaded before is dropped again, what was
// loaded stays.
class TemporaryLoad
{
public:
    explicit TemporaryLoad(DFileObject* file) : mFile(file)
    {
        if (mFile != nullptr) {
            // The destructor passes the status EnsureLoaded returns here back to
            // RestoreLoadStatus.
            mPrevious = mFile->EnsureLoaded(kFileObjectHeaderOnly);
            mObject = mFile->GetCoreObjectRaw();
        }
    }
    ~TemporaryLoad()
    {
        if (mFile != nullptr)
            mFile->RestoreLoadStatus(mPrevious);
    }
    // Copying is deleted, so the status is restored once, by a single destructor.
    TemporaryLoad(const TemporaryLoad&) = delete;
    TemporaryLoad& operator=(const TemporaryLoad&) = delete;
    // The pointer is only meaningful while this object lives; once the status is restored, the
    // document may be unloaded again.
    FCObject* Object() const { return mObject; }

private:
    DFileObject* mFile;
    unsigned mPrevious = 0;
    FCObject* mObject = nullptr;
};

// What a character row compares with: the character document's own level, race and alignment.
struct CharacterDefaults
{
    // Stays false, with the other fields zero or empty, when the row has no document or the
    // character is not found or does not read.
    bool read = false;
    int level = 0;
    QString race;
    int alignment = 0;
};

CharacterDefaults ReadCharacter(const DTableItem* item)
{
    CharacterDefaults defaults;
    const DFileObject* row = item->getFileObject();
    if (row == nullptr)
        return defaults;
    // The character is looked up again in the characters set by the row document's base name and
    // object set, and it is read whole from its file rather than through the row's own entry.
    DFileObject* found = DObjectManager::FindObject(kObjectSetCharacters, row->GetBaseFileName(), row->GetObjectSet());
    if (found == nullptr)
        return defaults;
    FCRef<DCharacter> character(DCharacter::CreateFromFile(found->GetAccessFilePath(), false, nullptr));
    if (character == nullptr)
        return defaults;
    defaults.read = true;
    defaults.level = int(character->GetCharacterLevel());
    if (character->GetRaceFileObject() != nullptr)
        defaults.race = character->GetRaceFileObject()->GetBaseFileName();
    defaults.alignment = character->GetAlignmentId();
    return defaults;
}

// A monster's own and greatest hit dice; false when the monster does not read.
bool ReadMonster(const DTableItem* item, int& hitDice, int& maxHitDice)
{
    DFileObject* row = item->getFileObject();
    if (row == nullptr)
        return false;
    // The row's own entry may point at a document the sets no longer hold; it is read alone.
    TemporaryLoad load(row);
    auto* monster = dynamic_cast<DCharacter*>(load.Object());
    // A document that is not a character, or one without a race, has no hit dice to offer.
    if (monster == nullptr || monster->GetRace() == nullptr)
        return false;
    hitDice = int(monster->GetRace()->GetHitDieCount());
    maxHitDice = int(monster->GetRace()->GetMaxHitDieCount());
    return true;
}
} // namespace

TableSpecFrame::TableSpecFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : TableSpecFrameBase(parent, name, flags)
{
    connect(mUpdateButton, &QPushButton::clicked, this, &TableSpecFrame::Update);
    // Only the new current row is used; the previous one is ignored.
    connect(mList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { ItemSelected(current); });
    // Until a row is selected there is nothing to edit, so the button is off and every field
    // hidden.
    mUpdateButton->setEnabled(false);
    HideFields();
}

TableSpecFrame::~TableSpecFrame()
{
    // Clearing changes the current item; with signals blocked, it does not call ItemSelected on a
    // frame that is being torn down.
    const QSignalBlocker blocker(mList);
    mList->clear();
}

void TableSpecFrame::HideFields()
{
    for (QWidget* widget :
         {static_cast<QWidget*>(TextLevel), static_cast<QWidget*>(mLevel), static_cast<QWidget*>(TextRace),
          static_cast<QWidget*>(mRace), static_cast<QWidget*>(TextAlignment), static_cast<QWidget*>(mAlignment)})
        widget->hide();
}

void TableSpecFrame::SetDocument(DTable* table)
{
    TableEditorFrame::SetDocument(table);
    // Races and alignments are read only when the frame is flagged for update. The rows are
    // rebuilt on every call and the selection is lost with them, so the button and fields are
    // reset as well.
    if (NeedsUpdate()) {
        SetNeedsUpdate(false);
        FillCombos();
    }
    mUpdateButton->setEnabled(false);
    HideFields();
    FillList();
    ClearHelpText();
}

int TableSpecFrame::GetHelpId() { return DHelp::GetFrameHelpId(23); }

void TableSpecFrame::ClearHelpText() {}

void TableSpecFrame::FillCombos()
{
    FillRaceCombo();
    FillAlignmentCombo();
}

void TableSpecFrame::FillRaceCombo()
{
    Util::ListBox(mRace)->clear();
    // The entries' data are indexes into mRaceFiles, so the combo and the list are cleared and
    // filled together.
    mRaceFiles.clear();
    DObjectManager::Cursor cursor;
    DObjectManager::InitializeIterator(kObjectSetRaces, cursor);
    FCObject* object = nullptr;
    while (DObjectManager::NextObject(kObjectSetRaces, object, cursor)) {
        auto* file = dynamic_cast<DFileObject*>(object);
        if (file == nullptr)
            continue;
        // Each race is loaded header-only just long enough to check that it reads. One that does
        // not read is left out of both the combo and mRaceFiles, which keeps the indexes aligned.
        TemporaryLoad load(file);
        if (load.Object() == nullptr)
            continue;
        auto* entry = new UIListBoxItem(file->GetBaseFileName());
        Util::ListBox(mRace)->addItem(entry);
        // Example: the third race that reads gets data 2 and sits at mRaceFiles[2]; Update maps
        // the selection back through this index.
        entry->SetData(int(mRaceFiles.size()));
        mRaceFiles.append(file);
    }
}

void TableSpecFrame::FillAlignmentCombo()
{
    QListWidget* alignments = Util::ListBox(mAlignment);
    alignments->clear();
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection the combo stays empty.
    if (connection == nullptr)
        return;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        // Only ids above 0 are listed, so 0 stays free to mean that a row keeps the character's
        // own alignment. The rows come in SortNum order.
        odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT Id, Name FROM %1 WHERE (Id>0) ORDER BY SortNum")
                                                            .arg(DDatabase::GetTableName(kTableInfoAlignment)));
        while (rows != nullptr && rows->next()) {
            auto* entry = new UIListBoxItem(rows->getString(QStringLiteral("Name")));
            alignments->addItem(entry);
            entry->SetData(int(rows->getLong(QStringLiteral("Id"))));
        }
    } catch (const std::exception& error) {
        // A failing query warns and keeps whatever entries were added before it failed.
        FCReport::Warning(this, tr("Query failed"), QString::fromUtf8(error.what()));
    }
}

QString TableSpecFrame::LookUpName(int table, int id)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return QString();
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(
            connection->prepareStatement(QStringLiteral("SELECT Name FROM %1 WHERE (Id=?)").arg(DDatabase::GetTableName(table))));
        statement->setInt(1, id);
        odbc::ResultSet* rows = statement->executeQuery();
        if (rows != nullptr && rows->next())
            return rows->getString(QStringLiteral("Name"));
    } catch (const std::exception& error) {
        FCReport::Warning(this, tr("Query failed"), QString::fromUtf8(error.what()));
    }
    // No connection, no matching row and a failed query all give an empty name.
    return QString();
}

QString TableSpecFrame::ExtraText(int kind, int level, const QString& race, const QString& alignment)
{
    // A level of 0 means no stored level and gives no text. Example: a character with level 7,
    // race R and alignment A reads "Lvl 7; R; A"; with level 0 and only race R, it reads just "R".
    switch (kind) {
    case kTableGenerateMonster: return level != 0 ? QStringLiteral("HD %1").arg(level) : QString();
    case kTableGenerateCharacter: {
        QString text = level != 0 ? QStringLiteral("Lvl %1").arg(level) : QString();
        if (!race.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + race;
        if (!alignment.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + alignment;
        return text;
    }
    case kTableGenerateTreasure: return level != 0 ? QStringLiteral("EL %1").arg(level) : QString();
    case kTableGenerateText: return level != 0 ? QStringLiteral("Order %1").arg(level) : QString();
    // Any other kind has no Extra text.
    default: return QString();
    }
}

void TableSpecFrame::FillList()
{
    // Blocked so that clearing and refilling do not call ItemSelected for each change of current
    // row.
    const QSignalBlocker blocker(mList);
    mList->clear();
    if (mDocument == nullptr)
        return;
    const FCPointerArray<DTableItem>& items = mDocument->GetItemArray();
    for (int i = 0; i < items.GetSize(); ++i) {
        DTableItem* item = items.GetAt(i);
        // Empty slots in the item array get no row.
        if (item == nullptr)
            continue;
        auto* row = new DTableListItem(mList);
        row->setItem(item);
        TableMainFrame::SetResultColumn(row, item);
        TableMainFrame::SetCountColumn(row, item, QString(), 100);
        // The Type column shows the kind's name from the database, which costs one query per row.
        row->setText(2, LookUpName(kTableTypesTableElement, item->Generate()), -1);
        const bool text = item->Generate() == kTableGenerateText;
        // Text rows show their own string as the name. Other rows show their document's base name,
        // or nothing when they have no document.
        row->setText(3,
                     text ? QString(item->GenerateString())
                          : (item->getFileObject() != nullptr ? QString(item->getFileObject()->GetBaseFileName()) : QString()),
                     -1);
        // Race and alignment are shown only for character rows, and only when the row stores its
        // own; null or 0 means the character's defaults apply.
        const QString race = item->Generate() == kTableGenerateCharacter && item->MiscRace() != nullptr
                                 ? QString(item->MiscRace()->GetBaseFileName())
                                 : QString();
        const QString alignment = item->Generate() == kTableGenerateCharacter && item->MiscAlignment() != 0
                                      ? LookUpName(kTableInfoAlignment, item->MiscAlignment())
                                      : QString();
        row->setText(4, ExtraText(item->Generate(), item->MiscLevel(), race, alignment), -1);
    }
    // A final sort by the header's current column and order keeps the user's chosen ordering
    // across refills.
    mList->sortItems(mList->sortColumn(), mList->header()->sortIndicatorOrder());
}

void TableSpecFrame::ItemSelected(QTreeWidgetItem* current)
{
    auto* row = dynamic_cast<DTableListItem*>(current);
    // Each selection starts with the fields hidden and the button disabled; only a kind that can
    // be edited turns them back on.
    HideFields();
    mUpdateButton->setEnabled(false);
    if (row == nullptr || row->Item() == nullptr)
        return;
    const DTableItem* item = row->Item();
    // A non-zero stored level replaces the default shown below, once the kind has set the field's
    // range.
    const int level = item->MiscLevel();
    TextLevel->show();
    mLevel->show();
    switch (item->Generate()) {
    case kTableGenerateMonster: {
        TextLevel->setText(tr("HD:"));
        int hitDice = 0;
        int maxHitDice = 0;
        // A monster that does not read keeps its row's details; no field is offered.
        if (!ReadMonster(item, hitDice, maxHitDice)) {
            HideFields();
            return;
        }
        // Example: 3 hit dice with a greatest of 9 gives a field from 3 to 9 starting at 3, and a
        // stored 5 then shows 5. A greatest of 0 hides the level field.
        if (maxHitDice != 0) {
            mLevel->setRange(hitDice, qMax(hitDice, maxHitDice));
            mLevel->setValue(hitDice);
        } else {
            TextLevel->hide();
            mLevel->hide();
        }
        break;
    }
    case kTableGenerateCharacter: {
        TextLevel->setText(tr("Level:"));
        const CharacterDefaults defaults = ReadCharacter(item);
        if (!defaults.read) {
            HideFields();
            return;
        }
        TextRace->show();
        mRace->show();
        TextAlignment->show();
        mAlignment->show();
        // Levels stop at 20, and the lower end is the character's own level, or 20 when that is
        // higher. Example: own level 5 gives 5 to 20; own level 24 gives 20 to 20 and shows 20.
        mLevel->setRange(qMin(defaults.level, 20), 20);
        mLevel->setValue(defaults.level);
        // The character's own race and alignment are selected first, then replaced by the row's
        // stored ones when it has any.
        Util::SetCurrentItemWithText(mRace, FCString(defaults.race), true);
        Util::SetCurrentItemWithData(mAlignment, defaults.alignment);
        if (item->MiscRace() != nullptr)
            Util::SetCurrentItemWithText(mRace, item->MiscRace()->GetBaseFileName(), true);
        if (item->MiscAlignment() != 0)
            Util::SetCurrentItemWithData(mAlignment, item->MiscAlignment());
        break;
    }
    case kTableGenerateTreasure:
        TextLevel->setText(tr("EL:"));
        // Treasure and text start at 0, the same value that means nothing is stored, until a
        // stored level replaces it.
        mLevel->setRange(-999, 999);
        mLevel->setValue(0);
        break;
    case kTableGenerateText:
        TextLevel->setText(tr("Order:"));
        mLevel->setRange(0, 999);
        mLevel->setValue(0);
        break;
    default: HideFields(); return;
    }
    mUpdateButton->setEnabled(true);
    // A 0 is never written over the kind's default, so a row without a stored level shows that
    // default.
    if (level != 0)
        mLevel->setValue(level);
}

void TableSpecFrame::Update()
{
    auto* row = dynamic_cast<DTableListItem*>(mList->currentItem());
    if (row == nullptr || row->Item() == nullptr)
        return;
    DTableItem* item = row->Item();
    const int level = mLevel->value();
    QString extra;
    switch (item->Generate()) {
    case kTableGenerateMonster: {
        int hitDice = 0;
        int maxHitDice = 0;
        // A monster that no longer reads is left as it was: nothing is written and no change is
        // signalled.
        if (!ReadMonster(item, hitDice, maxHitDice))
            return;
        // Only a level other than the monster's own hit dice is stored. Example: own 3 and chosen
        // 5 stores 5; chosen 3 stores 0, which shows no Extra text.
        const int stored = level != hitDice ? level : 0;
        item->setMiscData(stored, nullptr, 0, FCString());
        extra = ExtraText(kTableGenerateMonster, stored, QString(), QString());
        break;
    }
    case kTableGenerateCharacter: {
        const CharacterDefaults defaults = ReadCharacter(item);
        if (!defaults.read)
            return;
        // Each detail is stored only where it differs from the character's own: the same level
        // gives 0, the same race name gives null, and the same alignment gives 0.
        const int storedLevel = level != defaults.level ? level : 0;
        const int raceIndex = Util::GetCurrentItemData(mRace);
        // The entry's data indexes mRaceFiles; an index outside the list gives no race.
        DFileObject* race = raceIndex >= 0 && raceIndex < mRaceFiles.size() ? mRaceFiles.at(raceIndex) : nullptr;
        if (race != nullptr && QString(race->GetBaseFileName()) == defaults.race)
            race = nullptr;
        // No selection reads as 0, and 0 is stored the same way as the character's own alignment.
        const int alignment = mAlignment->currentIndex() >= 0 ? Util::GetCurrentItemData(mAlignment) : 0;
        const int storedAlignment = alignment != defaults.alignment ? alignment : 0;
        // The alignment's name is kept beside its id only when an alignment is stored.
        const QString alignmentText = storedAlignment != 0 ? mAlignment->currentText() : QString();
        item->setMiscData(storedLevel, race, storedAlignment, FCString(alignmentText));
        extra = ExtraText(kTableGenerateCharacter, storedLevel, race != nullptr ? QString(race->GetBaseFileName()) : QString(),
                          alignmentText);
        break;
    }
    case kTableGenerateTreasure:
    case kTableGenerateText:
        // Treasure and text store the field's value as it stands, 0 included.
        item->setMiscData(level, nullptr, 0, FCString());
        extra = ExtraText(item->Generate(), level, QString(), QString());
        break;
    default: break;
    }
    // Only the Extra column changes; the other columns keep what FillList wrote.
    row->setText(4, extra, -1);
    emit dataChanged();
}
