/*
 * Builds the widgets every generator form shares. A vertical layout holds the tab widget, whose
 * page 0 is left empty for the caller and whose "Stat Block" page has a rich-text browser above a
 * right-aligned Print button. Under the tabs is a row with an optional Jump button on the left and
 * Close on the right. These members stay null until this method runs, so callers fill page 0 and
 * connect signals only after it.
 */
#include "generator/GeneratorForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

void GeneratorForm::Build(QFrame* form, const QString& caption, const QString& pageTitle, const QString& jumpText)
{
    form->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(form);

    mMainTabs = new QTabWidget(form);
    mMainTabs->setObjectName(QStringLiteral("mMainTabs"));
    tab = new QWidget(mMainTabs);
    tab->setObjectName(QStringLiteral("tab"));
    // Page 0 is tab and page 1 is tab_2; the frames test currentIndex() == 0 for the input page.
    mMainTabs->addTab(tab, pageTitle);

    tab_2 = new QWidget(mMainTabs);
    tab_2->setObjectName(QStringLiteral("tab_2"));
    auto* blockLayout = new QVBoxLayout(tab_2);
    mBlock = new QTextBrowser(tab_2);
    mBlock->setObjectName(QStringLiteral("mBlock"));
    mBlock->setAcceptRichText(true);
    blockLayout->addWidget(mBlock);
    auto* printRow = new QHBoxLayout;
    printRow->addStretch();
    mPrintButton = new QPushButton(QObject::tr("&Print"), tab_2);
    mPrintButton->setObjectName(QStringLiteral("mPrintButton"));
    printRow->addWidget(mPrintButton);
    blockLayout->addLayout(printRow);
    mMainTabs->addTab(tab_2, QObject::tr("Stat Block"));
    layout->addWidget(mMainTabs);

    auto* buttons = new QHBoxLayout;
    // An empty text leaves mJumpButton null; the die roller passes one.
    if (!jumpText.isEmpty()) {
        mJumpButton = new QPushButton(jumpText, form);
        mJumpButton->setObjectName(QStringLiteral("mJumpButton"));
        buttons->addWidget(mJumpButton);
    }
    buttons->addStretch();
    mCloseButton = new QPushButton(QObject::tr("&Close"), form);
    mCloseButton->setObjectName(QStringLiteral("mCloseButton"));
    buttons->addWidget(mCloseButton);
    layout->addLayout(buttons);
}
