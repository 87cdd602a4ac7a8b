/*
 * Replacing a file takes three calls. Open picks the file to replace, refuses anything but a
 * writable regular file, and creates a hidden, uniquely named file in the same folder, wrapped in
 * replacement.file. The caller writes through that FILE and then calls commit or abort. Commit
 * syncs the bytes to disk and renames the new file over the target; keeping it in the same folder
 * keeps the rename on one file system. A null file means nothing is pending: commit then fails
 * with EBADF and abort does nothing.
 */
#include "System/hvl/replace.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "name" gives ".", "/x" gives "/", and "/a/b" gives "/a".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string(".");
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new file beside the target, created with the permissions a new file gets (umask applied).
int CreateBeside(const std::string& target, std::string& temporary)
{
    // Shared by all threads, so two calls in one process get different tags.
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    const std::string base = NameOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Only the low 24 bits are used: "/d/x.db" becomes "/d/.x.db." followed by six hex digits.
        const unsigned long long tag = (unsigned long long)(getpid()) * 1000003ULL + counter++ * 7919ULL +
                                       (unsigned long long)(std::chrono::steady_clock::now().time_since_epoch().count());
        char suffix[32];
        std::snprintf(suffix, sizeof(suffix), ".%06llx", tag & 0xFFFFFFULL);
        temporary = (folder == "/" ? std::string("/") : folder + "/") + "." + base + suffix;
        // O_EXCL fails on a taken name and O_NOFOLLOW on a link placed there. Only EEXIST leads to
        // another of the 100 tries; any other error returns -1 with errno set.
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

} // namespace

bool hvl_replacement_open(hvl_replacement& replacement, const std::string& rawTarget, bool refuseLinks)
{
    // Reset first, so a failed open leaves file null.
    replacement = hvl_replacement();
    if (rawTarget.empty()) {
        errno = ENOENT;
        return false;
    }
    std::string target = rawTarget;
    struct stat info;
    bool exists = lstat(target.c_str(), &info) == 0;
    if (exists && S_ISLNK(info.st_mode)) {
        if (refuseLinks) {
            errno = ELOOP;
            return false;
        }
        // The whole chain of links is resolved and the resolved file is the one replaced. A
        // dangling link fails with realpath's errno.
        char* real = realpath(target.c_str(), nullptr);
        if (!real)
            return false;
        target = real;
        std::free(real);
        exists = lstat(target.c_str(), &info) == 0;
    }
    if (exists) {
        // A folder, a device or a pipe is never replaced by a plain file.
        if (!S_ISREG(info.st_mode)) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        if (access(target.c_str(), W_OK) != 0)
            return false;
    }
    std::string temporary;
    const int descriptor = CreateBeside(target, temporary);
    if (descriptor < 0)
        return false;
    if (exists) {
        // The new file stands in for the old one: same owner and permissions where allowed.
        if (fchown(descriptor, info.st_uid, info.st_gid) != 0) {
            // Only the superuser may give a file away; the file stays the writer's.
        }
        if (fchmod(descriptor, info.st_mode & 07777) != 0) {
            // The new file keeps the permissions a new file gets.
        }
    }
    // On failure the new file is closed and removed, and fdopen's errno is kept.
    FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    replacement.target = target;
    replacement.temporary = temporary;
    replacement.file = file;
    return true;
}

bool hvl_replacement_commit(hvl_replacement& replacement)
{
    if (!replacement.file) {
        errno = EBADF;
        return false;
    }
    FILE* file = replacement.file;
    // Cleared before any step, so a second commit or an abort does nothing more.
    replacement.file = nullptr;
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    // The errno of the first failing step is kept, and EIO is used when none was set. fclose runs
    // even after an earlier failure, so the descriptor is always closed.
    int error = ok ? 0 : (errno ? errno : EIO);
    if (ok && fsync(fileno(file)) != 0) {
        ok = false;
        error = errno;
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(replacement.temporary.c_str());
        errno = error;
    }
    return ok;
}

void hvl_replacement_abort(hvl_replacement& replacement)
{
    if (!replacement.file)
        return;
    // errno is saved, so the caller's error survives fclose and unlink.
    const int error = errno;
    std::fclose(replacement.file);
    replacement.file = nullptr;
    ::unlink(replacement.temporary.c_str());
    errno = error;
}
