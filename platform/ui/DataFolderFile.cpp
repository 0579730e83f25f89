/*
 * Reads, replaces and keeps small files, and converts bytes to and from the text stored in them.
 * File access goes through the fnd calls, and a file of the wrong kind or with unusable content is
 * renamed aside to free its name. keptValue ties these together: it reads, trims and checks, and
 * makes and writes a new value when that yields nothing usable. The random and hexadecimal helpers
 * touch no file and keep no state.
 */
#include "platform/ui/DataFolderFile.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <set>
#include <sys/random.h>

#include "platform/foundation/Log.h"

namespace ui {

namespace {
// The result points into the caller's text, so it must not outlive it; keptValue copies it into a
// string before its read buffer goes away. Text of nothing but whitespace gives an empty view.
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
    if (const auto problem = fnd::writeFileDurably(file, content)) {
        fnd::logf("Cannot write %s: %s", file.string().c_str(), problem->c_str());
        return false;
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, const fnd::FileReadOptions& options)
{
    fnd::FileRead read = fnd::readRegularFile(file, options);
    switch (read.outcome) {
    case fnd::FileReadOutcome::Read: return std::move(read.text);
    case fnd::FileReadOutcome::Missing: return std::nullopt;
    // A failed read says nothing about the content, so the file stays in place, unlike the three
    // outcomes below, which leave the switch and reach moveAside.
    case fnd::FileReadOutcome::Failed: {
        static std::set<std::string> reported;
        if (reported.insert(file.string()).second)
            fnd::logf("Cannot read %s (%s); going on without it", file.string().c_str(), std::strerror(read.error));
        return std::nullopt;
    }
    case fnd::FileReadOutcome::Link:
    case fnd::FileReadOutcome::NotRegular:
    case fnd::FileReadOutcome::TooLarge: break;
    }
    moveAside(file, read.problem());
    return std::nullopt;
}

std::filesystem::path moveAside(const std::filesystem::path& file, std::string_view reason)
{
    return fnd::moveFileAside(file, reason);
}

std::optional<std::string> keptValue(const std::filesystem::path& file, const std::function<bool(std::string_view)>& isValid,
                                     const std::function<std::string()>& make)
{
    const fnd::FileRead read = fnd::readRegularFile(file);
    if (read.ok()) {
        const std::string_view value = trimmed(read.text);
        if (isValid(value)) return std::string(value);
        moveAside(file, "not a valid value");
    } else if (read.outcome != fnd::FileReadOutcome::Missing) {
        moveAside(file, read.problem());
    }
    // The new value is not checked here: `make` has to produce text that `isValid` accepts, or the
    // next call would move the file aside and make another. The added newline is trimmed off on
    // reading.
    std::string value = make();
    if (!writeFileAtomically(file, value + "\n")) return std::nullopt;
    return value;
}

std::vector<std::uint8_t> randomBytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    std::size_t filled = 0;
    // One call may deliver fewer bytes than asked, so each round continues at `filled`: 20 of 32
    // leaves 12 for the next. An interrupted call is repeated; another error ends the loop.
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
    // With the length even, text[i + 1] below always exists. Empty text passes and gives an empty
    // vector, not none.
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
        // "a7" gives 10 * 16 + 7 = 167, the byte hexText writes as "a7".
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

} // namespace ui
