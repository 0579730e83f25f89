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
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03d", text, static_cast<int>(millis));
    return full;
}
} // namespace

void log(std::string_view line)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.logSink) {
        s.logSink(std::string(line));
        return;
    }
    std::fprintf(stderr, "%s %s[%d] %.*s\n", timeStamp().c_str(), s.processName.c_str(), static_cast<int>(getpid()),
                 static_cast<int>(line.size()), line.data());
}

void logf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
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
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void setLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(state().mutex);
    state().logSink = std::move(sink);
}

void setPrintSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(state().mutex);
    state().printSink = std::move(sink);
}

void setProcessName(std::string name)
{
    std::lock_guard lock(state().mutex);
    state().processName = std::move(name);
}

} // namespace fnd
