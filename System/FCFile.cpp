/*
 * Wraps an hvl file handle as an unbuffered, non-sequential QIODevice. open turns a stdio mode
 * text into device flags, and reads and writes reach the handle through readData and writeData
 * while QIODevice keeps its own position index. seek, ungetch and append-opening move both the
 * handle and that index so they stay in step. A failed write, flush or close sets this file's
 * failed flag and error text and also feeds a process-wide count and last-error text that the
 * static methods report.
 */
#include "System/FCFile.h"

#include "System/hvl/file.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
// Shared by every FCFile; writeFailed and CountWriteFailure increment it.
std::atomic<quint64> gFailedWrites{0};
QString& lastWriteError()
{
    // Built on first use; each failed write, flush or close overwrites it with its reason.
    static QString text;
    return text;
}
}

FCFile::FCFile() = default;

FCFile::FCFile(const FCString& name) : mName(name) {}

FCFile::~FCFile()
{
    if (mHandle)
        close();
}

FCString FCFile::ModeText(int mode)
{
    // Append is tested first, so mode 5 (read and append) gives "a+", mode 3 gives "r+b", and mode
    // 0 gives empty text, which open then refuses.
    if (mode & Append)
        return FCString("a+");
    if ((mode & ReadOnly) && (mode & WriteOnly))
        return FCString("r+b");
    if (mode & ReadOnly)
        return FCString("rb");
    if (mode & WriteOnly)
        return FCString("wb");
    return FCString();
}

bool FCFile::open(int mode) { return open(ModeText(mode)); }

bool FCFile::open(const FCString& mode)
{
    // A second open without a close is refused, as are an empty mode or name.
    if (mHandle || mode.isEmpty() || mName.isEmpty())
        return false;
    mHandle = hvl_fopen(QFile::encodeName(mName).constData(), mode.toLatin1().constData());
    if (!mHandle)
        return false;
    mFailed = false;
    // Unbuffered, so every read reaches readData and pos() matches the handle's position.
    OpenMode device = Unbuffered;
    if (mode.startsWith(QLatin1Char('r')))
        device |= ReadOnly;
    else if (mode.startsWith(QLatin1Char('w')))
        device |= WriteOnly;
    else if (mode.startsWith(QLatin1Char('a')))
        device |= WriteOnly | Append;
    // For example "r+b" becomes ReadOnly plus ReadWrite.
    if (mode.contains(QLatin1Char('+')))
        device |= ReadWrite;
    QIODevice::open(device);
    // The device keeps its own index: appending starts it at the end.
    if (mode.startsWith(QLatin1Char('a'))) {
        hvl_fseek(mHandle, 0, SEEK_END);
        QIODevice::seek(qMax<long>(0, hvl_ftell(mHandle)));
    }
    return true;
}

void FCFile::close()
{
    // Taken before closing, because the closed device is no longer writable.
    const bool writing = isWritable();
    int error = 0;
    if (mHandle) {
        errno = 0;
        if (hvl_fclose(mHandle) != 0)
            error = errno ? errno : EIO;
        mHandle = nullptr;
    }
    if (isOpen())
        QIODevice::close();
    // Set after the device closed, which would otherwise keep nothing of it.
    if (error != 0 && writing)
        writeFailed(error);
    else if (error != 0)
        setErrorString(QString::fromLocal8Bit(std::strerror(error)));
}

bool FCFile::flush()
{
    if (!mHandle)
        return false;
    errno = 0;
    if (hvl_fflush(mHandle) != 0) {
        writeFailed(errno ? errno : EIO);
        return false;
    }
    return true;
}

void FCFile::writeFailed(int error)
{
    mFailed = true;
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    setErrorString(text);
    lastWriteError() = text;
    ++gFailedWrites;
}

quint64 FCFile::FailedWriteCount() { return gFailedWrites; }

QString FCFile::LastWriteError() { return lastWriteError(); }

void FCFile::CountWriteFailure(const QString& reason)
{
    lastWriteError() = reason;
    ++gFailedWrites;
}

QByteArray FCFile::readAll()
{
    QByteArray result;
    if (!mHandle || !isReadable())
        return result;
    // 64 KiB pieces: a 100000-byte file reads 65536, then 34464, then 0, which ends the loop.
    constexpr qint64 kPiece = 1 << 16;
    for (;;) {
        const qsizetype old = result.size();
        result.resize(old + kPiece);
        const qint64 got = read(result.data() + old, kPiece);
        // A zero read with the handle's error flag set is a failure; without the flag it is the
        // end of the file.
        if (got < 0 || (got == 0 && hvl_ferror(mHandle))) {
            setErrorString(QStringLiteral("The file %1 could not be read.").arg(mName));
            return QByteArray();
        }
        result.resize(old + got);
        if (got == 0)
            return result;
    }
}

qint64 FCFile::size() const { return mHandle ? qint64(hvl_fsize(mHandle)) : 0; }

bool FCFile::seek(qint64 position)
{
    if (!mHandle || position < 0)
        return false;
    if (hvl_fseek(mHandle, long(position), SEEK_SET) != 0) {
        // A refused seek leaves the file usable where it was.
        hvl_clearerr(mHandle);
        // Puts the handle back at the device's index if the failed seek moved it, while that index
        // is still inside the file.
        if (hvl_ftell(mHandle) != long(pos()) && pos() < size())
            hvl_fseek(mHandle, long(pos()), SEEK_SET);
        return false;
    }
    return QIODevice::seek(position);
}

bool FCFile::atEnd() const
{
    // Bytes remain whenever the index is below the size, whatever QIODevice's own view.
    if (mHandle && pos() < size())
        return false;
    return QIODevice::atEnd();
}

qint64 FCFile::readBlock(char* data, qint64 length) { return read(data, length); }

qint64 FCFile::writeBlock(const char* data, qint64 length)
{
    if (!data)
        return 0;
    return write(data, length);
}

int FCFile::getch()
{
    char c = 0;
    if (!getChar(&c))
        return -1;
    // Cast through unsigned char so byte 0xFF returns 255 rather than the -1 that means failure.
    return static_cast<unsigned char>(c);
}

int FCFile::putch(int c)
{
    if (!putChar(char(c)))
        return -1;
    return c & 0xFF;
}

int FCFile::ungetch(int c)
{
    // At position 0 the index cannot step back, so the call is refused.
    if (!mHandle || pos() <= 0)
        return -1;
    const int result = hvl_ungetc(c, mHandle);
    if (result == -1)
        return -1;
    // Only the index moves: the byte itself waits in the layer's handle.
    QIODevice::seek(pos() - 1);
    return result;
}

qint64 FCFile::readData(char* data, qint64 length)
{
    if (!mHandle || length < 0)
        return -1;
    if (length == 0)
        return 0;
    const size_t got = hvl_fread(data, 1, size_t(length), mHandle);
    if (got == 0 && hvl_ferror(mHandle))
        return -1;
    return qint64(got);
}

qint64 FCFile::writeData(const char* data, qint64 length)
{
    if (!mHandle || length < 0)
        return -1;
    if (length == 0)
        return 0;
    errno = 0;
    const size_t written = hvl_fwrite(data, 1, size_t(length), mHandle);
    // A short write counts as a failure but still returns its partial count: 4 of 10 bytes returns
    // 4, and only 0 written returns -1.
    if (written < size_t(length))
        writeFailed(errno ? errno : EIO);
    if (written == 0)
        return -1;
    return qint64(written);
}
