#include "System/FCFile.h"
#include "System/FCFileManager.h"
#include "tests/common/PermissionsHold.h"
#include "tests/common/SyncFaults.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace save_file_test {

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t Mode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QString SystemText(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

mode_t Umask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The user's cache and temporary folders of the test's own: the records of saves in progress
// and the saves' scratch folders go there.
class SaveFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        mFolder = mDir.filePath(QStringLiteral("documents"));
        ASSERT_TRUE(QDir().mkpath(mFolder));
        ASSERT_TRUE(QDir().mkpath(mDir.filePath(QStringLiteral("tmp"))));
        mCache = qgetenv("XDG_CACHE_HOME");
        mTemporary = qgetenv("TMPDIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(mDir.filePath(QStringLiteral("cache"))));
        qputenv("TMPDIR", QFile::encodeName(mDir.filePath(QStringLiteral("tmp"))));
    }
    void TearDown() override
    {
        for (const auto& [name, value] : {std::pair{"XDG_CACHE_HOME", mCache}, std::pair{"TMPDIR", mTemporary}})
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
    }
    QString Records() { return FCFileManager::SaveRecordFolder(); }

    QTemporaryDir mDir;
    QString mFolder;
    QByteArray mCache;
    QByteArray mTemporary;
};

} // namespace

// A save is on the disk before it takes the file's name: when the disk loses the write, the old
// file stays and the save fails with the system's reason.
TEST_F(SaveFileTest, ASyncThatFailsKeepsTheOldFileAndSaysWhy)
{
    struct Case
    {
        const char* name;
        const char* saved; // the name saved to
        bool exists;
        bool link; // saved to a link to document.chr
    };
    const Case cases[] = {
        {"new file", "document.chr", false, false},
        {"existing file", "document.chr", true, false},
        {"through a link", "linked.chr", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(mFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(mFolder));
        const QString document = mFolder + QStringLiteral("/document.chr");
        if (c.exists) {
            ASSERT_TRUE(Write(document, "old hero"));
            ASSERT_EQ(::chmod(QFile::encodeName(document).constData(), 0640), 0);
        }
        if (c.link) {
            ASSERT_TRUE(QFile::link(document, mFolder + QStringLiteral("/linked.chr")));
        }
        const QStringList before = Entries(mFolder);
        const QString path = mFolder + QLatin1Char('/') + QLatin1String(c.saved);
        const quint64 failures = FCFile::FailedWriteCount();
        QString error;
        {
            SyncFault lost(EIO);
            EXPECT_FALSE(FCFileManager::SaveFile(path, "new hero", &error));
            EXPECT_GE(SyncFault::Calls(), 1);
        }
        EXPECT_EQ(error, SystemText(EIO));
        EXPECT_EQ(FCFile::FailedWriteCount(), failures + 1);
        EXPECT_EQ(Entries(mFolder), before);
        if (c.exists) {
            EXPECT_EQ(Read(document), QByteArray("old hero"));
        }

        // The same save with the disk well again.
        EXPECT_TRUE(FCFileManager::SaveFile(path, "new hero", &error)) << error.toStdString();
        EXPECT_EQ(Read(document), QByteArray("new hero"));
        EXPECT_EQ(Mode(document), c.exists ? 0640u : 0666u & ~Umask());
        EXPECT_EQ(QFileInfo(mFolder + QStringLiteral("/linked.chr")).isSymLink(), c.link);
        EXPECT_EQ(Entries(mFolder), c.link ? QStringList({"document.chr", "linked.chr"}) : QStringList{"document.chr"});
    }
}

// A file the user may not write is not replaced, though its folder would let it be.
TEST_F(SaveFileTest, AReadOnlyFileStaysAsItIs)
{
    const QString document = mFolder + QStringLiteral("/document.chr");
    ASSERT_TRUE(Write(document, "old hero"));
    ASSERT_EQ(::chmod(QFile::encodeName(document).constData(), 0444), 0);
    QString error;
    {
        // Root writes past permission bits unless held to them.
        PermissionsHold held;
        ASSERT_TRUE(held.ok());
        EXPECT_FALSE(FCFileManager::SaveFile(document, "new hero", &error));
    }
    EXPECT_EQ(error, SystemText(EACCES));
    EXPECT_EQ(Read(document), QByteArray("old hero"));
    EXPECT_EQ(Entries(mFolder), QStringList{"document.chr"});
}

// A program killed in the middle of a save (here at its sync) leaves its temporary file and the
// scratch folder of the document's save; the next start removes them, and nothing else.
TEST_F(SaveFileTest, WhatAKilledSaveLeftIsClearedAtTheNextStart)
{
    const QString document = mFolder + QStringLiteral("/Doc.chr");
    ASSERT_TRUE(Write(document, "old hero"));
    // Names that look like the program's but that no record of it names.
    const QString alike = mFolder + QStringLiteral("/.Notes.chr.valtor-save-AbC123");
    ASSERT_TRUE(Write(alike, "the user's"));
    ASSERT_TRUE(Write(mFolder + QStringLiteral("/Doc.chr.backup"), "the user's"));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FCFileManager::SaveScratch scratch;
        SyncFault kill(0, 1, SyncFault::Kill);
        FCFileManager::SaveFile(document, "new hero");
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const QString temporary = mDir.filePath(QStringLiteral("tmp"));
    ASSERT_EQ(Entries(temporary).size(), 1);
    EXPECT_TRUE(Entries(temporary).first().startsWith(QStringLiteral("valtor-save-")));
    // The complete new document under its temporary name.
    const QStringList left = Entries(mFolder).filter(QRegularExpression(QStringLiteral("^\\.Doc\\.chr\\.valtor-save-")));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(Read(mFolder + QLatin1Char('/') + left.first()), QByteArray("new hero"));

    // A record a running program holds names a save in progress: it stays.
    ASSERT_TRUE(QDir().mkpath(Records()));
    const QString held = Records() + QStringLiteral("/held.record");
    const QString heldFile = mFolder + QStringLiteral("/.Held.chr.valtor-save-XyZ789");
    ASSERT_TRUE(Write(heldFile, "in progress"));
    ASSERT_TRUE(Write(held, QFile::encodeName(heldFile) + '\n'));
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    // An unheld record naming the user's own files.
    ASSERT_TRUE(Write(Records() + QStringLiteral("/forged.record"),
                      QFile::encodeName(mFolder + QStringLiteral("/Doc.chr.backup\n") + document + QLatin1Char('\n'))));

    EXPECT_EQ(FCFileManager::ClearLeftoverSaves(), 2);
    ::close(holder);
    EXPECT_TRUE(Entries(temporary).isEmpty());
    EXPECT_EQ(Entries(mFolder),
              (QStringList{".Held.chr.valtor-save-XyZ789", ".Notes.chr.valtor-save-AbC123", "Doc.chr", "Doc.chr.backup"}));
    EXPECT_EQ(Read(document), QByteArray("old hero"));
    EXPECT_EQ(Read(alike), QByteArray("the user's"));
    EXPECT_EQ(Entries(Records()), QStringList{"held.record"});
}

} // namespace save_file_test
