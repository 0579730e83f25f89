#include "platform/ui/DataFolderFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Log.h"

namespace ui {

namespace {
bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}
} // namespace

bool writeFileAtomically(const std::filesystem::path& file, std::string_view content)
{
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::string pattern = file.string() + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        fnd::logf("Cannot write %s: %s", file.string().c_str(), std::strerror(errno));
        return false;
    }
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok || ::rename(name.data(), file.c_str()) != 0) {
        const int reported = ok ? errno : savedErrno;
        ::unlink(name.data());
        fnd::logf("Cannot write %s: %s", file.string().c_str(), std::strerror(reported));
        return false;
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

std::filesystem::path moveAside(const std::filesystem::path& file, std::string_view reason)
{
    std::filesystem::path target = file.string() + ".unreadable";
    for (int n = 2; std::filesystem::exists(target); ++n) target = file.string() + ".unreadable-" + std::to_string(n);
    std::error_code error;
    std::filesystem::rename(file, target, error);
    if (error) {
        fnd::logf("%s is unusable (%.*s) and cannot be moved aside: %s", file.string().c_str(),
                  static_cast<int>(reason.size()), reason.data(), error.message().c_str());
        return {};
    }
    fnd::logf("%s is unusable (%.*s); moved aside to %s", file.string().c_str(), static_cast<int>(reason.size()),
              reason.data(), target.string().c_str());
    return target;
}

std::optional<std::string> keptValue(const std::filesystem::path& file, const std::function<bool(std::string_view)>& isValid,
                                     const std::function<std::string()>& make)
{
    if (std::filesystem::exists(file)) {
        if (auto text = readWholeFile(file)) {
            const std::string_view value = trimmed(*text);
            if (isValid(value)) return std::string(value);
        }
        moveAside(file, "not a valid value");
    }
    std::string value = make();
    if (!writeFileAtomically(file, value + "\n")) return std::nullopt;
    return value;
}

std::vector<std::uint8_t> randomBytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled < count) {
        // getrandom is missing (very old kernel): the standard library's source instead.
        std::random_device device;
        for (; filled < count; ++filled) bytes[filled] = static_cast<std::uint8_t>(device());
    }
    return bytes;
}

std::string hexText(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> bytesFromHex(std::string_view text)
{
    if (text.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

} // namespace ui
