#pragma once

#include "System/FCObject.h"
#include "System/UIWindowManager.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class DCharacter;
class MainWindow;
class QPrinter;
class QWidget;

// Starts the libraries in their fixed order, owns the main window and the shared
// printer, keeps the list of open document windows, and shuts down in reverse.
class ValtorHost : public UIWindowManager
{
public:
    ValtorHost();
    ~ValtorHost() override;
    ValtorHost(const ValtorHost&) = delete;
    ValtorHost& operator=(const ValtorHost&) = delete;

    // The installation folder: --app-dir, otherwise the folder of an installed program's
    // data (share/valtor beside its bin folder), otherwise the executable's folder.
    static QString AppDirFromArguments(const QStringList& arguments);
    // The user's folder (his documents and his copy of the rules database): --user-dir,
    // otherwise VALTOR_USER_DIR, otherwise the system's place for the program's data.
    static QString UserDirFromArguments(const QStringList& arguments);

    // Writes past a file-size limit fail (and are reported) instead of ending the program.
    static void IgnoreFileSizeSignal();
    bool StartUp(const QStringList& arguments);
    void ShutDown();
    MainWindow* mainWindow() const { return mMainWindow.get(); }
    QPrinter* printer() const { return mPrinter.get(); }
    // Progress calls received while the rules database preloaded.
    int recordsPreloaded() const { return mRecordsPreloaded; }

    // File > Open...: asks for a character, monster or race file and opens it.
    void openFile();
    // Opens a character (.chr), monster (.mon) or race (.rac) in its window, listed in the Window menu;
    // null when the file does not load (the user has been told).
    UIDocWindowBase* openDocument(const QString& path);
    // File > New Character... and New Monster...: the new character in its window, unsaved;
    // null when the dialog was cancelled.
    UIDocWindowBase* newCharacter();
    UIDocWindowBase* newMonster();
    // File > New Race...: the race of the New Race dialog in its window, unsaved; null when
    // the dialog was cancelled.
    UIDocWindowBase* newRace();
    // File > New Treasure...: an empty treasure hoard in its window, unsaved.
    UIDocWindowBase* newTreasure();
    // File > New Table...: an empty random table in its window, unsaved.
    UIDocWindowBase* newTable();

    // Closes every document window, asking each about unsaved changes; false when one stays open.
    bool closeAllWindows();
    QList<UIDocWindowBase*> openWindows() const;

    // UIWindowManager.
    void windowMinimized(UIDocWindowBase* window) override;
    void windowClosed(UIDocWindowBase* window) override;
    void documentFileChanged(UIDocWindowBase* window) override;
    void windowOpened(UIDocWindowBase* window) override;
    void windowActivated(UIDocWindowBase* window) override;
    int saveFailed() override;

private:
    struct Entry
    {
        UIDocWindowBase* document;
        // Windows may be deleted by their owners; the guard tells.
        QPointer<QWidget> widget;
    };
    // Opens a new character's window (style 1) or monster's (7).
    UIDocWindowBase* openNewDocument(FCRef<DCharacter> character, int style);
    // A race file in the race window; null when it does not load.
    UIDocWindowBase* openRace(const QString& path);
    // A treasure file in the treasure window; null when it does not load.
    UIDocWindowBase* openTreasure(const QString& path);
    // A random table file in the table window; null when it does not load.
    UIDocWindowBase* openTable(const QString& path);
    // A document window of the kind, empty for an empty path, else on the file (null when it
    // does not load), shown and listed.
    template <class Window> UIDocWindowBase* showDocument(const QString& path, Qt::WindowFlags flags = {});
    void pruneWindows();
    void updateWindowMenu();

    std::unique_ptr<QPrinter> mPrinter;
    std::unique_ptr<MainWindow> mMainWindow;
    QList<Entry> mWindows;
    bool mStarted = false;
    int mRecordsPreloaded = 0;
};
