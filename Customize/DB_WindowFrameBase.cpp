/*
 * Builds the customisation frame's form: a horizontal splitter whose left side holds the kinds
 * list over a right-aligned Close button, and whose right side is a scrolling page view around the
 * page frame. The derived frame fills the list and puts its pages into that page frame.
 */
#include "Customize/DB_WindowFrameBase.h"

#include "editor/common/PageArea.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QVBoxLayout>

DB_WindowFrameBase::DB_WindowFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : UIDocFrame(parent, name != nullptr ? name : "DB_WindowFrameBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    // No fixed least size: the layout's keeps the window from squeezing its page view, which
    // scrolls a page larger than it shows.
    resize(655, 540);

    Splitter7 = new QSplitter(Qt::Horizontal, this);
    Splitter7->setObjectName(QStringLiteral("Splitter7"));
    // Neither side vanishes when the splitter is dragged to an end.
    Splitter7->setChildrenCollapsible(false);

    Layout10 = new QWidget(Splitter7);
    Layout10->setObjectName(QStringLiteral("Layout10"));
    mFrameList = new QListWidget(Layout10);
    mFrameList->setObjectName(QStringLiteral("mFrameList"));
    mFrameList->setMinimumSize(100, 400);
    mFrameList->setSelectionMode(QAbstractItemView::SingleSelection);
    mCloseButton = new QPushButton(tr("&Close"), Layout10);
    mCloseButton->setObjectName(QStringLiteral("mCloseButton"));
    mCloseButton->setFixedSize(80, 25);
    auto* grid = new QGridLayout(Layout10);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(mFrameList, 0, 0, 1, 2);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addWidget(mCloseButton, 1, 1);

    // Made without a parent here; MakePageView is given it together with the splitter.
    mLocFrame = new QFrame;
    mLocFrame->setObjectName(QStringLiteral("mLocFrame"));
    mLocFrame->setFrameShape(QFrame::NoFrame);
    mPageView = MakePageView(Splitter7, mLocFrame, QSize(538, 532));
    // On resize only the page view side grows; the list side keeps its width.
    Splitter7->setStretchFactor(0, 0);
    Splitter7->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Splitter7);
}

DB_WindowFrameBase::~DB_WindowFrameBase() = default;
