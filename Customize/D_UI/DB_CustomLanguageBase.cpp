/*
 * Builds the languages form in code. It holds a three-column list, New, Remove and Accept buttons
 * created here, and a frame with a grid of name and text fields. The list gets three parts of the
 * page height and the frame two, with the buttons between them. Every widget gets an object name
 * equal to its member's name.
 */
#include "Customize/D_UI/DB_CustomLanguageBase.h"

#include "Customize/D_UI/DB_Records.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

DB_CustomLanguageBase::DB_CustomLanguageBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_RecordPage(parent, name != nullptr ? name : "DB_CustomLanguageBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    resize(530, 530);

    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("mList"));
    DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Text")});

    mNewButton = new QPushButton(tr("&New"), this);
    mNewButton->setObjectName(QStringLiteral("mNewButton"));
    mDeleteButton = new QPushButton(tr("&Remove"), this);
    mDeleteButton->setObjectName(QStringLiteral("mDeleteButton"));
    mAcceptButton = new QPushButton(tr("&Accept"), this);
    mAcceptButton->setObjectName(QStringLiteral("mAcceptButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    // The stretch pushes Accept to the right end, away from New and Remove.
    buttons->addStretch();
    buttons->addWidget(mAcceptButton);

    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    // The fields' frame, though the page enables its fields one by one.
    mDataFrame = frame;
    TextName = new QLabel(tr("Name:"), frame);
    TextName->setObjectName(QStringLiteral("TextName"));
    mName = new QLineEdit(frame);
    mName->setObjectName(QStringLiteral("mName"));
    TextText = new QLabel(tr("Text:"), frame);
    TextText->setObjectName(QStringLiteral("TextText"));
    // The text label sits at the top of its cell, level with the first line of the tall text box.
    TextText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mHelpText = new QTextEdit(frame);
    mHelpText->setObjectName(QStringLiteral("mHelpText"));
    mHelpText->setAcceptRichText(false);
    // Labels go in column 0 and fields in column 1, with no margin around the grid.
    auto* fields = new QGridLayout(frame);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(TextName, 0, 0);
    fields->addWidget(mName, 0, 1);
    fields->addWidget(TextText, 1, 0);
    fields->addWidget(mHelpText, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList, 3);
    layout->addLayout(buttons);
    layout->addWidget(frame, 2);

    // Focus runs list, New, Remove, name, text, then Accept.
    setTabOrder(mList, mNewButton);
    setTabOrder(mNewButton, mDeleteButton);
    setTabOrder(mDeleteButton, mName);
    setTabOrder(mName, mHelpText);
    setTabOrder(mHelpText, mAcceptButton);
}

DB_CustomLanguageBase::~DB_CustomLanguageBase() = default;
