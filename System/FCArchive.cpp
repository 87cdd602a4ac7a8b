/*
 * Serialises values to and from a QDataStream or a byte buffer: integers and floats in
 * little-endian order, strings as a big-endian byte count followed by big-endian UTF-16 units.
 * Every read goes through Read, which zero-fills a short read and latches a failure flag. Later
 * reads on a failed archive then yield zeros, so a caller can read a whole record and check IsOk
 * once. Counts taken from the input are checked against the bytes left before anything is
 * allocated. An object is stored as a tag, its class name and its Serialize output, and is read
 * back by creating that class by name, with a limit on nesting depth.
 */
#include "System/FCArchive.h"

#include "System/FCContainers.h"
#include "System/FCString.h"

#include <QDataStream>
#include <QIODevice>
#include <QVarLengthArray>
#include <QtEndian>
#include <bit>
#include <cstring>

namespace {
// Objects nest through their Serialize; a crafted file must not exhaust the stack.
constexpr int kMaxObjectDepth = 256;
// Strings are read in pieces so a false length never allocates more than what arrives.
constexpr qint64 kStringChunkBytes = 64 * 1024;

// Produces the same bytes on any host, whatever its byte order.
template <class T> void putLittle(FCArchive& archive, T value)
{
    unsigned char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    archive.Write(bytes, sizeof(T));
}

template <class T> T getLittle(FCArchive& archive)
{
    unsigned char bytes[sizeof(T)] = {};
    archive.Read(bytes, sizeof(T));
    return qFromLittleEndian<T>(bytes);
}

// getLittle's value, taken straight from the bytes in memory while they hold it (fast is
// true in memory before any failure): a document reads its values one by one.
template <class T> T takeLittle(FCArchive& archive, bool fast, const char* memory, qint64 size, qint64& position)
{
    // The fast path runs only when all sizeof(T) bytes remain. Otherwise getLittle goes through
    // Read, which zero-fills the value and marks the failure.
    if (fast && size - position >= qint64(sizeof(T))) {
        const T value = qFromLittleEndian<T>(memory + position);
        position += qint64(sizeof(T));
        return value;
    }
    return getLittle<T>(archive);
}
}

// In a member: takeLittle on this archive's bytes.
#define FC_TAKE_LITTLE(T) takeLittle<T>(*this, mInMemory && !mFailed, mMemory, mMemorySize, mMemoryPosition)

FCArchive::FCArchive(QDataStream* stream, FCOpenType type, bool ownsStream)
    : mStream(stream), mOpenType(type), mOwnsStream(ownsStream)
{
}

// Stores a pointer into bytes, not a copy, so the array must outlive this archive and must not
// change while it is read.
FCArchive::FCArchive(const QByteArray& bytes)
    : mStream(nullptr),
      mInMemory(true),
      mMemory(bytes.constData()),
      mMemorySize(bytes.size()),
      mOpenType(Loading),
      mOwnsStream(false)
{
}

FCArchive::~FCArchive()
{
    if (mOwnsStream)
        delete mStream;
    mStream = nullptr;
}

// In memory only the failure flag counts. On a stream, a status other than Ok also counts as
// failure, even when mFailed is still unset.
bool FCArchive::IsOk() const
{
    if (mFailed)
        return false;
    if (mInMemory)
        return true;
    return mStream != nullptr && mStream->status() == QDataStream::Ok;
}

void FCArchive::SetFailed()
{
    mFailed = true;
    // The status is changed only while it is still Ok, so the first error recorded on the stream
    // is kept.
    if (mStream != nullptr && mStream->status() == QDataStream::Ok)
        mStream->setStatus(IsLoading() ? QDataStream::ReadCorruptData : QDataStream::WriteFailed);
}

qint64 FCArchive::BytesLeft() const
{
    if (mInMemory)
        return mMemorySize - mMemoryPosition;
    if (mStream == nullptr || mStream->device() == nullptr)
        return 0;
    QIODevice* device = mStream->device();
    // A sequential device cannot tell what is still to come; reads then stop at the end.
    return device->isSequential() ? -1 : device->bytesAvailable();
}

bool FCArchive::CheckCount(qint64 count, qint64 minBytes)
{
    if (!IsOk())
        return false;
    const qint64 left = BytesLeft();
    // Division avoids overflowing count * minBytes. For example, with 100 bytes left and 8 bytes
    // per entry, 12 entries pass and 13 fail. When the length is unknown (-1), only the sign is
    // checked.
    if (count < 0 || (left >= 0 && minBytes > 0 && count > left / minBytes)) {
        SetFailed();
        return false;
    }
    return true;
}

qint64 FCArchive::ReserveCount(qint64 count, qint64 minBytes) const
{
    // A size claimed by the device (a packed entry's declared size) is not proof either.
    constexpr qint64 kMaxReserve = 4096;
    const qint64 left = BytesLeft();
    if (count <= 0 || left <= 0 || minBytes <= 0)
        return 0;
    // Example: count 1,000,000 with 80,000 bytes left at 8 bytes each gives min(1,000,000, 10,000,
    // 4096) = 4096.
    return qMin(qMin(count, left / minBytes), kMaxReserve);
}

FCArchive& FCArchive::Write(const void* data, unsigned length)
{
    // A memory archive has no stream, so a write to it does nothing and records no failure.
    if (mStream == nullptr || length == 0)
        return *this;
    const int written = mStream->writeRawData(static_cast<const char*>(data), int(length));
    if (written != int(length))
        SetFailed();
    return *this;
}

FCArchive& FCArchive::Read(void* data, unsigned length)
{
    // Most reads are one value from bytes in memory: copied at once, the rest kept apart so
    // that this stays a few instructions.
    if (mInMemory && !mFailed && qint64(length) <= mMemorySize - mMemoryPosition) [[likely]] {
        const char* from = mMemory + mMemoryPosition;
        mMemoryPosition += length;
        switch (length) {
        case 2: std::memcpy(data, from, 2); break;
        case 4: std::memcpy(data, from, 4); break;
        case 8: std::memcpy(data, from, 8); break;
        default: std::memcpy(data, from, length); break;
        }
        return *this;
    }
    // Handles short memory reads, stream reads and any read after a failure.
    const auto rest = [this](void* data, unsigned length) __attribute__((noinline))
    {
        if (length == 0)
            return;
        int got = 0;
        if (mInMemory) {
            if (!mFailed) {
                // Copies whatever remains, which may be fewer bytes than asked for.
                got = int(qMin<qint64>(length, mMemorySize - mMemoryPosition));
                std::memcpy(data, mMemory + mMemoryPosition, size_t(got));
                mMemoryPosition += got;
            }
        } else if (IsOk()) {
            got = mStream->readRawData(static_cast<char*>(data), int(length));
            if (got < 0)
                got = 0;
        }
        // The missing bytes are zeroed. Reading a 4-byte int with 2 bytes left gives those 2 bytes
        // plus two zero bytes and fails the archive, after which memory reads copy nothing.
        if (got != int(length)) {
            std::memset(static_cast<char*>(data) + got, 0, length - unsigned(got));
            if (!mFailed) {
                mFailed = true;
                if (mStream != nullptr && mStream->status() == QDataStream::Ok)
                    mStream->setStatus(QDataStream::ReadPastEnd);
            }
        }
    };
    rest(data, length);
    return *this;
}

void FCArchive::WriteHeader()
{
    // The header is two little-endian 32-bit integers, 8 bytes in all. ReadHeader reads them back
    // in the same order.
    putLittle<qint32>(*this, mMagicNumber);
    putLittle<qint32>(*this, mVersion);
}

bool FCArchive::ReadHeader()
{
    mMagicNumber = getLittle<qint32>(*this);
    mVersion = getLittle<qint32>(*this);
    return IsOk();
}

// A bool is stored as one byte, 0 or 1; reading it treats any nonzero byte as true.
FCArchive& FCArchive::operator<<(bool value) { return *this << static_cast<unsigned char>(value ? 1 : 0); }
FCArchive& FCArchive::operator<<(char value) { return Write(&value, 1); }
FCArchive& FCArchive::operator<<(signed char value) { return Write(&value, 1); }
FCArchive& FCArchive::operator<<(unsigned char value) { return Write(&value, 1); }
FCArchive& FCArchive::operator<<(short value)
{
    putLittle<qint16>(*this, value);
    return *this;
}
FCArchive& FCArchive::operator<<(unsigned short value)
{
    putLittle<quint16>(*this, value);
    return *this;
}
FCArchive& FCArchive::operator<<(int value)
{
    putLittle<qint32>(*this, value);
    return *this;
}
FCArchive& FCArchive::operator<<(unsigned value)
{
    putLittle<quint32>(*this, value);
    return *this;
}
FCArchive& FCArchive::operator<<(float value)
{
    // The float is stored as its raw bit pattern, so -0.0 and NaN values keep their exact bits
    // when read back.
    putLittle<quint32>(*this, std::bit_cast<quint32>(value));
    return *this;
}
FCArchive& FCArchive::operator<<(double value)
{
    putLittle<quint64>(*this, std::bit_cast<quint64>(value));
    return *this;
}

FCArchive& FCArchive::operator<<(const QUuid& value)
{
    // 16 bytes: three fields in little-endian order, then data4 as raw bytes. This is the layout
    // the QUuid reader expects.
    putLittle<quint32>(*this, value.data1);
    putLittle<quint16>(*this, value.data2);
    putLittle<quint16>(*this, value.data3);
    return Write(value.data4, 8);
}

FCArchive& FCArchive::operator<<(const QString& value)
{
    // A null string is written as an all-bits-set count, distinct from an empty string with count
    // 0, so null and empty stay different after reading.
    if (value.isNull()) {
        putLittle<quint32>(*this, 0xFFFFFFFFu); // same bytes in either order
        return *this;
    }
    const qsizetype units = value.size();
    unsigned char count[4];
    // The count is in bytes, not characters, and big-endian, unlike the other integers here. For
    // example, "ab" writes 00 00 00 04, then 00 61 00 62.
    qToBigEndian(quint32(units * 2), count);
    Write(count, 4);
    QByteArray bytes(units * 2, Qt::Uninitialized);
    qToBigEndian<quint16>(value.utf16(), units, bytes.data());
    return Write(bytes.constData(), unsigned(bytes.size()));
}

FCArchive& FCArchive::operator>>(bool& value)
{
    unsigned char byte = 0;
    Read(&byte, 1);
    value = byte != 0;
    return *this;
}
FCArchive& FCArchive::operator>>(char& value)
{
    value = 0;
    return Read(&value, 1);
}
FCArchive& FCArchive::operator>>(signed char& value)
{
    value = 0;
    return Read(&value, 1);
}
FCArchive& FCArchive::operator>>(unsigned char& value)
{
    value = 0;
    return Read(&value, 1);
}
FCArchive& FCArchive::operator>>(short& value)
{
    value = FC_TAKE_LITTLE(qint16);
    return *this;
}
FCArchive& FCArchive::operator>>(unsigned short& value)
{
    value = FC_TAKE_LITTLE(quint16);
    return *this;
}
FCArchive& FCArchive::operator>>(int& value)
{
    value = FC_TAKE_LITTLE(qint32);
    return *this;
}
FCArchive& FCArchive::operator>>(unsigned& value)
{
    value = FC_TAKE_LITTLE(quint32);
    return *this;
}
// The value is read as 32 bits and sign-extended, whatever the width of long on the host.
FCArchive& FCArchive::operator>>(long& value)
{
    value = FC_TAKE_LITTLE(qint32);
    return *this;
}
FCArchive& FCArchive::operator>>(unsigned long& value)
{
    value = FC_TAKE_LITTLE(quint32);
    return *this;
}
FCArchive& FCArchive::operator>>(float& value)
{
    value = std::bit_cast<float>(FC_TAKE_LITTLE(quint32));
    return *this;
}
FCArchive& FCArchive::operator>>(double& value)
{
    value = std::bit_cast<double>(FC_TAKE_LITTLE(quint64));
    return *this;
}

FCArchive& FCArchive::operator>>(QUuid& value)
{
    QUuid result;
    // All 16 bytes are taken at once only when all are present. Otherwise the per-field reads
    // below zero-fill the value and fail the archive.
    if (mInMemory && !mFailed && mMemorySize - mMemoryPosition >= 16) {
        const char* from = mMemory + mMemoryPosition;
        result.data1 = qFromLittleEndian<quint32>(from);
        result.data2 = qFromLittleEndian<quint16>(from + 4);
        result.data3 = qFromLittleEndian<quint16>(from + 6);
        std::memcpy(result.data4, from + 8, 8);
        mMemoryPosition += 16;
        value = result;
        return *this;
    }
    result.data1 = getLittle<quint32>(*this);
    result.data2 = getLittle<quint16>(*this);
    result.data3 = getLittle<quint16>(*this);
    Read(result.data4, 8);
    value = result;
    return *this;
}

#undef FC_TAKE_LITTLE

FCArchive& FCArchive::operator>>(QString& value)
{
    unsigned char countBytes[4] = {};
    Read(countBytes, 4);
    const quint32 count = qFromBigEndian<quint32>(countBytes);
    // Cleared first, so every early return leaves a null string.
    value = QString();
    if (!IsOk())
        return *this;
    if (count == 0xFFFFFFFFu)
        return *this;
    // An odd byte count cannot hold whole UTF-16 units. CheckCount, at one byte per byte, rejects
    // a count larger than what is left: for example, count 10 with 6 bytes left fails before
    // anything is allocated.
    if (count % 2 != 0 || !CheckCount(count, 1)) {
        SetFailed();
        return *this;
    }
    // A count of 0 skips this and falls to the loop, which leaves an empty, not null, string.
    if (mInMemory && count > 0) {
        // The count was checked against the bytes left: the text is taken from them at once.
        const qsizetype units = qsizetype(count / 2);
        QString result(units, Qt::Uninitialized);
        qFromBigEndian<quint16>(mMemory + mMemoryPosition, units, reinterpret_cast<quint16*>(result.data()));
        mMemoryPosition += qint64(count);
        value = std::move(result);
        return *this;
    }
    QString result(0, QChar()); // empty, not null
    qint64 remaining = count;
    QByteArray chunk;
    // On a sequential device CheckCount cannot bound the count. Here a false count of two
    // gigabytes allocates at most what actually arrives, in pieces of up to 64 KiB, before the
    // read fails.
    while (remaining > 0 && IsOk()) {
        const qint64 piece = qMin(remaining, kStringChunkBytes);
        chunk.resize(piece);
        Read(chunk.data(), unsigned(piece));
        if (!IsOk())
            break;
        const qsizetype units = piece / 2;
        const qsizetype old = result.size();
        result.resize(old + units);
        qFromBigEndian<quint16>(chunk.constData(), units, reinterpret_cast<quint16*>(result.data() + old));
        remaining -= piece;
    }
    // A failed read leaves the value null rather than holding partial text.
    if (IsOk())
        value = result;
    return *this;
}

FCArchive& FCArchive::operator>>(FCString& value)
{
    QString text;
    *this >> text;
    value = FCString(text);
    return *this;
}

// Layout: a 16-bit tag of 0 for null, or 0xFFFF followed by the class name as a string and then
// the body Serialize writes.
void FCArchive::WriteObject(const FCObject* object)
{
    if (object == nullptr) {
        *this << static_cast<unsigned short>(0);
        return;
    }
    *this << static_cast<unsigned short>(0xFFFF);
    const FCClassInfo* info = object->GetClassInfo();
    *this << QString::fromLatin1(info != nullptr && info->GetClassName() != nullptr ? info->GetClassName() : "");
    // Storing reads the object only; Serialize is one function for both directions.
    const_cast<FCObject*>(object)->Serialize(*this);
}

FCObject* FCArchive::ReadObject(FCObject* object) { return ReadObjectBody(object, nullptr); }

FCObject* FCArchive::ReadObject(std::nullptr_t, const FCClassInfo* expected) { return ReadObjectBody(nullptr, expected); }

FCObject* FCArchive::ReadObjectBody(FCObject* object, const FCClassInfo* expected)
{
    if (!IsOk())
        return nullptr;
    unsigned short tag = 0;
    *this >> tag;
    if (!IsOk())
        return nullptr;
    // A tag other than 0xFFFF returns the caller's object unfilled, which is nullptr when none was
    // passed.
    if (tag != 0xFFFF)
        return object;
    // Class names are ASCII; anything else cannot name a class. Every object read names
    // one: its letters are put together without a heap copy, from memory without a text.
    QVarLengthArray<char, 64> latin1;
    if (mInMemory) {
        // As reading a text: its byte count, no text for all bits set, else UTF-16 units.
        unsigned char countBytes[4] = {};
        Read(countBytes, 4);
        const quint32 count = qFromBigEndian<quint32>(countBytes);
        if (!IsOk())
            return nullptr;
        // An all-bits-set count is a null name; latin1 stays empty and the name compares as "".
        if (count != 0xFFFFFFFFu) {
            if (count % 2 != 0 || !CheckCount(count, 1)) {
                SetFailed();
                return nullptr;
            }
            const char* units = mMemory + mMemoryPosition;
            mMemoryPosition += qint64(count);
            for (quint32 i = 0; i < count / 2; ++i) {
                const quint16 unit = qFromBigEndian<quint16>(units + 2 * i);
                // A zero unit would end the C string early, making strcmp and the lookup by name
                // see a shorter name, so it fails like any non-ASCII unit.
                if (unit == 0 || unit > 0x7F) {
                    SetFailed();
                    return nullptr;
                }
                latin1.append(char(unit));
            }
        }
    } else {
        QString name;
        *this >> name;
        if (!IsOk())
            return nullptr;
        latin1.reserve(name.size() + 1);
        for (QChar c : name) {
            if (c.unicode() == 0 || c.unicode() > 0x7F) {
                SetFailed();
                return nullptr;
            }
            latin1.append(char(c.unicode()));
        }
    }
    // Terminates the buffer so it can be passed as a C string to strcmp and FCCreateDynamicObject.
    latin1.append('\0');
    if (object != nullptr) {
        // Filling an object the caller holds: the bytes must be of its class.
        const FCClassInfo* own = object->GetClassInfo();
        if (own == nullptr || own->GetClassName() == nullptr || std::strcmp(latin1.constData(), own->GetClassName()) != 0) {
            SetFailed();
            return nullptr;
        }
    }
    // Each nested ReadObject from inside a Serialize call raises mDepth. Past kMaxObjectDepth
    // levels the read fails instead of recursing further.
    if (mDepth >= kMaxObjectDepth) {
        SetFailed();
        return nullptr;
    }
    FCRef<FCObject> created;
    if (object == nullptr) {
        // created holds the new object until release passes it to the caller on success.
        created.reset(FCCreateDynamicObject(latin1.constData()));
        // The body has no stored length, so an unknown class leaves nothing readable after it.
        if (created == nullptr || (expected != nullptr && !created->IsKindOf(expected))) {
            SetFailed();
            return nullptr;
        }
        object = created.get();
    }
    ++mDepth;
    object->Serialize(*this);
    --mDepth;
    if (!IsOk())
        return nullptr;
    // Returns either the newly created object, now owned by the caller, or the caller's own
    // object, now filled.
    return created != nullptr ? created.release() : object;
}

void SerializeStringMap(FCArchive& archive, FCPointerMap<int, FCString>& map)
{
    if (archive.IsStoring()) {
        // Writes the ownership mode and size, then key and text pairs; a null entry is written as
        // a null string.
        archive << map.GetOwnershipMode() << map.GetSize();
        int key = 0;
        FCString* text = nullptr;
        map.InitializeIterator();
        while (map.NextObject(key, text))
            archive << key << (text != nullptr ? static_cast<const QString&>(*text) : QString());
        return;
    }
    int mode = 0;
    int count = 0;
    archive >> mode >> count;
    if (mode < 0 || mode > 2) {
        archive.SetFailed();
        return;
    }
    // The strings read are new and nobody else holds them: the map must own them.
    map.SetOwnershipMode(mode == 0 ? 1 : mode);
    // Each entry takes at least 8 bytes, a 4-byte key plus a 4-byte string count, so 1000 entries
    // with only 4000 bytes left fail.
    if (!archive.CheckCount(count, 8))
        return;
    for (int i = 0; i < count && archive.IsOk(); ++i) {
        int key = 0;
        auto* text = new FCString();
        archive >> key >> *text;
        // The partly read string is deleted and reading stops; entries already added stay in the
        // map.
        if (!archive.IsOk()) {
            delete text;
            return;
        }
        map.Add(text, key);
    }
}
