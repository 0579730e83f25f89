#include "platform/ui/LayoutClasses.h"

#include <nlohmann/json.hpp>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace ui::layout {

namespace {

using Json = nlohmann::json;

template <class T>
Property prop(const char* key, void (*apply)(T&, const Json&))
{
    return {key, [apply](View& view, const Json& value) { apply(static_cast<T&>(view), value); }};
}

const std::vector<Property> kViewProperties = {
    prop<View>("backgroundColor", [](View& v, const Json& j) { v.setBackgroundColor(color(j)); }),
    prop<View>("alpha", [](View& v, const Json& j) { v.setAlpha(static_cast<float>(number(j))); }),
    prop<View>("hidden", [](View& v, const Json& j) { v.setHidden(boolean(j)); }),
    prop<View>("userInteractionEnabled", [](View& v, const Json& j) { v.setUserInteractionEnabled(boolean(j)); }),
    prop<View>("clipsToBounds", [](View& v, const Json& j) { v.setClipsToBounds(boolean(j)); }),
    prop<View>("tag", [](View& v, const Json& j) { v.setTag(integer(j)); }),
    prop<View>("name", [](View& v, const Json& j) { v.setName(string(j)); }),
};

const std::vector<Property> kLabelProperties = {
    prop<Label>("text", [](Label& v, const Json& j) { v.setText(text(j)); }),
    prop<Label>("font", [](Label& v, const Json& j) { v.setFont(font(j)); }),
    prop<Label>("textColor", [](Label& v, const Json& j) { v.setTextColor(color(j)); }),
    prop<Label>("textAlignment",
                [](Label& v, const Json& j) {
                    v.setTextAlignment(choice<TextAlignment>(
                        j, {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}}));
                }),
    prop<Label>("baselineAdjustment",
                [](Label& v, const Json& j) {
                    v.setBaselineAdjustment(choice<BaselineAdjustment>(j, {{"alignBaselines", BaselineAdjustment::AlignBaselines},
                                                                          {"alignCenters", BaselineAdjustment::AlignCenters},
                                                                          {"none", BaselineAdjustment::None}}));
                }),
    prop<Label>("shadowColor", [](Label& v, const Json& j) { v.setShadowColor(color(j)); }),
    prop<Label>("shadowOffset", [](Label& v, const Json& j) { v.setShadowOffset(size(j)); }),
    prop<Label>("numberOfLines",
                [](Label& v, const Json& j) {
                    const int lines = integer(j);
                    if (lines < 0) throw ValueError("a number of lines below 0");
                    v.setNumberOfLines(lines);
                }),
};

const std::vector<Property> kImageViewProperties = {
    prop<ImageView>("image", [](ImageView& v, const Json& j) { v.setImage(image(j)); }),
    prop<ImageView>("contentMode",
                    [](ImageView& v, const Json& j) {
                        v.setContentMode(choice<ContentMode>(
                            j, {{"scaleToFill", ContentMode::ScaleToFill}, {"aspectFit", ContentMode::ScaleAspectFit}}));
                    }),
};

const std::vector<Property> kControlProperties = {
    prop<Control>("enabled", [](Control& v, const Json& j) { v.setEnabled(boolean(j)); }),
    prop<Control>("selected", [](Control& v, const Json& j) { v.setSelected(boolean(j)); }),
};

template <ControlState S>
void buttonTitle(Button& b, const Json& j) { b.setTitle(text(j), S); }
template <ControlState S>
void buttonTitleColor(Button& b, const Json& j) { b.setTitleColor(color(j), S); }
template <ControlState S>
void buttonImage(Button& b, const Json& j) { b.setImage(image(j), S); }
template <ControlState S>
void buttonBackground(Button& b, const Json& j) { b.setBackgroundImage(image(j), S); }

const std::vector<Property> kButtonProperties = {
    prop<Button>("title", buttonTitle<ControlState::Normal>),
    prop<Button>("highlightedTitle", buttonTitle<ControlState::Highlighted>),
    prop<Button>("selectedTitle", buttonTitle<ControlState::Selected>),
    prop<Button>("disabledTitle", buttonTitle<ControlState::Disabled>),
    prop<Button>("titleColor", buttonTitleColor<ControlState::Normal>),
    prop<Button>("highlightedTitleColor", buttonTitleColor<ControlState::Highlighted>),
    prop<Button>("selectedTitleColor", buttonTitleColor<ControlState::Selected>),
    prop<Button>("disabledTitleColor", buttonTitleColor<ControlState::Disabled>),
    prop<Button>("image", buttonImage<ControlState::Normal>),
    prop<Button>("highlightedImage", buttonImage<ControlState::Highlighted>),
    prop<Button>("selectedImage", buttonImage<ControlState::Selected>),
    prop<Button>("disabledImage", buttonImage<ControlState::Disabled>),
    prop<Button>("backgroundImage", buttonBackground<ControlState::Normal>),
    prop<Button>("highlightedBackgroundImage", buttonBackground<ControlState::Highlighted>),
    prop<Button>("selectedBackgroundImage", buttonBackground<ControlState::Selected>),
    prop<Button>("disabledBackgroundImage", buttonBackground<ControlState::Disabled>),
    prop<Button>("font", [](Button& v, const Json& j) { v.titleLabel()->setFont(font(j)); }),
    prop<Button>("showsTouchWhenHighlighted", [](Button& v, const Json& j) { v.setShowsTouchWhenHighlighted(boolean(j)); }),
};

const std::vector<Property> kScrollViewProperties = {
    prop<ScrollView>("contentSize", [](ScrollView& v, const Json& j) { v.setContentSize(size(j)); }),
    prop<ScrollView>("scrollEnabled", [](ScrollView& v, const Json& j) { v.setScrollEnabled(boolean(j)); }),
};

const std::vector<Property> kActivityProperties = {
    prop<ActivityIndicatorView>("style",
                                [](ActivityIndicatorView& v, const Json& j) {
                                    v.setStyle(choice<ActivityIndicatorStyle>(j, {{"whiteLarge", ActivityIndicatorStyle::WhiteLarge},
                                                                                  {"white", ActivityIndicatorStyle::White},
                                                                                  {"gray", ActivityIndicatorStyle::Gray}}));
                                }),
    prop<ActivityIndicatorView>("hidesWhenStopped", [](ActivityIndicatorView& v, const Json& j) { v.setHidesWhenStopped(boolean(j)); }),
    prop<ActivityIndicatorView>("animating",
                                [](ActivityIndicatorView& v, const Json& j) {
                                    if (boolean(j)) v.startAnimating();
                                    else v.stopAnimating();
                                }),
};

const std::vector<Property> kNavigationBarProperties = {
    prop<NavigationBar>("tintColor", [](NavigationBar& v, const Json& j) { v.setTintColor(color(j)); }),
};

template <class T>
std::function<std::shared_ptr<View>()> maker()
{
    return [] { return std::static_pointer_cast<View>(std::make_shared<T>()); };
}

const std::vector<ClassInfo>& classes()
{
    static const std::vector<ClassInfo> all = {
        {"View", maker<View>(), {&kViewProperties}, false},
        {"Window", maker<Window>(), {&kViewProperties}, false},
        {"Label", maker<Label>(), {&kViewProperties, &kLabelProperties}, false},
        {"ImageView", maker<ImageView>(), {&kViewProperties, &kImageViewProperties}, false},
        {"Control", maker<Control>(), {&kViewProperties, &kControlProperties}, true},
        {"Button", maker<Button>(), {&kViewProperties, &kControlProperties, &kButtonProperties}, true},
        {"ScrollView", maker<ScrollView>(), {&kViewProperties, &kScrollViewProperties}, false},
        {"ActivityIndicatorView", maker<ActivityIndicatorView>(), {&kViewProperties, &kActivityProperties}, false},
        {"NavigationBar", maker<NavigationBar>(), {&kViewProperties, &kNavigationBarProperties}, false},
    };
    return all;
}

} // namespace

const ClassInfo* findClass(const std::string& name)
{
    for (const auto& info : classes())
        if (info.name == name) return &info;
    return nullptr;
}

std::string classNames()
{
    std::string all;
    for (const auto& info : classes()) all += (all.empty() ? "" : ", ") + info.name;
    return all;
}

} // namespace ui::layout
