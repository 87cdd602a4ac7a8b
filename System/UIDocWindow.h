#pragma once

#include "System/system_export.h"
#include "System/UIDocWindowBase.h"

#include <QMainWindow>

class QAction;
class QEventLoop;
class QMenu;

// The main window every editor derives from: a File menu, the save and close questions
// of UIDocWindowBase, and a modal loop (exec) for callers that wait for the window.
class VALTOR_SYSTEM_EXPORT UIDocWindow : public QMainWindow, public UIDocWindowBase
{
    Q_OBJECT
    Q_INTERFACES(UIDocWindowBase)

public:
    // File-menu flags of createMenu.
    enum MenuFlags : unsigned {
        MenuSave = 0x01,
        MenuPrint = 0x02,
        MenuExport = 0x08,
        MenuNoSaveAs = 0x10,
    };

    explicit UIDocWindow(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~UIDocWindow() override;

    void createMenu(unsigned flags, int styleIndex);
    QMenu* fileMenu() const { return mFileMenu; }
    void centerInParent();
    QObject* qObject() { return this; }

    // The file name without its folder, " *" when changed; a document never saved is its
    // placeholder name (its kind) and ": " with the frame's document name.
    void setCaptionWithFileName() override;
    // An edit of the document: changed, and its caption follows a new name.
    void documentEdited();
    QWidget* getWidget() override { return this; }
    void setupForCreatedFromTemplate() override;

    static void setPrinter(QPrinter* printer) { mPrinter = printer; }
    static QPrinter* printer() { return mPrinter; }

    bool isInExec() const { return (mFlags & InExec) != 0; }
    // Hiding the window ends a running exec loop.
    void setVisible(bool visible) override;

public slots:
    void Accept();
    void Reject();
    void save_Slot();
    void saveAs_Slot();
    void print_Slot();
    void printPreview_Slot();
    void pageSetup_Slot();
    void export_xml_slot();
    void export_html_slot();
    void closeMenu_Slot();
    // Shows the window modally; returns its close result once it is hidden or closed.
    int exec();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum : unsigned { InExec = 0x1 };
    void execCleanUp();

    unsigned mFlags = 0;
    QMenu* mFileMenu = nullptr;
    QEventLoop* mLoop = nullptr;
    // Where a running exec reads the close result should the window be deleted under it.
    UICloseResult* mExecResult = nullptr;
    static QPrinter* mPrinter;
};
