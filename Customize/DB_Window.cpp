#include "Customize/DB_Window.h"

#include "Customize/DB_WindowFrame.h"
#include "System/Style.h"
#include "System/UIPlacement.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

DB_Window* DB_Window::mInstance = nullptr;

DB_Window::DB_Window(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : UIDocWindow(parent, name, modal, flags)
{
    setFileName(QStringLiteral("Customization"));
    if (QStyle* skin = GetStyle(9))
        setStyle(skin);
    mFrame = new DB_WindowFrame(this);
    setDocFrame(mFrame);
    setCentralWidget(mFrame);
    setHasChanged(false);
    // As large as its first page needs within its screen, centred, whole on the screen.
    mFrame->SizeWindow();
    UICenterOver(this, parentWidget());
    mInstance = this;
    // Escape closes the window as its Close button does; an open list or menu takes the key
    // first.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("mEscapeShortcut"));
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, mFrame->mCloseButton, &QPushButton::click);
}

DB_Window::~DB_Window()
{
    // A later window may have taken the place; only this one's own is cleared.
    if (mInstance == this)
        mInstance = nullptr;
}

void DB_Window::PostShowSetup()
{
    if (getDocFrame() != nullptr)
        mFrame->ResizePages();
}
