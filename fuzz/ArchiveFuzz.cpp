// Loads any bytes as a document: header, root object, nested objects and containers.
// The load either succeeds or fails cleanly; the sanitizers and libFuzzer's memory limit
// catch crashes, leaks and room made for counts the data cannot hold.
#include "System/FCArchive.h"
#include "System/FCObject.h"
#include "tests/system/TestObjects.h"

#include <QBuffer>
#include <QDataStream>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A device that cannot tell its size, as a pipe or a socket would be.
class SequentialBuffer : public QIODevice
{
public:
    explicit SequentialBuffer(const QByteArray& bytes) : mBytes(bytes) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 length) override
    {
        const qint64 step = qMin(length, qint64(mBytes.size()) - mAt);
        if (step <= 0)
            return -1;
        std::memcpy(data, mBytes.constData() + mAt, size_t(step));
        mAt += step;
        return step;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray mBytes;
    qint64 mAt = 0;
};

void Load(FCArchive& archive)
{
    if (!archive.ReadHeader())
        return;
    FCObject* root = archive.ReadObject(nullptr, TestBox::GetStaticClassInfo());
    if (root != nullptr) {
        if (!archive.IsOk())
            std::abort(); // a root handed out from a failed load
        root->Release();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FCClassInfo::InitializeClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the device (or memory); the rest is the file.
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] & 2) {
        // Documents are read from their bytes in memory.
        FCArchive archive(bytes);
        Load(archive);
    } else if (data[0] & 1) {
        SequentialBuffer device(bytes);
        device.open(QIODevice::ReadOnly);
        QDataStream stream(&device);
        FCArchive archive(&stream, FCArchive::Loading, false);
        Load(archive);
    } else {
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        QDataStream stream(&device);
        FCArchive archive(&stream, FCArchive::Loading, false);
        Load(archive);
    }
    if (LiveCount::items != 0)
        std::abort(); // an object of the load outlived it
    return 0;
}
