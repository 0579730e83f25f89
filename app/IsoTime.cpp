/*
 * Reads a date, an optional time and an optional zone from left to right with one shared position,
 * which the small helpers move forward only when they succeed. The fields then become Unix
 * seconds, by the local zone, UTC or a given offset, and finally reference-date seconds. Any
 * leftover or out-of-range text gives an empty result.
 */
#include "app/IsoTime.h"

#include <cctype>
#include <ctime>

#include "platform/foundation/Clock.h"

namespace app {

namespace {
// Reads exactly `digits` decimal digits at `pos`.
bool readNumber(std::string_view text, std::size_t& pos, int digits, int& out)
{
    // Too little text fails here, before any character is read; on failure neither `pos` nor `out`
    // changes.
    if (pos + static_cast<std::size_t>(digits) > text.size()) return false;
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(digits);
    out = value;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

int daysInMonth(int year, int month)
{
    // `month` must be 1 to 12, as it indexes this table; the caller tests that first. 2000 and
    // 2024 are leap years, 1900 is not.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
} // namespace

std::optional<double> parseIsoDateTime(std::string_view text)
{
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double fraction = 0.0;
    if (!readNumber(text, pos, 4, year) || !expect(text, pos, '-') || !readNumber(text, pos, 2, month) ||
        !expect(text, pos, '-') || !readNumber(text, pos, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;

    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        ++pos;
        if (!readNumber(text, pos, 2, hour) || !expect(text, pos, ':') || !readNumber(text, pos, 2, minute)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!readNumber(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                // Each digit counts a tenth of the one before: ".25" gives 2 x 0.1 + 5 x 0.01 =
                // 0.25.
                double scale = 0.1;
                const std::size_t start = pos;
                while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                    fraction += (text[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                }
                if (pos == start) return std::nullopt;
            }
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }

    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;

    std::time_t unixSeconds = 0;
    if (pos == text.size()) {
        // -1 lets mktime work out whether daylight saving time applies on that date.
        fields.tm_isdst = -1;
        unixSeconds = std::mktime(&fields);
    } else if (text[pos] == 'Z' && pos + 1 == text.size()) {
        unixSeconds = timegm(&fields);
    } else if (text[pos] == '+' || text[pos] == '-') {
        const int sign = text[pos] == '+' ? 1 : -1;
        ++pos;
        int offsetHours = 0, offsetMinutes = 0;
        if (!readNumber(text, pos, 2, offsetHours)) return std::nullopt;
        if (pos < text.size()) {
            // The result is ignored because the colon is optional: "+02:00", "+0200" and "+02"
            // mean the same.
            expect(text, pos, ':');
            if (!readNumber(text, pos, 2, offsetMinutes)) return std::nullopt;
        }
        if (pos != text.size() || offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        // The offset is taken away to reach UTC: 09:30+02:00 becomes 07:30, and 09:30-02:00
        // becomes 11:30.
        unixSeconds = timegm(&fields) - sign * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        return std::nullopt;
    }
    // The fraction is added last because time_t is used for whole seconds here.
    return fnd::referenceFromUnix(static_cast<double>(unixSeconds)) + fraction;
}

} // namespace app
