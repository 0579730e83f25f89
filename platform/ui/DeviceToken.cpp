/*
 * Keeps a random token as hexadecimal text through keptValue and returns it as bytes. 32 bytes
 * make 64 digits; text of another length is replaced.
 */
#include "platform/ui/DeviceToken.h"

#include "platform/ui/DataFolderFile.h"

namespace ui {

std::optional<std::vector<std::uint8_t>> keptDeviceToken(const std::filesystem::path& dataDir)
{
    const auto text = keptValue(
        dataDir / "device-token",
        [](std::string_view value) {
            const auto bytes = bytesFromHex(value);
            return bytes && bytes->size() == kDeviceTokenBytes;
        },
        [] { return hexText(randomBytes(kDeviceTokenBytes)); });
    if (!text) return std::nullopt;
    return bytesFromHex(*text);
}

} // namespace ui
