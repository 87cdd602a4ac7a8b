#pragma once

#include "System/system_export.h"
#include "System/FCString.h"
#include "System/hvl/file.h"

#include <QStringList>
#include <memory>

class QIODevice;

// Static file and folder operations over the hvl layer; the host starts and stops the layer here.
class VALTOR_SYSTEM_EXPORT FCFileManager
{
public:
    // The program's arguments, read for the debug-output switches when the layer starts.
    static void SetCommandLine(const QStringList& arguments);
    static void StartUp();
    static void ShutDown();

    static void CreateFileInfoList(hvl_flist_s* list, const char* pattern);
    static void DestroyFileInfolist(hvl_flist_s* list);
    static bool IsFile(hvl_flist_s* list, int index);
    static bool IsDirectory(hvl_flist_s* list, int index);

    static bool MakeDirectory(const char* path);
    static bool RemoveDirectory(const char* path);
    static bool EmptyDirectory(const char* path);
    static bool FileExists(const char* path, hvl_finfo_s* info);
    static bool RemoveFile(const char* path);
    static bool RenameFile(const char* from, const char* to);
    static bool CopyDirectory(const char* destination, const char* source);
    static bool CopyFile(const char* source, const char* destination, bool move);

    static bool FindUniqueFileName(const FCString& folder, const FCString& base, const FCString& extension, FCString& result);
    static bool FindUniqueFolderName(const FCString& folder, const FCString& base, FCString& result);

    // Reads a small settings file on disk whole. Only a regular file of at most maxBytes is
    // read: a pipe would block start-up for good and a device such as /dev/zero never ends.
    enum SmallFileResult { SmallFileRead, SmallFileMissing, SmallFileRefused };
    static SmallFileResult ReadSmallFile(const QString& path, qint64 maxBytes, QByteArray& content, QString* error);

    // Writes size bytes whole to a device opened Unbuffered (a buffered QSaveFile takes a
    // short write at its flush for a whole one and commits the cut file). A short write is
    // tried again, so that a failure leaves the system's reason in errorString().
    static bool WriteAll(QIODevice& device, const char* data, qint64 size);

    // Replaces the file at path with bytes, only once they are written whole and on the disk
    // (through a temporary file beside it, synced before it takes the file's name; a link is
    // followed to the file it names). What the path names must be a regular file or nothing:
    // a device or pipe behind it, even through a link, is refused, never replaced. A failure
    // leaves the old file as it was, puts the system's reason into error and counts as a
    // failed write of FCFile.
    static bool SaveFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // A save's scratch folder in the system's temporary folder ("valtor-save-" and six
    // letters or digits), removed with what it holds when it goes. While it lives it is named
    // in the record of saves in progress, as SaveFile's temporary files are.
    class Record;
    class VALTOR_SYSTEM_EXPORT SaveScratch
    {
    public:
        SaveScratch();
        ~SaveScratch();
        SaveScratch(const SaveScratch&) = delete;
        SaveScratch& operator=(const SaveScratch&) = delete;
        // Empty when the folder could not be made; the system's reason is in error().
        QString path() const { return mPath; }
        QString error() const { return mError; }

    private:
        std::unique_ptr<Record> mRecord;
        QString mPath;
        QString mError;
    };

    // A scratch file of the program's own in folder ("valtor-save-", six letters or digits and
    // the extension), made new and open to the user alone, removed with the object. While it
    // lives it is named in the record of saves in progress, so the file of a killed program
    // goes at the next start.
    class VALTOR_SYSTEM_EXPORT ScratchFile
    {
    public:
        ScratchFile(const QString& folder, const QString& extension);
        ~ScratchFile();
        ScratchFile(const ScratchFile&) = delete;
        ScratchFile& operator=(const ScratchFile&) = delete;
        // Empty when the file could not be made; the system's reason is in error().
        QString path() const { return mPath; }
        QString error() const { return mError; }

    private:
        std::unique_ptr<Record> mRecord;
        QString mPath;
        QString mError;
    };

    // Makes the folder and the missing folders above it, each new one open to the user alone
    // (0700, as the XDG base directory rules ask); a folder already there stays as it is.
    // Below the cache folder, the program's own, a link in a folder's place is replaced by a
    // folder and never followed. False with the system's reason.
    static bool MakeUserFolder(const QString& path, QString* error = nullptr);

    // Where the records of saves in progress are kept: a file for each save, which its
    // program holds locked while the save runs (in the user's cache folder).
    static QString SaveRecordFolder();
    // Removes what the saves a killed program left behind named: their temporary files and
    // scratch files and folders, only under the names SaveFile and SaveScratch give them and only the
    // user's own, and those records; records a running program holds stay. The number of
    // files and folders removed. Called at start.
    static int ClearLeftoverSaves();
};
