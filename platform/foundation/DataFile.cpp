/*
 * Reads files whole after checking them on the open descriptor, and saves them by writing a
 * uniquely named sibling that then takes the old file's place. The mark and alphabet that build a
 * temporary name also recognise it later, so changing either leaves files with the former names
 * behind at cleanup. System errors come back through return values, or are skipped during cleanup,
 * rather than being thrown.
 */
#include "platform/foundation/DataFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Log.h"

namespace fnd {

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kUniqueLength = 6;
constexpr std::string_view kUniqueAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a delayed write error shows here).
    bool close()
    {
        const int fd = fd_;
        // Cleared before closing so that the destructor cannot close the same number again, which
        // by then may belong to another open file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string uniqueSuffix()
{
    std::array<unsigned char, kUniqueLength> bytes{};
    // With GRND_NONBLOCK the call fails instead of waiting when the system's random pool is not
    // ready; random_device then fills all the bytes.
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) != static_cast<ssize_t>(bytes.size())) {
        std::random_device device;
        for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
    }
    std::string suffix;
    // A byte of 200 gives 200 % 62 = 14, the letter O. The first few letters come up slightly more
    // often, which does no harm because the exclusive create in writeFileDurably settles
    // collisions.
    for (unsigned char byte : bytes) suffix += kUniqueAlphabet[byte % kUniqueAlphabet.size()];
    return suffix;
}

bool isUniqueSuffix(std::string_view text)
{
    if (text.size() != kUniqueLength) return false;
    for (char c : text)
        if (kUniqueAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take part of the data: after 4 of 10 bytes, the loop goes on with the
        // remaining 6.
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string errorText(int error) { return std::strerror(error); }
} // namespace

std::string FileRead::problem() const
{
    switch (outcome) {
    case FileReadOutcome::Read: return {};
    case FileReadOutcome::Missing: return "it does not exist";
    case FileReadOutcome::Link: return "it is a symbolic link";
    case FileReadOutcome::NotRegular: return "it is not a regular file";
    case FileReadOutcome::TooLarge: return "it is too large";
    case FileReadOutcome::Failed: return "cannot be read: " + errorText(error);
    }
    return {};
}

FileRead readRegularFile(const std::filesystem::path& file, const FileReadOptions& options)
{
    FileRead result;
    // O_NONBLOCK lets the open of a FIFO return without a writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one; the type check below then turns both away.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (options.followLinks ? 0 : O_NOFOLLOW);
    Descriptor fd(::open(file.c_str(), flags));
    if (fd.get() < 0) {
        result.error = errno;
        // ENOTDIR means that a part of the path before the last is not a folder, so the file
        // cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) {
            result.outcome = FileReadOutcome::Missing;
        } else if (errno == ELOOP && !options.followLinks) {
            result.outcome = FileReadOutcome::Link;
        } else {
            result.outcome = FileReadOutcome::Failed;
        }
        return result;
    }
    struct stat info{};
    // Asking the descriptor rather than the path ensures that the file checked is the file read,
    // even if the name is given to another file in between.
    if (::fstat(fd.get(), &info) != 0) {
        result.outcome = FileReadOutcome::Failed;
        result.error = errno;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.outcome = FileReadOutcome::NotRegular;
        return result;
    }
    if (static_cast<unsigned long long>(info.st_size) > options.limit) {
        result.outcome = FileReadOutcome::TooLarge;
        return result;
    }
    // Any group or other bit triggers this, execute included: 0644 has 0044 set and becomes 0600.
    // A failed change is logged and the read goes on.
    if (options.narrowToOwner && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        if (::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0)
            logf("Narrowed the permissions of %s to its owner", file.string().c_str());
        else
            logf("Cannot narrow the permissions of %s", file.string().c_str());
    }
    // Collected locally and handed over at the end, so a result that is not Read carries no
    // partial text.
    std::string text;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            result.outcome = FileReadOutcome::Failed;
            result.error = errno;
            return result;
        }
        if (got == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
        // The file grew after fstat: the limit still holds.
        if (text.size() > options.limit) {
            result.outcome = FileReadOutcome::TooLarge;
            return result;
        }
    }
    result.outcome = FileReadOutcome::Read;
    result.text = std::move(text);
    return result;
}

std::optional<std::string> writeFileDurably(const std::filesystem::path& file, std::string_view content)
{
    const auto dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);

    std::filesystem::path temporary;
    int created = -1;
    for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
        temporary = dir / ("." + file.filename().string() + std::string(kTemporaryMark) + uniqueSuffix());
        // O_EXCL with O_NOFOLLOW: a name that exists, link or not, is never opened.
        created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        // Only a name already taken is worth another try with a new suffix; errors such as a
        // missing folder or a lack of permission would just repeat.
        if (created < 0 && errno != EEXIST) break;
    }
    if (created < 0) return errorText(errno);
    Descriptor fd(created);
    // The mode the file is created with is narrowed by the umask; the owner alone, exactly.
    bool ok = ::fchmod(fd.get(), S_IRUSR | S_IWUSR) == 0 && writeAll(fd.get(), content) && ::fsync(fd.get()) == 0;
    // Saved at once, because the close and unlink below can overwrite errno. If all went well so
    // far the value is meaningless, and a later failure replaces it before it is used.
    int error = errno;
    // Closing comes before the rename so that a late write error leaves the old file in place. An
    // error from an earlier step is kept in preference to this one.
    if (!fd.close() && ok) {
        ok = false;
        error = errno;
    }
    // The rename swaps the content in one step, which works only within one file system; this is
    // why the temporary file is made in the target's own folder.
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return errorText(error);
    }
    // Makes the rename itself durable.
    Descriptor folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return std::nullopt;
}

std::filesystem::path moveFileAside(const std::filesystem::path& file, std::string_view reason)
{
    std::error_code error;
    std::filesystem::path target = file.string() + ".unreadable";
    // symlink_status makes a dangling link count as a taken name; a check that followed links
    // would report it free, and the rename would replace it.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++n)
        target = file.string() + ".unreadable-" + std::to_string(n);
    std::filesystem::rename(file, target, error);
    if (error) {
        logf("%s is unusable (%.*s) and cannot be moved aside: %s", file.string().c_str(), static_cast<int>(reason.size()),
             reason.data(), error.message().c_str());
        return {};
    }
    logf("%s is unusable (%.*s); moved aside to %s", file.string().c_str(), static_cast<int>(reason.size()), reason.data(),
         target.string().c_str());
    return target;
}

bool isTemporaryFileName(std::string_view name)
{
    if (name == "defaults.json.tmp") return true;
    // The last mark decides, so a name that contains the mark earlier is judged by its ending.
    // ".a.json.tmp-Ab3dE9" matches, while "notes.tmp-draft" does not because its suffix has five
    // characters.
    const auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    return isUniqueSuffix(name.substr(mark + kTemporaryMark.size()));
}

int removeLeftoverTemporaryFiles(const std::filesystem::path& dir)
{
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (!isTemporaryFileName(it->path().filename().string())) continue;
        std::error_code kind;
        const auto status = it->symlink_status(kind);
        // A folder with a matching name stays. For a link, unlink removes the link itself and
        // leaves its target alone.
        if (kind || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

} // namespace fnd
