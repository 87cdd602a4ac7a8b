#pragma once

#include "System/system_export.h"
#include "System/FCObject.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>

class QDataStream;
class FCString;

// Binary serialisation stream of the documents: fixed-size values as raw little-endian
// bytes, strings as a big-endian byte count with big-endian UTF-16, objects by class name.
// Loading stops at the first damage (short data, impossible count, unknown or unexpected
// class); from then on the archive reads only zeros and IsOk() is false.
class VALTOR_SYSTEM_EXPORT FCArchive
{
public:
    enum FCOpenType { Loading = 0, Storing = 1 };

    FCArchive(QDataStream* stream, FCOpenType type, bool ownsStream);
    // Loading from bytes in memory, which must outlive the archive: reads are plain copies
    // instead of a device call for every value.
    explicit FCArchive(const QByteArray& bytes);
    ~FCArchive();
    FCArchive(const FCArchive&) = delete;
    FCArchive& operator=(const FCArchive&) = delete;

    bool IsLoading() const { return mOpenType == Loading; }
    bool IsStoring() const { return mOpenType == Storing; }

    void SetMagicNumber(int magic) { mMagicNumber = magic; }
    int GetMagicNumber() const { return mMagicNumber; }
    void SetVersion(int product, int object) { mVersion = object | (product << 16); }
    int GetProductVersion() const { return int(quint32(mVersion) >> 16); }
    int GetObjectVersion() const { return mVersion & 0xFF; }
    void SetUserData(int data) { mUserData = data; }
    int GetUserData() const { return mUserData; }

    void WriteHeader();
    // False when the header is cut short.
    bool ReadHeader();

    FCArchive& Write(const void* data, unsigned length);
    FCArchive& Read(void* data, unsigned length);

    void WriteObject(const FCObject* object);
    // Null for a null tag (object is then returned as given), and null on damage: an
    // unknown class, a class other than the given object's, or a body cut short. An object
    // created here is released again on damage; a given object is never deleted.
    FCObject* ReadObject(FCObject* object = nullptr);
    // As ReadObject(nullptr), but a stored class that is not a kind of expected is damage
    // (base classes are known once FCClassInfo::InitializeClasses has run).
    FCObject* ReadObject(std::nullptr_t, const FCClassInfo* expected);

    // False once loading met damage or the stream failed.
    bool IsOk() const;
    // How many bytes of memory given to the archive it has read.
    qint64 MemoryPosition() const { return mMemoryPosition; }
    // Marks the archive damaged; loaders call it for values they find impossible.
    void SetFailed();
    // For loaders before they allocate: false (and the archive damaged) when count is
    // negative or count items of at least minBytes each cannot fit in what is left.
    bool CheckCount(qint64 count, qint64 minBytes);
    // How many of count items a loader may reserve room for: never more than the bytes left
    // can hold, at most a modest number, and none where what is left cannot be told; more
    // room is made as the items arrive.
    qint64 ReserveCount(qint64 count, qint64 minBytes) const;

    FCArchive& operator<<(bool value);
    FCArchive& operator<<(char value);
    FCArchive& operator<<(signed char value);
    FCArchive& operator<<(unsigned char value);
    FCArchive& operator<<(short value);
    FCArchive& operator<<(unsigned short value);
    FCArchive& operator<<(int value);
    FCArchive& operator<<(unsigned value);
    // A long of the stored layout is 32 bits wide.
    FCArchive& operator<<(long value) { return *this << int(value); }
    FCArchive& operator<<(unsigned long value) { return *this << unsigned(value); }
    FCArchive& operator<<(float value);
    FCArchive& operator<<(double value);
    FCArchive& operator<<(const QUuid& value);
    FCArchive& operator<<(const QString& value);
    // Would otherwise be written as a bool.
    FCArchive& operator<<(const char*) = delete;
    FCArchive& operator<<(const void*) = delete;

    FCArchive& operator>>(bool& value);
    FCArchive& operator>>(char& value);
    FCArchive& operator>>(signed char& value);
    FCArchive& operator>>(unsigned char& value);
    FCArchive& operator>>(short& value);
    FCArchive& operator>>(unsigned short& value);
    FCArchive& operator>>(int& value);
    FCArchive& operator>>(unsigned& value);
    FCArchive& operator>>(long& value);
    FCArchive& operator>>(unsigned long& value);
    FCArchive& operator>>(float& value);
    FCArchive& operator>>(double& value);
    FCArchive& operator>>(QUuid& value);
    FCArchive& operator>>(QString& value);
    FCArchive& operator>>(FCString& value);

private:
    qint64 BytesLeft() const;
    FCObject* ReadObjectBody(FCObject* object, const FCClassInfo* expected);

    QDataStream* mStream;
    bool mInMemory = false;
    const char* mMemory = nullptr;
    qint64 mMemorySize = 0;
    qint64 mMemoryPosition = 0;
    FCOpenType mOpenType;
    bool mOwnsStream;
    int mMagicNumber = 0;
    int mVersion = 1;
    int mUserData = 0;
    bool mFailed = false;
    int mDepth = 0;
};

// Least number of bytes one stored value of T takes; loaders check counts against it.
template <class T> inline constexpr qint64 kFCArchiveMinBytes = 1;
template <> inline constexpr qint64 kFCArchiveMinBytes<short> = 2;
template <> inline constexpr qint64 kFCArchiveMinBytes<unsigned short> = 2;
template <> inline constexpr qint64 kFCArchiveMinBytes<int> = 4;
template <> inline constexpr qint64 kFCArchiveMinBytes<unsigned> = 4;
template <> inline constexpr qint64 kFCArchiveMinBytes<float> = 4;
template <> inline constexpr qint64 kFCArchiveMinBytes<double> = 8;
template <> inline constexpr qint64 kFCArchiveMinBytes<QUuid> = 16;
template <> inline constexpr qint64 kFCArchiveMinBytes<QString> = 4;
template <> inline constexpr qint64 kFCArchiveMinBytes<FCString> = 4;

template <class K, class T> class FCPointerMap;

// A map from integers to owned strings: mode, count, then key and string per entry.
VALTOR_SYSTEM_EXPORT void SerializeStringMap(FCArchive& archive, FCPointerMap<int, FCString>& map);
