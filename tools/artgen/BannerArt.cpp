#include <string>
#include <string_view>

#include "tools/artgen/Art.h"
#include "tools/artgen/Icon.h"
#include "tools/artgen/Logo.h"
#include "tools/artgen/Random.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/Text.h"

namespace artgen {

namespace {

// One of the maker's products as its banner shows it.
struct Product {
    std::string_view file;
    std::string_view name;
    std::string_view edition;   // "", "Lite" or "HD"
    std::string_view tagline;
    std::string_view leftEmoji;
    std::string_view rightEmoji;
    unsigned from;              // background, left to right
    unsigned to;
};

// The game's own banners show its name as letter tiles; the others as text.
constexpr std::string_view gameName = "TAVRO";

constexpr Product products[] = {
    {"tavro_ad.png", gameName, "", "The full game", "🎃", "⚽", 0x1d3557, 0x2f80c8},
    {"tavrolite_ad.png", gameName, "Lite", "Match the tiles before time runs out", "😀", "🔑", 0x005f73,
     0x0a9396},
    {"glimble_ad.png", "Glimble", "", "Pop the glimmering gems", "💎", "✨", 0x5a189a, 0xb5179e},
    {"glimblelite_ad.png", "Glimble", "Lite", "Pop the glimmering gems for free", "💎", "✨", 0x7b2cbf,
     0xc77dff},
    {"orbisk_ad.png", "Orbisk", "", "Steer the planets into orbit", "🪐", "🚀", 0x0b1e4d, 0x3a0ca3},
    {"orbiskhd_ad.png", "Orbisk", "HD", "Every orbit in sharp detail", "🪐", "🌟", 0x03045e, 0x0077b6},
    {"orbisklite_ad.png", "Orbisk", "Lite", "The first galaxy is free", "🪐", "🌙", 0x240046, 0x5a189a},
    {"pondra_ad.png", "Pondra", "", "Grow a pond full of life", "🐸", "🪷", 0x0b6e4f, 0x52b788},
    {"zestmo_ad.png", "Zestmo", "", "Squeeze the fruit, beat the clock", "🍋", "🍊", 0xe85d04, 0xffba08},
    {"zestmolite_ad.png", "Zestmo", "Lite", "Squeeze the fruit for free", "🍋", "🍉", 0xf48c06, 0xffd60a},
    {"crumbo_ad.png", "Crumbo", "", "Bake, stack and crunch", "🍪", "🧁", 0x6f4518, 0xb08968},
    {"crumbohd_ad.png", "Crumbo", "HD", "Crunchier than ever in HD", "🍪", "🍩", 0x582f0e, 0x936639},
    {"lumiq_ad.png", "Lumiq", "", "Light up every room", "💡", "🏮", 0x22223b, 0x4a4e69},
    {"trivoo_ad.png", "Trivoo", "", "Trivia with a twist", "🎓", "🧠", 0x9d0208, 0xe85d75},
    {"trivoolite_ad.png", "Trivoo", "Lite", "A daily quiz for free", "🎓", "💬", 0xc1121f, 0xff8fa3},
    {"blipzo_ad.png", "Blipzo", "", "Retro arcade blips", "🕹️", "👾", 0x3a0ca3, 0xff006e},
    {"blipzohd_ad.png", "Blipzo", "HD", "Retro arcade, now in HD", "🎮", "👾", 0x4361ee, 0xf72585},
};

// A banner's picture size in pixels. The phone's banner is 300 x 48 points; the tablet's is
// 728 x 66 and has pictures of its own ("~ipad"), drawn for its wider frame rather than stretched.
struct BannerSize {
    int width;
    int height;
    const char* suffix;
};
constexpr BannerSize phoneBanner{600, 96, ""};
constexpr BannerSize tabletBanner{1456, 132, "~ipad"};

// Lengths below are those of the phone's banner; k scales them to the banner's height.
void drawBackground(cairo_t* cr, const Product& p, std::uint64_t seed, const BannerSize& size)
{
    const double bannerWidth = size.width, bannerHeight = size.height, k = bannerHeight / 96;
    Color from = rgb(p.from), to = rgb(p.to);
    setLinearGradient(cr, 0, 0, bannerWidth, 0, {{0.0, from}, {0.5, mix(from, to, 0.6)}, {1.0, to}});
    cairo_paint(cr);

    // Soft bubbles for texture, the same for every run of a product.
    Random random(seed);
    for (int i = 0; i < 14; ++i) {
        circle(cr, random.uniform(0, bannerWidth), random.uniform(0, bannerHeight), random.uniform(8, 40) * k);
        setColor(cr, withAlpha({1, 1, 1}, random.uniform(0.04, 0.1)));
        cairo_fill(cr);
    }
    setLinearGradient(cr, 0, 0, 0, bannerHeight * 0.5,
                      {{0.0, withAlpha({1, 1, 1}, 0.3)}, {1.0, withAlpha({1, 1, 1}, 0.0)}});
    cairo_rectangle(cr, 0, 0, bannerWidth, bannerHeight * 0.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, bannerHeight - 3 * k, bannerWidth, 3 * k);
    setColor(cr, withAlpha(darker(from, 0.5), 0.8));
    cairo_fill(cr);
}

// The edition label after the name: green "Lite", gold "HD".
void drawEdition(cairo_t* cr, std::string_view edition, double x, double cy, double k)
{
    drawEditionBadge(cr, edition, {x, cy - 20 * k, (edition.size() <= 2 ? 66.0 : 88.0) * k, 40 * k},
                     rgb(edition == "HD" ? 0xf2a516 : 0x38b000));
}

void drawName(cairo_t* cr, const Product& p, const Box& area, double k)
{
    double badgeWidth = (p.edition.empty() ? 0 : p.edition.size() <= 2 ? 66 : 88) * k;
    double badgeGap = (p.edition.empty() ? 0 : 10) * k;

    if (p.name == gameName) {
        double tilesWidth = area.h * 5 + area.h * 0.1 * 4;
        double total = tilesWidth + badgeGap + badgeWidth;
        Box tiles{area.cx() - total / 2, area.y, tilesWidth, area.h};
        drawLetterTiles(cr, gameName, tiles);
        if (!p.edition.empty())
            drawEdition(cr, p.edition, tiles.right() + badgeGap, area.cy(), k);
        return;
    }

    TextStyle style;
    style.maxSize = area.h * 1.15;
    style.fill = {1, 1, 1};
    style.fillBottom = rgb(0xfff1c1);
    style.outlineWidth = 3 * k;
    style.outline = darker(rgb(p.from), 0.55);
    style.shadow = withAlpha({0, 0, 0}, 0.35);
    style.shadowOffset = 3 * k;
    Box ink = measureText(cr, p.name, area, style);
    double total = ink.w + badgeGap + badgeWidth;
    Box nameBox{area.cx() - total / 2, area.y, ink.w, area.h};
    drawText(cr, p.name, nameBox, style);
    if (!p.edition.empty())
        drawEdition(cr, p.edition, nameBox.right() + badgeGap, area.cy(), k);
}

// The emblems at both ends, the name and the tagline below it in the middle; a wider banner
// gives the middle more room and the emblems keep their shape.
void drawBanner(Canvas& canvas, const Product& p, std::uint64_t seed, const BannerSize& size)
{
    cairo_t* cr = canvas.cr();
    const double k = size.height / 96.0, width = size.width;
    drawBackground(cr, p, seed, size);
    drawIcon(cr, p.leftEmoji, {34 * k, 12 * k, 72 * k, 72 * k});
    drawIcon(cr, p.rightEmoji, {width - 106 * k, 12 * k, 72 * k, 72 * k});
    drawName(cr, p, {120 * k, 8 * k, width - 240 * k, 50 * k}, k);

    TextStyle tagline;
    tagline.bold = true;
    tagline.maxSize = 19 * k;
    tagline.fill = {1, 1, 1};
    tagline.shadow = withAlpha({0, 0, 0}, 0.45);
    tagline.shadowOffset = 1.5 * k;
    drawText(cr, p.tagline, {120 * k, 64 * k, width - 240 * k, 22 * k}, tagline);
}

} // namespace

void makeBanners(ImageWriter& out)
{
    std::uint64_t seed = 1;
    for (const Product& p : products) {
        for (const BannerSize& size : {phoneBanner, tabletBanner}) {
            Canvas canvas(size.width, size.height);
            drawBanner(canvas, p, seed, size);
            const std::string_view file = p.file;
            const std::size_t dot = file.rfind('.');
            out.save(canvas, std::string(file.substr(0, dot)) + size.suffix + std::string(file.substr(dot)));
        }
        ++seed;
    }
}

} // namespace artgen
