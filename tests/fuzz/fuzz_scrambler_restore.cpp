// The scrambler's restore on arbitrary bytes, with every even position count the first byte
// picks; and, from the same bytes, a table text that must come back from scrambling unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzClock.h"
#include "util/Rezivedivevur.h"
#include "util/RezivedivevurPrivate.h"
#include "util/Utf16.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::installStillClock();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const int count = 2 * (data[0] % 51);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    try {
        const auto restored = RezivedivevurPrivate_::_animateOut(rest, count);
        if (restored && !Utf16::isValidUtf8(*restored)) __builtin_trap();
    } catch (const RezivedivevurPrivate_::RangeError&) {
        // Only a string shorter than its positions, counted in UTF-16 units, may throw.
        const auto units = Utf16::fromUtf8(rest);
        if (!units || units->size() >= 2 * static_cast<std::size_t>(count)) __builtin_trap();
    }

    static constexpr std::string_view kTable = "0123456789abcdefghijklmnopqrstuvwxyz|+";
    std::string text;
    for (std::size_t i = 0; i < rest.size() && text.size() < 100; ++i)
        text += kTable[static_cast<unsigned char>(rest[i]) % kTable.size()];
    const int roundTripCount = text.size() >= static_cast<std::size_t>(count) ? count : static_cast<int>(text.size() & ~1u);
    const std::string scrambled = Rezivedivevur_::_animateIn(text, roundTripCount);
    if (RezivedivevurPrivate_::_animateOut(scrambled, roundTripCount) != text) __builtin_trap();
    return 0;
}
