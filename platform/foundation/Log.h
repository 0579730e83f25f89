#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fnd {

// The diagnostic log: one line to standard error, with a time stamp and the process name.
// Bytes that could mislead a reader or a terminal (control characters, line ends, bytes that
// are not UTF-8) are written as \xNN, so a damaged file quoted in a line stays one plain line.
void log(std::string_view line);
// printf-style form of `log`.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A line as `log` writes it: control characters (tab aside), C1 controls and bytes that are
// not well-formed UTF-8 written as \xNN; everything else unchanged.
std::string escapedForLog(std::string_view line);

// Plain text to standard output, exactly as given (no line end added).
void printOut(std::string_view text);

// Tests capture what is logged or printed; an empty function restores the default streams.
void setLogSink(std::function<void(const std::string& line)> sink);
void setPrintSink(std::function<void(const std::string& text)> sink);

// Name shown in each log line (argv[0]'s file name by default).
void setProcessName(std::string name);

} // namespace fnd
