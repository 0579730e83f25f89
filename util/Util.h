#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The device helpers of `Util`: stateless operations that every layer asks. Each answer is
// computed afresh from what the platform reports (see DeviceFacts.h); nothing is cached.
// The game's parameters and the award row height reopen this namespace in their own folders.
namespace Util {

// OS version tests on the device's version text. The prefix tests compare text: "7" and
// "10.0" match none of them. isOS7orHigher reads the leading number ("7" and "10.0" pass).
bool isOS4();
bool isOS5();
bool isOS6();
bool isOS7();
bool isOS7orHigher();

// The store link of a product page: "itms-apps://HOST/app/idID" from OS 7 on, otherwise
// "http://HOST/WebObjects/MZStore.woa/wa/viewSoftware?id=ID&mt=8"; HOST is the setting
// "store.host". Characters of the id other than letters, digits and "-._~" are
// percent-escaped, so an id can never change the link's host, path or query.
std::string getAppStoreLink(std::string_view storeId);

// A duration as text: hours and minutes (whole numbers) and seconds (with fraction) filled
// into the localized format "TimeFormat1" when the seconds exceed 9.999, else "TimeFormat2".
// A format with other conversions than two integers and one floating-point number, in that
// order, throws fnd::ResourceError naming the strings table and the key.
std::string getTimeFormatString(double seconds);

// The device identifier: the vendor identifier (upper case) when the device offers that
// operation, and none when it offers it but has no identifier; otherwise the SHA-1 text of
// the Wi-Fi address; without one, a new random UUID in lower case (not kept).
std::optional<std::string> getUUID();

// The Wi-Fi interface's hardware address as "%02X:%02X:%02X:%02X:%02X:%02X": the interface
// "en0" when there is one, otherwise the first wireless interface by name (one with a
// "wireless" or "phy80211" entry). At each failure a message goes to standard output,
// without a line end, and the result is none.
std::optional<std::string> getWifiMac();

// Where getWifiMac looks for network interfaces ("/sys/class/net"); tests set their own.
void setNetworkInterfaceRoot(std::filesystem::path root);

} // namespace Util
