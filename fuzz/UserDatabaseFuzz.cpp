// Takes any bytes as the user's copy of the rules database and prepares it as the program does
// at start, against a small bundled database of the staged database's tables (version 2): the
// copy opened to roll back a journal, the check of its pages, a damaged copy's rows read into a
// new copy, the carry of the user's records, the copy set aside. Whatever the bytes: no outcome
// fails, the bundled database is never written, nothing is left beside the copy but a copy set
// aside, and the copy the program then opens reads and passes its check.
// The sanitizers and libFuzzer's limits catch crashes, leaks and hangs.
#include "fuzz/UserDatabaseFixture.h"
#include "core/database/DUserDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString Bundled() { return Folder().filePath(QStringLiteral("bundled.sqlite")); }
QString UserFolder() { return Folder().filePath(QStringLiteral("user")); }
QString Copy() { return UserFolder() + QStringLiteral("/rules.sqlite"); }

QByteArray& BundledBytes()
{
    static QByteArray bytes;
    return bytes;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Fail(const char* what, const DUserDatabase::Outcome& outcome)
{
    std::fprintf(stderr, "fuzz-user-database: %s (outcome %d: %s)\n", what, int(outcome.kind), qPrintable(outcome.error));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "valtor-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
    const QString staged = QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR")) + QStringLiteral("/Database/rules_v30e.sqlite");
    if (!QFileInfo::exists(staged) || !MakeSmallBundled(staged, Bundled(), 2)) {
        std::fprintf(stderr, "Set VALTOR_STAGE_DIR to a staged installation folder (the stage target of a normal "
                             "build, e.g. build/release/stage).\n");
        std::abort();
    }
    BundledBytes() = Read(Bundled());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QDir(UserFolder()).removeRecursively();
    QDir().mkpath(UserFolder());
    {
        QFile copy(Copy());
        if (!copy.open(QIODevice::WriteOnly) || copy.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const DUserDatabase::Outcome outcome = DUserDatabase::Prepare(Bundled(), Copy(), nullptr);
    if (outcome.kind == DUserDatabase::Outcome::Failed)
        Fail("no copy", outcome);
    if (Read(Bundled()) != BundledBytes())
        Fail("the bundled database was written", outcome);
    const DUserDatabase::Content content = DUserDatabase::ReadCopy(Copy());
    if (!content.readable || content.damaged)
        Fail("the copy in use is not sound", outcome);
    // The copy, and one set aside with its journal when the old copy could not be used.
    const QStringList left = QDir(UserFolder()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : left)
        if (file != QLatin1String("rules.sqlite") &&
            !(outcome.keptCopy.endsWith(QLatin1Char('/') + file) ||
              (outcome.keptCopy + QStringLiteral("-journal")).endsWith(QLatin1Char('/') + file)))
            Fail(qPrintable(QStringLiteral("%1 left beside the copy").arg(file)), outcome);
    if ((outcome.kind == DUserDatabase::Outcome::KeptAside || outcome.kind == DUserDatabase::Outcome::Damaged) !=
        !outcome.keptCopy.isEmpty())
        Fail("a copy set aside without its name, or a name without a copy set aside", outcome);
    return 0;
}
