#include "core/documents/DDocumentFile.h"

#include "System/FCArchive.h"
#include "System/FCFile.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Connection.h"

#include <QDataStream>
#include <QFile>
#include <sys/stat.h>

namespace DDocumentFile {

FCObject* ReadArchive(QIODevice& device, const std::function<FCObject*(FCArchive&)>& read)
{
    // Every item of a document looks its record up: all of them in one transaction, the
    // names asked again and again read once.
    const odbc::ReadTransaction reading(DDatabase::GetConnection());
    const DDatabase::LookupScope lookups;
    // Taking every value through the device costs more than reading the document itself.
    constexpr qint64 kMaxInMemory = 32 * 1024 * 1024;
    const qint64 start = device.pos();
    const qint64 left = device.isSequential() ? -1 : device.size() - start;
    if (left >= 0 && left <= kMaxInMemory) {
        const QByteArray bytes = device.read(left);
        FCArchive archive(bytes);
        FCObject* root = read(archive);
        device.seek(start + archive.MemoryPosition());
        return root;
    }
    QDataStream stream(&device);
    FCArchive archive(&stream, FCArchive::Loading, false);
    return read(archive);
}

FCObject* Read(QIODevice& device, int magic, const FCClassInfo* expected, int userData)
{
    return ReadArchive(device, [&](FCArchive& archive) -> FCObject* {
        archive.SetUserData(userData);
        if (!archive.ReadHeader() || archive.GetMagicNumber() != magic)
            return nullptr;
        FCRef<FCObject> root(archive.ReadObject(nullptr, expected));
        return archive.IsOk() ? root.release() : nullptr;
    });
}

FCObject* ReadFile(const FCString& path, int magic, const FCClassInfo* expected, int userData)
{
    // A named pipe or a device in a document folder would hold the scan up for good.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return nullptr;
    FCFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    FCObject* root = Read(file, magic, expected, userData);
    file.close();
    return root;
}

bool WriteFile(const FCString& path, int magic, const FCObject* root, QString* error)
{
    // The document is made in memory first: a buffered save file would take a short write
    // at its last flush for a whole one and put a cut document in place of the old one.
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        FCArchive archive(&stream, FCArchive::Storing, false);
        archive.SetVersion(kProductVersion, kObjectVersion);
        archive.SetMagicNumber(magic);
        archive.WriteHeader();
        archive.WriteObject(root);
        if (!archive.IsOk() || stream.status() != QDataStream::Ok) {
            if (error != nullptr)
                *error = QStringLiteral("The document could not be put together for %1.").arg(path);
            return false;
        }
    }
    return FCFileManager::SaveFile(path, bytes, error);
}

FCString NameFromPath(const FCString& path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return FCString(name);
}

} // namespace DDocumentFile
