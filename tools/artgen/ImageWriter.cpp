#include "tools/artgen/ImageWriter.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace artgen {

namespace {

// Straight-alpha RGBA bytes of a premultiplied ARGB32 picture.
std::vector<png_byte> rgbaBytes(const Canvas& canvas)
{
    std::vector<png_byte> bytes(std::size_t(canvas.width()) * canvas.height() * 4);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    int stride = cairo_image_surface_get_stride(canvas.surface());
    png_byte* out = bytes.data();
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.width(); ++x) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24;
            auto straight = [a](unsigned c) { return png_byte(a == 0 ? 0 : (c * 255 + a / 2) / a); };
            *out++ = straight((p >> 16) & 0xff);
            *out++ = straight((p >> 8) & 0xff);
            *out++ = straight(p & 0xff);
            *out++ = png_byte(a);
        }
    }
    return bytes;
}

// Writes an 8-bit RGBA PNG (always with alpha, also for opaque pictures, which cairo's own
// writer would store as RGB), with no time stamp so every run writes the same bytes.
void writeRgbaPng(const Canvas& canvas, const std::filesystem::path& file)
{
    std::vector<png_byte> bytes = rgbaBytes(canvas);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
        throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        std::fclose(out);
        throw std::runtime_error("cannot encode " + file.string());
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(canvas.width()), png_uint_32(canvas.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < canvas.height(); ++y)
        png_write_row(png, bytes.data() + std::size_t(y) * canvas.width() * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

ImageWriter::ImageWriter(std::filesystem::path folder) : folder_(std::move(folder))
{
    std::filesystem::create_directories(folder_);
}

void ImageWriter::save(const Canvas& canvas, const std::string& name)
{
    if (!names_.insert(name).second)
        throw std::logic_error("picture written twice: " + name);
    cairo_surface_flush(canvas.surface());
    writeRgbaPng(canvas, folder_ / name);
    entries_.push_back({name, canvas.width(), canvas.height()});
}

void ImageWriter::writeManifest() const
{
    std::filesystem::path file = folder_ / "manifest.txt";
    std::ofstream out(file, std::ios::trunc);
    for (const Entry& e : entries_)
        out << e.name << ' ' << e.width << ' ' << e.height << '\n';
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace artgen
