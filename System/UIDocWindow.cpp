/*
 * Builds the document window on UIDocWindowBase: createMenu wires the File menu to the base's
 * save, print and export, all windows sharing one printer, and the caption follows the file name,
 * the frame's document name and the changed flag. Closing asks the base's save question unless the
 * close result is already accepted, then calls acceptData or rejectData. exec shows the window
 * modally in a nested event loop, which ends when the window is hidden or deleted; the InExec
 * flag, mLoop and mExecResult carry that state between exec, setVisible, execCleanUp and the
 * destructor.
 */
#include "System/UIDocWindow.h"

#include "System/Style.h"
#include "System/UIDocFrame.h"
#include "System/UIWindowManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindowStateChangeEvent>

// Shared by every window's print, preview and page-setup slots; it stays null until setPrinter is
// called.
QPrinter* UIDocWindow::mPrinter = nullptr;

UIDocWindow::UIDocWindow(QWidget* parent, const char* name, bool, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromUtf8(name));
}

// A window deleted while exec runs hands its close result to exec's local through mExecResult,
// then exits the loop; exec finds its guard null and returns that result.
UIDocWindow::~UIDocWindow()
{
    if (mExecResult != nullptr)
        *mExecResult = getCloseResult();
    execCleanUp();
}

void UIDocWindow::createMenu(unsigned flags, int styleIndex)
{
    QStyle* style = GetStyle(styleIndex);
    if (style != nullptr)
        menuBar()->setStyle(style);

    mFileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    mFileMenu->setObjectName(QStringLiteral("mFileMenu"));
    if (style != nullptr)
        mFileMenu->setStyle(style);

    QAction* save = mFileMenu->addAction(QStringLiteral("&Save"), this, &UIDocWindow::save_Slot);
    save->setObjectName(QStringLiteral("mSaveAction"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The flags combine: MenuSave | MenuNoSaveAs (0x11) enables Save but leaves Save As disabled.
    save->setEnabled((flags & MenuSave) != 0);

    QAction* saveAs = mFileMenu->addAction(QStringLiteral("Save &As..."), this, &UIDocWindow::saveAs_Slot);
    saveAs->setObjectName(QStringLiteral("mSaveAsAction"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    saveAs->setEnabled((flags & MenuSave) != 0 && (flags & MenuNoSaveAs) == 0);

    QMenu* exportMenu = mFileMenu->addMenu(QStringLiteral("&Export"));
    exportMenu->setObjectName(QStringLiteral("mExportMenu"));
    if (style != nullptr)
        exportMenu->setStyle(style);
    exportMenu->addAction(QStringLiteral("&XML"), this, &UIDocWindow::export_xml_slot)
        ->setObjectName(QStringLiteral("mExportXmlAction"));
    exportMenu->addAction(QStringLiteral("&HTML"), this, &UIDocWindow::export_html_slot)
        ->setObjectName(QStringLiteral("mExportHtmlAction"));
    exportMenu->setEnabled((flags & MenuExport) != 0);

    mFileMenu->addSeparator();
    QAction* print = mFileMenu->addAction(QStringLiteral("&Print..."), this, &UIDocWindow::print_Slot);
    print->setObjectName(QStringLiteral("mPrintAction"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    print->setEnabled((flags & MenuPrint) != 0);
    QAction* preview = mFileMenu->addAction(QStringLiteral("Print Pre&view..."), this, &UIDocWindow::printPreview_Slot);
    preview->setObjectName(QStringLiteral("mPrintPreviewAction"));
    preview->setEnabled((flags & MenuPrint) != 0);

    mFileMenu->addSeparator();
    mFileMenu->addAction(QStringLiteral("&Close"), this, &UIDocWindow::closeMenu_Slot)
        ->setObjectName(QStringLiteral("mCloseAction"));
}

void UIDocWindow::centerInParent() { UICenterInParent(this); }

void UIDocWindow::setCaptionWithFileName()
{
    // Example: a window set up from a template titled "Monster" is named "New Monster"; with the
    // document name "Wolf" the caption becomes "New Monster: Wolf", and " *" follows once it is
    // changed.
    QString caption = QFileInfo(getFileName()).fileName();
    // A document without a file yet is named by its kind and its own name, so that two new
    // monsters read apart.
    if (getHasNeverBeenSaved() && getDocFrame() != nullptr) {
        const QString name = getDocFrame()->getDocumentName().trimmed();
        // A title that already ends in the name ("Animal Companion: Wolf") does not repeat it.
        if (!name.isEmpty() && name != caption && !caption.endsWith(QStringLiteral(": ") + name))
            caption = caption.isEmpty() ? name : caption + QStringLiteral(": ") + name;
    }
    if (getHasChanged())
        caption += QStringLiteral(" *");
    setWindowTitle(caption);
}

void UIDocWindow::documentEdited()
{
    setHasChanged(true);
    // The edit may have renamed a document that is known by its name until it is saved.
    if (getHasNeverBeenSaved())
        setCaptionWithFileName();
}

void UIDocWindow::setupForCreatedFromTemplate()
{
    // The current title serves as the kind, so this must run before setCaptionWithFileName
    // replaces the title.
    setFileName(QStringLiteral("New ") + windowTitle());
    setHasNeverBeenSaved(true);
    setCaptionWithFileName();
}

void UIDocWindow::Accept()
{
    // Inside exec the window is only hidden, which ends the loop through setVisible with no close
    // question; otherwise close reaches closeEvent, which skips the question for an accepted
    // result.
    setCloseResult(UICloseAccepted);
    if (isInExec())
        hide();
    else
        close();
}

void UIDocWindow::Reject()
{
    setCloseResult(UICloseRejected);
    close();
}

void UIDocWindow::save_Slot() { save(); }
void UIDocWindow::saveAs_Slot() { saveAs(); }
void UIDocWindow::print_Slot() { print(mPrinter); }
void UIDocWindow::printPreview_Slot() { print_preview(mPrinter); }
void UIDocWindow::pageSetup_Slot() { page_setup(mPrinter); }
void UIDocWindow::export_xml_slot() { exportAs(0); }
void UIDocWindow::export_html_slot() { exportAs(1); }
void UIDocWindow::closeMenu_Slot() { close(); }

bool UIDocWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && getWindowManager() != nullptr) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Reported only on the step into minimized, not on other state changes while the window
        // stays minimized.
        if ((windowState() & Qt::WindowMinimized) && !(change->oldState() & Qt::WindowMinimized))
            getWindowManager()->windowMinimized(this);
    }
    return QMainWindow::event(event);
}

void UIDocWindow::closeEvent(QCloseEvent* event)
{
    if (getCloseResult() != UICloseAccepted) {
        // closeWindow may show a question and process events, which can delete this window; then
        // nothing more of it may be touched.
        QPointer<UIDocWindow> self(this);
        const FCResult result = closeWindow();
        if (self.isNull())
            return;
        if (result != FCResultSuccess) {
            event->ignore();
            return;
        }
    }
    // Checked again because closeWindow sets the result to accepted after a successful save or a
    // Yes in dialog mode.
    if (getCloseResult() == UICloseAccepted)
        acceptData();
    else
        rejectData();

    // Within exec the window survives so that exec can read its result; hiding it ends the loop.
    if (isInExec()) {
        hide();
        event->ignore();
        return;
    }
    if (getWindowManager() != nullptr)
        getWindowManager()->windowClosed(this);
    event->accept();
}

int UIDocWindow::exec()
{
    if (isInExec()) {
        qWarning("UIDocWindow::exec: Recursive call detected.");
        return UICloseNone;
    }

    // Closing must not delete the window under its own loop; a window meant to be deleted on close
    // is deleted at the end instead.
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const bool wasModal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_ShowModal, true);

    setCloseResult(UICloseNone);
    QApplication::setOverrideCursor(Qt::ArrowCursor);

    UICloseResult result = UICloseNone;
    mExecResult = &result;
    QPointer<UIDocWindow> self(this);
    QEventLoop loop;
    mLoop = &loop;
    show();
    mFlags |= InExec;
    loop.exec(QEventLoop::DialogExec);

    // Deleted under the loop: the destructor left the result and cleaned up.
    if (self.isNull())
        return result;
    // Cleared so that a later destructor does not write into this returned local.
    mExecResult = nullptr;
    if (!wasModal)
        setAttribute(Qt::WA_ShowModal, false);
    if (getWindowManager() != nullptr)
        getWindowManager()->windowClosed(this);
    result = getCloseResult();
    if (deleteOnClose)
        delete this;
    return result;
}

void UIDocWindow::execCleanUp()
{
    if (!isInExec())
        return;
    // Clearing the flag first makes the cleanup run once per exec, so the cursor pushed by exec is
    // restored exactly once.
    mFlags &= ~InExec;
    if (mLoop != nullptr)
        mLoop->exit();
    mLoop = nullptr;
    QApplication::restoreOverrideCursor();
}

void UIDocWindow::setVisible(bool visible)
{
    // Hiding a window that is already hidden leaves a running exec alone; only hiding a shown
    // window ends it.
    if (visible || isHidden()) {
        QMainWindow::setVisible(visible);
        return;
    }
    QMainWindow::setVisible(false);
    execCleanUp();
}
