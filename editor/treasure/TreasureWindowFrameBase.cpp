#include "editor/treasure/TreasureWindowFrameBase.h"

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
    setFixedSize(715, 440);

    mCategoryList = new QListWidget(this);
    mCategoryList->setObjectName(QStringLiteral("mCategoryList"));
    mCategoryList->setGeometry(10, 30, 100, 365);
    for (const char* label : {"Treasure", "Notes", "Stat Block"})
        mCategoryList->addItem(Tr(label));

    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setFrameShape(QFrame::NoFrame);
    Frame->setGeometry(115, 30, 595, 365);

    mHelpText = new QTextBrowser(this);
    mHelpText->setObjectName(QStringLiteral("mHelpText"));
    mHelpText->setGeometry(10, 405, 670, 25);
    mHelpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mHelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mHelpButton = new QPushButton(this);
    mHelpButton->setObjectName(QStringLiteral("mHelpButton"));
    mHelpButton->setGeometry(685, 405, 25, 25);
}
