/*
 * Edits a table document's rows. A sorted list shows each row's result, count, generate kind and
 * target, and the fields below it edit one row. Selecting a row loads its values into the fields
 * with their signals blocked. Add, Update and Remove then write the fields back through WriteRow
 * or drop the row, and each change emits dataChanged. The generate combo decides whether the
 * target is typed text or a document chosen from a tree of names, which is built by splitting
 * document names at commas.
 */
#include "editor/table/TableMainFrame.h"

#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTableListItem.h"
#include "core/rules/DHelp.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <climits>

namespace {
// Narrows a 64-bit sort key into 0..INT_MAX, so a negative or overflowing product sorts at one end
// instead of wrapping.
int ClampedKey(qint64 value) { return int(qBound(qint64(0), value, qint64(INT_MAX))); }
} // namespace

TableMainFrame::TableMainFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : TableMainFrameBase(parent, name, flags)
{
    connect(mAddButton, &QPushButton::clicked, this, &TableMainFrame::Add);
    connect(mRemoveButton, &QPushButton::clicked, this, &TableMainFrame::Remove);
    connect(mUpdateButton, &QPushButton::clicked, this, &TableMainFrame::Update);
    // The lambdas drop the previous item that currentItemChanged also passes.
    connect(mGenerateList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { GenerateItemSelected(current); });
    connect(mList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { ItemSelected(current); });
    // activated fires only when the user picks an entry, so setting these combos from code does
    // not rerun their handlers.
    connect(mResult, &QComboBox::activated, this, &TableMainFrame::ResultChanged);
    connect(mCount, &QComboBox::activated, this, &TableMainFrame::CountChanged);
    connect(mGenerate, &QComboBox::activated, this, &TableMainFrame::GenerateChanged);
    // valueChanged also fires when code sets a value, which is why ItemSelected blocks these boxes
    // while it loads a row.
    connect(mResultNumber, &QSpinBox::valueChanged, this, &TableMainFrame::NumberChanged);
    connect(mCountNumber, &QSpinBox::valueChanged, this, &TableMainFrame::CountNumberChanged);
    // No row is selected yet, so there is nothing to remove or update.
    mRemoveButton->setEnabled(false);
    mUpdateButton->setEnabled(false);
}

TableMainFrame::~TableMainFrame()
{
    // The list rows point at the table's rows: they go quietly, before the table may.
    const QSignalBlocker blocker(mList);
    mList->clear();
}

void TableMainFrame::SetDocument(DTable* table)
{
    TableEditorFrame::SetDocument(table);
    // The flag is cleared before the refill, so the combos and list are filled once for each
    // pending update.
    if (NeedsUpdate()) {
        SetNeedsUpdate(false);
        // FillCombos runs before FillList, because the list's third column takes its text from the
        // generate combo's entries.
        FillCombos();
        FillList();
    }
    ClearHelpText();
}

int TableMainFrame::GetHelpId() { return DHelp::GetFrameHelpId(22); }

// This empty override turns the ClearHelpText call in SetDocument into a no-op for this page.
void TableMainFrame::ClearHelpText() {}

// Maps a generate kind to the object set whose documents it can name. The -1 returned for text and
// for any unknown kind makes the target a typed string.
int TableMainFrame::SetIdForKind(int kind)
{
    switch (kind) {
    case kTableGenerateMonster: return kObjectSetMonsters;
    case kTableGenerateCharacter: return kObjectSetCharacters;
    case kTableGenerateTreasure: return kObjectSetTreasure;
    case kTableGenerateTable: return kObjectSetTables;
    default: return -1;
    }
}

void TableMainFrame::FillCombos()
{
    // The generate combo's index is used as the generate kind throughout, so its entries must stay
    // in kind order.
    Util::FillComboWithTable(mCountDie, kTableTypesDice, 1, 9999, FCString("Id"), FCString());
    Util::FillComboWithTable(mGenerate, kTableTypesTableElement, 0, 9999, FCString("Id"), FCString());
    // These calls then show or hide the fields that fit the combos' current choices and refill the
    // document tree.
    UpdateResultFields();
    UpdateCountFields();
    UpdateGenerateFields();
}

void TableMainFrame::SetResultColumn(DTableListItem* row, const DTableItem* item)
{
    // A range shows as from-to, such as 3-7, and any other result shows only the from value. The
    // from value is also passed as the column's key.
    const QString text = item->Result() == kTableResultRange
                             ? QStringLiteral("%1-%2").arg(item->ResultFrom()).arg(item->ResultTo())
                             : QString::number(item->ResultFrom());
    row->setText(0, text, item->ResultFrom());
}

// Builds the count text and a numeric key. For dice the key weighs the die above the number of
// dice: with dieWeight 1000, 2d6 gives 6*1000+2 = 6002 and 3d4 gives 4003, so every d4 count keys
// below every d6 count. Other kinds use the number itself.
void TableMainFrame::SetCountColumn(DTableListItem* row, const DTableItem* item, const QString& dieText, int dieWeight)
{
    const int number = item->CountNumber();
    QString text;
    int key = number;
    switch (item->Count()) {
    case kTableCountDice:
        // With no die text given, the die value names the die, as d6. WriteRow passes the combo's
        // text instead.
        text = QString::number(number) + (dieText.isEmpty() ? QStringLiteral("d%1").arg(item->CountDie()) : dieText);
        if (item->CountModifier() != 0)
            text += QLatin1Char('+') + QString::number(item->CountModifier());
        if (item->CountMultiplier() != 1)
            text += QLatin1Char('*') + QString::number(item->CountMultiplier());
        key = ClampedKey(qint64(item->CountDie()) * dieWeight + number);
        break;
    case kTableCountPercent: text = QString::number(number) + QLatin1Char('%'); break;
    // Between counts keep their upper bound in the die field, so 2 and 5 show as 2-5.
    case kTableCountBetween: text = QStringLiteral("%1-%2").arg(number).arg(item->CountDie()); break;
    // A per-points count of 5 shows as /5.
    case kTableCountPerPoints: text = QLatin1Char('/') + QString::number(number); break;
    default: text = QString::number(number); break;
    }
    row->setText(1, text, key);
}

void TableMainFrame::FillList()
{
    const QSignalBlocker blocker(mList);
    // The blocker keeps ItemSelected from running while rows are cleared and rebuilt.
    mList->clear();
    if (mDocument != nullptr) {
        const FCPointerArray<DTableItem>& items = mDocument->GetItemArray();
        for (int i = 0; i < items.GetSize(); ++i) {
            DTableItem* item = items.GetAt(i);
            if (item == nullptr)
                continue;
            auto* row = new DTableListItem(mList);
            row->setItem(item);
            SetResultColumn(row, item);
            // An empty die text and the weight 1000, the same weight WriteRow uses, give loaded
            // rows the same keys as edited ones.
            SetCountColumn(row, item, QString(), 1000);
            row->setText(2, mGenerate->itemText(item->Generate()), -1);
            // Text rows show their string. Document rows show the document's base name, or nothing
            // when the item has no document.
            const QString name =
                item->Generate() == kTableGenerateText
                    ? QString(item->GenerateString())
                    : (item->getFileObject() != nullptr ? QString(item->getFileObject()->GetBaseFileName()) : QString());
            row->setText(3, name, -1);
        }
    }
    // Rows go in unsorted, so the list is re-sorted by the column and order its header currently
    // shows.
    mList->sortItems(mList->sortColumn(), mList->header()->sortIndicatorOrder());
    // Clearing leaves no row current, so both row buttons turn off.
    mRemoveButton->setEnabled(false);
    mUpdateButton->setEnabled(false);
}

void TableMainFrame::UpdateResultFields()
{
    // The combo index is compared with kTableResultRange directly, so the result combo's entries
    // follow the result constants.
    const bool range = mResult->currentIndex() == kTableResultRange;
    TextResultDash->setVisible(range);
    mResultNumberTo->setVisible(range);
    if (range) {
        // The upper bound stays above the lower one: with from 5, the to box's minimum becomes 6,
        // and a value of 6 or less is set to 6.
        mResultNumberTo->setMinimum(mResultNumber->value() + 1);
        if (mResultNumberTo->value() <= mResultNumber->value() + 1)
            mResultNumberTo->setValue(mResultNumber->value() + 1);
    }
}

void TableMainFrame::UpdateCountFields()
{
    const int kind = mCount->currentIndex();
    mCountNumber->setSuffix(kind == kTableCountPercent ? QStringLiteral(" %") : QString());
    const bool roll = kind == kTableCountDice;
    // The die, modifier and multiplier fields and their sign labels show only for dice counts.
    for (QWidget* widget :
         {static_cast<QWidget*>(mCountDie), static_cast<QWidget*>(TextCountPlus), static_cast<QWidget*>(mCountModifier),
          static_cast<QWidget*>(TextCountMult), static_cast<QWidget*>(mCountMultiplier)})
        widget->setVisible(roll);
    const bool range = kind == kTableCountBetween;
    mCountNumberTo->setVisible(range);
    TextCountDash->setVisible(range);
}

void TableMainFrame::CountNumberChanged(int)
{
    // This applies the same rule as for results, but only to between counts; for other kinds the
    // upper box is hidden and left as it is.
    if (mCount->currentIndex() != kTableCountBetween)
        return;
    mCountNumberTo->setMinimum(mCountNumber->value() + 1);
    if (mCountNumberTo->value() <= mCountNumber->value() + 1)
        mCountNumberTo->setValue(mCountNumber->value() + 1);
}

void TableMainFrame::UpdateGenerateFields()
{
    const int setId = SetIdForKind(mGenerate->currentIndex());
    if (setId < 0) {
        mString->show();
        mGenerateList->hide();
        mAddButton->setEnabled(true);
        return;
    }
    mString->hide();
    mGenerateList->show();
    // The tree is refilled on every change of kind, and its first top-level entry is selected.
    // That entry may be a name group, in which case SelectedDocument returns null and Add stays
    // off.
    FillDocumentList(setId);
    QTreeWidgetItem* first = mGenerateList->topLevelItem(0);
    if (first != nullptr)
        mGenerateList->setCurrentItem(first);
    // No document, no row to add.
    mAddButton->setEnabled(SelectedDocument() != nullptr);
}

void TableMainFrame::FillDocumentList(int setId)
{
    const QSignalBlocker blocker(mGenerateList);
    mGenerateList->clear();
    mGenerateList->setRootIsDecorated(true);
    // Only the names are read: no document is loaded, so none is unloaded either.
    if (setId == kObjectSetCharacters || setId == kObjectSetTreasure) {
        DObjectManager::InitializeIterator(setId);
        DFileObject* document = nullptr;
        while (DObjectManager::NextObjectInList(setId, document))
            if (document != nullptr)
                static_cast<FileObjectItem*>(InsertDocumentName(document->GetBaseFileName()))->SetFileObject(document);
    } else {
        DObjectManager::Cursor cursor;
        DObjectManager::InitializeIterator(setId, cursor);
        FCObject* object = nullptr;
        while (DObjectManager::NextObject(setId, object, cursor))
            if (auto* document = dynamic_cast<DFileObject*>(object))
                static_cast<FileObjectItem*>(InsertDocumentName(document->GetBaseFileName()))->SetFileObject(document);
    }
    // Sorting runs after every name is placed, so each group's position depends on its text, not
    // on insertion order.
    mGenerateList->sortItems(0, Qt::AscendingOrder);
}

// Places a document name in the tree, treating comma-separated parts as levels: Goblin, Chief
// becomes a Chief entry under a Goblin entry. Returns the entry made for the last part, which the
// caller binds to the document.
QTreeWidgetItem* TableMainFrame::InsertDocumentName(const QString& name)
{
    auto childAt = [this](QTreeWidgetItem* parent, int index) {
        return parent != nullptr ? parent->child(index) : mGenerateList->topLevelItem(index);
    };
    auto countOf = [this](QTreeWidgetItem* parent) {
        return parent != nullptr ? parent->childCount() : mGenerateList->topLevelItemCount();
    };
    auto newEntry = [this](QTreeWidgetItem* parent) -> FileObjectItem* {
        return parent != nullptr ? new FileObjectItem(parent) : new FileObjectItem(mGenerateList);
    };

    QTreeWidgetItem* parent = nullptr;
    QString rest = name;
    bool first = true;
    for (;;) {
        // The last part was a name already listed: the document goes under it.
        if (!first && rest.isEmpty()) {
            FileObjectItem* leaf = newEntry(parent);
            // The leaf repeats its group's name. If Goblin, Chief is listed and then Goblin
            // arrives, Goblin matches the group, the loop descends, and this leaf named Goblin
            // goes under it.
            leaf->setText(0, parent != nullptr ? parent->text(0) : QString());
            return leaf;
        }
        first = false;
        QString part;
        const int comma = rest.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            part = rest.left(comma).trimmed();
            // The part after the comma skips the one character that follows it; a name
            // ending in a comma has nothing left.
            const int keep = int(rest.size()) - comma - 2;
            rest = keep > 0 ? rest.right(keep).trimmed() : QString();
        } else {
            part = rest.trimmed();
            rest.clear();
        }

        // Only the first entry with the same text at this level is taken.
        QTreeWidgetItem* match = nullptr;
        int matchIndex = -1;
        for (int i = 0; i < countOf(parent); ++i)
            if (childAt(parent, i)->text(0) == part) {
                match = childAt(parent, i);
                matchIndex = i;
                break;
            }
        // An entry with children is a name group, so the loop descends into it with the next part.
        if (match != nullptr && match->childCount() > 0) {
            parent = match;
            continue;
        }
        if (match != nullptr) {
            // A document of that very name: a name entry takes its place and holds it.
            QTreeWidgetItem* leaf = parent != nullptr ? parent->takeChild(matchIndex)
                                                      : mGenerateList->takeTopLevelItem(matchIndex);
            // The entry is made without a tree so that it can be inserted at the old leaf's index.
            // For example, a listed Goblin document followed by Goblin, Chief leaves a Goblin
            // group holding the Goblin document and Chief.
            auto* entry = new FileObjectItem(static_cast<QTreeWidget*>(nullptr));
            entry->setText(0, part);
            if (parent != nullptr)
                parent->insertChild(matchIndex, entry);
            else
                mGenerateList->insertTopLevelItem(matchIndex, entry);
            entry->addChild(leaf);
            parent = entry;
            continue;
        }
        FileObjectItem* entry = newEntry(parent);
        // An empty part under a group takes the group's name; at top level it stays empty.
        entry->setText(0, part.isEmpty() && parent != nullptr ? parent->text(0) : part);
        if (rest.isEmpty())
            return entry;
        parent = entry;
    }
}

// Only a childless entry stands for a document. No selection, a group, an entry of another type or
// a leaf without a document all give null.
DFileObject* TableMainFrame::SelectedDocument() const
{
    auto* entry = dynamic_cast<FileObjectItem*>(mGenerateList->currentItem());
    if (entry == nullptr || entry->childCount() > 0)
        return nullptr;
    return entry->GetFileObject();
}

void TableMainFrame::GenerateItemSelected(QTreeWidgetItem* item)
{
    mAddButton->setEnabled(item != nullptr && item->childCount() == 0 && SelectedDocument() != nullptr);
}

void TableMainFrame::ResultChanged(int) { UpdateResultFields(); }

void TableMainFrame::NumberChanged(int) { UpdateResultFields(); }

void TableMainFrame::CountChanged(int)
{
    UpdateCountFields();
    // Changing the kind reapplies the between rule to the current lower value.
    CountNumberChanged(mCountNumber->value());
}

void TableMainFrame::GenerateChanged(int) { UpdateGenerateFields(); }

// Loads the selected row into the fields. Each group of fields is set with its signals blocked, so
// handlers such as NumberChanged never see half-loaded values, and the Update*Fields calls are
// made by hand instead.
void TableMainFrame::ItemSelected(QTreeWidgetItem* current)
{
    auto* row = dynamic_cast<DTableListItem*>(current);
    if (row == nullptr || row->Item() == nullptr)
        return;
    DTableItem* item = row->Item();
    mRemoveButton->setEnabled(true);
    mUpdateButton->setEnabled(true);
    {
        const QSignalBlocker resultBlocker(mResult);
        const QSignalBlocker numberBlocker(mResultNumber);
        mResult->setCurrentIndex(item->Result() == kTableResultRange ? 1 : 0);
        UpdateResultFields();
        if (item->Result() == kTableResultRange) {
            // The minimum is lowered to the item's own from+1 before either value is set, so a
            // higher minimum left by the previous row cannot clamp this item's upper bound.
            mResultNumberTo->setMinimum(item->ResultFrom() + 1);
            mResultNumber->setValue(item->ResultFrom());
            mResultNumberTo->setValue(item->ResultTo());
        } else {
            mResultNumber->setValue(item->ResultFrom());
        }
    }
    {
        const QSignalBlocker countBlocker(mCount);
        const QSignalBlocker numberBlocker(mCountNumber);
        // A count kind outside the combo's entries is clamped to the first or last entry.
        mCount->setCurrentIndex(qBound(0, item->Count(), mCount->count() - 1));
        UpdateCountFields();
        mCountNumber->setValue(item->CountNumber());
        if (item->Count() == kTableCountDice) {
            mCountModifier->setValue(item->CountModifier());
            mCountMultiplier->setValue(item->CountMultiplier());
            Util::SetCurrentItemWithData(mCountDie, item->CountDie());
        } else if (item->Count() == kTableCountBetween) {
            mCountNumberTo->setMinimum(item->CountNumber() + 1);
            mCountNumberTo->setValue(item->CountDie());
        }
    }
    {
        const QSignalBlocker blocker(mGenerate);
        Util::SetCurrentItemWithData(mGenerate, item->Generate());
        // This refills the document tree for the item's kind before the item's target is searched
        // for.
        UpdateGenerateFields();
    }
    if (item->Generate() == kTableGenerateText) {
        mString->setText(item->GenerateString());
        return;
    }
    // The item's document is matched by object type, set, and a relative path that ends with the
    // item's path. The first match is selected and scrolled into view; if nothing matches, the
    // first entry that UpdateGenerateFields chose stays selected.
    const DFileObject* wanted = item->getFileObject();
    if (wanted == nullptr)
        return;
    const QString wantedPath = wanted->GetRelativeFilePath();
    for (QTreeWidgetItemIterator it(mGenerateList); *it != nullptr; ++it) {
        auto* entry = dynamic_cast<FileObjectItem*>(*it);
        if (entry == nullptr || entry->childCount() > 0 || entry->GetFileObject() == nullptr)
            continue;
        const DFileObject* document = entry->GetFileObject();
        if (document->GetObjectType() == wanted->GetObjectType() && document->GetObjectSet() == wanted->GetObjectSet() &&
            QString(document->GetRelativeFilePath()).endsWith(wantedPath, Qt::CaseSensitive)) {
            mGenerateList->setCurrentItem(entry);
            mGenerateList->scrollToItem(entry);
            break;
        }
    }
}

// Writes the fields into an item and its list row. Every value is taken from the fields, none is
// kept from the item, and both are left untouched when a document kind has no document selected,
// in which case it returns false.
bool TableMainFrame::WriteRow(DTableItem* item, DTableListItem* row)
{
    const int kind = mGenerate->currentIndex();
    DFileObject* document = nullptr;
    if (kind != kTableGenerateText) {
        document = SelectedDocument();
        if (document == nullptr)
            return false;
    }

    const int result = mResult->currentIndex() == kTableResultRange ? kTableResultRange : kTableResultValue;
    item->setResult(result);
    if (result == kTableResultRange)
        item->setResultData(mResultNumber->value(), mResultNumberTo->value());
    else
        item->setResultData(mResultNumber->value(), 0);
    SetResultColumn(row, item);

    // qMax turns a combo with no current entry (-1) into count kind 0.
    const int count = qMax(0, mCount->currentIndex());
    item->setCount(count);
    QString dieText;
    switch (count) {
    case kTableCountDice:
        // The die value comes from the entry's data, while its shown text goes to the list column.
        item->setCountData(mCountNumber->value(), Util::GetCurrentItemData(mCountDie), mCountModifier->value(),
                           mCountMultiplier->value());
        dieText = mCountDie->currentText();
        break;
    // A between count stores its upper bound in the die slot, with modifier 0 and multiplier 1.
    case kTableCountBetween: item->setCountData(mCountNumber->value(), mCountNumberTo->value(), 0, 1); break;
    default: item->setCountData(mCountNumber->value(), 0, 0, 1); break;
    }
    SetCountColumn(row, item, dieText, 1000);

    item->setGenerate(kind);
    row->setText(2, mGenerate->currentText(), -1);
    if (kind == kTableGenerateText) {
        item->setGenerateData(nullptr, FCString(mString->text()));
        row->setText(3, mString->text(), -1);
    } else {
        item->setGenerateData(document, FCString());
        row->setText(3, document->GetBaseFileName(), -1);
    }
    return true;
}

// Builds the item and its row outside the list, so a failed WriteRow leaves both the table and the
// list unchanged. FCRef holds the new item within this method, and AddItem is given its pointer.
void TableMainFrame::Add()
{
    if (mDocument == nullptr)
        return;
    FCRef<DTableItem> item(new DTableItem);
    auto* row = new DTableListItem(static_cast<QTreeWidget*>(nullptr));
    row->setItem(item.get());
    if (!WriteRow(item.get(), row)) {
        delete row;
        return;
    }
    mDocument->AddItem(item.get());
    {
        const QSignalBlocker blocker(mList);
        // The row is appended with signals blocked, so it does not become current or load into the
        // fields.
        mList->addTopLevelItem(row);
    }
    emit dataChanged();
}

void TableMainFrame::Update()
{
    auto* row = dynamic_cast<DTableListItem*>(mList->currentItem());
    if (row == nullptr || row->Item() == nullptr)
        return;
    if (WriteRow(row->Item(), row))
        emit dataChanged();
}

void TableMainFrame::Remove()
{
    auto* row = dynamic_cast<DTableListItem*>(mList->currentItem());
    if (row == nullptr || row->Item() == nullptr || mDocument == nullptr)
        return;
    // The table drops the item first. The row that points at it is then deleted with the list's
    // signals blocked, so the change of current item this causes calls no handler.
    mDocument->RemoveItem(row->Item());
    emit dataChanged();
    {
        const QSignalBlocker blocker(mList);
        delete row;
        mList->setCurrentItem(nullptr);
    }
    // No row is current after the removal, so both row buttons turn off.
    mRemoveButton->setEnabled(false);
    mUpdateButton->setEnabled(false);
}
