/*
 * Turns finished canvases into PNG files and records each one for the manifest. Saving checks that
 * the canvas matches the active scale, derives the file name, claims it, encodes the pixels and
 * then adds the entry. A scale scope changes the writer's naming and the drawing scale together,
 * so a canvas has to be created and saved under the same scale. Failures surface as exceptions:
 * logic errors for misuse, runtime errors for files that cannot be written.
 */
#include "tools/artgen/ImageWriter.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

namespace {

bool everyPixelOpaque(const Canvas& canvas)
{
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    int stride = cairo_image_surface_get_stride(canvas.surface());
    for (int y = 0; y < canvas.pixelHeight(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.pixelWidth(); ++x)
            if ((row[x] >> 24) != 0xff)
                return false;
    }
    return true;
}

// Straight-alpha RGBA bytes of a premultiplied ARGB32 picture, or RGB bytes without alpha.
std::vector<png_byte> pixelBytes(const Canvas& canvas, bool withAlpha)
{
    const std::size_t channels = withAlpha ? 4 : 3;
    std::vector<png_byte> bytes(std::size_t(canvas.pixelWidth()) * canvas.pixelHeight() * channels);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    int stride = cairo_image_surface_get_stride(canvas.surface());
    png_byte* out = bytes.data();
    for (int y = 0; y < canvas.pixelHeight(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.pixelWidth(); ++x) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24;
            // Undoes the premultiplication, with a / 2 added to round to nearest: component 64 at
            // alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover and would
            // divide by zero, so it yields 0.
            auto straight = [a](unsigned c) { return png_byte(a == 0 ? 0 : (c * 255 + a / 2) / a); };
            *out++ = straight((p >> 16) & 0xff);
            *out++ = straight((p >> 8) & 0xff);
            *out++ = straight(p & 0xff);
            if (withAlpha)
                *out++ = png_byte(a);
        }
    }
    return bytes;
}

// Writes an 8-bit PNG with no time stamp, so every run writes the same bytes. The game decodes
// its pictures as it first draws them, so the files are made quick to decode: an opaque picture
// (a background) has no alpha channel, and rows are filtered only by the two filters that are
// cheap to undo (the tablet background decodes in well under half the time of libpng's default
// choice, and the files come out smaller).
void writePng(const Canvas& canvas, const std::filesystem::path& file)
{
    const bool withAlpha = !everyPixelOpaque(canvas);
    const std::size_t rowBytes = std::size_t(canvas.pixelWidth()) * (withAlpha ? 4 : 3);
    // Built before the jump point below, so the buffer is properly destroyed when an encoding
    // error ends in the exception.
    std::vector<png_byte> bytes = pixelBytes(canvas, withAlpha);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
        throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero. Failed
    // allocations take the same branch, so the structures and the file are released in one place.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        std::fclose(out);
        throw std::runtime_error("cannot encode " + file.string());
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(canvas.pixelWidth()), png_uint_32(canvas.pixelHeight()), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Must come before the first row is written, since libpng sets up its filtering there.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < canvas.pixelHeight(); ++y)
        png_write_row(png, bytes.data() + std::size_t(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show up only at this point.
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

ImageWriter::ImageWriter(std::filesystem::path folder) : folder_(std::move(folder))
{
    std::filesystem::create_directories(folder_);
}

// The drawing scale is half the picture scale, so 1x draws at 0.5 pixels to a unit and 2x at 1. It
// is already in force when the check runs; if that throws, the drawing_ member restores it, and
// the writer's own scale has not been touched yet.
ImageWriter::Scale::Scale(ImageWriter& writer, int scale)
    : writer_(writer), previous_(writer.scale_), drawing_(scale / 2.0)
{
    if (scale != 1 && scale != 2)
        throw std::logic_error("pictures are made at 1x and 2x, not " + std::to_string(scale) + "x");
    writer_.scale_ = scale;
}

ImageWriter::Scale::~Scale() { writer_.scale_ = previous_; }

std::string ImageWriter::fileName(const std::string& name) const
{
    if (scale_ != 2)
        return name;
    // "name@2x.png", before the device modifier: "name@2x~ipad.png".
    std::size_t dot = name.rfind('.');
    std::size_t end = dot == std::string::npos ? name.size() : dot;
    // Searching backwards from the dot ignores a tilde in the extension. For "background~ipad.png"
    // the mark goes in at the tilde, giving "background@2x~ipad.png"; without a tilde it goes
    // before the dot, and without a dot at the end.
    std::size_t tilde = name.rfind('~', end);
    std::size_t at = tilde == std::string::npos ? end : tilde;
    return name.substr(0, at) + "@2x" + name.substr(at);
}

void ImageWriter::save(const Canvas& canvas, const std::string& name)
{
    const double expected = scale_ == 0 ? 1.0 : scale_ / 2.0;
    // Exact comparison works because 0.5 and 1.0 have exact binary forms.
    if (canvas.pixelsPerUnit() != expected)
        throw std::logic_error("picture " + name + " drawn at another scale than it is written for");
    const std::string file = fileName(name);
    // Uniqueness is checked on the final file name, so the 1x and 2x versions of one picture do
    // not collide.
    if (!names_.insert(file).second)
        throw std::logic_error("picture written twice: " + file);
    // The encoder reads raw pixels, so drawing cairo still holds back must reach them first.
    cairo_surface_flush(canvas.surface());
    writePng(canvas, folder_ / file);
    entries_.push_back({file, canvas.pixelWidth(), canvas.pixelHeight()});
}

void ImageWriter::writeManifest() const
{
    std::filesystem::path file = folder_ / "manifest.txt";
    std::ofstream out(file, std::ios::trunc);
    for (const Entry& e : entries_)
        out << e.name << ' ' << e.width << ' ' << e.height << '\n';
    // Closing before the test brings out late write errors; a failed open leaves the stream in
    // error and is caught here too.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace artgen
