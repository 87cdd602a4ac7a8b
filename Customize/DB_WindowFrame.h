#pragma once

#include "Customize/customize_export.h"
#include "Customize/DB_WindowFrameBase.h"

#include <array>

class DB_Frame;
class PageAreaFit;
class QListWidgetItem;
class QTimer;

// The frame of the customisation window: the kinds of record on the left, each kind's page,
// made on its first choice and kept, on the right.
class VALTOR_CUSTOMIZE_EXPORT DB_WindowFrame : public DB_WindowFrameBase
{
    Q_OBJECT

public:
    // The kinds of record: the ids of "[types House Rule Frames]", each its page's.
    enum PageId : int {
        kPageWeapons = 0,
        kPageArmor = 1,
        kPageShields = 2,
        kPageMagicItems = 3,
        kPageGoods = 4,
        kPageArtObjects = 5,
        kPageGems = 6,
        kPageSpells = 7,
        kPageFeats = 8,
        kPageSkills = 9,
        kPageGods = 10,
        kPageDomains = 11,
        kPageLanguages = 12,
        kPageSpecialMaterials = 13,
        kPageClasses = 14,
        kPageTemplates = 15,
        kPageCount = 16
    };

    explicit DB_WindowFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_WindowFrame() override;

    void FillKinds();
    void ShowPage(int id);
    void CreatePage(int id);
    void ResizePages();
    void FitPageArea(DB_Frame* page);
    // Sizes the window, before it shows, for the page shown within its screen.
    void SizeWindow();

    // The page made for a kind id, or null.
    DB_Frame* GetPage(int id) const { return id >= 0 && id < kPageCount ? mPages[size_t(id)] : nullptr; }
    int GetCurrentPage() const { return mCurrentPage; }

public slots:
    void FrameSelected(QListWidgetItem* item);
    bool close();
    void timerDone();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<DB_Frame*, kPageCount> mPages{};
    int mCurrentPage = -1;
    int mListWidth = 0;
    QTimer* mTimer = nullptr;
    PageAreaFit* mPageArea = nullptr;
};
