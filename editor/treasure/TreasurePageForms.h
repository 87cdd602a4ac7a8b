#pragma once

#include "editor/editor_export.h"
#include "editor/treasure/TreasureEditorFrame.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;

// The forms of the treasure window's pages, 595 by 365 pixels each.

// "Treasure": the grouped item list, its total value and the Add, Edit and Remove buttons.
class VALTOR_EDITOR_EXPORT TreasureMainFrameBase : public TreasureEditorFrame
{
    Q_OBJECT

public:
    explicit TreasureMainFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mList;
    QLabel* TotalLabel;
    QLabel* mValue;
    QPushButton* mAddButton;
    QPushButton* mEditButton;
    QPushButton* mRemoveButton;
};

// "Notes": free text.
class VALTOR_EDITOR_EXPORT TreasureNotesFrameBase : public TreasureEditorFrame
{
    Q_OBJECT

public:
    explicit TreasureNotesFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QPlainTextEdit* mNotes;
};

// "Stat Block": the treasure's stat block as rich text.
class VALTOR_EDITOR_EXPORT TreasureStatblockFrameBase : public TreasureEditorFrame
{
    Q_OBJECT

public:
    explicit TreasureStatblockFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTextBrowser* mStatBlock;
};
