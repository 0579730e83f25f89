/*
 * Makes a resized copy of a 32-bit picture, reading the source and keeping nothing between calls.
 * An exact halving takes an integer shortcut. Other sizes run as two passes in floats: each source
 * row is first squeezed or stretched to the new width, then those rows are combined into the new
 * height. The weights for an axis are worked out once and shared by every row or column, so each
 * pass is a plain weighted sum. Colours are summed multiplied by their alpha and divided by the
 * summed alpha at the end.
 */
#include "platform/backend/sdl/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace sdl {

namespace {

// One input pixel (or row, in the downward pass) and its share. The shares of one output position
// add up to 1 but for float rounding, so an even colour keeps its value.
struct Tap {
    int index;
    float weight;
};

// For each output position along one axis, the input positions it takes and their weights.
std::vector<std::vector<Tap>> filterTaps(int inSize, int outSize)
{
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(outSize));
    // Input pixels per output pixel. Both sizes must be positive, which resampleSurface checks
    // first.
    const double ratio = static_cast<double>(inSize) / outSize;
    for (int o = 0; o < outSize; ++o) {
        auto& list = taps[static_cast<std::size_t>(o)];
        if (ratio > 1.0) {
            // Shrinking: every input pixel the output pixel covers, by how much it covers it.
            const double from = o * ratio, to = (o + 1) * ratio;
            // From 5 pixels to 2 the ratio is 2.5: output 0 spans 0 to 2.5 and takes pixels 0, 1
            // and 2 with weights 0.4, 0.4 and 0.2. The bound by inSize keeps a rounded-up end from
            // reading past the last pixel.
            for (int i = static_cast<int>(from); i < std::min(inSize, static_cast<int>(std::ceil(to))); ++i) {
                const double overlap = std::min<double>(i + 1, to) - std::max<double>(i, from);
                if (overlap > 0) list.push_back({i, static_cast<float>(overlap / ratio)});
            }
        } else {
            // Growing: the two nearest input pixels.
            const double at = std::clamp((o + 0.5) * ratio - 0.5, 0.0, static_cast<double>(inSize - 1));
            // The half-pixel shifts line up pixel centres. From 2 pixels to 4, output 1 lands at
            // 0.25, so pixel 0 weighs 0.75 and pixel 1 weighs 0.25; output 0 would land at -0.25
            // and is held at 0.
            const int i0 = static_cast<int>(at);
            const int i1 = std::min(i0 + 1, inSize - 1);
            const auto t = static_cast<float>(at - i0);
            list.push_back({i0, 1 - t});
            if (i1 != i0 && t > 0) list.push_back({i1, t});
        }
    }
    return taps;
}

// Exactly half the size each way, the common case of art drawn at twice the resolution: each
// pixel the premultiplied average of four, in integers.
SDL_Surface* halve(SDL_Surface* source)
{
    // Relies on the caller for an ARGB8888 source of exactly twice the size that needs no locking.
    const int width = source->w / 2, height = source->h / 2;
    SDL_Surface* result = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!result) return nullptr;
    for (int y = 0; y < height; ++y) {
        const auto* top = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source->pixels) + 2 * y * source->pitch);
        const auto* bottom = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(top) + source->pitch);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(result->pixels) + y * result->pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t quad[4] = {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]};
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (std::uint32_t p : quad) {
                const std::uint32_t pa = p >> 24;
                // One opaque red pixel among three clear ones gives a = 255 and r = 65025: alpha
                // becomes 64 while red stays 255.
                a += pa;
                r += ((p >> 16) & 0xFF) * pa;
                g += ((p >> 8) & 0xFF) * pa;
                b += (p & 0xFF) * pa;
            }
            // Four clear pixels have no colour to average, and the division below would be by
            // zero.
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            // Colours: the alpha-weighted mean; alpha: the mean, rounded.
            out[x] = ((a + 2) / 4) << 24 | ((r + a / 2) / a) << 16 | ((g + a / 2) / a) << 8 | ((b + a / 2) / a);
        }
    }
    return result;
}

} // namespace

SDL_Surface* resampleSurface(SDL_Surface* source, int width, int height)
{
    if (!source || width <= 0 || height <= 0 || source->w <= 0 || source->h <= 0) return nullptr;
    if (source->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    const int sw = source->w, sh = source->h;
    // halve reads the pixels without locking, so a surface that must be locked takes the general
    // path even at half size.
    if (sw == 2 * width && sh == 2 * height && !SDL_MUSTLOCK(source)) return halve(source);

    // Premultiplied floats, rows of the source.
    std::vector<float> in(static_cast<std::size_t>(sw) * sh * 4);
    // The lock is needed only while the pixels are copied out; the passes work on the copy.
    if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
    for (int y = 0; y < sh; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source->pixels) + y * source->pitch);
        float* out = &in[static_cast<std::size_t>(y) * sw * 4];
        for (int x = 0; x < sw; ++x) {
            const std::uint32_t p = row[x];
            const float a = static_cast<float>(p >> 24) / 255.0f;
            out[x * 4 + 0] = static_cast<float>((p >> 16) & 0xFF) * a;
            out[x * 4 + 1] = static_cast<float>((p >> 8) & 0xFF) * a;
            out[x * 4 + 2] = static_cast<float>(p & 0xFF) * a;
            out[x * 4 + 3] = a;
        }
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);

    // Across, then down.
    const auto across = filterTaps(sw, width);
    std::vector<float> mid(static_cast<std::size_t>(width) * sh * 4, 0.0f);
    for (int y = 0; y < sh; ++y) {
        const float* row = &in[static_cast<std::size_t>(y) * sw * 4];
        float* out = &mid[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x)
            for (const Tap& tap : across[static_cast<std::size_t>(x)])
                for (int c = 0; c < 4; ++c) out[x * 4 + c] += row[tap.index * 4 + c] * tap.weight;
    }
    const auto down = filterTaps(sh, height);
    SDL_Surface* result = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!result) return nullptr;
    std::vector<float> sum(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        // The row buffer is reused, so the last row's sums must go first.
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const Tap& tap : down[static_cast<std::size_t>(y)]) {
            const float* row = &mid[static_cast<std::size_t>(tap.index) * width * 4];
            for (int i = 0; i < width * 4; ++i) sum[static_cast<std::size_t>(i)] += row[i] * tap.weight;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(result->pixels) + y * result->pitch);
        for (int x = 0; x < width; ++x) {
            const float a = std::clamp(sum[static_cast<std::size_t>(x) * 4 + 3], 0.0f, 1.0f);
            auto channel = [&](int c) -> std::uint32_t {
                // A clear pixel becomes zero in every channel instead of dividing by zero.
                if (a <= 0) return 0;
                return static_cast<std::uint32_t>(std::clamp(sum[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)] / a, 0.0f, 255.0f) + 0.5f);
            };
            const auto alpha = static_cast<std::uint32_t>(a * 255.0f + 0.5f);
            out[x] = (alpha << 24) | (std::min<std::uint32_t>(channel(0), 255) << 16) | (std::min<std::uint32_t>(channel(1), 255) << 8) |
                     std::min<std::uint32_t>(channel(2), 255);
        }
    }
    // The caller owns the new surface and must free it.
    return result;
}

} // namespace sdl
