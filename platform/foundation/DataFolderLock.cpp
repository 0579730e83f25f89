/*
 * Keeps a second process off a data folder by holding an flock on a file inside it. The single
 * static HeldLock owns the descriptor, and the lock lasts as long as that stays open. A claim
 * first gives up any other folder, then opens and locks the file, records the process id and
 * clears leftover temporary files, which must wait for the lock because a running copy could still
 * be writing them.
 */
#include "platform/foundation/DataFolderLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/foundation/DataFile.h"
#include "platform/foundation/Log.h"

namespace fnd {

namespace {
struct HeldLock {
    int fd = -1;
    std::filesystem::path dir;
};

HeldLock& held()
{
    static HeldLock lock;
    return lock;
}

int openLockFile(const std::filesystem::path& file)
{
    // The file is opened before the lock is won, so it must not be truncated here: that would wipe
    // the holder's process id. O_CLOEXEC keeps a program started from this one from inheriting the
    // lock.
    return ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR);
}

// The process id the holder wrote, or none while it has not written it yet.
std::optional<long> holderOf(int fd)
{
    // One byte more than is read, so the text stays zero-terminated for strtol.
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0) return std::nullopt;
    return pid;
}

void writePid(int fd)
{
    const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Emptied first so that no old digits remain: "123" written over "98765" would otherwise leave
    // a stray 5 on a second line.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        logf("Cannot write the process id into the lock file of %s", held().dir.string().c_str());
}
} // namespace

std::optional<std::string> claimDataFolder(const std::filesystem::path& dir)
{
    auto& lock = held();
    if (lock.fd >= 0 && lock.dir == dir) return std::nullopt;
    releaseDataFolder();

    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    const auto file = dir / kDataFolderLockName;
    int fd = openLockFile(file);
    if (fd < 0 && errno == ELOOP) {
        // A link where the lock file belongs is never followed: moved aside like a damaged file.
        if (!moveFileAside(file, "it is a symbolic link").empty()) fd = openLockFile(file);
    }
    if (fd < 0) {
        logf("Cannot make the lock file %s (%s); another copy of the game on this folder would not be noticed",
             file.string().c_str(), std::strerror(errno));
        return std::nullopt;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        if (error != EWOULDBLOCK) {
            // A file system without locks (some network mounts) still runs the game.
            logf("Cannot lock %s (%s); another copy of the game on this folder would not be noticed",
                 file.string().c_str(), std::strerror(error));
            ::close(fd);
            return std::nullopt;
        }
        // Any folder held earlier was released above, so after a refusal this process holds none.
        std::string message = "the data folder " + dir.string() + " is in use by another copy of the game";
        if (const auto pid = holderOf(fd)) message += " (process " + std::to_string(*pid) + ")";
        ::close(fd);
        return message + "; quit that copy, or start this one with --data-dir naming another folder";
    }
    lock.fd = fd;
    // Set before writePid, whose failure message takes the folder's name from here.
    lock.dir = dir;
    writePid(fd);
    if (const int removed = removeLeftoverTemporaryFiles(dir); removed > 0)
        logf("Removed %d temporary file%s left in %s by a copy that was stopped while saving", removed,
             removed == 1 ? "" : "s", dir.string().c_str());
    return std::nullopt;
}

void releaseDataFolder()
{
    auto& lock = held();
    // The lock file itself stays. If it were deleted, one process could hold the old file while
    // another locked a new one of the same name.
    if (lock.fd >= 0) ::close(lock.fd);
    lock.fd = -1;
    lock.dir.clear();
}

} // namespace fnd
