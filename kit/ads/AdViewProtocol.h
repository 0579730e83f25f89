#pragma once

#include <string>

namespace kit {

// What an ad controller asks of its subclass. The controller asks all three without testing
// for them, so a subclass answers every one.
class AdViewProtocol {
public:
    virtual ~AdViewProtocol() = default;
    // The AdMob ad unit id.
    virtual std::string AdMobAdUnitID() = 0;
    // The MobFox publisher id.
    virtual std::string MobFoxAppID() = 0;
    // The in-house banner's exclude key: the key of the application's own rows.
    virtual std::string MyAdsExcludeID() = 0;
};

} // namespace kit
