#include "Customize/DB_Window.h"

#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_Frame.h"
#include "System/FCReport.h"
#include "System/Style.h"
#include "System/UIPlacement.h"
#include "editor/common/Util.h"

#include <QKeySequence>
#include <QListWidget>
#include <QPointer>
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

FCResult DB_Window::closeWindow()
{
    // The page shown first, then the others the user left with a change.
    QList<int> order{mFrame->GetCurrentPage()};
    for (int id = 0; id < DB_WindowFrame::kPageCount; ++id)
        if (id != order.first())
            order.append(id);
    QPointer<DB_Window> self(this);
    for (const int id : order) {
        DB_Frame* page = mFrame->GetPage(id);
        if (page == nullptr || !page->HasUnacceptedChange())
            continue;
        // The user sees the record he is asked about.
        QString kind;
        for (int row = 0; row < mFrame->mFrameList->count(); ++row)
            if (Util::GetRowData(mFrame->mFrameList->item(row)) == id) {
                kind = mFrame->mFrameList->item(row)->text();
                if (id != mFrame->GetCurrentPage())
                    mFrame->mFrameList->setCurrentRow(row);
            }
        const QString name = page->UnacceptedRecordName();
        const QString text = (name.isEmpty() ? tr("Accept the changes on the %1 page?").arg(kind)
                                             : tr("Accept the changes to \"%1\" on the %2 page?").arg(name, kind)) +
                             QStringLiteral("\n\n") +
                             tr("They are not accepted yet; closing the window without accepting them drops them.");
        const auto answer = FCReport::Ask(this, QMessageBox::Warning, tr("Customize"), text,
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (self.isNull())
            return FCResultCancelled;
        if (answer == QMessageBox::No)
            continue;
        if (answer != QMessageBox::Yes || !page->AcceptChange())
            return FCResultCancelled;
    }
    return UIDocWindow::closeWindow();
}

void DB_Window::PostShowSetup()
{
    if (getDocFrame() != nullptr)
        mFrame->ResizePages();
}
