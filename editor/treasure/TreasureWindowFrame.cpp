/*
 * Holds the treasure and three pages, shown one at a time over the Frame area. Picking a row in
 * the category list shows the page at that row's index and hands it the treasure. Each page's
 * dataChanged is passed on as the frame's own dataChanged. Loading swaps in the new treasure and
 * returns to the first page. Saving, printing and exporting first commit the filled pages, so the
 * output matches what the widgets show.
 */
#include "editor/treasure/TreasureWindowFrame.h"

#include "System/FCReport.h"
#include "editor/common/DocumentOutput.h"
#include "editor/common/DocumentPages.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/documents/DTreasure.h"
#include "editor/help/EditorHelp.h"
#include "editor/treasure/TreasurePages.h"

#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

TreasureWindowFrame::TreasureWindowFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TreasureWindowFrameBase(parent, name, flags)
{
    // The local FCRef lets go when the constructor ends, leaving the frame's reference.
    // SetTreasure runs before the pages exist, while mPages is still all null.
    FCRef<DTreasure> treasure(new DTreasure);
    SetTreasure(treasure.get());

    mPages[kTreasurePage] = new TreasureMainFrame(this);
    mPages[kNotesPage] = new TreasureNotesFrame(this);
    mPages[kStatBlockPage] = new TreasureStatblockFrame(this);

    connect(mCategoryList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { CategorySelected(current); });
    connect(mHelpButton, &QPushButton::clicked, this, &TreasureWindowFrame::DisplayHelp);

    EditorHelp::SetHelpIcon(mHelpButton);

    // Every page is wired up the same way: its changes reach dataChanged, its help goes to the
    // shared pane, and it starts hidden over the Frame area until ShowPage picks it.
    for (TreasureEditorFrame* page : mPages) {
        connect(page, &TreasureEditorFrame::dataChanged, this, &TreasureWindowFrame::FrameDataChanged);
        page->SetHelpBrowser(mHelpText);
        page->hide();
        page->setGeometry(Frame->geometry());
    }
}

// Passing null releases the frame's reference to its treasure.
TreasureWindowFrame::~TreasureWindowFrame() { SetTreasure(nullptr); }

void TreasureWindowFrame::SetTreasure(DTreasure* treasure)
{
    HoldDocument(mTreasure, treasure, mPages, [](TreasureEditorFrame* page) { return page->GetDocument(); });
}

void TreasureWindowFrame::Setup()
{
    // setCurrentRow on the row that is already current emits no currentItemChanged, so in that
    // case the page is shown directly.
    if (mCategoryList->currentRow() == 0)
        CategorySelected(mCategoryList->item(0));
    else
        mCategoryList->setCurrentRow(0);
}

void TreasureWindowFrame::CategorySelected(QListWidgetItem* item) { ShowPage(item != nullptr ? mCategoryList->row(item) : -1); }

void TreasureWindowFrame::ShowPage(int page)
{
    if (TreasureEditorFrame* shown = GetPage(mCurrentPage))
        shown->hide();
    TreasureEditorFrame* next = GetPage(page);
    if (next == nullptr) {
        mCurrentPage = -1;
        return;
    }
    mCurrentPage = page;
    // The treasure is handed over on every show, so a page picks up a treasure set since it was
    // last shown.
    next->SetDocument(mTreasure);
    next->show();
}

void TreasureWindowFrame::FrameDataChanged() { emit dataChanged(); }

void TreasureWindowFrame::DisplayHelp()
{
    TreasureEditorFrame* page = GetPage(mCurrentPage);
    if (page == nullptr)
        return;
    const int topic = page->GetHelpId();
    // A negative help id means the page has no topic, and nothing opens.
    if (topic >= 0)
        EditorHelp::ShowTopic(DDatabase::GetFullHelpfileName(), topic);
}

void TreasureWindowFrame::CommitPages() { CommitFilledPages(mPages); }

QString TreasureWindowFrame::getDefaultExtension() { return QStringLiteral("trs"); }

QString TreasureWindowFrame::getDefaultFilter() { return QStringLiteral("Treasure (*.trs)"); }

QString TreasureWindowFrame::getDefaultDirectory() { return QStringLiteral("Treasure"); }
QString TreasureWindowFrame::getDocumentName() { return QString(); }
QStringList TreasureWindowFrame::getDocumentFolders() { return DObjectManager::GetKindFolders(kObjectTypeTreasure); }

void TreasureWindowFrame::print(QPrinter*)
{
    DocumentOutput::Print(
        mTreasure, DOutput::kTreasureFolder, false, [this] { CommitPages(); }, DocumentOutput::DocumentName(this));
}

void TreasureWindowFrame::print_preview(QPrinter*)
{
    DocumentOutput::Print(
        mTreasure, DOutput::kTreasureFolder, true, [this] { CommitPages(); }, DocumentOutput::DocumentName(this));
}

void TreasureWindowFrame::exportAs(int kind)
{
    DocumentOutput::Export(this, mTreasure, kind, DOutput::kTreasureFolder, getDefaultDirectory(),
                           FCString(DOutput::kStatBlockStyleSheet), [this] { CommitPages(); });
}

bool TreasureWindowFrame::loadFromFile(const QString& path)
{
    FCRef<DTreasure> loaded(DTreasure::CreateFromFile(FCString(path)));
    // On a failed read, the current treasure and pages stay as they were.
    if (loaded == nullptr)
        return false;
    SetTreasure(loaded.get());
    // After a load, the first page is shown again with the new treasure.
    Setup();
    return true;
}

bool TreasureWindowFrame::saveToFile(const QString& path)
{
    if (mTreasure == nullptr)
        return false;
    // Edits still held in the page widgets are written into the treasure before it is saved.
    CommitPages();
    return mTreasure->SaveToFile(FCString(path));
}
