#pragma once

#include "System/FCArchive.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <functional>
#include <gtest/gtest.h>

// Bytes written through an archive and archives reading given bytes, for the item records.
namespace itemarchive {

inline QByteArray Store(const std::function<void(FCArchive&)>& write)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        FCArchive archive(&stream, FCArchive::Storing, false);
        archive.SetVersion(2, 27);
        write(archive);
        EXPECT_TRUE(archive.IsOk());
    }
    return bytes;
}

// An archive over a copy of the bytes, of the given object version.
struct Reader
{
    explicit Reader(const QByteArray& data, int objectVersion = 27)
        : bytes(data), stream(&bytes, QIODevice::ReadOnly), archive(&stream, FCArchive::Loading, false)
    {
        archive.SetVersion(2, objectVersion);
    }
    bool AtEnd() const { return stream.atEnd(); }

    QByteArray bytes;
    QDataStream stream;
    FCArchive archive;
};

// Stored int32 values as raw little-endian bytes, for expected layouts.
inline QByteArray Ints(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        for (int i = 0; i < 4; ++i)
            bytes.append(char((quint32(value) >> (8 * i)) & 0xFF));
    return bytes;
}

} // namespace itemarchive
