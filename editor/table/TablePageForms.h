#pragma once

#include "editor/editor_export.h"
#include "editor/table/TableEditorFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTextBrowser;
class QTreeWidget;

// The forms of the table window's pages.

// "Rules": the editing fields of a row, Add, Remove and Update, the document list and the rows.
class VALTOR_EDITOR_EXPORT TableMainFrameBase : public TableEditorFrame
{
    Q_OBJECT

public:
    explicit TableMainFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QFrame* Frame9;
    QFrame* Frame10;
    QLabel* TextResult;
    QComboBox* mResult;
    QSpinBox* mResultNumber;
    QLabel* TextResultDash;
    QSpinBox* mResultNumberTo;
    QLabel* TextCount;
    QComboBox* mCount;
    QSpinBox* mCountNumber;
    QLabel* TextCountDash;
    QSpinBox* mCountNumberTo;
    QComboBox* mCountDie;
    QLabel* TextCountPlus;
    QSpinBox* mCountModifier;
    QLabel* TextCountMult;
    QSpinBox* mCountMultiplier;
    QLabel* TextGenerate;
    QComboBox* mGenerate;
    QLineEdit* mString;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mUpdateButton;
    QTreeWidget* mGenerateList;
    QTreeWidget* mList;
};

// "Specification": the rows with their details, and the fields of the selected row's kind.
class VALTOR_EDITOR_EXPORT TableSpecFrameBase : public TableEditorFrame
{
    Q_OBJECT

public:
    explicit TableSpecFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mList;
    QLabel* TextLevel;
    QSpinBox* mLevel;
    QLabel* TextRace;
    QComboBox* mRace;
    QLabel* TextAlignment;
    QComboBox* mAlignment;
    QPushButton* mUpdateButton;
};

// "Notes": free text.
class VALTOR_EDITOR_EXPORT TableNotesFrameBase : public TableEditorFrame
{
    Q_OBJECT

public:
    explicit TableNotesFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QPlainTextEdit* mNotes;
};

// "Stat Block": the table's stat block as rich text.
class VALTOR_EDITOR_EXPORT TableStatblockFrameBase : public TableEditorFrame
{
    Q_OBJECT

public:
    explicit TableStatblockFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTextBrowser* mStatBlock;
};
