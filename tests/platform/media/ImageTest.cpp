#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"
#include "platform/media/Image.h"

namespace {

namespace fs = std::filesystem;

void writePngHeader(const fs::path& file, unsigned width, unsigned height)
{
    std::ofstream out(file, std::ios::binary);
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
        dir = fs::temp_directory_path() / ("tavro-image-" + std::to_string(::getpid()));
        fs::create_directories(dir / "images");
        fnd::Bundle::main().reset();
        fnd::Bundle::main().addResourceDirectory(dir);
        media::Image::clearCache();
    }
    void TearDown() override
    {
        media::Image::setDeviceModifier("");
        media::Image::clearCache();
        fnd::Bundle::main().reset();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(ImageTest, FoundByNameWithPointSizeHalfThePixelSizeAndCached)
{
    writePngHeader(dir / "images" / "tilebg0.png", 150, 96);
    auto image = media::Image::named("tilebg0.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), "tilebg0.png");
    EXPECT_EQ(image->pixelWidth(), 150);
    EXPECT_FLOAT_EQ(image->width(), 75);
    EXPECT_FLOAT_EQ(image->height(), 48);
    EXPECT_EQ(media::Image::named("tilebg0.png"), image);
    EXPECT_EQ(media::Image::named("tilebg0"), image); // ".png" by default
}

TEST_F(ImageTest, MissingPictureIsNullAndBrokenFileNamesTheFile)
{
    EXPECT_EQ(media::Image::named("nothing.png"), nullptr);
    EXPECT_EQ(media::Image::named(""), nullptr);
    EXPECT_EQ(media::Image::named("../images/x.png"), nullptr);
    std::ofstream(dir / "images" / "broken.png") << "not a picture";
    try {
        media::Image::named("broken.png");
        FAIL() << "no error";
    } catch (const fnd::ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos);
    }
}

// A device's own picture stands for the common one of the same name where there is one; the
// name asked for stays the picture's name.
TEST_F(ImageTest, DeviceModifierPicksTheDevicesOwnPictureWhereThereIsOne)
{
    writePngHeader(dir / "images" / "banner.png", 600, 96);
    writePngHeader(dir / "images" / "banner~ipad.png", 1456, 132);
    writePngHeader(dir / "images" / "plain.png", 80, 80);
    struct Case {
        const char* modifier;
        const char* name;
        int pixelWidth;
    };
    const Case cases[] = {
        {"", "banner.png", 600},        {"~iphone", "banner.png", 600}, {"~ipad", "banner.png", 1456},
        {"~ipad", "banner", 1456},      {"~ipad", "plain.png", 80},     {"~iphone", "plain.png", 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.modifier) + " " + c.name);
        media::Image::setDeviceModifier(c.modifier);
        const auto image = media::Image::named(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth(), c.pixelWidth);
    }
    media::Image::setDeviceModifier("~ipad");
    EXPECT_EQ(media::Image::named("banner.png")->name(), "banner.png");
    EXPECT_EQ(media::Image::named("missing.png"), nullptr);
}

} // namespace
