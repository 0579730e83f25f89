/*
 * Fetches a page over one connection at a time, parses it and draws the part scrolled into view.
 * loadRequest starts a Load, which gathers the body and ends in loadFinished or loadFailed; both
 * drop connection_, which isLoading reads, before the delegate hears of it. Layout happens on
 * demand in laidOutPage, which the height, the anchor lookup and the drawing go through. A new
 * page, scroll offset or opacity raises generation_ and marks the view for redrawing.
 */
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Touch.h"
#include "platform/web/PageBudget.h"

namespace ui {

// One load's connection delegate: gathers the body and hands the end to the view while the
// view lives. It holds no strong link to the view, so a view that goes away ends its load.
class WebView::Load : public fnd::URLConnectionDelegate {
public:
    explicit Load(std::weak_ptr<WebView> view) : view_(std::move(view)) {}

    // A further response on the same connection starts the body afresh instead of adding to the
    // earlier one's.
    void connectionDidReceiveResponse(fnd::URLConnection&, const fnd::URLResponse&) override { body_.clear(); }
    void connectionDidReceiveData(fnd::URLConnection&, const std::string& data) override { body_ += data; }
    void connectionDidFailWithError(fnd::URLConnection&, const fnd::URLError& error) override
    {
        if (auto view = view_.lock()) view->loadFailed(error);
    }
    void connectionDidFinishLoading(fnd::URLConnection&) override
    {
        if (auto view = view_.lock()) view->loadFinished(std::move(body_));
    }

private:
    std::weak_ptr<WebView> view_;
    std::string body_;
};

namespace {

std::string withoutFragment(const std::string& url) { return url.substr(0, url.find('#')); }

std::string fragmentOf(const std::string& url)
{
    const auto hash = url.find('#');
    return hash == std::string::npos ? std::string() : url.substr(hash + 1);
}

// A straight-alpha pixel laid over white.
std::uint32_t overWhite(std::uint32_t pixel)
{
    const std::uint32_t a = pixel >> 24;
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = (pixel >> shift) & 0xFF;
        // Adding 127 before dividing rounds to the nearest: black at alpha 128 gives (0 + 255 *
        // 127 + 127) / 255 = 127, and alpha 0 gives 255, plain white.
        out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

} // namespace

WebView::WebView() = default;

WebView::WebView(const Rect& frame) : View(frame) {}

WebView::~WebView()
{
    if (connection_) connection_->cancel();
}

void WebView::loadRequest(fnd::URLRequest request)
{
    if (connection_) connection_->cancel();
    request_ = request;
    fnd::URLRequest sent = std::move(request);
    // request_ keeps the fragment, which loadFinished needs to find the anchor.
    sent.url = withoutFragment(sent.url);
    // The previous connection is cancelled, so its delegate tells nothing more.
    connection_ = fnd::URLConnection::start(std::move(sent), std::make_shared<Load>(weakAs<WebView>()));
    if (auto listener = delegate()) listener->webViewDidStartLoad(*this);
}

void WebView::loadFinished(std::string body)
{
    // Checked before HtmlPage gets the body; a refused page leaves the page, text and scroll
    // offset of the one before.
    if (const auto problem = web::pageOverLimits(body)) {
        fnd::log("WebView: page refused: " + *problem + ": " + withoutFragment(request_.url));
        loadFailed(fnd::URLError{kPageOverLimits, "the page is too large or too deeply nested to show: " + *problem});
        return;
    }
    connection_.reset();
    pageText_ = std::move(body);
    page_ = std::make_unique<web::HtmlPage>(pageText_);
    scrollOffset_ = 0;
    ++generation_;
    setNeedsDisplay();
    const std::string anchor = fragmentOf(request_.url);
    if (!anchor.empty()) {
        // The anchor's offset is read from a page laid out for the current width; setScrollOffset
        // then holds an anchor near the end to the largest offset.
        if (const auto* page = laidOutPage()) {
            if (const auto offset = page->anchorOffset(anchor)) setScrollOffset(static_cast<float>(*offset));
        }
    }
    if (auto listener = delegate()) listener->webViewDidFinishLoad(*this);
}

void WebView::loadFailed(const fnd::URLError& error)
{
    connection_.reset();
    if (auto listener = delegate()) listener->webViewDidFailLoadWithError(*this, error);
}

std::string WebView::textContent() const { return page_ ? page_->text() : std::string(); }

void WebView::setOpaque(bool opaque)
{
    if (opaque == opaque_) return;
    opaque_ = opaque;
    ++generation_;
    setNeedsDisplay();
}

const web::HtmlPage* WebView::laidOutPage() const
{
    if (!page_) return nullptr;
    // Run on each use, so a changed width is picked up without a resize hook; part points are
    // dropped, 320.7 laying out as 320.
    page_->layout(static_cast<int>(std::floor(bounds().size.width)));
    return page_.get();
}

float WebView::contentHeight() const
{
    const auto* page = laidOutPage();
    return page ? static_cast<float>(page->contentHeight()) : 0.0f;
}

// Kept at 0 for a 300-point page in a 480-point view, since std::clamp needs an upper bound no
// lower than its lower one.
float WebView::largestScrollOffset() const { return std::max(0.0f, contentHeight() - bounds().size.height); }

void WebView::setScrollOffset(float offset)
{
    // NaN and infinities count as 0; with a 1000-point page in a 480-point view, 600 becomes 520.
    const float clamped = std::clamp(std::isfinite(offset) ? offset : 0.0f, 0.0f, largestScrollOffset());
    if (clamped == scrollOffset_) return;
    scrollOffset_ = clamped;
    ++generation_;
    setNeedsDisplay();
}

web::Picture WebView::drawPage(float pixelsPerPoint) const
{
    const int width = static_cast<int>(std::floor(bounds().size.width));
    const int height = static_cast<int>(std::floor(bounds().size.height));
    web::Picture picture;
    if (const auto* page = laidOutPage()) {
        picture = page->draw(width, height, scrollOffset_, pixelsPerPoint);
    } else if (width > 0 && height > 0 && pixelsPerPoint > 0) {
        // Sizes round up so that a part pixel is still covered: 101 points at 1.5 make 152 pixels.
        // The zero pixels are transparent and turn white below when the view is opaque.
        picture.width = static_cast<int>(std::ceil(width * pixelsPerPoint));
        picture.height = static_cast<int>(std::ceil(height * pixelsPerPoint));
        picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    }
    if (opaque_) std::transform(picture.pixels.begin(), picture.pixels.end(), picture.pixels.begin(), overWhite);
    return picture;
}

void WebView::touchesBegan(const Touch&) {}

void WebView::touchesMoved(const Touch& touch)
{
    const float moved = touch.locationInView(this).y - touch.previousLocationInView(this).y;
    // A finger moving down 10 points lowers the offset by 10, so the page follows it.
    setScrollOffset(scrollOffset_ - moved);
}

void WebView::touchesEnded(const Touch&) {}

void WebView::drawContent(Canvas& canvas) const
{
    const web::Picture picture = drawPage(canvas.pixelsPerPoint());
    if (!picture.empty()) canvas.drawPixels(picture, bounds());
}

void WebView::describeForDriver(nlohmann::json& out) const
{
    View::describeForDriver(out);
    out["url"] = request_.url;
    out["loading"] = isLoading();
    out["scrollOffset"] = scrollOffset_;
    out["text"] = textContent();
}

} // namespace ui
