/*
 * Checks how a picture name is resolved to files on disk: one file per scale, device-specific
 * variants, caching, and the results for missing or damaged files. Each test writes small PNG
 * headers into an images folder registered with the main bundle, then asks for pictures by name
 * and looks at the file chosen for a scale. The bundle, the image cache and the device modifier
 * are shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"
#include "platform/media/Image.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Writes only the PNG signature and the header fields up to the interlace byte, 29 bytes without
// checksum or pixel data. That is enough for tests that look at names and sizes but never decode a
// picture.
void writePngHeader(const fs::path& file, unsigned width, unsigned height)
{
    // Binary mode keeps the line-end bytes of the signature untouched on platforms that translate
    // newlines.
    std::ofstream out(file, std::ios::binary);
    // PNG stores sizes with the highest byte first, so a width of 1456 (0x05B0) becomes 0, 0, 5,
    // 0xB0. The 13 is the length of the header data.
    const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  static_cast<unsigned char>(width >> 24), static_cast<unsigned char>(width >> 16),
                                  static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width),
                                  static_cast<unsigned char>(height >> 24), static_cast<unsigned char>(height >> 16),
                                  static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height),
                                  8, 6, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "images");
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(dir);
        // A picture cached by an earlier test would refer to a folder that is gone.
        media::Image::clearCache();
    }
    void TearDown() override
    {
        // The modifier is static and would otherwise change which files later tests get.
        media::Image::setDeviceModifier("");
        media::Image::clearCache();
        fnd::Bundle::main().reset();
    }
    testsupport::TempDir folder;
    // Initialised from folder, so folder has to be declared first.
    const fs::path& dir = folder.path();
};

TEST_F(ImageTest, FoundByBaseNameWithAFilePerScaleAndCached)
{
    writePngHeader(dir / "images" / "tilebg0.png", 75, 48);
    writePngHeader(dir / "images" / "tilebg0@2x.png", 150, 96);
    auto image = media::Image::named("tilebg0.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), "tilebg0.png");
    ASSERT_EQ(image->files().size(), 2u);
    EXPECT_FLOAT_EQ(image->width(), 75);
    EXPECT_FLOAT_EQ(image->height(), 48);
    // Compares pointers: a repeated request must return the same object, not an equal one.
    EXPECT_EQ(media::Image::named("tilebg0.png"), image);
    EXPECT_EQ(media::Image::named("tilebg0"), image); // ".png" by default
    // The 1x file up to a pixel a point, the 2x one above, fractional scales included.
    const std::pair<float, const char*> scales[] = {{0.5f, "tilebg0.png"}, {1.0f, "tilebg0.png"},
                                                    {1.3f, "tilebg0@2x.png"}, {2.0f, "tilebg0@2x.png"},
                                                    {3.0f, "tilebg0@2x.png"}};
    for (const auto& [scale, file] : scales) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(image->fileFor(scale).path.filename(), file);
    }
    EXPECT_EQ(image->fileFor(1).pixelWidth, 75);
    EXPECT_EQ(image->fileFor(2).pixelWidth, 150);
}

// A picture with one file only is drawn from it at every scale, its size in points from its
// own scale.
TEST_F(ImageTest, APictureWithOneFileServesEveryScale)
{
    writePngHeader(dir / "images" / "only1x.png", 40, 20);
    writePngHeader(dir / "images" / "only2x@2x.png", 40, 20);
    const auto small = media::Image::named("only1x.png");
    const auto large = media::Image::named("only2x.png");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_FLOAT_EQ(small->width(), 40);
    // The only file is 40 pixels wide at 2x, so the picture is 40 / 2 = 20 points wide, though no
    // file has the exact name asked for.
    EXPECT_FLOAT_EQ(large->width(), 20);
    for (float scale : {1.0f, 2.0f}) {
        EXPECT_EQ(small->fileFor(scale).path.filename(), "only1x.png");
        EXPECT_EQ(large->fileFor(scale).path.filename(), "only2x@2x.png");
    }
}

// A name that finds nothing, is empty or climbs out of the folder gives null, while a file that
// exists but cannot be read as a picture throws.
TEST_F(ImageTest, MissingPictureIsNullAndBrokenFileNamesTheFile)
{
    EXPECT_EQ(media::Image::named("nothing.png"), nullptr);
    EXPECT_EQ(media::Image::named(""), nullptr);
    EXPECT_EQ(media::Image::named("../images/x.png"), nullptr);
    // The temporary stream is closed at the end of the statement, so the contents are on disk
    // before the picture is requested.
    std::ofstream(dir / "images" / "broken.png") << "not a picture";
    try {
        media::Image::named("broken.png");
        FAIL() << "no error";
    } catch (const fnd::ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos);
    }
}

// A device's own file stands for the common one of the same scale where there is one; the
// scale comes before the modifier ("name@2x~ipad.png"); the name asked for stays the picture's
// name.
TEST_F(ImageTest, DeviceModifierPicksTheDevicesOwnFileOfEachScaleWhereThereIsOne)
{
    writePngHeader(dir / "images" / "banner.png", 300, 48);
    writePngHeader(dir / "images" / "banner@2x.png", 600, 96);
    writePngHeader(dir / "images" / "banner~ipad.png", 728, 66);
    writePngHeader(dir / "images" / "banner@2x~ipad.png", 1456, 132);
    writePngHeader(dir / "images" / "plain.png", 40, 40);
    writePngHeader(dir / "images" / "plain@2x.png", 80, 80);
    // This picture has a common 1x file but its 2x file only for one device, so the two scales
    // have to be resolved separately.
    writePngHeader(dir / "images" / "half@2x~ipad.png", 20, 20);
    writePngHeader(dir / "images" / "half.png", 30, 30);
    struct Case {
        const char* modifier;
        const char* name;
        float scale;
        const char* file;
    };
    // For half.png, "~ipad" gets half.png at 1 and half@2x~ipad.png at 2. "~iphone" has neither
    // its own file nor a common 2x one, so it falls back to half.png even at 2.
    const Case cases[] = {
        {"", "banner.png", 1, "banner.png"},           {"", "banner.png", 2, "banner@2x.png"},
        {"~iphone", "banner.png", 2, "banner@2x.png"}, {"~ipad", "banner.png", 1, "banner~ipad.png"},
        {"~ipad", "banner", 2, "banner@2x~ipad.png"},  {"~ipad", "plain.png", 1, "plain.png"},
        {"~ipad", "plain.png", 2, "plain@2x.png"},     {"~iphone", "plain.png", 1, "plain.png"},
        {"~ipad", "half.png", 1, "half.png"},          {"~ipad", "half.png", 2, "half@2x~ipad.png"},
        {"~iphone", "half.png", 2, "half.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.modifier) + " " + c.name + " at " + std::to_string(c.scale));
        // The cache is not cleared between cases, so a picture loaded under one modifier must not
        // be handed out under the next: banner.png is requested under three of them.
        media::Image::setDeviceModifier(c.modifier);
        const auto image = media::Image::named(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->fileFor(c.scale).path.filename(), c.file);
    }
    media::Image::setDeviceModifier("~ipad");
    // The size in points follows the device's file too: 728 from banner~ipad.png, not 300 from
    // banner.png.
    EXPECT_FLOAT_EQ(media::Image::named("banner.png")->width(), 728);
    EXPECT_EQ(media::Image::named("banner.png")->name(), "banner.png");
    EXPECT_EQ(media::Image::named("missing.png"), nullptr);
}

} // namespace
