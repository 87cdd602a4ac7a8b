/*
 * Lays out the treasure window's form at fixed pixel positions. The page list on the left holds
 * three translated labels, the empty Frame beside it marks the page area, and the help pane and
 * its button run along the bottom. The form's height follows the help pane's height.
 */
#include "editor/treasure/TreasureWindowFrameBase.h"

#include "editor/common/FormParts.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TreasureWindowFrameBase", text); }
} // namespace

TreasureWindowFrameBase::TreasureWindowFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : UIDocFrame(parent, name != nullptr ? name : "TreasureWindowFrameBase", flags)
{

    mCategoryList = new QListWidget(this);
    mCategoryList->setObjectName(QStringLiteral("mCategoryList"));
    mCategoryList->setGeometry(10, 30, 100, 365);
    // The label order sets the row indices the frame maps to its pages: Treasure 0, Notes 1, Stat
    // Block 2.
    for (const char* label : {"Treasure", "Notes", "Stat Block"})
        mCategoryList->addItem(Tr(label));

    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setFrameShape(QFrame::NoFrame);
    Frame->setGeometry(115, 30, 595, 365);

    mHelpText = new QTextBrowser(this);
    mHelpText->setObjectName(QStringLiteral("mHelpText"));
    formparts::SetHelpPaneHeight(mHelpText);
    // SetHelpPaneHeight sets the pane's height, which is read back here and in setFixedSize: 405
    // for the pane's top, plus the pane, plus a 10-pixel bottom margin.
    mHelpText->setGeometry(10, 405, 670, mHelpText->height());
    mHelpButton = new QPushButton(this);
    mHelpButton->setObjectName(QStringLiteral("mHelpButton"));
    mHelpButton->setGeometry(685, 405, 25, 25);
    // The pages above, the help pane of several lines below them.
    setFixedSize(715, 415 + mHelpText->height());
}
