#pragma once

#include "editor/editor_export.h"
#include "editor/character/PortraitFrame.h"
#include "editor/race/RaceFrame.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

// The form of the race's portrait page.
class VALTOR_EDITOR_EXPORT RacePortraitFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RacePortraitFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QComboBox* mActiveType;
    QListWidget* mFromList;
    QLabel* mPortrait;
};

// The race's portrait among the pictures of the portrait folders; a picture made current is
// stored in the race at once.
class VALTOR_EDITOR_EXPORT RacePortraitFrame : public RacePortraitFrameBase, public PortraitFrame
{
    Q_OBJECT

public:
    RacePortraitFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;

    // PortraitFrame.
    DCharRaceBase* GetCharRaceBase() override;
    QListWidget* GetFileList() override { return mFromList; }
    QLabel* GetPreviewLabel() override { return mPortrait; }
    QComboBox* GetFolderCombo() override { return mActiveType; }

public slots:
    void ActiveTypeChanged_Slot(int index);
    void FromItemChanged_Slot(QListWidgetItem* item);
};
