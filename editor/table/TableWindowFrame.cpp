/*
 * Edits one table through a roll line and four pages that share the area named Frame; the category
 * list's current row picks which page is shown. The roll widgets write straight into the table and
 * emit dataChanged, and page edits are forwarded through FrameDataChanged. CommitPages pushes the
 * roll line and the filled pages into the table before any save, print, preview or export reads
 * it. A 500 ms timer resizes the pages when the category list's width changes. A splitter drag
 * does not change this frame's own size, so it never reaches resizeEvent.
 */
#include "editor/table/TableWindowFrame.h"

#include "System/FCReport.h"
#include "editor/common/DocumentOutput.h"
#include "editor/common/DocumentPages.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/documents/DTable.h"
#include "editor/help/EditorHelp.h"
#include "editor/table/TableMainFrame.h"
#include "editor/table/TableNotesFrames.h"
#include "editor/table/TableSpecFrame.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QLayout>
#include <QTimer>

#include <climits>

TableWindowFrame::TableWindowFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TableWindowFrameBase(parent, name, flags)
{
    // A fresh empty table makes mTable non-null from construction onwards. SetTable takes the
    // frame's own reference, so the table outlives this local FCRef.
    FCRef<DTable> table(new DTable);
    SetTable(table.get());

    // The page indices follow the category list's rows (Rules, Specification, Notes, Stat Block),
    // so a row number doubles as a page index.
    mPages[kRulesPage] = new TableMainFrame(Frame);
    mPages[kSpecificationPage] = new TableSpecFrame(Frame);
    mPages[kNotesPage] = new TableNotesFrame(Frame);
    mPages[kStatBlockPage] = new TableStatblockFrame(Frame);

    // Only the new current item matters; the previous one is ignored.
    connect(mCategoryList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { CategorySelected(current); });
    connect(mHelpButton, &QPushButton::clicked, this, &TableWindowFrame::DisplayHelp);
    connect(mRollCount, &QSpinBox::valueChanged, this, &TableWindowFrame::TableRollCountChanged);
    connect(mRollDie, &QComboBox::activated, this, &TableWindowFrame::TableRollDieChanged);
    connect(mRollModifier, &QSpinBox::valueChanged, this, &TableWindowFrame::TableRollModifierChanged);

    EditorHelp::SetHelpIcon(mHelpButton);

    // Every page forwards its edits through FrameDataChanged and writes to the shared help pane.
    // Each page stays hidden until ShowPage picks it.
    for (TableEditorFrame* page : mPages) {
        connect(page, &TableEditorFrame::dataChanged, this, &TableWindowFrame::FrameDataChanged);
        page->SetHelpBrowser(mHelpText);
        page->hide();
    }

    // The page area as high as the Rules page needs for its lists of documents and rows.
    if (QLayout* rules = mPages[kRulesPage]->layout()) {
        // The page area is raised to the Rules page's minimum layout height. This frame's minimum
        // size and current size then grow to fit it, and are never shrunk.
        Frame->setMinimumHeight(qMax(Frame->minimumHeight(), rules->minimumSize().height()));
        setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
        resize(size().expandedTo(minimumSize()));
    }

    // This width is the baseline that timerDone compares against, so the pages are resized only
    // when the list's width really changed.
    mCategoryListWidth = mCategoryList->width();
    mTimer = new QTimer(this);
    connect(mTimer, &QTimer::timeout, this, &TableWindowFrame::timerDone);
    mTimer->start(500);
}

TableWindowFrame::~TableWindowFrame()
{
    // The pages point at the table: they go first.
    for (TableEditorFrame*& page : mPages) {
        delete page;
        page = nullptr;
    }
    SetTable(nullptr);
}

void TableWindowFrame::SetTable(DTable* table)
{
    // HoldDocument receives the frame's table slot, the new table, the pages, and a way to read
    // each page's current document.
    HoldDocument(mTable, table, mPages, [](TableEditorFrame* page) { return page->GetDocument(); });
}

void TableWindowFrame::Setup()
{
    // If row 0 is already current, setCurrentRow(0) emits no currentItemChanged, so the Rules page
    // is shown directly. Otherwise the signal shows it.
    if (mCategoryList->currentRow() == 0)
        CategorySelected(mCategoryList->item(0));
    else
        mCategoryList->setCurrentRow(0);

    // The die list is refilled on every Setup, before the table's die is selected in it.
    Util::FillComboWithTable(mRollDie, kTableTypesDice, 1, INT_MAX, FCString("Id"), FCString());
    // With no table the roll widgets keep their current values.
    if (mTable == nullptr)
        return;
    {
        // The blocker stops setValue from calling TableRollCountChanged. That slot would write the
        // value back and emit dataChanged, marking a freshly loaded table as edited.
        const QSignalBlocker blocker(mRollCount);
        mRollCount->setValue(mTable->Count());
    }
    {
        const QSignalBlocker blocker(mRollDie);
        Util::SetCurrentDie(mRollDie, mTable->Die());
    }
    {
        const QSignalBlocker blocker(mRollModifier);
        mRollModifier->setValue(mTable->Modifier());
    }
}

void TableWindowFrame::TableRollCountChanged(int value)
{
    if (mTable != nullptr)
        mTable->setCount(value);
    // dataChanged is emitted even when there is no table to write to.
    emit dataChanged();
}

void TableWindowFrame::TableRollDieChanged(int)
{
    // The combo index is not used; the die comes from the data of the current entry.
    if (mTable != nullptr)
        mTable->setDie(Util::GetCurrentItemData(mRollDie));
    emit dataChanged();
}

void TableWindowFrame::TableRollModifierChanged(int value)
{
    if (mTable != nullptr)
        mTable->setModifier(value);
    emit dataChanged();
}

// A null item becomes -1, so ShowPage hides the current page and shows none.
void TableWindowFrame::CategorySelected(QListWidgetItem* item) { ShowPage(item != nullptr ? mCategoryList->row(item) : -1); }

void TableWindowFrame::ShowPage(int page)
{
    // The old page is hidden first. GetPage returns null for -1, so nothing is hidden on the first
    // showing.
    if (TableEditorFrame* shown = GetPage(mCurrentPage))
        shown->hide();
    TableEditorFrame* next = GetPage(page);
    if (next == nullptr) {
        // An out-of-range index leaves no page current, so DisplayHelp then does nothing.
        mCurrentPage = -1;
        return;
    }
    mCurrentPage = page;
    // The page is resized and handed mTable each time it is shown. After loadFromFile replaces the
    // table, each page gets the new one when next shown.
    next->resize(Frame->size());
    next->SetDocument(mTable);
    next->show();
}

void TableWindowFrame::FrameDataChanged() { emit dataChanged(); }

void TableWindowFrame::DisplayHelp()
{
    TableEditorFrame* page = GetPage(mCurrentPage);
    if (page == nullptr)
        return;
    // A negative help id means the page has no topic, and no help opens.
    const int topic = page->GetHelpId();
    if (topic >= 0)
        EditorHelp::ShowTopic(DDatabase::GetFullHelpfileName(), topic);
}

void TableWindowFrame::timerDone()
{
    // The timer ticks every 500 ms, but only a width change resizes the pages.
    if (mCategoryList->width() == mCategoryListWidth)
        return;
    mCategoryListWidth = mCategoryList->width();
    ResizePages();
}

void TableWindowFrame::resizeEvent(QResizeEvent* event)
{
    // The base layout runs first so that Frame already has its new size when the pages copy it.
    TableWindowFrameBase::resizeEvent(event);
    ResizePages();
}

void TableWindowFrame::ResizePages()
{
    // The null check covers the slots the destructor has already cleared.
    for (TableEditorFrame* page : mPages)
        if (page != nullptr)
            page->resize(Frame->size());
}

void TableWindowFrame::CommitPages()
{
    if (mTable == nullptr)
        return;
    // The roll line's widgets are read back, so the table matches the screen even if a change
    // signal was missed.
    mTable->setCount(mRollCount->value());
    // An empty die list keeps the table's die rather than store -1.
    const int die = Util::GetCurrentItemData(mRollDie);
    if (die > 0)
        mTable->setDie(die);
    mTable->setModifier(mRollModifier->value());
    // The page widgets are committed last, after the roll fields.
    CommitFilledPages(mPages);
}

QString TableWindowFrame::getDefaultExtension() { return QStringLiteral("tbl"); }

QString TableWindowFrame::getDefaultFilter() { return QStringLiteral("Table (*.tbl)"); }

QString TableWindowFrame::getDefaultDirectory() { return QStringLiteral("Table"); }
QString TableWindowFrame::getDocumentName() { return mTable != nullptr ? QString(mTable->Name()) : QString(); }
QStringList TableWindowFrame::getDocumentFolders() { return DObjectManager::GetKindFolders(kObjectTypeTable); }

void TableWindowFrame::print(QPrinter*)
{
    // CommitPages is passed as a callback, so that the table holds the on-screen edits before it
    // is printed. The third argument is false here and true for the preview below.
    DocumentOutput::Print(
        mTable, DOutput::kTableFolder, false, [this] { CommitPages(); }, DocumentOutput::DocumentName(this));
}

void TableWindowFrame::print_preview(QPrinter*)
{
    DocumentOutput::Print(
        mTable, DOutput::kTableFolder, true, [this] { CommitPages(); }, DocumentOutput::DocumentName(this));
}

void TableWindowFrame::exportAs(int kind)
{
    // Export uses the same commit callback and the stat-block style sheet, and proposes the table
    // folder as its directory.
    DocumentOutput::Export(this, mTable, kind, DOutput::kTableFolder, getDefaultDirectory(),
                           FCString(DOutput::kStatBlockStyleSheet), [this] { CommitPages(); });
}

bool TableWindowFrame::loadFromFile(const QString& path)
{
    // If the file cannot be read, false is returned and the current table and pages stay as they
    // were.
    FCRef<DTable> loaded(DTable::CreateFromFile(FCString(path)));
    if (loaded == nullptr)
        return false;
    // SetTable takes its own reference before the local FCRef lets go. Setup then refills the roll
    // line and shows the Rules page for the loaded table.
    SetTable(loaded.get());
    Setup();
    return true;
}

bool TableWindowFrame::saveToFile(const QString& path)
{
    if (mTable == nullptr)
        return false;
    // The on-screen edits must reach the table before it writes itself to the file.
    CommitPages();
    return mTable->SaveToFile(FCString(path));
}
