#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QComboBox;
class QTextEdit;

// The form of the race's notes page.
class VALTOR_EDITOR_EXPORT RaceDescFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceDescFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QComboBox* mDescType;
    QTextEdit* mDescText;
};

// The race's seven texts, one at a time by kind. The text shown reaches the race when the
// kind changes and when the window commits the pages before saving.
class VALTOR_EDITOR_EXPORT RaceDescFrame : public RaceDescFrameBase
{
    Q_OBJECT

public:
    RaceDescFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    void CommitChanges() override;
    int GetHelpId() override;
    int GetCurrentDescType() const { return mCurrentDescType; }

public slots:
    void DescTypeChanged(int index);
    void DescChanged();

private:
    void StoreText();

    int mCurrentDescType = -1;
};
