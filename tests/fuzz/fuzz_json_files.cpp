// The foundation's readers of JSON files (resource files, settings files, the property list and
// strings tables, the user defaults) on arbitrary file content: each loads the file or refuses
// it its own way (an error naming the file, or the defaults moved aside); nothing else happens.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ResourceError.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/fuzz/FuzzClock.h"
#include "tests/fuzz/FuzzDataFolder.h"

namespace {

const fuzzsupport::DataFolder& folder()
{
    static const fuzzsupport::DataFolder made;
    return made;
}

// Runs one reader; a ResourceError must name the file it was given.
template <class Read>
void expectLoadedOrNamed(const std::filesystem::path& file, Read read)
{
    try {
        read();
    } catch (const fnd::ResourceError& error) {
        if (error.file() != file.string()) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::installStillClock();
    fnd::setLogSink([](const std::string&) {});
    folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto& dir = folder();

    const auto file = dir.write("any.json", text);
    expectLoadedOrNamed(file, [&] { fnd::readJsonFile(file); });

    fnd::Settings settings;
    expectLoadedOrNamed(file, [&] { settings.mergeFile(file); });

    const auto info = dir.write("info/Info.json", text);
    expectLoadedOrNamed(info, [&] { fnd::Bundle().addResourceDirectory(dir.path() / "info"); });
    const auto table = dir.write("tables/strings/en/Table.json", text);
    expectLoadedOrNamed(table, [&] { fnd::Bundle().addResourceDirectory(dir.path() / "tables"); });

    dir.write("defaults.json", text);
    fnd::UserDefaults defaults;
    defaults.open(dir.path());
    // Loaded, or moved aside and started empty: the store is always an object.
    if (!defaults.dictionaryRepresentation().is_object()) __builtin_trap();
    defaults.dictionaryRepresentation().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    dir.empty();
    return 0;
}
