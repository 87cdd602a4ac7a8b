#include "FCFile.h"

#include "hvl/file.h"

#include <QFile>

FCFile::FCFile() = default;

FCFile::FCFile(const FCString& name)
    : mName(name)
{
}

FCFile::~FCFile()
{
    if (mHandle)
        close();
}

FCString FCFile::ModeText(int mode)
{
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

bool FCFile::open(int mode)
{
    return open(ModeText(mode));
}

bool FCFile::open(const FCString& mode)
{
    if (mHandle || mode.isEmpty() || mName.isEmpty())
        return false;
    mHandle = hvl_fopen(QFile::encodeName(mName).constData(), mode.toLatin1().constData());
    if (!mHandle)
        return false;
    OpenMode device = Unbuffered;
    if (mode.startsWith(QLatin1Char('r')))
        device |= ReadOnly;
    else if (mode.startsWith(QLatin1Char('w')))
        device |= WriteOnly;
    else if (mode.startsWith(QLatin1Char('a')))
        device |= WriteOnly | Append;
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
    if (mHandle) {
        hvl_fclose(mHandle);
        mHandle = nullptr;
    }
    if (isOpen())
        QIODevice::close();
}

bool FCFile::flush()
{
    return mHandle && hvl_fflush(mHandle) == 0;
}

qint64 FCFile::size() const
{
    return mHandle ? qint64(hvl_fsize(mHandle)) : 0;
}

bool FCFile::seek(qint64 position)
{
    if (!mHandle || position < 0)
        return false;
    if (hvl_fseek(mHandle, long(position), SEEK_SET) != 0) {
        // A refused seek leaves the file usable where it was.
        hvl_clearerr(mHandle);
        if (hvl_ftell(mHandle) != long(pos()) && pos() < size())
            hvl_fseek(mHandle, long(pos()), SEEK_SET);
        return false;
    }
    return QIODevice::seek(position);
}

bool FCFile::atEnd() const
{
    if (mHandle && pos() < size())
        return false;
    return QIODevice::atEnd();
}

qint64 FCFile::readBlock(char* data, qint64 length)
{
    return read(data, length);
}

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
    const size_t written = hvl_fwrite(data, 1, size_t(length), mHandle);
    if (written == 0)
        return -1;
    return qint64(written);
}
