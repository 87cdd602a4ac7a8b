/*
 * The race document's frame. A category list selects which of the kPageCount pages shows in the
 * location frame. Pages come from the RacePages registry; a slot without a factory gets no page
 * and no list entry. Each entry carries its page index in Qt::UserRole. The frame holds the race,
 * hands it to a page each time that page is shown, and relays any page's dataChanged outward. It
 * loads and saves .rac files, and keeps every page sized to the location frame through resize
 * events and a 500 ms timer.
 */
#include "editor/race/RaceWindowFrame.h"

#include "core/character/DRace.h"
#include "editor/common/DocumentPages.h"
#include "editor/common/Util.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/EntryWidths.h"
#include "editor/common/PageArea.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DObjectManager.h"
#include "editor/help/EditorHelp.h"
#include "editor/race/RaceDialog.h"
#include "editor/race/RaceFrame.h"
#include "editor/race/RaceMiscFrame.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/rules/DHandBook.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace RacePages {
namespace {
// Slots start null; each page's own file fills its slot through Register.
Factory gFactories[kPageCount] = {};
// Labels are indexed by page constant, in the same order as the factory slots.
const char* const kLabels[kPageCount] = {"Stats",    "Speed",          "Skills",  "Feats",       "Available Feats",
                                         "Language", "Climate & Role", "Misc.",   "Advancement", "Natural Attacks",
                                         "Special",  "Age, Ht., Wt.",  "Deities", "Proficiency", "Companion",
                                         "Notes",    "Portrait"};
} // namespace

bool Register(int page, Factory factory)
{
    if (page < 0 || page >= kPageCount)
        return false;
    // A second registration for the same slot replaces the first.
    gFactories[page] = factory;
    return true;
}

Factory GetFactory(int page) { return page >= 0 && page < kPageCount ? gFactories[page] : nullptr; }

QString Label(int page) { return page >= 0 && page < kPageCount ? QString::fromLatin1(kLabels[page]) : QString(); }

} // namespace RacePages

RaceWindowFrame::RaceWindowFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceWindowFrameBase(parent, name, flags)
{
    mPageArea = new PageAreaFit(mPageView, mLocationFrame, [this] { return GetPage(mCurrentPage); });
    mPageArea->SetGrowWindow(true);
    // The frame starts with a new empty race, so pages always have one to show.
    FCRef<DRace> race(new DRace);
    SetRace(race.get());

    for (int page = 0; page < RacePages::kPageCount; ++page) {
        RacePages::Factory factory = RacePages::GetFactory(page);
        if (factory == nullptr)
            continue;
        mPages[page] = factory(mLocationFrame);
        auto* entry = new QListWidgetItem(RacePages::Label(page), mCategoryList);
        // Entries skip unregistered pages, so a row number need not equal its page index; the
        // index is stored in Qt::UserRole instead.
        entry->setData(Qt::UserRole, page);
    }
    FitWidthToEntries(mCategoryList);

    connect(mCategoryList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { CategorySelected(current); });
    connect(mHelpButton, &QPushButton::clicked, this, &RaceWindowFrame::DisplayHelp);
    connect(mChangeTypeButton, &QPushButton::clicked, this, &RaceWindowFrame::modifyType);

    EditorHelp::SetHelpIcon(mHelpButton);

    for (RaceFrame* page : mPages) {
        if (page == nullptr)
            continue;
        connect(page, &RaceFrame::dataChanged, this, &RaceWindowFrame::FrameDataChanged);
        // Pages start hidden; ShowPage reveals one at a time.
        page->SetHelpBrowser(mHelpText);
        page->hide();
    }

    // The width is remembered so timerDone resizes pages only when it changes.
    mCategoryListWidth = mCategoryList->width();
    mTimer = new QTimer(this);
    connect(mTimer, &QTimer::timeout, this, &RaceWindowFrame::timerDone);
    mTimer->start(500);
}

// Passing null releases the race the frame holds.
RaceWindowFrame::~RaceWindowFrame() { SetRace(nullptr); }

void RaceWindowFrame::SetRace(DRace* race)
{
    HoldDocument(mRace, race, mPages, [](RaceFrame* page) { return page->GetRace(); });
}

void RaceWindowFrame::Setup()
{
    UpdateHeader();
    if (mCategoryList->count() == 0)
        return;
    // If row 0 is already current, setting it again emits no currentItemChanged, so the page is
    // shown directly.
    if (mCategoryList->currentRow() == 0)
        CategorySelected(mCategoryList->item(0));
    else
        mCategoryList->setCurrentRow(0);
    // The window is sized only before it first appears.
    if (!window()->isVisible())
        SizeWindow();
}

void RaceWindowFrame::SizeWindow()
{
    // As large as the largest page needs before it is filled (a page is filled as it is first
    // shown); a page that needs more once filled grows the window on its screen.
    QList<QWidget*> pages;
    for (RaceFrame* page : mPages)
        pages.append(page);
    ContentColumns::FitWithin(GetPage(mCurrentPage));
    mPageArea->SizeWindowFor(PageAreaFit::Needed(pages));
}

void RaceWindowFrame::UpdateHeader()
{
    if (mRace == nullptr)
        return;
    DClassInfo* classInfo = Class::getInfo(mRace->GetRaceClassGuid());
    DSizeInfo size;
    if (DDatabase::GetInfo(kTableInfoSize, mRace->GetSizeId(), &size)) {
        // The header reads as size, creature type, then the subtype string.
        QString text = QString(size.GetSizeName()) + QLatin1Char(' ');
        text += Util::GetCreatureTypeName(mRace->GetRaceClassGuid());
        FCString subTypes;
        DHandBook::BuildSubTypeString(mRace, subTypes);
        text += QString(subTypes);
        mSizeTypeLabel->setText(text);
        // A long list of subtypes takes the room it needs beyond the usual width.
        mSizeTypeLabel->setMinimumWidth(qMax(290, mSizeTypeLabel->minimumSizeHint().width()));
    }
    // Without class info, the die falls back to 1 side.
    const int sides = classInfo != nullptr ? classInfo->GetHitDieId() : 1;
    // A race without hit dice of its own (a human) takes them from its class levels.
    if (mRace->GetHitDieCount() > 0.0f)
        mHitDieLabel->setText(QString(DHandBook::BuildDieString(mRace->GetHitDieCount(), sides)) + QStringLiteral(" + CON MOD"));
    else
        mHitDieLabel->setText(QStringLiteral("By class levels"));
}

QListWidgetItem* RaceWindowFrame::GetEntry(int page) const
{
    // A linear search by stored page index; null when the page has no entry.
    for (int row = 0; row < mCategoryList->count(); ++row)
        if (mCategoryList->item(row)->data(Qt::UserRole).toInt() == page)
            return mCategoryList->item(row);
    return nullptr;
}

void RaceWindowFrame::CategorySelected(QListWidgetItem* item)
{
    if (item != nullptr)
        ShowPage(item->data(Qt::UserRole).toInt());
}

void RaceWindowFrame::ShowPage(int page)
{
    // The old page is hidden before the new one is looked up, so an invalid index leaves no page
    // shown.
    if (RaceFrame* shown = GetPage(mCurrentPage))
        shown->hide();
    RaceFrame* next = GetPage(page);
    // An index outside the pages shows none, and then no page answers help either.
    if (next == nullptr) {
        mCurrentPage = -1;
        return;
    }
    mCurrentPage = page;
    // Handing the race over on every show lets the page refresh against the current race.
    next->SetRace(mRace);
    next->resize(mLocationFrame->size());
    next->show();
    mPageArea->Fit();
}

void RaceWindowFrame::FrameDataChanged() { emit dataChanged(); }

void RaceWindowFrame::DisplayHelp()
{
    RaceFrame* page = GetPage(mCurrentPage);
    if (page == nullptr)
        return;
    const int topic = page->GetHelpId();
    // A negative topic means the page has no help.
    if (topic >= 0)
        EditorHelp::ShowTopic(DDatabase::GetFullHelpfileName(), topic);
}

void RaceWindowFrame::modifyType()
{
    if (mRace == nullptr)
        return;
    RaceDialog dialog(this, QString(mRace->GetRaceName()).toUtf8().constData(), true,
                      Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // The dialog edits a copy, so Cancel leaves the race untouched.
    FCRef<DRace> copy(new DRace(*mRace));
    dialog.SetupForEdit(copy.get());
    if (dialog.exec() == QDialog::Accepted) {
        FCArray<int>& subTypes = copy->GetSubTypeArray();
        FCArray<int>& ownSubTypes = mRace->GetSubTypeArray();
        bool changed = mRace->GetSizeId() != copy->GetSizeId() || mRace->GetSizeDirectionId() != copy->GetSizeDirectionId() ||
                       mRace->GetRaceClassGuid() != copy->GetRaceClassGuid() ||
                       mRace->GetHitDieCount() != copy->GetHitDieCount() || ownSubTypes.GetSize() != subTypes.GetSize();
        // Subtypes are compared position by position, so the same subtypes in another order, such
        // as {2,5} against {5,2}, count as a change.
        for (int i = 0; !changed && i < subTypes.GetSize(); ++i)
            changed = ownSubTypes.GetAt(i) != subTypes.GetAt(i);
        // Even when nothing changed, the copied values are written back; they equal the old ones.
        mRace->SetSizeId(copy->GetSizeId());
        mRace->SetSizeDirectionId(copy->GetSizeDirectionId());
        mRace->SetRaceClassGuid(copy->GetRaceClassGuid());
        mRace->SetHitDieCount(copy->GetHitDieCount());
        mRace->RemoveAllSubTypes();
        for (int i = 0; i < subTypes.GetSize(); ++i)
            mRace->AddSubType(subTypes.GetAt(i));
        UpdateHeader();
        // The misc page's level boxes follow the new hit dice.
        if (auto* misc = dynamic_cast<RaceMiscFrame*>(GetPage(RacePages::kMisc)))
            misc->UpdateLevelRanges(mRace);
        // OK on an unchanged type leaves the document as it was.
        if (changed)
            emit dataChanged();
    }
}

void RaceWindowFrame::timerDone()
{
    // Pages are resized only when the category list's width differs from the remembered one.
    if (mCategoryList->width() == mCategoryListWidth)
        return;
    mCategoryListWidth = mCategoryList->width();
    ResizePages();
}

void RaceWindowFrame::resizeEvent(QResizeEvent* event)
{
    RaceWindowFrameBase::resizeEvent(event);
    ResizePages();
}

void RaceWindowFrame::ResizePages()
{
    for (RaceFrame* page : mPages)
        if (page != nullptr)
            page->resize(mLocationFrame->size());
}

QString RaceWindowFrame::getDefaultExtension() { return QStringLiteral("rac"); }

QString RaceWindowFrame::getDefaultFilter() { return QStringLiteral("Race (*.rac)"); }

QString RaceWindowFrame::getDefaultDirectory() { return QStringLiteral("Races"); }
QString RaceWindowFrame::getDocumentName() { return mRace != nullptr ? QString(mRace->GetRaceName()) : QString(); }
QStringList RaceWindowFrame::getDocumentFolders() { return DObjectManager::GetKindFolders(kObjectTypeRace); }

bool RaceWindowFrame::loadFromFile(const QString& path)
{
    mChangedByLoading = false;
    // A null result means the file could not be read, and loading fails.
    FCRef<DRace> loaded(DRace::CreateFromFile(FCString(path), false));
    if (loaded == nullptr)
        return false;
    // Missing records are dropped before the race is handed to the pages.
    DHandBook::DropMissingRecords(loaded.get());
    SetRace(loaded.get());
    Setup();
    // The missing-records report's result is kept to mark the document as changed by loading.
    mChangedByLoading = loaded->GetMissingRecords().Report(this, QFileInfo(path).completeBaseName());
    return true;
}

bool RaceWindowFrame::saveToFile(const QString& path)
{
    if (mRace == nullptr)
        return false;
    // Filled pages commit their pending values into the race before it is written.
    CommitFilledPages(mPages);
    return mRace->SaveToFile(FCString(path));
}
