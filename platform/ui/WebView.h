#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/URLConnection.h"
#include "platform/ui/View.h"
#include "platform/web/HtmlPage.h"

namespace ui {

class WebView;

// What a web view's owner hears of each load: its start, then its finish or its failure.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView& webView) {}
    virtual void webViewDidFinishLoad(WebView& webView) {}
    virtual void webViewDidFailLoadWithError(WebView& webView, const fnd::URLError& error) {}
};

// A web page inside a view. `loadRequest` fetches the address with fnd::URLConnection and
// tells the delegate at once that the load started; then, on the main thread, that it
// finished (any HTTP reply is a page, an error page too) or failed (no reply: refused,
// unreachable, timed out; or a page over the bounds of web::PageLimits, which is never laid
// out: error kPageOverLimits). A new load drops the one under way, which then tells nothing. The
// fragment of the address ("#name") is not sent; once the page is in, the view scrolls to the
// element of that id or name. The page is laid out for the view's width, scrolls with a
// finger dragged up and down, and is drawn by the backend through `drawPage`. The delegate is
// not owned.
class WebView : public View {
public:
    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    // The error code of a page refused for its size or nesting.
    static constexpr int kPageOverLimits = -1100;

    std::string className() const override { return "WebView"; }

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadRequest(fnd::URLRequest request);
    bool isLoading() const { return connection_ != nullptr; }
    // The latest load's request (the fragment included); empty before the first load.
    const fnd::URLRequest& request() const { return request_; }

    // The page shown, as it came (its bytes); empty before the first page. A failed load
    // leaves the page before it.
    const std::string& pageText() const { return pageText_; }
    // The page's text as a reader sees it, one block a line.
    std::string textContent() const;

    // An opaque view shows white where the page paints nothing; otherwise what lies behind.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);

    // How far the page is scrolled, in points: from 0 to the page's height less the view's.
    float scrollOffset() const { return scrollOffset_; }
    void setScrollOffset(float offset);
    // The page's height laid out for the view's width; 0 without a page.
    float contentHeight() const;

    // The drawing hook of the backends: the page as it shows in the view now (from the scroll
    // offset down, the bounds' size) at `pixelsPerPoint` pixels a point of the view's own
    // coordinates. Empty for a view without size.
    web::Picture drawPage(float pixelsPerPoint) const;
    // Changes whenever what drawPage gives changes for the same size and scale (new page,
    // scroll, opacity), so a backend may keep its last drawing until then.
    std::uint64_t drawingGeneration() const { return generation_; }

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;

    void drawContent(Canvas& canvas) const override;
    void describeForDriver(nlohmann::json& out) const override;

private:
    class Load;

    void loadFinished(std::string body);
    void loadFailed(const fnd::URLError& error);
    const web::HtmlPage* laidOutPage() const;
    float largestScrollOffset() const;

    std::weak_ptr<WebViewDelegate> delegate_;
    fnd::URLRequest request_;
    std::shared_ptr<fnd::URLConnection> connection_;
    std::string pageText_;
    std::unique_ptr<web::HtmlPage> page_;
    bool opaque_ = true;
    float scrollOffset_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace ui
