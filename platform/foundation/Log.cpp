/*
 * Formats, escapes and writes log lines to stderr and plain output to stdout, or hands them to
 * replacement sinks. logf builds its text and passes it to log, which escapes it before delivery.
 * The sinks and process name share one mutex, which is held while a sink runs, so a sink must not
 * call back into the functions that lock it.
 */
#include "platform/foundation/Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace fnd {

namespace {
struct LogState {
    std::mutex mutex;
    std::function<void(const std::string&)> logSink;
    std::function<void(const std::string&)> printSink;
    std::string processName = "tavro-lite";
};

LogState& state()
{
    static LogState s;
    return s;
}

std::string timeStamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Keeps the part within the second: 1234567 milliseconds give 567.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03d", text, static_cast<int>(millis));
    return full;
}
// Length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so the text must not be empty.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf; // range of the second byte
    // 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // The raised lower bounds here and for 0xf0 refuse overlong forms; the lowered upper bound
        // for 0xf4 stops at U+10FFFF.
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f; // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // The size test comes first, so the second byte is not read when the text ends early.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}
} // namespace

std::string escapedForLog(std::string_view line)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    while (!line.empty()) {
        const auto lead = static_cast<unsigned char>(line.front());
        std::size_t length = utf8SequenceLength(line);
        // A tab passes, but a newline is escaped, so one call cannot produce several lines: a
        // newline between a and b comes out as a\x0ab. For the C1 control c2 85, this pass escapes
        // c2, and the next finds 85 alone, which starts no valid sequence.
        const bool control = (lead < 0x20 && lead != '\t') || lead == 0x7f ||
                             (lead == 0xc2 && length == 2 && static_cast<unsigned char>(line[1]) < 0xa0);
        if (length == 0 || control) {
            // Each byte of a C1 control is escaped, like any byte that is not UTF-8.
            out += "\\x";
            out += kDigits[lead >> 4];
            out += kDigits[lead & 0x0f];
            line.remove_prefix(1);
            continue;
        }
        out.append(line.substr(0, length));
        line.remove_prefix(length);
    }
    return out;
}

void log(std::string_view raw)
{
    const std::string line = escapedForLog(raw);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.logSink) {
        s.logSink(line);
        return;
    }
    std::fprintf(stderr, "%s %s[%d] %s\n", timeStamp().c_str(), s.processName.c_str(), static_cast<int>(getpid()),
                 line.c_str());
}

void logf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it works on a copy and leaves the original
    // for the real formatting.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // The extra byte holds the terminator, which is not passed on: five characters need a buffer
    // of six. A negative length, meaning a format error, ends as an empty line.
    std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    log(std::string_view(buffer.data(), buffer.size() - 1));
}

void printOut(std::string_view text)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.printSink) {
        s.printSink(std::string(text));
        return;
    }
    // Written as given, with no escaping, time stamp or added newline, and flushed so that it does
    // not linger in the buffer.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void setLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(state().mutex);
    // An empty function switches back to stderr.
    state().logSink = std::move(sink);
}

void setPrintSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(state().mutex);
    // An empty function switches back to stdout.
    state().printSink = std::move(sink);
}

void setProcessName(std::string name)
{
    std::lock_guard lock(state().mutex);
    state().processName = std::move(name);
}

} // namespace fnd
