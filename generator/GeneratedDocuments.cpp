/*
 * Records the documents the generator made, each with a stamp of size, modification time in
 * nanoseconds, inode and device, so that only documents left untouched are deleted. Each Add,
 * Rewritten and Forget appends one line to a record file that belongs to this object. Log creates
 * that file on its first call, under a fresh UUID name, and holds it with an exclusive flock.
 * DeleteUnchanged truncates the record. The destructor unlinks the record and then closes it.
 * ClearLeftovers opens each record it can lock, replays the record's lines to their final state,
 * deletes the listed documents that still match, and then unlinks the record.
 */
#include "generator/GeneratedDocuments.h"
#include "System/FCFileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Stamp = GeneratedDocuments::Stamp;

std::optional<Stamp> StampOf(const QString& path)
{
    struct stat info
    {
    };
    // A link or anything else put in the document's place is not the generator's.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // The time is seconds times 10^9 plus nanoseconds, so 12 s and 5 ns give 12000000005. The
    // inode and device catch a different file put at the same path even when its size and time
    // agree.
    return Stamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, quint64(info.st_ino),
                 quint64(info.st_dev)};
}

// Find compares absolute forms, so relative spellings of the same path against the current folder
// match.
QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// Only the generator's own names are ever deleted, whatever a record says.
bool GeneratedName(const QString& path)
{
    static const QRegularExpression name(
        QStringLiteral("^Generated (Monster|Character|Treasure) [0-9]+(-[0-9]+)?\\.(mon|chr|trs)$"));
    // Only the file name is tested: "Generated Monster 12-3.mon" matches, but "Generated
    // Monster.mon" does not.
    return name.match(QFileInfo(path).fileName()).hasMatch();
}

// A record holds one line per change: the stamp and the path written, or "-" and the path
// forgotten.
QByteArray Line(const QString& path, const Stamp* stamp)
{
    QByteArray line = stamp == nullptr ? QByteArrayLiteral("-")
                                       : QByteArray::number(stamp->size) + ' ' + QByteArray::number(stamp->modified) + ' ' +
                                             QByteArray::number(stamp->inode) + ' ' + QByteArray::number(stamp->device);
    return line + ' ' + QUrl::toPercentEncoding(Absolute(path)) + '\n';
}

bool WriteAll(int file, const QByteArray& data)
{
    qsizetype done = 0;
    // Partial writes are continued and EINTR is retried; an error or a zero-byte write gives
    // false. With O_APPEND, each write lands at the file's current end.
    while (done < data.size()) {
        const ssize_t written = ::write(file, data.constData() + done, size_t(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QByteArray ReadAll(int file)
{
    QByteArray data;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file or an error ends the read, returning what was read so far.
        if (got <= 0)
            return data;
        data.append(buffer, got);
    }
}

// Locks an open record for this program; false when another holds it or it is no longer in
// the folder.
bool LockLinked(int file)
{
    struct stat info
    {
    };
    // LOCK_NB means the call never waits. The link count is checked after the lock: a holder
    // unlinks before it closes, so whoever gets the lock after that close sees st_nlink of 0.
    return ::flock(file, LOCK_EX | LOCK_NB) == 0 && ::fstat(file, &info) == 0 && info.st_nlink > 0;
}

// The documents a record still lists at its end; a line cut short by a crash is passed over.
QList<std::pair<QString, Stamp>> Replay(const QByteArray& record)
{
    QList<std::pair<QString, Stamp>> documents;
    for (const QByteArray& line : record.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        // The empty piece after the last line feed, and any malformed line, are skipped here.
        if (words.size() != 2 && words.size() != 5)
            continue;
        const QString path = QUrl::fromPercentEncoding(words.last());
        // A later line for a path always replaces the earlier one. For example, "10 5 7 2 P"
        // followed by "- P" leaves P unlisted.
        documents.removeIf([&](const auto& document) { return document.first == path; });
        if (words.size() == 2)
            continue;
        bool ok[4] = {};
        const Stamp stamp{words[0].toLongLong(&ok[0]), words[1].toLongLong(&ok[1]), words[2].toULongLong(&ok[2]),
                          words[3].toULongLong(&ok[3])};
        // If any of the four numbers fails to parse, the path stays removed, because removeIf has
        // already run.
        if (ok[0] && ok[1] && ok[2] && ok[3])
            documents.append({path, stamp});
    }
    return documents;
}

} // namespace

GeneratedDocuments::~GeneratedDocuments()
{
    // No record was ever opened, so there is nothing to unlink.
    if (mRecord < 0)
        return;
    // Unlinked while still locked: a start that opened it meanwhile finds it gone.
    ::unlink(QFile::encodeName(mRecordPath).constData());
    ::close(mRecord);
}

QString GeneratedDocuments::Folder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // An empty result makes Log give up recording and makes ClearLeftovers return 0.
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/generated");
}

qsizetype GeneratedDocuments::Find(const QString& path) const
{
    const QString absolute = Absolute(path);
    // A linear scan that returns the index, or -1 when the path is absent.
    for (qsizetype i = 0; i < mDocuments.size(); ++i)
        if (Absolute(mDocuments.at(i).path) == absolute)
            return i;
    return -1;
}

void GeneratedDocuments::Add(const QString& path)
{
    // An existing entry is not added twice; either way the document is stamped and logged.
    if (Find(path) < 0)
        mDocuments.append({path, Stamp{}});
    Rewritten(path);
}

void GeneratedDocuments::Rewritten(const QString& path)
{
    const qsizetype index = Find(path);
    if (index < 0)
        return;
    const std::optional<Stamp> stamp = StampOf(path);
    // One that cannot be looked at is left alone.
    mDocuments[index].stamp = stamp.value_or(Stamp{});
    Log(Line(path, stamp ? &*stamp : nullptr));
}

bool GeneratedDocuments::Unchanged(const QString& path) const
{
    const qsizetype index = Find(path);
    if (index < 0 || mDocuments.at(index).stamp.size < 0)
        return false;
    const std::optional<Stamp> now = StampOf(path);
    // The defaulted == compares all four fields.
    return now && *now == mDocuments.at(index).stamp;
}

void GeneratedDocuments::Forget(const QString& path)
{
    const qsizetype index = Find(path);
    if (index < 0)
        return;
    mDocuments.removeAt(index);
    Log(Line(path, nullptr));
}

void GeneratedDocuments::DeleteUnchanged()
{
    // Changed documents are forgotten here too, so they are never deleted afterwards.
    for (const Document& document : std::as_const(mDocuments))
        if (Unchanged(document.path))
            QFile::remove(document.path);
    mDocuments.clear();
    // An empty record leaves nothing for ClearLeftovers to delete if the program crashes after
    // this. Because of O_APPEND, later lines start at offset 0.
    if (mRecord >= 0 && ::ftruncate(mRecord, 0) != 0)
        mRecordFailed = true;
}

QStringList GeneratedDocuments::Paths() const
{
    QStringList paths;
    for (const Document& document : mDocuments)
        paths << document.path;
    return paths;
}

void GeneratedDocuments::Log(const QByteArray& line)
{
    // After one failure nothing more is written for the rest of this object's life.
    if (mRecordFailed)
        return;
    if (mRecord < 0) {
        const QString folder = Folder();
        if (folder.isEmpty() || !FCFileManager::MakeUserFolder(folder)) {
            mRecordFailed = true;
            return;
        }
        // Each attempt uses a new UUID name, and O_EXCL never reuses an existing file. O_CLOEXEC
        // keeps a child process from inheriting the descriptor and, with it, the lock.
        for (int attempt = 0; attempt < 5 && mRecord < 0; ++attempt) {
            const QString path =
                folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".record");
            const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
            if (file < 0)
                continue;
            // A start clearing records may have taken the new, empty one away before the lock.
            if (!LockLinked(file)) {
                ::close(file);
                continue;
            }
            mRecord = file;
            mRecordPath = path;
        }
        // All five attempts failed, so recording stops.
        if (mRecord < 0) {
            mRecordFailed = true;
            return;
        }
        // The record starts with every document recorded so far.
        QByteArray all;
        // The snapshot already holds the change that led to this call, since Rewritten updates
        // mDocuments before it logs, so the line itself is not written again.
        for (const Document& document : std::as_const(mDocuments))
            if (document.stamp.size >= 0)
                all += Line(document.path, &document.stamp);
        if (!WriteAll(mRecord, all))
            mRecordFailed = true;
        return;
    }
    if (!WriteAll(mRecord, line))
        mRecordFailed = true;
}

int GeneratedDocuments::ClearLeftovers()
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return 0;
    int deleted = 0;
    // QDir::Hidden also lists records whose names begin with a dot.
    const QStringList records = QDir(folder).entryList({QStringLiteral("*.record")}, QDir::Files | QDir::Hidden);
    for (const QString& name : records) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
        // O_NOFOLLOW keeps a link named *.record from being opened.
        const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (file < 0)
            continue;
        // A record its program still holds is that program's; one unlinked meanwhile is done with.
        if (!LockLinked(file)) {
            ::close(file);
            continue;
        }
        for (const auto& [document, stamp] : Replay(ReadAll(file))) {
            const std::optional<Stamp> now = StampOf(document);
            // A document is counted only when its name is one the generator makes, its stamp still
            // matches, and the removal succeeds.
            if (GeneratedName(document) && now && *now == stamp && QFile::remove(document))
                ++deleted;
        }
        ::unlink(path.constData());
        ::close(file);
    }
    return deleted;
}
