/*
 * Builds test inputs for the hvl layer and runs its command-line tools in-process. Files are
 * written and read with Qt, and text and noise come from seeded generators, so a seed always gives
 * the same bytes. MakePack lays out the stored entries, then a directory, then a tagged trailer,
 * all in one byte array. Build and Extract go through Run, which switches the working folder,
 * builds an argv and sends the layer's error and message channels into the caller's lists for one
 * tool call. ResetLayer clears the layer's global search list.
 */
#include "tests/system-hvl/HvlTestSupport.h"

#include "System/hvl/dbase.h"
#include "System/hvl/file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <zlib.h>

namespace hvltest {

namespace {

// The channels take plain function pointers with no context, so these file-scope pointers carry
// the caller's lists to OnError and OnMessage; while null, text is dropped.
QStringList* gErrors = nullptr;
QStringList* gMessages = nullptr;

void OnError(const char* text)
{
    if (gErrors)
        gErrors->append(QString::fromLocal8Bit(text));
}

void OnMessage(const char* text)
{
    if (gMessages)
        gMessages->append(QString::fromLocal8Bit(text));
}

// Little-endian, low byte first: 0x01020304 is appended as 04 03 02 01.
void Append32(QByteArray& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char(value >> (8 * i)));
}

int Run(int (*tool)(int, const char* const*), const QString& folder, const QStringList& arguments, QStringList* errors,
        QStringList* messages)
{
    // Relative arguments resolve against folder during the call, and the old working folder is
    // restored so later tests see no change.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    std::vector<QByteArray> bytes{QByteArray("tool")};
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    // Pointers are taken only after bytes has stopped growing, because a reallocation would move
    // the arrays; bytes outlives the tool call.
    std::vector<const char*> argv;
    for (const QByteArray& argument : bytes)
        argv.push_back(argument.constData());
    // The lists are set before the channels are installed and cleared after they are removed, so
    // no output lands in a list the caller may since have destroyed.
    gErrors = errors;
    gMessages = messages;
    hvl_dbase_set_channels(OnError, OnMessage);
    const int result = tool(int(argv.size()), argv.data());
    hvl_dbase_set_channels(nullptr, nullptr);
    gErrors = nullptr;
    gMessages = nullptr;
    QDir::setCurrent(previous);
    return result;
}

} // namespace

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Compressible(int size, int seed)
{
    static const char* const words[] = {"sword ", "shield ", "dragon ", "ranger ", "spell ", "tower ", "gold\r\n", "orc "};
    QRandomGenerator random{quint32(seed)};
    QByteArray bytes;
    // The loop can overshoot by one word of at most 7 characters; the spare room covers that, and
    // truncate then cuts back to exactly size.
    bytes.reserve(size + 16);
    while (bytes.size() < size)
        bytes.append(words[random.bounded(8)]);
    bytes.truncate(size);
    return bytes;
}

QByteArray Noise(int size, int seed)
{
    QRandomGenerator random{quint32(seed)};
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

QByteArray MakePack(const std::vector<PackEntry>& entries, bool withGuid, const QByteArray& guid)
{
    QByteArray data;
    std::vector<uint32_t> offsets;
    std::vector<QByteArray> stored;
    for (const PackEntry& entry : entries) {
        QByteArray bytes;
        // Bit 2 stores zlib output at level 9, and bit 1 stores the content unchanged. An entry
        // with neither bit stores no bytes but still gets an offset and a directory record.
        if (entry.flags & 2) {
            // compressBound gives the worst-case size; compress2 writes the real length back into
            // length, and the next resize trims to it.
            uLongf length = compressBound(uLong(entry.content.size()));
            bytes.resize(qsizetype(length));
            compress2(reinterpret_cast<Bytef*>(bytes.data()), &length, reinterpret_cast<const Bytef*>(entry.content.constData()),
                      uLong(entry.content.size()), 9);
            bytes.resize(qsizetype(length));
        } else if (entry.flags & 1) {
            bytes = entry.content;
        }
        offsets.push_back(uint32_t(data.size()));
        stored.push_back(bytes);
        data.append(bytes);
    }
    QByteArray pack = data;
    // The word equals the offset where the directory begins. With 10 and 6 stored bytes the data
    // block is 16 bytes long, the word is 20, and the entry count starts at byte 20.
    Append32(pack, uint32_t(data.size() + 4));
    const qsizetype directoryStart = pack.size();
    Append32(pack, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackEntry& entry = entries[i];
        // A negative override falls back to the computed value. The default name length counts the
        // terminating zero, so "both.txt" records 9.
        Append32(pack, uint32_t(entry.nameLength >= 0 ? entry.nameLength : entry.name.size() + 1));
        pack.append(entry.name);
        pack.append('\0');
        Append32(pack, 0xdeadbeef);
        Append32(pack, entry.flags);
        Append32(pack, uint32_t(entry.size >= 0 ? entry.size : entry.content.size()));
        Append32(pack, uint32_t(entry.packed >= 0 ? entry.packed : stored[i].size()));
        Append32(pack, uint32_t(entry.offset >= 0 ? entry.offset : offsets[i]));
    }
    if (withGuid) {
        pack.append(guid);
        pack.append("1TAD", 4);
    } else {
        pack.append(" TAD", 4);
    }
    // The last word counts from the entry count through the tag, plus its own 4 bytes, so a reader
    // can find the directory from the end of the file.
    Append32(pack, uint32_t(pack.size() - directoryStart + 4));
    return pack;
}

int Build(const QString& folder, const QStringList& arguments, QStringList* errors, QStringList* messages)
{
    return Run(hvl_dbase_build, folder, arguments, errors, messages);
}

int Extract(const QString& folder, const QStringList& arguments, QStringList* errors, QStringList* messages)
{
    return Run(hvl_dbase_extract, folder, arguments, errors, messages);
}

void ResetLayer() { hvl_remove_all_paths(); }

} // namespace hvltest
