// The web view's page build on arbitrary text: a page over the bounds is refused without
// building anything; any other is built, laid out, read and drawn. Nothing may crash, and no
// input may cost more time or memory than the bounds allow.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/web/HtmlPage.h"
#include "platform/web/PageBudget.h"

// fontconfig links its caches by offsets rather than pointers, which the leak checker cannot
// follow: what the font lookup keeps for the process is not a leak of the page build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const web::PageCost scanned = web::scanPageText(html);
    if (web::pageOverLimits(html)) return 0;
    // A page let through keeps to the bounds by both looks.
    const web::PageLimits limits;
    if (scanned.depth > limits.maxDepth || scanned.nodes > limits.maxNodes) __builtin_trap();

    web::HtmlPage page(html);
    page.layout(320);
    (void)page.contentHeight();
    (void)page.anchorOffset("top");
    (void)page.text();
    (void)page.draw(80, 60, 0, 1.0f);
    page.layout(120); // a new width lays the page out again
    (void)page.draw(40, 40, 10, 2.0f);
    return 0;
}
