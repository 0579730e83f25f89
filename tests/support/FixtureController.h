/*
 * Gives layout loader tests a controller whose own state shows what was done to it.
 * registerBindings hands the binder the outlet pointers and two counting callbacks, and the
 * loading and appearance methods append to one shared log, so a test can compare the order of
 * calls as a list of strings.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Binder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace testsupport {

// The controller of the layout loader's fixture screen (tests/fixtures/layouts): one outlet of
// each kind and both actions taken; it counts the actions and logs its loading and appearance
// calls in order.
class FixtureController : public ui::ViewController {
public:
    FixtureController() : ViewController("FixtureViewController") {}
    void registerBindings(ui::Binder& b) override
    {
        b.outlet("logoImg", logoImg);
        b.outlet("titleLabel", titleLabel);
        b.outlet("playBtn", playBtn);
        b.outlet("promoView", promoView);
        b.outlet("scrollView", scrollView);
        b.outlet("busyIndicator", busyIndicator);
        b.outlet("titleBar", titleBar);
        // The callbacks capture this, so the controller must outlive anything that can still call
        // them.
        b.action("playBtnClicked", [this] { ++plays; });
        b.action("promoViewClicked", [this] { ++promos; });
        // Logged after the registrations, so the entry means that the binder has been given all of
        // them.
        log.push_back("bindings");
    }
    // titleLabel stands for the outlets as a group: the entry tells whether that pointer was
    // already set when the view loaded.
    void viewDidLoad() override { log.push_back(titleLabel ? "viewDidLoad with outlets" : "viewDidLoad without outlets"); }
    // The flag is dropped here and in the three methods below, so the log reads the same for
    // either value.
    void viewWillAppear(bool) override { log.push_back("willAppear"); }
    void viewDidAppear(bool) override { log.push_back("didAppear"); }
    void viewWillDisappear(bool) override { log.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { log.push_back("didDisappear"); }

    std::shared_ptr<ui::ImageView> logoImg;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> playBtn;
    std::shared_ptr<ui::Control> promoView;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::ActivityIndicatorView> busyIndicator;
    std::shared_ptr<ui::NavigationItem> titleBar;
    int plays = 0;
    int promos = 0;
    std::vector<std::string> log;
};

} // namespace testsupport
