#include "System/FCFileManager.h"

#include "System/DOptions.h"
#include "System/FCFile.h"
#include "System/hvl/debug.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

bool FCFileManager::SaveFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const auto fail = [error](const QString& reason) {
        FCFile::CountWriteFailure(reason);
        if (error != nullptr)
            *error = reason;
        return false;
    };
    // The temporary file would be renamed over a device or a pipe as over any file.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail(QStringLiteral("%1 is not a regular file.").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (!WriteAll(file, bytes.constData(), bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
