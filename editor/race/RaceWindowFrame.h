#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceWindowFrameBase.h"

class DRace;
class PageAreaFit;
class RaceFrame;
class QListWidgetItem;
class QTimer;

// The pages of the race window in the order of its page list. A page whose class has not
// registered is not listed.
namespace RacePages {

constexpr int kPageCount = 17;

enum : int {
    kStats = 0,
    kSpeed,
    kSkills,
    kFeats,
    kAvailableFeats,
    kLanguage,
    kClimateRole,
    kMisc,
    kAdvancement,
    kNaturalAttacks,
    kSpecial,
    kAgeHeightWeight,
    kDeities,
    kProficiency,
    kCompanion,
    kNotes,
    kPortrait,
};

// Makes the page with the window's page area as parent, no name and no flags.
using Factory = RaceFrame* (*)(QWidget* parent);

// A page class announces itself once, at library load; false for a number out of range.
VALTOR_EDITOR_EXPORT bool Register(int page, Factory factory);
VALTOR_EDITOR_EXPORT Factory GetFactory(int page);
VALTOR_EDITOR_EXPORT QString Label(int page);

} // namespace RacePages

// The race window's content: the type header, the page list and the race pages. It holds
// one reference to the race; the pages only point at it.
class VALTOR_EDITOR_EXPORT RaceWindowFrame : public RaceWindowFrameBase
{
    Q_OBJECT

public:
    RaceWindowFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~RaceWindowFrame() override;

    void SetRace(DRace* race);
    DRace* GetRace() const { return mRace; }
    void Setup();
    void UpdateHeader();
    void ShowPage(int page);
    void ResizePages();
    // Sizes the window, before it shows, for the largest of its pages within its screen.
    void SizeWindow();

    RaceFrame* GetPage(int page) const { return page >= 0 && page < RacePages::kPageCount ? mPages[page] : nullptr; }
    int GetCurrentPage() const { return mCurrentPage; }
    // The list row of a page; null when the page is not listed.
    QListWidgetItem* GetEntry(int page) const;

    // UIDocFrame.
    QString getDefaultExtension() override;
    QString getDefaultFilter() override;
    QString getDefaultDirectory() override;
    QString getDocumentName() override;
    QStringList getDocumentFolders() override;
    // Says which records the document names that the rules database no longer holds.
    bool loadFromFile(const QString& path) override;
    bool changedByLoading() const override { return mChangedByLoading; }
    // Commits the pages that were filled and writes the race.
    bool saveToFile(const QString& path) override;

public slots:
    void CategorySelected(QListWidgetItem* item);
    void DisplayHelp();
    void FrameDataChanged();
    void modifyType();
    void timerDone();

signals:
    void dataChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DRace* mRace = nullptr;
    RaceFrame* mPages[RacePages::kPageCount] = {};
    int mCurrentPage = -1;
    bool mChangedByLoading = false;
    int mCategoryListWidth = 0;
    QTimer* mTimer = nullptr;
    PageAreaFit* mPageArea = nullptr;
};
