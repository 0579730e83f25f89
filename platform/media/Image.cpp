/*
 * Finds pictures by base name, reads their pixel sizes from the PNG headers and shares one Image
 * per set of files. `named` splits the name, asks the bundle for a file at each scale, the
 * device's own first, and looks the found paths up in the cache; headers are read only on a miss.
 * The cache and the device modifier are function-local statics, built on first use and shared by
 * the whole process.
 */
#include "platform/media/Image.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"

namespace media {

namespace {

// Keyed by the files found, not by the name asked for: "tilebg0" and "tilebg0.png" share one
// Image, and a new device modifier that leads to other files gets its own entry without a
// `clearCache`.
std::map<std::vector<std::filesystem::path>, std::shared_ptr<Image>>& cache()
{
    static std::map<std::vector<std::filesystem::path>, std::shared_ptr<Image>> images;
    return images;
}

std::uint32_t bigEndian(const unsigned char* p)
{
    // Each byte is widened before the shift, since one of 0x80 or more would not fit a signed int
    // once moved up 24 bits. The bytes 00 00 01 40 give 320.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Width and height from the PNG signature and its first chunk, which must be IHDR.
std::pair<int, int> readPngSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fnd::ResourceError(file.string(), "", "cannot be read");
    // 24 bytes reach just far enough: signature at 0, chunk length at 8, chunk type at 12, width
    // at 16, height at 20.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() != static_cast<std::streamsize>(head.size()) || !std::equal(kSignature, kSignature + 8, head.begin()) ||
        std::string_view(reinterpret_cast<const char*>(head.data() + 12), 4) != "IHDR")
        throw fnd::ResourceError(file.string(), "", "not a PNG image");
    const std::uint32_t width = bigEndian(head.data() + 16), height = bigEndian(head.data() + 20);
    // 65536 itself still passes. The bound also keeps the casts to int below lossless.
    if (width == 0 || height == 0 || width > 1u << 16 || height > 1u << 16)
        throw fnd::ResourceError(file.string(), "", "PNG image of an impossible size");
    return {static_cast<int>(width), static_cast<int>(height)};
}

std::string& deviceModifier()
{
    static std::string modifier;
    return modifier;
}

} // namespace

Image::Image(std::string name, std::vector<ImageFile> files) : name_(std::move(name)), files_(std::move(files))
{
    // The list must not be empty. `named` adds 1x before 2x, so the last file is the 2x one where
    // there is one: 640 pixels at scale 2 give 320 points.
    const ImageFile& sizing = files_.back();
    width_ = static_cast<float>(sizing.pixelWidth) / static_cast<float>(sizing.scale);
    height_ = static_cast<float>(sizing.pixelHeight) / static_cast<float>(sizing.scale);
}

const ImageFile& Image::fileFor(float pixelsPerPoint) const
{
    // The small tolerance keeps a scale such as 1.0005, off by rounding, on the 1x file.
    const int wanted = pixelsPerPoint <= 1.0f + 1e-3f ? 1 : 2;
    for (const ImageFile& file : files_)
        if (file.scale == wanted) return file;
    return files_.front();
}

std::shared_ptr<Image> Image::named(std::string_view name)
{
    if (name.empty()) return nullptr;
    std::string_view stem = name, ext = "png";
    // A dot in first place starts no extension, so the whole name stays the stem.
    if (auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) {
        stem = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
    // A name never climbs out of the resource folders.
    if (stem.find('/') != std::string_view::npos || stem.find('\\') != std::string_view::npos) return nullptr;
    const auto& bundle = fnd::Bundle::main();
    const std::string& modifier = deviceModifier();
    std::vector<std::filesystem::path> paths;
    std::vector<int> scales;
    for (const auto& [scale, suffix] : {std::pair{1, ""}, std::pair{2, "@2x"}}) {
        // The scale comes before the device modifier: "name@2x~ipad.png".
        const std::string base = std::string(stem) + suffix;
        std::optional<std::filesystem::path> path;
        if (!modifier.empty()) path = bundle.pathForResource(base + modifier, ext);
        if (!path) path = bundle.pathForResource(base, ext);
        if (!path) continue;
        paths.push_back(*path);
        scales.push_back(scale);
    }
    if (paths.empty()) return nullptr;
    auto& images = cache();
    if (auto it = images.find(paths); it != images.end()) return it->second;
    std::vector<ImageFile> files;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto [width, height] = readPngSize(paths[i]);
        files.push_back({paths[i], width, height, scales[i]});
    }
    auto image = std::make_shared<Image>(std::string(name), std::move(files));
    // Reached only when every header was readable; a throw above leaves nothing cached, and the
    // next call tries again.
    images.emplace(std::move(paths), image);
    return image;
}

// Pictures already handed out live on through their shared pointers.
void Image::clearCache() { cache().clear(); }

void Image::setDeviceModifier(std::string modifier) { deviceModifier() = std::move(modifier); }

} // namespace media
