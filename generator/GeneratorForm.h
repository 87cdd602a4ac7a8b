#pragma once

#include "generator/generator_export.h"
#include <QString>

class QFrame;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

// The widgets every generator form has: the two tab pages, the stat block with its Print
// button, and the Jump and Close buttons under the tabs.
struct VALTOR_GENERATOR_EXPORT GeneratorForm
{
    QTabWidget* mMainTabs = nullptr;
    QWidget* tab = nullptr;
    QWidget* tab_2 = nullptr;
    QTextBrowser* mBlock = nullptr;
    QPushButton* mPrintButton = nullptr;
    QPushButton* mJumpButton = nullptr;
    QPushButton* mCloseButton = nullptr;

    // Builds them on the form; page 0 gets the title, the Jump button the text (none when
    // empty). The caller fills page 0.
    void Build(QFrame* form, const QString& caption, const QString& pageTitle, const QString& jumpText);
};
