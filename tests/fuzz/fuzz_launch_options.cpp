// The launch options that carry JSON (--launch-push, --launch-local) on arbitrary text: the
// option gives a JSON object or a usage error; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/foundation/BoundedJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* option : {"--launch-push", "--launch-local"}) {
        try {
            const auto options = app::parseCommandLine({option, text});
            const auto& value = options.launchPush ? options.launchPush : options.launchLocal;
            if (!value || !fnd::parseJson(*value).is_object()) __builtin_trap();
            fnd::parseJson(*value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } catch (const app::UsageError&) {
        }
    }
    return 0;
}
