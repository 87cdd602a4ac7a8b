#pragma once

#include "System/system_export.h"
#include <QObject>
#include <QString>

class QPrinter;
class QWidget;
class UIDocFrame;
class UIWindowManager;

// Result of save, saveAs and closeWindow.
enum FCResult { FCResultSuccess = 0, FCResultFailure = 1, FCResultCancelled = 9 };

// 0 document mode: the window saves to its file. Any other value is a dialog mode in
// which Yes to the close question accepts the edits for a caller; 1 also shows OK/Cancel.
// The fixed type lets the enum hold those other values.
enum UIDocWindowModeType : int { UIDocumentMode = 0, UIDialogMode = 1 };

enum UICloseResult { UICloseNone = 0, UICloseAccepted = 1, UICloseRejected = 2 };

// The document behaviour of a window without the widget: file name, changed and
// never-saved state, the save and close questions. Content goes through the frame.
class VALTOR_SYSTEM_EXPORT UIDocWindowBase
{
public:
    UIDocWindowBase();
    UIDocWindowBase(const UIDocWindowBase&) = default;
    UIDocWindowBase& operator=(const UIDocWindowBase&) = default;
    virtual ~UIDocWindowBase();

    virtual bool load(const QString& path);
    virtual void revert();
    virtual FCResult save();
    virtual FCResult saveAs();
    virtual void print(QPrinter* printer);
    virtual void print_preview(QPrinter* printer);
    virtual void print_preview_page(int page);
    virtual void page_setup(QPrinter* printer);
    // 0 XML, 1 HTML.
    virtual void exportAs(int kind);
    // What the caller must do: 0 close, 9 keep the window open, 1 the save failed.
    virtual FCResult closeWindow();
    virtual void setCaptionWithFileName();
    virtual QWidget* getWidget();
    virtual QString getDefaultExtension();
    virtual QString getDefaultFilter();
    virtual QString getDefaultDirectory();
    virtual void setupForModeType(UIDocWindowModeType mode);
    virtual void setupForCreatedFromTemplate();
    virtual void acceptData();
    virtual void rejectData();

    const QString& getFileName() const { return mFileName; }
    void setFileName(const QString& name) { mFileName = name; }
    bool getHasNeverBeenSaved() const { return mHasNeverBeenSaved; }
    void setHasNeverBeenSaved(bool never) { mHasNeverBeenSaved = never; }
    bool getHasChanged() const { return mHasChanged; }
    // Refreshes the caption only when the flag changes.
    void setHasChanged(bool changed);
    void setWindowManager(UIWindowManager* manager) { mWindowManager = manager; }
    UIWindowManager* getWindowManager() const { return mWindowManager; }
    UIDocWindowModeType getWindowMode() const { return mWindowMode; }
    UIDocFrame* getDocFrame() const { return mDocFrame; }
    void setDocFrame(UIDocFrame* frame) { mDocFrame = frame; }
    UICloseResult getCloseResult() const { return mCloseResult; }
    void setCloseResult(UICloseResult result) { mCloseResult = result; }

protected:
    virtual bool loadFromFile(const QString& path);
    // Has the frame write a complete copy first and replaces the file only then.
    virtual bool saveToFile(const QString& path);
    virtual bool revertFrom();
    void setWindowMode(UIDocWindowModeType mode) { mWindowMode = mode; }

private:
    // The document's file as it was when it was last read or written here: a save over a file
    // another program changed meanwhile asks first.
    struct FileState
    {
        bool known = false;
        qint64 device = 0;
        qint64 inode = 0;
        qint64 size = 0;
        qint64 modified = 0; // nanoseconds
        bool operator==(const FileState&) const = default;
    };
    static FileState StateOf(const QString& path);
    // False when the user would rather not replace a file changed since.
    bool replaceChangedFile();

    QString mFileName;
    FileState mFileState;
    bool mHasNeverBeenSaved = true;
    bool mHasChanged = true;
    UIWindowManager* mWindowManager = nullptr;
    UIDocWindowModeType mWindowMode = UIDocumentMode;
    UIDocFrame* mDocFrame = nullptr;
    UICloseResult mCloseResult = UICloseNone;
};

#define UIDocWindowBase_iid "valtor.UIDocWindowBase"
Q_DECLARE_INTERFACE(UIDocWindowBase, UIDocWindowBase_iid)
