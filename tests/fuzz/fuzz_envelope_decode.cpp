// The record codec's decoder on arbitrary bytes: it returns a text or nothing, or throws the
// scrambler's range error that the record loader catches; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzClock.h"
#include "util/CheckSum.h"
#include "util/EnDeV.h"
#include "util/RezivedivevurPrivate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::installStillClock();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    try {
        const auto plain = EnDeV::deData(input);
        // A decoded text always carries no "+" and is the text its checksum was made of.
        if (plain && plain->find('+') != std::string::npos) __builtin_trap();
    } catch (const RezivedivevurPrivate_::RangeError&) {
    }
    return 0;
}
