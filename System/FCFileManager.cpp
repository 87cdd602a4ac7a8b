#include "System/FCFileManager.h"

#include "System/DOptions.h"
#include "System/FCFile.h"
#include "System/hvl/debug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray Local(const FCString& text) { return QFile::encodeName(text); }

bool ValidIndex(hvl_flist_s* list, int index) { return list && list->entries && index >= 0 && uint32_t(index) < list->count; }

// Candidates: base, then base001 to base998, each followed by suffix.
bool FindUnique(const FCString& folder, const FCString& base, const FCString& suffix, FCString& result)
{
    for (int counter = 0; counter < 999; ++counter) {
        FCString candidate = counter == 0 ? base : FCString(base + QString::asprintf("%03d", counter));
        candidate += suffix;
        if (!FCFileManager::FileExists(Local(folder + QLatin1Char('/') + candidate).constData(), nullptr)) {
            result = candidate;
            return true;
        }
    }
    result = base + QStringLiteral("999");
    return false;
}

} // namespace

void FCFileManager::SetCommandLine(const QStringList& arguments)
{
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(arguments.size()));
    for (const QString& argument : arguments)
        bytes.push_back(Local(argument));
    std::vector<const char*> pointers;
    for (const QByteArray& argument : bytes)
        pointers.push_back(argument.constData());
    hvl_set_command_line(int(pointers.size()), pointers.data());
}

void FCFileManager::StartUp()
{
    // Packs come from the installation and user folders only, never from the working folder.
    std::vector<QByteArray> folders;
    for (const FCString& folder : {DOptions::GetAppPath(), DOptions::GetUserPath()})
        if (!folder.isEmpty())
            folders.push_back(Local(QDir(folder).absolutePath()));
    std::vector<const char*> pointers;
    for (const QByteArray& folder : folders)
        pointers.push_back(folder.constData());
    hvl_set_pack_folders(pointers.data(), int(pointers.size()));
    // The debug file goes to the user's cache folder, never the working folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    hvl_set_debug_folder(!cache.isEmpty() && MakeUserFolder(cache) ? Local(cache).constData() : nullptr);
    hvl_startup();
    if (!DOptions::GetAppPath().isEmpty())
        hvl_add_path(Local(DOptions::GetAppPath()).constData());
    // The user's own portraits and documents are found by the same relative names.
    if (DOptions::GetUserPath() != DOptions::GetAppPath())
        hvl_add_path(Local(DOptions::GetUserPath()).constData());
}

void FCFileManager::ShutDown() { hvl_shutdown(); }

void FCFileManager::CreateFileInfoList(hvl_flist_s* list, const char* pattern) { hvl_create_list(list, pattern); }

void FCFileManager::DestroyFileInfolist(hvl_flist_s* list) { hvl_destroy_list(list); }

bool FCFileManager::IsFile(hvl_flist_s* list, int index)
{
    return ValidIndex(list, index) && !(list->entries[index].attributes & kHvlAttrFolder);
}

bool FCFileManager::IsDirectory(hvl_flist_s* list, int index)
{
    return ValidIndex(list, index) && (list->entries[index].attributes & kHvlAttrFolder);
}

bool FCFileManager::MakeDirectory(const char* path) { return hvl_mkdir(path) == 0; }

bool FCFileManager::RemoveDirectory(const char* path) { return hvl_rmdir(path) == 0; }

bool FCFileManager::EmptyDirectory(const char* path) { return hvl_empty_dir(path); }

bool FCFileManager::FileExists(const char* path, hvl_finfo_s* info) { return hvl_file_exists(path, info); }

bool FCFileManager::RemoveFile(const char* path) { return hvl_remove(path) == 0; }

bool FCFileManager::RenameFile(const char* from, const char* to) { return hvl_rename(from, to) == 0; }

bool FCFileManager::CopyDirectory(const char* destination, const char* source) { return hvl_copy_dir(destination, source); }

bool FCFileManager::CopyFile(const char* source, const char* destination, bool move)
{
    // The copy checks every write and leaves no half file; a move keeps its source until then.
    if (!hvl_copy_file(destination, source))
        return false;
    return !move || hvl_remove(source) == 0;
}

bool FCFileManager::FindUniqueFileName(const FCString& folder, const FCString& base, const FCString& extension, FCString& result)
{
    return FindUnique(folder, base, FCString(QLatin1Char('.') + extension), result);
}

bool FCFileManager::FindUniqueFolderName(const FCString& folder, const FCString& base, FCString& result)
{
    return FindUnique(folder, base, FCString(), result);
}

FCFileManager::SmallFileResult FCFileManager::ReadSmallFile(const QString& path, qint64 maxBytes, QByteArray& content,
                                                            QString* error)
{
    content.clear();
    auto refuse = [&](const QString& why) {
        if (error != nullptr)
            *error = QStringLiteral("%1 was not read: %2").arg(path, why);
        return SmallFileRefused;
    };
    // Opened without waiting: opening a pipe for reading would wait for a writer.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return SmallFileMissing;
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct Closer
    {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return refuse(QStringLiteral("it is not a regular file."));
    if (info.st_size > maxBytes)
        return refuse(QStringLiteral("it is larger than %1 bytes.").arg(maxBytes));
    // A file that grows while it is read is cut off at the limit, and refused.
    content.resize(maxBytes + 1);
    qint64 got = 0;
    while (got < content.size()) {
        const ssize_t step = ::read(descriptor, content.data() + got, size_t(content.size() - got));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0) {
            content.clear();
            return refuse(QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (step == 0)
            break;
        got += step;
    }
    if (got > maxBytes) {
        content.clear();
        return refuse(QStringLiteral("it is larger than %1 bytes.").arg(maxBytes));
    }
    content.resize(got);
    return SmallFileRead;
}

bool FCFileManager::WriteAll(QIODevice& device, const char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 written = device.write(data + done, size - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The record of one save in progress: a file of SaveRecordFolder() this program holds locked,
// a line for each temporary file or folder the save makes, unlinked when the save is over.
class FCFileManager::Record
{
public:
    Record() = default;
    ~Record()
    {
        if (mFile < 0)
            return;
        // Unlinked while still locked: a start that opened it meanwhile finds it gone.
        ::unlink(mPath.constData());
        ::close(mFile);
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    // Names a path before it is made; a save goes on without a record that cannot be written.
    void Add(const QByteArray& path)
    {
        if (mFile >= 0 || Open())
            WriteAll(mFile, path.toPercentEncoding("/") + '\n');
    }

    // Locks an open record for this program; false when another holds it or it is no longer
    // in the folder.
    static bool LockLinked(int file)
    {
        struct stat info;
        return ::flock(file, LOCK_EX | LOCK_NB) == 0 && ::fstat(file, &info) == 0 && info.st_nlink > 0;
    }

private:
    bool Open()
    {
        if (mTried)
            return false;
        mTried = true;
        const QString folder = FCFileManager::SaveRecordFolder();
        if (folder.isEmpty() || !FCFileManager::MakeUserFolder(folder))
            return false;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QByteArray path =
                Local(folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".record"));
            const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
            if (file < 0)
                continue;
            // A start clearing records may have taken the new, empty one away before the lock.
            if (!LockLinked(file)) {
                ::close(file);
                continue;
            }
            mFile = file;
            mPath = path;
            return true;
        }
        return false;
    }

    static void WriteAll(int file, const QByteArray& data)
    {
        for (qsizetype done = 0; done < data.size();) {
            const ssize_t written = ::write(file, data.constData() + done, size_t(data.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            done += written;
        }
    }

    int mFile = -1;
    QByteArray mPath;
    bool mTried = false;
};

namespace {

constexpr char kSaveTag[] = "valtor-save-";

QString SystemError(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

// Six letters or digits: the part of a temporary name that makes it new.
QByteArray RandomPart()
{
    static const char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray part(6, '0');
    for (char& character : part)
        character = kCharacters[QRandomGenerator::global()->bounded(int(sizeof kCharacters - 1))];
    return part;
}

bool IsRandomPart(const QByteArray& text)
{
    if (text.size() != 6)
        return false;
    for (const char character : text)
        if (!std::isalnum(static_cast<unsigned char>(character)))
            return false;
    return true;
}

// A scratch file's extension: one to eight letters or digits.
bool IsExtension(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 8)
        return false;
    for (const char character : text)
        if (!std::isalnum(static_cast<unsigned char>(character)))
            return false;
    return true;
}

// Only what SaveFile, SaveScratch and ScratchFile name so, and what is the user's own, is ever
// removed: a temporary file ".<name>.valtor-save-XXXXXX", a folder "valtor-save-XXXXXX" or a
// scratch file "valtor-save-XXXXXX.<extension>", never a link.
bool IsOwnLeftover(const QByteArray& path, bool* folder)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    const QByteArray tag(kSaveTag);
    struct stat info;
    if (slash < 0 || ::lstat(path.constData(), &info) != 0 || info.st_uid != ::geteuid())
        return false;
    if (S_ISDIR(info.st_mode) && name.startsWith(tag) && IsRandomPart(name.mid(tag.size()))) {
        *folder = true;
        return true;
    }
    if (S_ISREG(info.st_mode) && name.startsWith(tag) && name.size() > tag.size() + 7 && name.at(tag.size() + 6) == '.' &&
        IsRandomPart(name.mid(tag.size(), 6)) && IsExtension(name.mid(tag.size() + 7))) {
        *folder = false;
        return true;
    }
    const qsizetype at = name.size() - tag.size() - 6;
    if (S_ISREG(info.st_mode) && name.startsWith('.') && at > 1 && name.at(at - 1) == '.' && name.mid(at, tag.size()) == tag &&
        IsRandomPart(name.right(6))) {
        *folder = false;
        return true;
    }
    return false;
}

// The folder's entries on the disk, so a rename made there stays (best effort: not every
// file system syncs a folder).
void SyncFolder(const QByteArray& folder)
{
    const int file = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file < 0)
        return;
    ::fsync(file);
    ::close(file);
}

} // namespace

QString FCFileManager::SaveRecordFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/saves");
}

int FCFileManager::ClearLeftoverSaves()
{
    const QString folder = SaveRecordFolder();
    if (folder.isEmpty())
        return 0;
    // A link in the folder's place is not read (its records would name files elsewhere): it is
    // replaced by the folder of the program's own.
    if (struct stat info; ::lstat(Local(folder).constData(), &info) == 0 && S_ISLNK(info.st_mode) && !MakeUserFolder(folder))
        return 0;
    int removed = 0;
    const QStringList records = QDir(folder).entryList({QStringLiteral("*.record")}, QDir::Files | QDir::Hidden);
    for (const QString& name : records) {
        const QByteArray path = Local(folder + QLatin1Char('/') + name);
        const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (file < 0)
            continue;
        // A record its program still holds is a save in progress.
        if (!Record::LockLinked(file)) {
            ::close(file);
            continue;
        }
        QByteArray content;
        char buffer[4096];
        for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            content.append(buffer, got);
        }
        // A line cut short by the kill names nothing whole: it matches no name of ours.
        for (const QByteArray& line : content.split('\n')) {
            const QByteArray left = QByteArray::fromPercentEncoding(line);
            bool isFolder = false;
            if (line.isEmpty() || !IsOwnLeftover(left, &isFolder))
                continue;
            if (isFolder ? QDir(QFile::decodeName(left)).removeRecursively() : ::unlink(left.constData()) == 0)
                ++removed;
        }
        ::unlink(path.constData());
        ::close(file);
    }
    return removed;
}

bool FCFileManager::MakeUserFolder(const QString& path, QString* error)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    // Every folder below the cache folder is the program's own: a link there is never followed
    // (it would take the program's files where the link's maker chose) but replaced by a folder
    // of its own; anything else in its place is refused. Above it a link is the user's choice.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString ownRoot = cache.isEmpty() ? QString() : QDir::cleanPath(QDir(cache).absolutePath());
    const bool ownBelow = !ownRoot.isEmpty() && absolute.startsWith(ownRoot + QLatin1Char('/'));
    const auto isOwnFolder = [](const QByteArray& local) {
        struct stat info;
        return ::lstat(local.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    };
    QString at;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + part;
        const QByteArray local = Local(at);
        const bool own = ownBelow && at.size() > ownRoot.size();
        if (own) {
            struct stat info;
            if (::lstat(local.constData(), &info) == 0) {
                if (isOwnFolder(local))
                    continue;
                if (!S_ISLNK(info.st_mode) || ::unlink(local.constData()) != 0) {
                    if (error != nullptr)
                        *error = S_ISLNK(info.st_mode) ? SystemError(errno)
                                                       : QStringLiteral("%1 is not a folder of the program's own.").arg(at);
                    return false;
                }
            }
        } else if (QFileInfo(at).isDir()) {
            continue;
        }
        if (::mkdir(local.constData(), 0700) == 0)
            continue;
        // Read before the look below sets it anew ("No such file or directory").
        const int reason = errno;
        // Made meanwhile by another program.
        if (own ? isOwnFolder(local) : QFileInfo(at).isDir())
            continue;
        if (error != nullptr)
            *error = SystemError(reason);
        return false;
    }
    return true;
}

FCFileManager::ScratchFile::ScratchFile(const QString& folder, const QString& extension) : mRecord(std::make_unique<Record>())
{
    const QByteArray stem = Local(folder) + '/' + kSaveTag;
    const QByteArray suffix = '.' + Local(extension);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = stem + RandomPart() + suffix;
        // Named in the record before it is made: a kill at any point leaves nothing unnamed.
        mRecord->Add(path);
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (file >= 0) {
            ::close(file);
            mPath = QFile::decodeName(path);
            return;
        }
        if (errno != EEXIST) {
            mError = SystemError(errno);
            return;
        }
    }
    mError = SystemError(EEXIST);
}

FCFileManager::ScratchFile::~ScratchFile()
{
    if (!mPath.isEmpty())
        QFile::remove(mPath);
}

FCFileManager::SaveScratch::SaveScratch() : mRecord(std::make_unique<Record>())
{
    const QByteArray temporary = Local(QDir::tempPath());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = temporary + '/' + kSaveTag + RandomPart();
        mRecord->Add(path);
        if (::mkdir(path.constData(), 0700) == 0) {
            mPath = QFile::decodeName(path);
            return;
        }
        if (errno != EEXIST) {
            mError = SystemError(errno);
            return;
        }
    }
    mError = SystemError(EEXIST);
}

FCFileManager::SaveScratch::~SaveScratch()
{
    if (!mPath.isEmpty())
        QDir(mPath).removeRecursively();
}

bool FCFileManager::SaveFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const auto fail = [error](const QString& reason) {
        FCFile::CountWriteFailure(reason);
        if (error != nullptr)
            *error = reason;
        return false;
    };
    // A save through a link replaces the file it names, not the link.
    QFileInfo target(path);
    for (int depth = 0; depth < 40 && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    const QByteArray final = Local(target.isSymLink() ? QFileInfo(path).absoluteFilePath() : target.absoluteFilePath());
    // The temporary file would be renamed over a device or a pipe as over any file.
    struct stat existing;
    const bool exists = ::stat(final.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return fail(QStringLiteral("%1 is not a regular file.").arg(path));
    // A file the user may not write stays his to protect, though its folder would let it be replaced.
    if (exists && ::faccessat(AT_FDCWD, final.constData(), W_OK, AT_EACCESS) != 0)
        return fail(SystemError(errno));

    const qsizetype slash = final.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : final.left(slash);
    // Its name says whose it is; a long name is cut to keep within the system's limit.
    const QByteArray stem = folder + "/." + final.mid(slash + 1).left(160) + '.' + kSaveTag;
    // Named in the record before it is made, so a save killed at any point leaves nothing
    // the next start does not find.
    Record record;
    QByteArray temporary;
    int file = -1;
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
        temporary = stem + RandomPart();
        record.Add(temporary);
        // Kept to the user until it has the old file's permissions.
        file = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (file < 0 && errno != EEXIST)
            return fail(SystemError(errno));
    }
    if (file < 0)
        return fail(SystemError(EEXIST));
    const auto abandon = [&](int reason) {
        if (file >= 0)
            ::close(file);
        ::unlink(temporary.constData());
        return fail(SystemError(reason));
    };
    if (exists)
        ::fchmod(file, existing.st_mode & 0777);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(file, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return abandon(written < 0 ? errno : ENOSPC);
        done += written;
    }
    // On the disk before it takes the old file's place: a failed sync keeps the old file.
    if (::fdatasync(file) != 0)
        return abandon(errno);
    const int closed = ::close(file);
    file = -1;
    if (closed != 0)
        return abandon(errno);
    if (::rename(temporary.constData(), final.constData()) != 0)
        return abandon(errno);
    SyncFolder(folder);
    return true;
}
