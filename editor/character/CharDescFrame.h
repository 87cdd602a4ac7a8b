#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QComboBox;
class QTextEdit;

// The form of the Notes page: the description type and its text.
class VALTOR_EDITOR_EXPORT CharDescFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharDescFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QComboBox* mDescType;
    QTextEdit* mDescText;
};

// The Notes page: one free text per description type; a monster shows its race's texts,
// read-only.
class VALTOR_EDITOR_EXPORT CharDescFrame : public CharDescFrameBase
{
    Q_OBJECT

public:
    CharDescFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void CommitEdits() override { StoreText(); }
    int GetHelpId() override;

    int GetCurrentDescType() const { return mCurrentDescType; }

public slots:
    void DescTypeChanged(int index);
    void DescChanged();

private:
    bool IsMonster() const;
    void StoreText();

    int mCurrentDescType = -1;
};
