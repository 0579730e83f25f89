/*
 * Condenses what a window would look like into one 64-bit number, so two moments can be compared
 * without drawing. The walk visits the tree depth first and feeds geometry, colours and
 * class-specific looks into a running hash; order matters, so reordered siblings give another
 * value. Time enters through the progress of running transitions. Addresses of views and pictures
 * are hashed as well, so values are comparable only within one run of the process.
 */
#include "platform/backend/sdl/FrameSignature.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Transition.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace sdl {

namespace {

// FNV-1a over the bytes of what is added.
class Digest {
public:
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001B3ull;
        }
    }
    template <class T>
    void add(const T& plain)
    {
        // Hashing raw bytes needs a type without hidden ownership. Trivially copyable types may
        // still contain padding, whose bytes are unspecified, so such structs have to be added by
        // field.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&plain, sizeof plain);
    }
    void text(std::string_view text)
    {
        // The length goes first to keep neighbouring texts apart: "ab" then "c" would otherwise
        // feed the same bytes as "a" then "bc".
        add(text.size());
        bytes(text.data(), text.size());
    }
    void color(const ui::Color& c) { add(c); }
    // A picture is told by its address, not its pixels, which keeps this cheap; a null picture
    // hashes as a null address.
    void image(const std::shared_ptr<media::Image>& image) { add(static_cast<const void*>(image.get())); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

void addLabelLooks(Digest& d, const ui::Label& label)
{
    d.text(label.text());
    d.add(label.font().bold); // field by field: the struct has padding
    d.add(label.font().size);
    d.color(label.textColor());
    d.add(label.textAlignment());
    d.add(label.numberOfLines());
    d.color(label.shadowColor());
    d.add(label.shadowOffset());
}

void addView(Digest& d, const ui::View& view, double now)
{
    d.add(static_cast<const void*>(&view));
    const float alpha = view.presentationAlpha();
    // A hidden or fully transparent view leaves just its address and a marker. Its subviews are
    // skipped, so changes beneath it do not ask for a new frame.
    if (view.isHidden() || alpha <= 0) {
        d.add('-');
        return;
    }
    d.add(alpha);
    // Presentation values follow a running animation, so the digest changes as the view moves even
    // when its model values stand still.
    d.add(view.presentationCenter());
    d.add(view.presentationTransform());
    d.add(view.transform());
    d.add(view.bounds());
    d.color(view.backgroundColor());
    d.add(view.clipsToBounds());

    // The first matching class wins, so a type derived from another one listed here would have to
    // be tested before its base.
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        addLabelLooks(d, *label);
    } else if (const auto* image = dynamic_cast<const ui::ImageView*>(&view)) {
        d.image(image->image());
        d.add(image->contentMode());
    } else if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        const ui::ControlState state = button->state();
        d.add(state);
        d.text(button->currentTitle());
        d.color(button->currentTitleColor());
        d.image(button->currentImage());
        d.image(button->currentBackgroundImage());
        // What the looks of the present state are told apart from.
        d.image(button->imageForState(ui::ControlState::Normal));
        d.image(button->backgroundImageForState(ui::ControlState::Normal));
        d.color(button->titleColorForState(ui::ControlState::Normal));
        d.color(button->titleColorForState(ui::ControlState::Disabled));
        d.add(button->showsTouchWhenHighlighted());
        addLabelLooks(d, *button->titleLabel());
    } else if (const auto* spinner = dynamic_cast<const ui::ActivityIndicatorView*>(&view)) {
        d.add(spinner->isAnimating());
        d.add(spinner->style());
    } else if (const auto* bar = dynamic_cast<const ui::NavigationBar*>(&view)) {
        // Whether a tint is set is hashed ahead of its value, so an unset tint differs from any
        // set one.
        d.add(bar->tintColor().has_value());
        if (bar->tintColor()) d.color(*bar->tintColor());
        d.add(bar->isLeftItemPressed());
        d.add(bar->leftItemFrame());
        if (const auto item = bar->topItem()) {
            d.text(item->title());
            if (const auto& left = item->leftBarButtonItem()) {
                d.text(left->title());
                d.add(left->tintColor().has_value());
                if (left->tintColor()) d.color(*left->tintColor());
            }
        }
    } else if (const auto* web = dynamic_cast<const ui::WebView*>(&view)) {
        // A page that arrives or scrolls changes the picture.
        d.add(web->drawingGeneration());
    }

    const ui::RunningTransition* transition = view.runningTransition();
    d.add(static_cast<const void*>(transition));
    if (transition) {
        // Progress depends on the time passed in, so a running transition changes the digest from
        // frame to frame. The outgoing subviews are walked as well, since they are no longer among
        // the current ones.
        d.add(transition->progress(now));
        for (const auto& old : transition->oldSubviews) addView(d, *old, now);
    }
    // The count fixes the shape of the tree. A holding B reads as 1, A, 1, B, 0, while A and B
    // side by side read as 2, A, 0, B, 0.
    d.add(view.subviews().size());
    for (const auto& subview : view.subviews()) addView(d, *subview, now);
}

} // namespace

std::uint64_t frameSignature(const ui::Window& window, double now)
{
    Digest d;
    addView(d, window, now);
    return d.value();
}

} // namespace sdl
