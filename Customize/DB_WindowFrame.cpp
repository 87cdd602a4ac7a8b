#include "Customize/DB_WindowFrame.h"

#include "Customize/D_UI/DB_CustomArt.h"
#include "Customize/D_UI/DB_CustomArmor.h"
#include "Customize/D_UI/DB_CustomClass.h"
#include "Customize/D_UI/DB_CustomDomain.h"
#include "Customize/D_UI/DB_CustomExotic.h"
#include "Customize/D_UI/DB_CustomFeat.h"
#include "Customize/D_UI/DB_CustomGem.h"
#include "Customize/D_UI/DB_CustomGod.h"
#include "Customize/D_UI/DB_CustomGoods.h"
#include "Customize/D_UI/DB_CustomLanguage.h"
#include "Customize/D_UI/DB_CustomMagicItem.h"
#include "Customize/D_UI/DB_CustomSkill.h"
#include "Customize/D_UI/DB_CustomSpell.h"
#include "Customize/D_UI/DB_CustomTemplate.h"
#include "Customize/D_UI/DB_CustomWeapon.h"
#include "core/database/DDatabaseTables.h"
#include "editor/common/EntryWidths.h"
#include "editor/common/PageArea.h"
#include "editor/common/Util.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

DB_WindowFrame::DB_WindowFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : DB_WindowFrameBase(parent, name, flags)
{
    connect(mFrameList, &QListWidget::itemSelectionChanged, this, [this] { FrameSelected(mFrameList->currentItem()); });
    connect(mCloseButton, &QPushButton::clicked, this, &DB_WindowFrame::close);
    mPageArea = new PageAreaFit(mPageView, mLocFrame, [this] { return GetPage(mCurrentPage); });
    // Pages are made as their kinds are first chosen: the window grows for them, on its screen.
    mPageArea->SetGrowWindow(true);
    FillKinds();
    // Selecting the first kind builds and shows its page.
    mFrameList->setCurrentRow(0);
    mListWidth = mFrameList->width();
    mTimer = new QTimer(this);
    mTimer->setObjectName(QStringLiteral("mTimer"));
    connect(mTimer, &QTimer::timeout, this, &DB_WindowFrame::timerDone);
    mTimer->start(500);
}

DB_WindowFrame::~DB_WindowFrame() = default;

void DB_WindowFrame::FillKinds()
{
    mFrameList->clear();
    Util::FillListBoxWithTable(mFrameList, kTableTypesHouseRuleFrames, 0, 9999, FCString("Id"), FCString("Name"));
    FitWidthToEntries(mFrameList);
}

void DB_WindowFrame::FrameSelected(QListWidgetItem*)
{
    // The window sets its wait cursor and ends it itself: a page that forgot to end it left the
    // wait cursor on for the rest of the session.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowPage(Util::GetCurrentItemData(mFrameList));
    QApplication::restoreOverrideCursor();
}

void DB_WindowFrame::ShowPage(int id)
{
    if (DB_Frame* shown = GetPage(mCurrentPage))
        shown->hide();
    if (id < 0 || id >= kPageCount)
        return;
    mCurrentPage = id;
    if (mPages[size_t(id)] == nullptr)
        CreatePage(id);
    if (DB_Frame* page = mPages[size_t(id)]) {
        page->ActivatePage();
        page->show();
        // Shown and filled, the page's layout knows the least size its boxes and texts need.
        FitPageArea(page);
    }
}

void DB_WindowFrame::FitPageArea(DB_Frame* page)
{
    // Frames given least sizes for one font hold what their layouts need now, filled.
    HoldLayouts(page);
    // The page area as large as the page's layout needs, the window grown for it on its screen
    // and the page scrolled for the rest: a page squeezed below that cuts its captions.
    if (page == GetPage(mCurrentPage))
        mPageArea->Fit();
    page->resize(mLocFrame->size());
}

void DB_WindowFrame::SizeWindow() { mPageArea->SizeWindowFor(PageAreaFit::Needed({GetPage(mCurrentPage)})); }

void DB_WindowFrame::CreatePage(int id)
{
    DB_Frame* page = nullptr;
    switch (id) {
    case kPageWeapons: page = new DB_CustomWeapon(mLocFrame); break;
    case kPageArmor: page = new DB_CustomArmor(mLocFrame); break;
    case kPageShields: page = new DB_CustomShield(mLocFrame); break;
    case kPageMagicItems: page = new DB_CustomMagicItem(mLocFrame); break;
    case kPageGoods: page = new DB_CustomGoods(mLocFrame); break;
    case kPageArtObjects: page = new DB_CustomArt(mLocFrame); break;
    case kPageGems: page = new DB_CustomGem(mLocFrame); break;
    case kPageSpells: page = new DB_CustomSpell(mLocFrame); break;
    case kPageFeats: page = new DB_CustomFeat(mLocFrame); break;
    case kPageSkills: page = new DB_CustomSkill(mLocFrame); break;
    case kPageGods: page = new DB_CustomGod(mLocFrame); break;
    case kPageDomains: page = new DB_CustomDomain(mLocFrame); break;
    case kPageLanguages: page = new DB_CustomLanguage(mLocFrame); break;
    case kPageSpecialMaterials: page = new DB_CustomExotic(mLocFrame); break;
    case kPageClasses: page = new DB_CustomClass(mLocFrame); break;
    case kPageTemplates: page = new DB_CustomTemplate(mLocFrame); break;
    default:
        // A kind of the kinds table without a page of its own shows none.
        break;
    }
    if (page == nullptr)
        return;
    mPages[size_t(id)] = page;
    // Captions were given fixed widths for one font; in a wider font they widen to their text
    // rather than cut it.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->minimumWidth() == label->maximumWidth() && !label->wordWrap() && label->pixmap().isNull()) {
            const int text =
                label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2 * label->frameWidth();
            if (label->maximumWidth() < text)
                label->setFixedWidth(text);
        }
    FitPageArea(page);
}

void DB_WindowFrame::ResizePages()
{
    for (DB_Frame* page : mPages)
        if (page != nullptr)
            page->resize(mLocFrame->size());
}

bool DB_WindowFrame::close()
{
    if (QWidget* window = parentWidget())
        return window->close();
    return false;
}

void DB_WindowFrame::timerDone()
{
    if (mFrameList->width() == mListWidth)
        return;
    mListWidth = mFrameList->width();
    ResizePages();
}

void DB_WindowFrame::resizeEvent(QResizeEvent* event)
{
    DB_WindowFrameBase::resizeEvent(event);
    ResizePages();
}
