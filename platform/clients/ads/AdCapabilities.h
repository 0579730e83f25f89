#pragma once

namespace ui {
class ViewController;
}

namespace ads {

// Every object an ad network hands out besides its banner views: the common type of the
// full-screen ads that an ad controller holds, told apart by their kind (dynamic_cast).
class AdObject {
public:
    virtual ~AdObject() = default;
};

// Optional operations of the ad networks' objects. A caller tests for them with dynamic_cast
// before it calls them.

// Loads an ad now (Greystripe's banner and full-screen ad).
class Fetching {
public:
    virtual ~Fetching() = default;
    virtual void fetch() = 0;
};

// Asks the ad server for an ad now (MobFox's video interstitial).
class AdRequesting {
public:
    virtual ~AdRequesting() = default;
    virtual void requestAd() = 0;
};

// Presents the loaded full-screen ad over the root controller; declines when none has loaded
// (AdMob's interstitial).
class RootPresenting {
public:
    virtual ~RootPresenting() = default;
    virtual void presentFromRootViewController(ui::ViewController& rootViewController) = 0;
};

// Displays the loaded full-screen ad from the controller; answers whether it did (Greystripe's
// full-screen ad).
class Displaying {
public:
    virtual ~Displaying() = default;
    virtual bool displayFromViewController(ui::ViewController& controller) = 0;
};

// The delegate setter, as far as a caller that lets go of the object uses it: the object
// forgets its delegate and sends it nothing more.
class DelegateSettable {
public:
    virtual ~DelegateSettable() = default;
    virtual void clearDelegate() = 0;
};

} // namespace ads
