#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Small helpers shared by the hvl tests: files, hand-made packs, the builder.
namespace hvltest {

bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// Text that compresses well, reproducible from the seed.
QByteArray Compressible(int size, int seed = 1);
// Bytes that do not compress.
QByteArray Noise(int size, int seed = 1);

struct PackEntry
{
    QByteArray name; // as stored, '\' between folders
    uint32_t flags = 1;
    QByteArray content{};
    // Overrides for damaged packs; negative keeps the computed value.
    int64_t nameLength = -1;
    int64_t offset = -1;
    int64_t packed = -1;
    int64_t size = -1; // the declared content size
};

// A pack in the file format, entries in the order given; withGuid picks "1TAD".
QByteArray MakePack(const std::vector<PackEntry>& entries, bool withGuid = true, const QByteArray& guid = QByteArray(16, '\x5a'));

// Runs the builder in folder with the given arguments (after the program name).
int Build(const QString& folder, const QStringList& arguments, QStringList* errors = nullptr, QStringList* messages = nullptr);
int Extract(const QString& folder, const QStringList& arguments, QStringList* errors = nullptr, QStringList* messages = nullptr);

// Resets the layer's search list between tests.
void ResetLayer();

} // namespace hvltest
