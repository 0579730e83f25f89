/*
 * Checks the generated picture files against names and sizes written out here. expectedPictures
 * gives the 2x sizes, and expectedImages turns them into the full list of files, which the
 * manifest must match as well. The other tests decode the PNGs with cairo and look at raw pixels:
 * their alpha, the bounds of the visible part, or the whole buffer to tell two pictures apart.
 * They assert the surface's status first, because a failed load has no pixels to read.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const std::filesystem::path imagesFolder = std::filesystem::path(TAVRO_GENERATED_RESOURCES) / "images";

// First part of the theme icons' names; each word has 20 icons, numbered from 00.
const char* const themeWords[] = {"things", "sports", "emoticons", "halloween"};

std::string iconName(std::string_view word, int index)
{
    // The view need not end in a terminator, so its length is passed along. "things" with 7 gives
    // "things07.png".
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%02d.png", int(word.size()), word.data(), index);
    return name;
}

// The application icon at the desktop icon theme's sizes: the window and the installed
// desktop entry use them.
constexpr int appIconSizes[] = {16, 32, 48, 64, 128, 256};

std::string appIconName(int size) { return "icon-" + std::to_string(size) + ".png"; }

// The 2x file of a picture: "name@2x.png", the scale before a device modifier ("name@2x~ipad.png").
std::string file2x(std::string_view name)
{
    const std::size_t end = name.rfind('.');
    const std::size_t tilde = name.rfind('~', end);
    const std::size_t at = tilde == std::string_view::npos ? end : tilde;
    return std::string(name.substr(0, at)) + "@2x" + std::string(name.substr(at));
}

// Every picture the screens, layouts and game load by name, with the pixel size of its 2x file.
std::map<std::string, std::pair<int, int>> expectedPictures()
{
    std::map<std::string, std::pair<int, int>> images;
    for (const char* word : themeWords)
        for (int i = 0; i < 20; ++i)
            images[iconName(word, i)] = {80, 80};
    for (const char* ad : {"tavro", "tavrolite", "glimble", "glimblelite", "orbisk", "orbiskhd", "orbisklite",
                           "pondra", "zestmo", "zestmolite", "crumbo", "crumbohd", "lumiq", "trivoo",
                           "trivoolite", "blipzo", "blipzohd"}) {
        images[std::string(ad) + "_ad.png"] = {600, 96};        // 300 x 48 points on phones
        images[std::string(ad) + "_ad~ipad.png"] = {1456, 132}; // 728 x 66 points on tablets
    }
    for (int i = 0; i < 5; ++i)
        images["button0" + std::to_string(i) + ".png"] = {120, 120};
    for (int i = 0; i < 4; ++i)
        images["theme" + std::to_string(i) + ".png"] = {280, 280};
    // Like the sizes above, these are even in both directions, so that halving them for the 1x
    // files loses nothing.
    const std::pair<const char*, std::pair<int, int>> fixed[] = {
        {"tilebg0.png", {80, 80}},           {"tilebg1.png", {80, 80}},
        {"tileframe.png", {80, 80}},         {"AppFinder.png", {104, 104}},
        {"award_incomplete.png", {120, 120}}, {"background.png", {640, 1136}},
        {"background-iPad.png", {1536, 2048}}, {"title.png", {560, 180}},
        {"lock.png", {80, 80}},              {"balloon.png", {400, 160}},
        {"promo.png", {560, 640}},           {"promo2.png", {488, 300}},
        {"panel.png", {560, 560}},
        {"sound_on.png", {88, 88}},          {"sound_off.png", {88, 88}},
        {"pause.png", {88, 88}},             {"menu_button.png", {440, 96}},
        {"menu_button_pressed.png", {440, 96}},
        {"social_login_button.png", {436, 92}},
    };
    for (const auto& [name, size] : fixed)
        images[name] = size;
    return images;
}

// Every file: each picture at 1x under its own name and at 2x, and the application icon at
// each of its sizes.
std::map<std::string, std::pair<int, int>> expectedImages()
{
    std::map<std::string, std::pair<int, int>> files;
    for (const auto& [name, size] : expectedPictures()) {
        files[name] = {size.first / 2, size.second / 2};
        files[file2x(name)] = size;
    }
    // The icon sizes are real pixels with no 2x partner, which is why they are added here and not
    // in expectedPictures.
    for (int size : appIconSizes)
        files[appIconName(size)] = {size, size};
    return files;
}

// Cairo's create functions return an error surface instead of null, and destroying one is allowed,
// so a Surface can hold a failed load until the test has checked its status.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The picture as premultiplied ARGB32; an opaque picture (stored without alpha) gets alpha 255.
Surface loadPng(const std::string& name)
{
    Surface png(cairo_image_surface_create_from_png((imagesFolder / name).c_str()));
    // A failed load goes back as it is, for the caller to check, and so does a picture that
    // already has alpha. Only RGB24 needs the copy below: its top byte is unused, so alphaAt could
    // not rely on it.
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_format(png.get()) != CAIRO_FORMAT_RGB24)
        return png;
    Surface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(png.get()),
                                            cairo_image_surface_get_height(png.get())));
    cairo_t* cr = cairo_create(argb.get());
    cairo_set_source_surface(cr, png.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo asks for a flush before the pixels are read directly.
    cairo_surface_flush(argb.get());
    return argb;
}

// The colour type in a PNG file's header: 2 for RGB, 6 for RGBA.
int pngColourType(const std::string& name)
{
    std::ifstream file(imagesFolder / name, std::ios::binary);
    // The colour type is byte 25: 8 bytes of signature, 8 of chunk length and type, 4 each of
    // width and height, and 1 of bit depth come before it. A missing or shorter file fails the
    // read and gives -1, which matches neither expected type.
    char header[26] = {};
    file.read(header, sizeof header);
    return file ? static_cast<unsigned char>(header[25]) : -1;
}

std::uint8_t alphaAt(cairo_surface_t* s, int x, int y)
{
    // Rows are found by the stride, in bytes. A pixel is one 32-bit number in the machine's byte
    // order with alpha on top, so the shift is right on any platform. x and y must lie inside the
    // picture.
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
}

// Bounds of the pixels that are at least half opaque: (left, top, right, bottom), exclusive.
struct Extent {
    int left, top, right, bottom;
};

Extent opaqueExtent(cairo_surface_t* s)
{
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Starts inside out, so the first pixel found sets all four sides: one at (3, 5) gives (3, 5,
    // 4, 6). With none found, left stays above right, which is how a blank picture shows.
    Extent e{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (alphaAt(s, x, y) >= 128) {
                e = {std::min(e.left, x), std::min(e.top, y), std::max(e.right, x + 1), std::max(e.bottom, y + 1)};
            }
    return e;
}

std::string pixelBytes(cairo_surface_t* s)
{
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(s));
    // ARGB32 rows have no padding, so two buffers of the same size are equal exactly when their
    // pixels are.
    return std::string(data, std::size_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s));
}

TEST(GeneratedImagesTest, EveryPictureDecodesWithItsSizeAndIsNotBlank)
{
    for (const auto& [name, size] : expectedImages()) {
        SCOPED_TRACE(name);
        Surface png = loadPng(name);
        ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(png.get()), size.first);
        EXPECT_EQ(cairo_image_surface_get_height(png.get()), size.second);
        Extent ink = opaqueExtent(png.get());
        // One pixel that is at least half opaque is enough to pass; a blank picture has left at
        // its width and right at 0.
        EXPECT_LT(ink.left, ink.right) << "fully transparent";
    }
}

// The game decodes a picture as it first draws it: opaque pictures, the large backgrounds among
// them, carry no alpha channel to decode; every other picture keeps its alpha.
TEST(GeneratedImagesTest, OpaquePicturesAreStoredWithoutAlphaAndTheOthersWithIt)
{
    for (const auto& [name, size] : expectedImages()) {
        SCOPED_TRACE(name);
        Surface png = loadPng(name);
        ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
        // Stays true for a file without alpha, since loadPng fills in 255, and also for one whose
        // alpha channel is 255 throughout. The second kind then fails, because its colour type is
        // 6. The loops stop at the first pixel that is not opaque.
        bool everyPixelOpaque = true;
        for (int y = 0; y < size.second && everyPixelOpaque; ++y)
            for (int x = 0; x < size.first && everyPixelOpaque; ++x) everyPixelOpaque = alphaAt(png.get(), x, y) == 255;
        EXPECT_EQ(pngColourType(name), everyPixelOpaque ? 2 : 6);
    }
    EXPECT_EQ(pngColourType("background-iPad.png"), 2) << "the largest picture is opaque";
}

TEST(GeneratedImagesTest, ManifestListsEveryPictureWithItsSizeOnce)
{
    std::ifstream manifest(imagesFolder / "manifest.txt");
    ASSERT_TRUE(manifest) << "no manifest.txt in " << imagesFolder;
    std::map<std::string, std::pair<int, int>> listed;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string name;
        int w = 0, h = 0;
        // The fields are split at white space, so a name cannot contain a space; anything after
        // the height is ignored.
        ASSERT_TRUE(fields >> name >> w >> h) << "malformed line: " << line;
        // emplace reports a name that is already there; the comparison below could not, as the map
        // holds it once.
        EXPECT_TRUE(listed.emplace(name, std::make_pair(w, h)).second) << "listed twice: " << name;
    }
    // Comparing whole maps catches a missing file, an extra one and a wrong size alike.
    EXPECT_EQ(listed, expectedImages());
}

// The 1x file is drawn at its own size, not a copy of the 2x one: the same picture, its ink
// over the same part of its square.
TEST(GeneratedImagesTest, OneXFilesShowTheTwoXPictureAtHalfTheSize)
{
    // Takes expectedPictures, because the application icons have no 2x file to compare with.
    for (const auto& [name, size] : expectedPictures()) {
        SCOPED_TRACE(name);
        Surface small = loadPng(name);
        Surface large = loadPng(file2x(name));
        ASSERT_EQ(cairo_surface_status(small.get()), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_surface_status(large.get()), CAIRO_STATUS_SUCCESS);
        const Extent a = opaqueExtent(small.get()), b = opaqueExtent(large.get());
        // Doubles each side of the 1x bounds and allows 4 pixels at the 2x scale, which is 2 at
        // 1x, for edges that round differently. A left side of 5 against 12 passes (10 and 12);
        // against 15 it fails.
        for (auto [half, full] : {std::pair{a.left, b.left}, {a.top, b.top}, {a.right, b.right}, {a.bottom, b.bottom}})
            EXPECT_NEAR(2 * half, full, 4);
    }
}

TEST(GeneratedImagesTest, ThemeIconsAreDistinctAndFillTheirTransparentSquare)
{
    for (const char* word : themeWords) {
        for (int scale : {1, 2}) {
            // Made anew for each word and scale, so an icon is compared only with the others of
            // its own set.
            std::set<std::string> seen;
            const int side = 40 * scale;
            for (int i = 0; i < 20; ++i) {
                std::string name = scale == 1 ? iconName(word, i) : file2x(iconName(word, i));
                SCOPED_TRACE(name);
                Surface png = loadPng(name);
                ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
                EXPECT_TRUE(seen.insert(pixelBytes(png.get())).second) << "same pixels as another icon of " << word;
                for (auto [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}})
                    EXPECT_EQ(alphaAt(png.get(), x, y), 0) << "corner " << x << "," << y << " not transparent";
                // The emoji covers most of the square along its longer side (about 85%).
                Extent ink = opaqueExtent(png.get());
                // The longer side counts, so a wide or a tall emoji passes: at least 30 of 40
                // pixels, or 60 of 80.
                EXPECT_GE(std::max(ink.right - ink.left, ink.bottom - ink.top), side * 3 / 4);
            }
        }
    }
}

TEST(GeneratedImagesTest, AppIconsFillTheirSquareUpToRoundedTransparentCorners)
{
    for (int size : appIconSizes) {
        SCOPED_TRACE(appIconName(size));
        Surface png = loadPng(appIconName(size));
        ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
        // Asserted because the corners and the middle are read at positions worked out from size.
        ASSERT_EQ(cairo_image_surface_get_width(png.get()), size);
        Extent ink = opaqueExtent(png.get());
        // The body leaves a margin of 1/32 of the side, as at 256 pixels.
        EXPECT_LE(ink.left, size / 16);
        // The limit of 1/16 is twice the margin, which leaves room for rounding at small sizes. At
        // 256 the ink must start by 16 and reach 240; at 16 it must start by 1 and reach 15.
        EXPECT_GE(ink.right, size - size / 16);
        EXPECT_LE(ink.top, size / 16);
        EXPECT_GE(ink.bottom, size - size / 16);
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(alphaAt(png.get(), x, y), 0) << "corner " << x << "," << y;
        EXPECT_EQ(alphaAt(png.get(), size / 2, size / 2), 255) << "opaque in the middle";
    }
}

TEST(GeneratedImagesTest, TileFrameIsOpenInsideAndTileBackgroundsDiffer)
{
    Surface frame = loadPng("tileframe@2x.png");
    ASSERT_EQ(cairo_surface_status(frame.get()), CAIRO_STATUS_SUCCESS);
    // The 2x frame is 80 pixels wide: (40, 40) is its middle and (20, 20) a quarter of the way in,
    // both open, while 3 pixels from the top or left edge lies on the solid border.
    EXPECT_EQ(alphaAt(frame.get(), 40, 40), 0);
    EXPECT_EQ(alphaAt(frame.get(), 20, 20), 0);
    EXPECT_EQ(alphaAt(frame.get(), 40, 3), 255);
    EXPECT_EQ(alphaAt(frame.get(), 3, 40), 255);
    Surface small = loadPng("tileframe.png");
    ASSERT_EQ(cairo_surface_status(small.get()), CAIRO_STATUS_SUCCESS);
    // The 1x frame is 40 pixels wide, so the middle moves to (20, 20) and the border is tested 1
    // pixel from the top.
    EXPECT_EQ(alphaAt(small.get(), 20, 20), 0);
    EXPECT_EQ(alphaAt(small.get(), 20, 1), 255);

    for (const char* suffix : {"", "@2x"}) {
        SCOPED_TRACE(suffix);
        Surface even = loadPng(std::string("tilebg0") + suffix + ".png");
        Surface odd = loadPng(std::string("tilebg1") + suffix + ".png");
        ASSERT_EQ(cairo_surface_status(even.get()), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_surface_status(odd.get()), CAIRO_STATUS_SUCCESS);
        // This point is inside both sizes: the middle of the 40-pixel file and a quarter of the
        // way into the 80-pixel one.
        EXPECT_EQ(alphaAt(even.get(), 20, 20), 255);
        EXPECT_NE(pixelBytes(even.get()), pixelBytes(odd.get()));
    }
}

} // namespace
