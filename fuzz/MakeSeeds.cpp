// Writes the seed corpus of the fuzz targets with the program's own writers:
//   fuzz-seeds <folder>   makes <folder>/archive, <folder>/pack and <folder>/table.
#include "System/FCArchive.h"
#include "System/FCContainers.h"
#include "tests/system/TestObjects.h"
#include "System/hvl/dbase.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Creates the parent folders first, so a path such as Portraits/Knight.txt can be written; if
// mkpath fails, the open fails too.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sets the magic number and the version pair (2, 27) before writing the header, then writes the
// root object; the null-root seed passes nullptr straight to WriteObject.
QByteArray Document(const FCObject* root)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    FCArchive archive(&stream, FCArchive::Storing, false);
    archive.SetMagicNumber(0x56544C52);
    archive.SetVersion(2, 27);
    archive.WriteHeader();
    archive.WriteObject(root);
    return bytes;
}

// depth counts the nested children: depth 1 gives a box holding one child box with no child of its
// own. mArray ends with a null entry after its three items.
TestBox* MakeBox(int depth, int mode)
{
    auto* box = new TestBox;
    box->mName = FCString(QStringLiteral("Kiste \u00e9"));
    box->mRatio = 1.5f;
    box->mScale = -0.25;
    box->mArray.SetOwnershipMode(mode);
    box->mSet.SetOwnershipMode(mode);
    box->mIntMap.SetOwnershipMode(mode);
    for (int v : {3, 1, 2}) {
        // In counting mode one item is shared by all three containers, and the reference from new
        // is released once they hold it.
        if (mode == kFCCounting) {
            auto* item = new TestItem(v);
            box->mArray.Add(item);
            box->mSet.Add(item);
            box->mIntMap.Add(item, v * 10);
            item->Release();
        } else {
            // Without counting, each container gets objects of its own.
            box->mArray.Add(new TestItem(v));
            box->mSet.Add(new TestItem(v));
            box->mIntMap.Add(new TestItem(v), v * 10);
        }
    }
    box->mArray.Add(nullptr);
    box->mGuidMap.Add(new TestItem(7), QUuid::fromString(QLatin1String("{dd525952-4cd0-40f7-8a23-922ae7f297cb}")));
    box->mNumbers.Add(-5);
    box->mNumbers.Add(6);
    box->mGuids.Add(QUuid::fromString(QLatin1String("{dd525952-4cd0-40f7-8a23-922ae7f297cb}")));
    box->mTexts.Add(FCString(QString()));
    box->mTexts.Add(FCString("text"));
    box->mNumberSet.Add(9);
    box->mStrings.Add(new FCString("one"), 1);
    if (depth > 0)
        box->mChild.reset(MakeBox(depth - 1, mode));
    return box;
}

// Switching not-owning containers to counting lets their destruction release the items. The child
// is detached with release(), so the parent's unique_ptr does not free it again, and it is freed
// before its parent.
void FreeBox(TestBox* box)
{
    // Items of the non-counting seeds belong to nobody: free them by hand.
    if (box->mArray.GetOwnershipMode() == kFCNotOwning) {
        box->mArray.SetOwnershipMode(kFCCounting);
        box->mSet.SetOwnershipMode(kFCCounting);
        box->mIntMap.SetOwnershipMode(kFCCounting);
    }
    if (box->mChild != nullptr)
        FreeBox(box->mChild.release());
    box->Release();
}

bool Archives(const QString& folder)
{
    bool ok = true;
    const struct
    {
        const char* name;
        int depth;
        int mode;
    } boxes[] = {{"box-counting", 1, kFCCounting}, {"box-not-owning", 0, kFCNotOwning}, {"box-deleting", 0, kFCDeleting}};
    for (const auto& seed : boxes) {
        TestBox* box = MakeBox(seed.depth, seed.mode);
        const QByteArray bytes = Document(box);
        FreeBox(box);
        // The first byte of an input picks a sized (0) or a sequential (1) device.
        ok = WriteFile(folder + "/" + seed.name, QByteArray(1, '\0') + bytes) && ok;
        ok = WriteFile(folder + "/" + seed.name + "-sequential", QByteArray(1, '\1') + bytes) && ok;
    }
    TestBox empty;
    ok = WriteFile(folder + "/empty-box", QByteArray(1, '\0') + Document(&empty)) && ok;
    ok = WriteFile(folder + "/null-root", QByteArray(1, '\0') + Document(nullptr)) && ok;
    return ok;
}

// Sink that drops the pack builder's messages.
void Quiet(const char*) {}

bool Packs(const QString& folder)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString source = scratch.path() + "/src";
    QByteArray text;
    for (int i = 0; i < 120; ++i)
        text += "line " + QByteArray::number(i % 17) + " of the knight's tale\n";
    QByteArray noise;
    quint32 state = 12345;
    for (int i = 0; i < 200; ++i) {
        // A fixed-seed linear congruential step whose top byte is kept, so the noise is the same
        // 200 bytes on every run.
        state = state * 1103515245u + 12345u;
        noise.append(char(state >> 24));
    }
    // Covers an empty file, a file in a subfolder, and a file with CR LF, CR and LF line ends.
    bool ok = WriteFile(source + "/ReadMe.txt", text) && WriteFile(source + "/noise.bin", noise) &&
              WriteFile(source + "/empty.txt", QByteArray()) && WriteFile(source + "/Portraits/Knight.txt", text.left(300)) &&
              WriteFile(source + "/lines.txt", "one\r\ntwo\rthree\n");
    if (!ok)
        return false;
    if (!QDir().mkpath(folder))
        return false;
    hvl_dbase_set_channels(Quiet, Quiet);
    const QString previous = QDir::currentPath();
    // The builder reads its patterns against the current folder. The output paths still point to
    // the right place only because main made folder absolute.
    QDir::setCurrent(source);
    // Every file and folder, and the text files of the top folder alone.
    const QByteArray all = QFile::encodeName(folder + "/built.dat");
    const QByteArray textOnly = QFile::encodeName(folder + "/text.dat");
    const char* allArguments[] = {"build", "-r", "-q", all.constData(), "*"};
    const char* textArguments[] = {"build", "-q", textOnly.constData(), "*.txt"};
    // Each argument count matches its array. Using | runs both builds even if the first fails, and
    // the result is zero only when both return zero.
    const int result = hvl_dbase_build(5, allArguments) | hvl_dbase_build(4, textArguments);
    QDir::setCurrent(previous);
    return result == 0;
}

} // namespace

// TableSeeds.cpp
bool TableSeeds(const QString& folder);

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds <folder>\n");
        return 2;
    }
    FCClassInfo::InitializeClasses();
    const QString folder = QDir(QFile::decodeName(argv[1])).absolutePath();
    // Stops at the first group that fails, so the groups after it are not written.
    const bool ok = Archives(folder + "/archive") && Packs(folder + "/pack") && TableSeeds(folder + "/table");
    if (!ok)
        std::fprintf(stderr, "fuzz-seeds: could not write the seeds\n");
    return ok ? 0 : 1;
}
