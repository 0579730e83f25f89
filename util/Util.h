#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace media {
class Image;
}
namespace ui {
class Button;
struct Color;
} // namespace ui

// The device helpers of `Util`: stateless operations that every layer asks. Each answer is
// computed afresh from the current device and main screen (ui::Device, ui::Screen); nothing is
// cached. The game's parameters and the award row height reopen this namespace in their own
// folders.
namespace Util {

// The three kinds of device that sizes, layouts and game parameters depend on.
enum class DeviceKind { Tablet, TallPhone, OtherPhone };

// A tablet: the device answers the interface idiom and it is the pad idiom. A device that does
// not answer it is a phone.
bool isIPad();
// A tall phone: not a tablet, and the main screen is more than 480 points high.
bool isIPhone5();

// OS version tests on the device's version text. The prefix tests compare text: "7" and
// "10.0" match none of them. isOS7orHigher reads the leading number ("7" and "10.0" pass).
bool isOS4();
bool isOS5();
bool isOS6();
bool isOS7();
bool isOS7orHigher();

// The main screen's size in whole points (cut toward zero); 0 without a main screen.
int getFrameWidth();
int getFrameHeight();

// Tablet when isIPad, tall phone when isIPhone5, else other phone.
DeviceKind getDeviceKind();

// The picture of that file name (extension included) in the application's resources; null
// when there is none.
std::shared_ptr<media::Image> getImage(std::string_view name);

// A layout file name for this device: "-iPad" appended on a tablet, unchanged on phones (tall
// phones' "-568h" names are chosen by the caller).
std::string getNibName(std::string_view name);

// One title, or one title colour, for the states normal, highlighted, selected and disabled.
void setButtonTitle(ui::Button& button, const std::string& title);
void setButtonTitleColor(ui::Button& button, const ui::Color& color);
// Shrinks the title font of a button whose current title is longer than `maxChars` UTF-16
// units: the whole part of the present point size, less one point per unit over the limit, at
// least 10 points. Each call starts from the font the button has then.
void adjustButtonFontSize(ui::Button& button, int maxChars);
// setButtonTitle, then adjustButtonFontSize with the same limit.
void setButtonTitleAndAdjustFontSize(ui::Button& button, const std::string& title, int maxChars);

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
