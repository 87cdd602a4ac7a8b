/*
 * Implements two monster dialogs. MonsterDialog lists every race file in a tree built from its
 * comma-separated name and fits the columns and dialog width to the texts. On OK it builds a new
 * DCharacter from the chosen race file. MonsterAdvanceDialog lists a race's advancements and
 * offers a hit-dice spin box from one above the character's level up to the race's largest count.
 * Both dialogs fill their lists in Setup.
 */
#include "editor/character/MonsterDialog.h"

#include "System/Style.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/EntryWidths.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <functional>

namespace {

constexpr int kStyleMonster = 7;

// The next part of a name: the text before the first comma, trimmed; the rest follows the
// comma without its blank.
QString TakePart(QString& rest)
{
    // For "Dragon, Red, Adult" the first call returns "Dragon" and leaves "Red, Adult". With no
    // comma, the whole trimmed text is returned and rest becomes empty.
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    QString part;
    if (comma < 0) {
        part = rest.trimmed();
        rest.clear();
    } else {
        part = rest.left(comma).trimmed();
        rest = rest.mid(comma + 1).trimmed();
    }
    return part;
}

// Returns the item after this one, under the same parent or among the top-level items, or null
// after the last.
QTreeWidgetItem* NextSibling(QTreeWidget* view, QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    if (parent != nullptr) {
        const int index = parent->indexOfChild(item);
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    }
    const int index = view->indexOfTopLevelItem(item);
    return index + 1 < view->topLevelItemCount() ? view->topLevelItem(index + 1) : nullptr;
}

} // namespace

MonsterDialog::MonsterDialog(QWidget* parent, const char* name, bool modal, int flags)
    : MonsterDialogBase(parent, name, modal, flags)
{
    connect(mOkButton, &QPushButton::clicked, this, &MonsterDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &MonsterDialog::reject);
    connect(mRaceList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FromItemSelected(current); });
    connect(mRaceList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { accept(); });
    // OK stays off until a leaf row becomes current.
    mOkButton->setEnabled(false);
    if (QStyle* skin = GetStyle(kStyleMonster))
        setStyle(skin);
}

MonsterDialog::~MonsterDialog() = default;

// The character is not used. The wait cursor covers the fill, and the first top-level row is made
// current so that the selection handler sets OK.
void MonsterDialog::Setup(DCharacter*)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FillRaceList();
    if (QTreeWidgetItem* first = mRaceList->topLevelItem(0))
        mRaceList->setCurrentItem(first);
    QApplication::restoreOverrideCursor();
}

void MonsterDialog::FillRaceList()
{
    mRaceList->clear();
    mRaceList->setRootIsDecorated(true);
    // Rows are placed by their position among their siblings: sorted only once all are in.
    mRaceList->setSortingEnabled(false);
    DObjectManager::Cursor cursor;
    DObjectManager::InitializeIterator(kObjectSetRaces, cursor);
    FCObject* object = nullptr;
    int walked = 0;
    while (DObjectManager::NextObject(kObjectSetRaces, object, cursor)) {
        // Every 50 files, pending events are handled for at most 1 ms so the window keeps
        // repainting during a long scan.
        if (++walked % 50 == 0)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        auto* file = dynamic_cast<DRaceFileObject*>(object);
        if (file == nullptr)
            continue;
        // A file whose category is not stored yet has its race header loaded once, and the
        // category and class GUID are saved on the file. A file whose header is not a race is
        // unloaded and skipped.
        if (file->GetRaceCategoryId() == DRaceFileObject::kUnknown) {
            auto* race = dynamic_cast<DRace*>(file->GetCoreObject(kFileObjectHeaderOnly));
            if (race == nullptr) {
                file->PurgeCoreObject();
                continue;
            }
            file->SetRaceCategoryId(race->GetRaceCategoryId());
            file->SetClassGuid(race->GetRaceClassGuid());
        }
        // insertName places the row by its name path; the class name goes in column 1 and the set
        // name in column 2.
        MonsterRaceItem* row = insertName(file->GetBaseFileName());
        row->SetFileObject(file);
        if (const DClassInfo* info = Class::getInfo(file->GetClassGuid()))
            row->setText(1, info->GetClassFullName());
        if (const DSimpleGuidInfo* set = DDatabase::GetSetInfo(file->GetObjectSet()))
            row->setText(2, set->GetInfoName());
        // The core object is purged after each file is listed.
        file->PurgeCoreObject();
    }
    mRaceList->setSortingEnabled(true);
    FitColumns();
}

void MonsterDialog::FitColumns()
{
    const QFontMetrics metrics(mRaceList->font());
    // The room the list's delegate leaves beside a cell's text.
    const int pad = 2 * (mRaceList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mRaceList) + 1) + 6;
    int widths[3] = {0, 0, 0};
    // Column 0's width adds one indentation per depth: top-level items count depth 1, their
    // children 2, and so on. Columns 1 and 2 use text width alone.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        widths[0] = qMax(widths[0], metrics.horizontalAdvance(item->text(0)) + depth * mRaceList->indentation());
        for (int column : {1, 2})
            widths[column] = qMax(widths[column], metrics.horizontalAdvance(item->text(column)));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < mRaceList->topLevelItemCount(); ++i)
        walk(mRaceList->topLevelItem(i), 1);
    // Each column is at least its header's size hint after the pad is added.
    for (int column = 0; column < 3; ++column)
        widths[column] = qMax(widths[column] + pad, mRaceList->header()->sectionSizeHint(column));
    mRaceList->header()->setStretchLastSection(false);
    mRaceList->setColumnWidth(1, widths[1]);
    mRaceList->setColumnWidth(2, widths[2]);
    const int bar = mRaceList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mRaceList);
    // The wanted width is the three columns plus both frame edges and a vertical scroll bar.
    const int wanted = widths[0] + widths[1] + widths[2] + 2 * mRaceList->frameWidth() + bar;
    // The list spans the dialog within its margins (it may not be laid out yet).
    const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
    const int shown = width() - margins.left() - margins.right();
    // The dialog only grows, by the shortfall: 500 wanted against 420 shown widens it by 80.
    if (wanted > shown)
        resize(width() + wanted - shown, height());
    // Column 0 takes what remains of the larger width after the frame, the scroll bar and the
    // other two columns.
    mRaceList->setColumnWidth(0, qMax(shown, wanted) - 2 * mRaceList->frameWidth() - bar - widths[1] - widths[2]);
}

// Walks the tree one name part at a time. A sibling with a matching text is descended into; the
// first part with no match starts a new chain of rows for it and every part after it. Inserting
// "Dragon, Red" after a leaf "Dragon" wraps the leaf in a new "Dragon" group and adds "Red" beside
// it.
MonsterRaceItem* MonsterDialog::insertName(const QString& name)
{
    QString rest = name;
    QTreeWidgetItem* parent = nullptr;
    QTreeWidgetItem* cursor = mRaceList->topLevelItem(0);
    QString part = TakePart(rest);
    for (;;) {
        while (cursor != nullptr && cursor->text(0) != part)
            cursor = NextSibling(mRaceList, cursor);
        if (cursor != nullptr) {
            if (cursor->childCount() == 0) {
                // A leaf of the same name becomes a group that holds it.
                const int index = parent != nullptr ? parent->indexOfChild(cursor) : mRaceList->indexOfTopLevelItem(cursor);
                if (parent != nullptr)
                    parent->takeChild(index);
                else
                    mRaceList->takeTopLevelItem(index);
                // The group is made without a tree and then placed at the leaf's old index, so the
                // sibling order is kept.
                auto* group = new MonsterRaceItem(static_cast<QTreeWidget*>(nullptr));
                group->setText(0, part);
                if (parent != nullptr)
                    parent->insertChild(index, group);
                else
                    mRaceList->insertTopLevelItem(index, group);
                group->addChild(cursor);
                cursor = group;
            }
            parent = cursor;
            // After descending, the search for the next part starts at the group's first child.
            cursor = parent->child(0);
            part = TakePart(rest);
            continue;
        }
        auto* row = parent != nullptr ? new MonsterRaceItem(parent) : new MonsterRaceItem(mRaceList);
        // A name that ends at an existing group becomes a child named like the group. For example,
        // "Dragon" inserted when a "Dragon" group exists becomes a "Dragon" row inside it,
        // matching how a wrapped leaf keeps its name.
        if (parent != nullptr && part.isEmpty())
            part = parent->text(0);
        row->setText(0, part);
        if (rest.isEmpty())
            return row;
        parent = row;
        // A new row has no children to search, so each remaining part makes a further new row.
        cursor = nullptr;
        part = TakePart(rest);
    }
}

// OK is enabled only on a leaf; groups cannot be chosen.
void MonsterDialog::FromItemSelected(QTreeWidgetItem* item) { mOkButton->setEnabled(item != nullptr && item->childCount() == 0); }

void MonsterDialog::accept()
{
    auto* row = dynamic_cast<MonsterRaceItem*>(mRaceList->currentItem());
    // Double-click also arrives here, so groups and rows without a file object are refused and the
    // dialog stays open.
    if (row == nullptr || row->childCount() > 0 || row->GetFileObject() == nullptr)
        return;
    // A fresh character replaces any earlier one and is set up from the chosen race file before
    // the dialog closes as accepted.
    mCharacter.reset(new DCharacter);
    DHandBook::SetupCharacterWithRace(mCharacter.get(), row->GetFileObject());
    QDialog::accept();
}

MonsterAdvanceDialog::MonsterAdvanceDialog(QWidget* parent, const char* name, bool modal, int flags)
    : MonsterAdvanceDialogBase(parent, name, modal, flags)
{
    if (QStyle* skin = GetStyle(kStyleMonster))
        setStyle(skin);
    connect(mOkButton, &QPushButton::clicked, this, &MonsterAdvanceDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &MonsterAdvanceDialog::reject);
    mToList->setSortingEnabled(false);
    // Each column as wide as its texts, the list as wide as its columns: the sizes show whole.
    mToList->header()->setStretchLastSection(false);
    mColumns = new ContentColumns(mToList);
    mColumns->SetColumns({0, 1, 2});
    FitWidthToTitle(this);
}

void MonsterAdvanceDialog::Setup(DCharacter* character)
{
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    Util::FillAdvancementList(race, mToList);
    mColumns->FitNow();
    // The minimum width is the header's total length plus both frame edges and a scroll bar,
    // measured after the columns are fitted.
    const int bar = mToList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mToList->verticalScrollBar());
    mToList->setMinimumWidth(mToList->header()->length() + 2 * mToList->frameWidth() + bar);
    const float level = character != nullptr ? character->GetCharacterLevel() : 0.0f;
    // The lower bound is one above the current level, truncated, and at least 1. Level 3.5 gives
    // int(4.5) = 4, and level 0 gives 1.
    const int lower = level >= 1.0f ? int(level + 1.0f) : 1;
    const int upper = race != nullptr ? int(race->GetMaxHitDieCount()) : 0;
    // The range never inverts. If the race's maximum is below the lower bound, the box holds only
    // that bound.
    mAdvanceHD->setRange(lower, qMax(lower, upper));
    mAdvanceHD->setValue(lower);
    // A monster already at the race's largest hit dice has nothing to advance to.
    mOkButton->setEnabled(lower <= upper);
}

float MonsterAdvanceDialog::GetNewHitDice() const { return float(mAdvanceHD->value()); }

// Only closes as accepted; the chosen value stays readable through GetNewHitDice.
void MonsterAdvanceDialog::accept() { QDialog::accept(); }
