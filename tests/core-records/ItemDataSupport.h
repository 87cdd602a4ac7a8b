#pragma once

#include "System/FCArchive.h"
#include "System/FCObject.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <functional>
#include <gtest/gtest.h>

// Bytes written through an archive, archives reading given bytes, and an application for
// the list-view rows, for the item record tests.
namespace itemdata {

inline QByteArray Store(const std::function<void(FCArchive&)>& write)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        FCArchive archive(&stream, FCArchive::Storing, false);
        write(archive);
        EXPECT_TRUE(archive.IsOk());
    }
    return bytes;
}

inline QByteArray StoreObject(FCObject& object)
{
    return Store([&object](FCArchive& archive) { object.Serialize(archive); });
}

// An archive over a copy of the bytes.
struct Reader
{
    explicit Reader(const QByteArray& data)
        : bytes(data), stream(&bytes, QIODevice::ReadOnly), archive(&stream, FCArchive::Loading, false)
    {
    }
    bool AtEnd() const { return stream.atEnd(); }

    QByteArray bytes;
    QDataStream stream;
    FCArchive archive;
};

// A stored int32 as raw little-endian bytes, for building expected layouts.
inline QByteArray Int32(int value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((quint32(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// List views need an application; the first test that asks makes one for the whole run.
inline void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "core-records";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

} // namespace itemdata
