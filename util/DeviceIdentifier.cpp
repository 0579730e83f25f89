/*
 * Finds an identifier for the device, trying sources in a fixed order: the platform's vendor
 * identifier, the SHA-1 of the wireless interface's hardware address, and last a random UUID. The
 * address is read from a folder tree laid out like Linux's /sys/class/net, whose root is shared
 * state that can be replaced. Failures on the way to the address are logged and answered with no
 * value, which lets the search go on to the next source.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <new>
#include <random>
#include <vector>

#include <openssl/rand.h>

#include "platform/foundation/Log.h"
#include "platform/ui/Device.h"
#include "util/HashAddition.h"
#include "util/Util.h"

namespace Util {

namespace {

std::filesystem::path& interfaceRoot()
{
    static std::filesystem::path root = "/sys/class/net";
    return root;
}

bool isWireless(const std::filesystem::path& interfaceDir)
{
    // The error_code overloads do not throw on a file system error; an entry that cannot be
    // examined counts as not wireless.
    std::error_code error;
    return std::filesystem::exists(interfaceDir / "wireless", error) ||
           std::filesystem::exists(interfaceDir / "phy80211", error);
}

// "en0" when present, else the first wireless interface by name; empty when there is none.
std::string wifiInterfaceName(const std::filesystem::path& root)
{
    std::error_code error;
    if (std::filesystem::exists(root / "en0", error)) return "en0";
    std::vector<std::string> wireless;
    // A failed open or step ends the loop quietly, and the names found so far still count.
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (isWireless(it->path())) wireless.push_back(it->path().filename().string());
    }
    if (wireless.empty()) return {};
    // Directory order is unspecified, so the smallest name makes the choice repeatable. The
    // comparison is by character: "wlan10" comes before "wlan2".
    return *std::min_element(wireless.begin(), wireless.end());
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Six bytes from "xx:xx:xx:xx:xx:xx" with an optional line end; none for anything else.
std::optional<std::array<unsigned char, 6>> parseAddress(std::string text)
{
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.size() != 17) return std::nullopt;
    std::array<unsigned char, 6> bytes{};
    // Byte i has its digits at 3i and 3i + 1 and a colon at 3i + 2, except after the last. In
    // "02:1a:..." byte 1 reads "1" and "a", 1 * 16 + 10 = 26.
    for (std::size_t i = 0; i < 6; ++i) {
        const int high = hexValue(text[3 * i]);
        const int low = hexValue(text[3 * i + 1]);
        if (high < 0 || low < 0 || (i < 5 && text[3 * i + 2] != ':')) return std::nullopt;
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return bytes;
}

std::string randomLowerCaseUUID()
{
    std::array<unsigned char, 16> bytes{};
    // RAND_bytes answers 1 on success only; otherwise the system's random device fills all the
    // bytes.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
    }
    // Puts a 4 at the start of the third group: 0xAB becomes 0x4B. The next line makes the fourth
    // group start with 8, 9, a or b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    // 32 digits, 4 hyphens and the closing zero byte.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace

void setNetworkInterfaceRoot(std::filesystem::path root) { interfaceRoot() = std::move(root); }

std::optional<std::string> getWifiMac()
{
    const std::filesystem::path& root = interfaceRoot();
    const std::string name = wifiInterfaceName(root);
    if (name.empty()) {
        fnd::printOut("if_nametoindex failure");
        return std::nullopt;
    }
    std::ifstream file(root / name / "address");
    if (!file) {
        fnd::printOut("sysctl mgmtInfoBase failure");
        return std::nullopt;
    }
    std::string content;
    try {
        // An address file holds one short line; more is not an address.
        content.resize(64);
        // A file shorter than 64 bytes sets the stream's end and fail bits though its content is
        // good. That is why gcount gives the length and only bad() counts as a read error below.
        file.read(content.data(), static_cast<std::streamsize>(content.size()));
        content.resize(static_cast<std::size_t>(file.gcount()));
    } catch (const std::bad_alloc&) {
        fnd::printOut("buffer allocation failure");
        return std::nullopt;
    }
    const auto bytes = file.bad() ? std::nullopt : parseAddress(content);
    if (!bytes) {
        fnd::printOut("sysctl failed.");
        return std::nullopt;
    }
    char text[18];
    // Upper case matters beyond looks: getUUID hashes this text, and other letter case would give
    // another digest.
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", (*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3],
                  (*bytes)[4], (*bytes)[5]);
    return std::string(text);
}

std::optional<std::string> getUUID()
{
    if (const auto* vendor = dynamic_cast<const ui::VendorIdentifierCapable*>(&ui::Device::current())) {
        auto identifier = vendor->identifierForVendor();
        // A device that offers the operation but has no identifier ends the search; neither the
        // address nor a random UUID stands in.
        if (!identifier) return std::nullopt;
        // Changes ASCII letters only, so the result does not depend on the locale.
        std::transform(identifier->begin(), identifier->end(), identifier->begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        return identifier;
    }
    if (const auto mac = getWifiMac()) {
        if (auto digest = HashAddition::stringFromSHA1(*mac)) return digest;
    }
    // New on each call, so a caller that needs a lasting identifier has to store it.
    return randomLowerCaseUUID();
}

} // namespace Util
