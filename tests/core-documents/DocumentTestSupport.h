#pragma once

#include "System/FCArchive.h"
#include "System/FCObject.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUuid>
#include <QtEndian>
#include <functional>

// Byte builders and file helpers shared by the document tests.
namespace doctest {

// Bytes as the archive writes them: little-endian integers, GUIDs in memory order,
// strings as a big-endian byte count and big-endian UTF-16.
class Bytes
{
public:
    Bytes& i32(qint32 value)
    {
        char b[4];
        qToLittleEndian(value, b);
        mData.append(b, 4);
        return *this;
    }
    Bytes& u16(quint16 value)
    {
        char b[2];
        qToLittleEndian(value, b);
        mData.append(b, 2);
        return *this;
    }
    Bytes& guid(const QUuid& value)
    {
        i32(qint32(value.data1));
        u16(value.data2);
        u16(value.data3);
        mData.append(reinterpret_cast<const char*>(value.data4), 8);
        return *this;
    }
    Bytes& str(const QString& value)
    {
        if (value.isNull()) {
            mData.append("\xFF\xFF\xFF\xFF", 4);
            return *this;
        }
        char b[4];
        qToBigEndian(quint32(value.size() * 2), b);
        mData.append(b, 4);
        for (QChar c : value) {
            char u[2];
            qToBigEndian(quint16(c.unicode()), u);
            mData.append(u, 2);
        }
        return *this;
    }
    // An object's tag and class name.
    Bytes& object(const char* className) { return u16(0xFFFF).str(QString::fromLatin1(className)); }
    Bytes& raw(const QByteArray& bytes)
    {
        mData.append(bytes);
        return *this;
    }
    const QByteArray& data() const { return mData; }

private:
    QByteArray mData;
};

// What an archive of the given version writes through write.
inline QByteArray Stored(const std::function<void(FCArchive&)>& write, int product = 2, int object = 27)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    FCArchive archive(&stream, FCArchive::Storing, false);
    archive.SetVersion(product, object);
    write(archive);
    return bytes;
}

// Runs read on an archive over bytes of the given version; the archive's state afterwards.
inline bool Loaded(const QByteArray& bytes, const std::function<void(FCArchive&)>& read, int product = 2, int object = 27)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    FCArchive archive(&stream, FCArchive::Loading, false);
    archive.SetVersion(product, object);
    read(archive);
    return archive.IsOk();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace doctest

namespace doctest {

// The project's schema followed by the given rows: a rules database with every table.
inline QString SchemaWith(const QString& rows)
{
    QFile schema(QStringLiteral(VALTOR_SOURCE_DIR "/database/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(schema.readAll()) + QLatin1Char('\n') + rows;
}

} // namespace doctest
