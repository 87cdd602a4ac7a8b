#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>

// A file system mounted for one scope: a small tmpfs standing in for a full or read-only
// disk, or a file bound over another. Mounting needs root on a system that allows it; where
// it cannot be done, Make gives null and the system's reason, and the test skips.
class TestMount
{
public:
    // A tmpfs on folder with mount options such as "size=2m"; read-only when asked.
    static std::unique_ptr<TestMount> Tmpfs(const QString& folder, const char* options, bool readOnly, QString* why)
    {
        return Make(QStringLiteral("tmpfs"), folder, "tmpfs", readOnly ? MS_RDONLY : 0, options, why);
    }
    // The file from bound over the file onto: onto can then be neither renamed over nor removed.
    static std::unique_ptr<TestMount> Bind(const QString& from, const QString& onto, QString* why)
    {
        return Make(from, onto, nullptr, MS_BIND, nullptr, why);
    }

    // The folder bound over itself read-only: even root can write nothing below it.
    static std::unique_ptr<TestMount> ReadOnly(const QString& folder, QString* why)
    {
        std::unique_ptr<TestMount> bound = Make(folder, folder, nullptr, MS_BIND, nullptr, why);
        if (bound == nullptr)
            return nullptr;
        if (::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            *why = QStringLiteral("cannot make %1 read-only: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return nullptr;
        }
        return bound;
    }

    ~TestMount() { ::umount2(QFile::encodeName(mTarget).constData(), MNT_DETACH); }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

private:
    explicit TestMount(const QString& target) : mTarget(target) {}
    static std::unique_ptr<TestMount> Make(const QString& source, const QString& target, const char* type, unsigned long flags,
                                           const char* options, QString* why)
    {
        if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(), type, flags, options) != 0) {
            *why = QStringLiteral("cannot mount on %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno)));
            return nullptr;
        }
        return std::unique_ptr<TestMount>(new TestMount(target));
    }

    QString mTarget;
};
