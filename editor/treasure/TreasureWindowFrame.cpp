#include "treasure/TreasureWindowFrame.h"

#include "DOptions.h"
#include "FCReport.h"
#include "Style.h"
#include "common/DocumentOutput.h"
#include "database/DDatabase.h"
#include "documents/DOutput.h"
#include "documents/DTreasure.h"
#include "help/EditorHelp.h"
#include "treasure/TreasurePages.h"

#include <QBitmap>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

TreasureWindowFrame::TreasureWindowFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TreasureWindowFrameBase(parent, name, flags)
{
    auto* treasure = new DTreasure;
    SetTreasure(treasure);
    treasure->Release();

    mPages[kTreasurePage] = new TreasureMainFrame(this);
    mPages[kNotesPage] = new TreasureNotesFrame(this);
    mPages[kStatBlockPage] = new TreasureStatblockFrame(this);

    connect(mCategoryList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { CategorySelected(current); });
    connect(mHelpButton, &QPushButton::clicked, this, &TreasureWindowFrame::DisplayHelp);

    mHelpPixmap = FCPixmap(DOptions::GetArtPath() + QStringLiteral("Buttons/Icon_Help.bmp"));
    if (!mHelpPixmap.isNull()) {
        mHelpPixmap.setMask(mHelpPixmap.createHeuristicMask());
        mHelpButton->setIcon(QIcon(mHelpPixmap));
        mHelpButton->setIconSize(mHelpPixmap.size());
    } else {
        mHelpButton->setText(QStringLiteral("?"));
    }

    for (TreasureEditorFrame* page : mPages) {
        connect(page, &TreasureEditorFrame::dataChanged, this, &TreasureWindowFrame::FrameDataChanged);
        page->SetHelpBrowser(mHelpText);
        page->hide();
        page->setGeometry(Frame->geometry());
    }
}

TreasureWindowFrame::~TreasureWindowFrame() { SetTreasure(nullptr); }

void TreasureWindowFrame::SetTreasure(DTreasure* treasure)
{
    if (treasure == mTreasure)
        return;
    if (treasure != nullptr)
        treasure->Retain();
    if (mTreasure != nullptr)
        mTreasure->Release();
    mTreasure = treasure;
    // Pages filled from another treasure refill from this one when next shown, rather
    // than commit their widgets into it.
    for (TreasureEditorFrame* page : mPages)
        if (page != nullptr && !page->NeedsUpdate() && page->GetTreasure() != treasure)
            page->SetNeedsUpdate(true);
}

void TreasureWindowFrame::Setup()
{
    if (mCategoryList->currentRow() == 0)
        CategorySelected(mCategoryList->item(0));
    else
        mCategoryList->setCurrentRow(0);
}

void TreasureWindowFrame::CategorySelected(QListWidgetItem* item)
{
    ShowPage(item != nullptr ? mCategoryList->row(item) : -1);
}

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
    next->SetTreasure(mTreasure);
    next->show();
}

void TreasureWindowFrame::FrameDataChanged() { emit dataChanged(); }

void TreasureWindowFrame::DisplayHelp()
{
    TreasureEditorFrame* page = GetPage(mCurrentPage);
    if (page == nullptr)
        return;
    const int topic = page->GetHelpId();
    if (topic >= 0)
        EditorHelp::ShowTopic(DDatabase::GetFullHelpfileName(), topic);
}

void TreasureWindowFrame::CommitPages()
{
    for (TreasureEditorFrame* page : mPages)
        if (page != nullptr && !page->NeedsUpdate())
            page->CommitChanges();
}

QString TreasureWindowFrame::getDefaultExtension() { return QStringLiteral("trs"); }

QString TreasureWindowFrame::getDefaultFilter() { return QStringLiteral("Treasure (*.trs)"); }

QString TreasureWindowFrame::getDefaultDirectory() { return QStringLiteral("Treasure"); }

void TreasureWindowFrame::print(QPrinter*)
{
    DocumentOutput::Print(mTreasure, DOutput::kTreasureFolder, false, [this] { CommitPages(); });
}

void TreasureWindowFrame::print_preview(QPrinter*)
{
    DocumentOutput::Print(mTreasure, DOutput::kTreasureFolder, true, [this] { CommitPages(); });
}

void TreasureWindowFrame::exportAs(int kind)
{
    DocumentOutput::Export(this, mTreasure, kind, DOutput::kTreasureFolder, getDefaultDirectory(),
                           FCString(DOutput::kStatBlockStyleSheet), [this] { CommitPages(); });
}

bool TreasureWindowFrame::loadFromFile(const QString& path)
{
    DTreasure* loaded = DTreasure::CreateFromFile(FCString(path));
    if (loaded == nullptr)
        return false;
    SetTreasure(loaded);
    loaded->Release();
    Setup();
    return true;
}

bool TreasureWindowFrame::saveToFile(const QString& path)
{
    if (mTreasure == nullptr)
        return false;
    CommitPages();
    return mTreasure->SaveToFile(FCString(path));
}
