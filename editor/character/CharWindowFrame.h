#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharWindowFrameBase.h"
#include "core/character/DCharacter.h"

#include <QObject>

class CharHeader;
class CharMonsterHeader;
class PageAreaFit;
class QListWidgetItem;
class QTimer;

// The character window's content: header, ability scores, hit points, page list and pages,
// kept in step with the character it holds one reference to and watches.
class VALTOR_EDITOR_EXPORT CharWindowFrame : public CharWindowFrameBase, public DCharacterWatcher
{
    Q_OBJECT

public:
    CharWindowFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharWindowFrame() override;

    void SetCharacter(DCharacter* character);
    DCharacter* GetCharacter() const { return mCharacter.get(); }
    bool IsMonster() const { return mCharacter != nullptr && mCharacter->HasInfoFlag(1); }

    void Setup();
    void ShowPage(int page);
    void BuildHeader();
    void FillHeader();
    // The level, race, size and alignment of a character's header.
    void FillCharacterHeaderTexts();
    void BuildPageList();
    void FillClassCombo();
    void FillGenderCombo();
    void ShowAbilityScores();
    void ShowAbilityModifiers();
    void ShowHitPoints();
    void ResizePages();
    // Sizes the window, before it shows, for the largest of its pages within its screen.
    void SizeWindow();

    CharFrame* GetPage(int page) const { return page >= 0 && page < CharPages::kPageCount ? mPages[page] : nullptr; }
    int GetCurrentPage() const { return mCurrentPage; }
    CharHeader* GetCharHeader() const { return mCharHeader; }
    CharMonsterHeader* GetMonsterHeader() const { return mMonsterHeader; }

    // DCharacterWatcher.
    void HandleHasChanged(DCharacter* character) override;
    void ActivateSpecificFrame(int page) override;

    // UIDocFrame.
    QString getDefaultExtension() override;
    QString getDefaultFilter() override;
    QString getDefaultDirectory() override;
    QString getDocumentName() override;
    QStringList getDocumentFolders() override;
    void print(QPrinter* printer) override;
    void print_preview(QPrinter* printer) override;
    void exportAs(int kind) override;
    // Says which records the document names that the rules database no longer holds.
    bool loadFromFile(const QString& path) override;
    bool changedByLoading() const override { return mChangedByLoading; }
    // Writes the character document; the window tells the document sets once the file is in place.
    bool saveToFile(const QString& path) override;

public slots:
    void CategorySelected(QListWidgetItem* item);
    void ClassChanged(int index);
    void GenderChanged(int index);
    void RollStats();
    void DisplayHelp();
    void AdvanceMonster();
    void FrameDataChanged(DCharacter::Changes changeFlags);
    void timerDone();

signals:
    void dataChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyActiveClass();
    void ApplyGender();

    FCRef<DCharacter> mCharacter;
    CharFrame* mPages[CharPages::kPageCount] = {};
    int mCurrentPage = -1;
    bool mChangedByLoading = false;
    CharMonsterHeader* mMonsterHeader = nullptr;
    CharHeader* mCharHeader = nullptr;
    int mCategoryListWidth = 0;
    bool mBuildingPageList = false;
    QTimer* mTimer = nullptr;
    PageAreaFit* mPageArea = nullptr;
};
