/*
 * Works directly on canvas pixels for effects that cairo has no call for: a blurred shadow and a
 * fade to grey. The shadow path copies a layer's alpha into a padded array, blurs it, turns it
 * into a mask, paints the mask in the shadow colour and then paints the layer on top. Sizes inside
 * are in pixels, while positions handed to cairo are in units. Direct access is framed by a flush
 * before and a dirty mark after writing, so cairo and the raw bytes agree.
 */
#include "tools/artgen/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace artgen {

namespace {

// One pass of a box blur of radius r along rows (step 1) or columns (step = width).
void boxBlurPass(std::vector<double>& values, int width, int height, int r, bool alongRows)
{
    std::vector<double> line;
    int lines = alongRows ? height : width;
    int length = alongRows ? width : height;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> double& { return alongRows ? values[l * width + i] : values[i * width + l]; };
        line.assign(length, 0.0);
        double sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < length) ? at(i) : 0.0;
        for (int i = 0; i < length; ++i) {
            // Results wait in a separate line because the sample leaving the window must still
            // hold its unblurred value.
            line[i] = sum / (2 * r + 1);
            int out = i - r;
            int in = i + r + 1;
            if (out >= 0)
                sum -= at(out);
            if (in < length)
                sum += at(in);
        }
        for (int i = 0; i < length; ++i)
            at(i) = line[i];
    }
}

} // namespace

void paintWithShadow(cairo_t* cr, const Canvas& layer, double x, double y, const Shadow& shadow)
{
    // The blur works on the layer's pixels: its radius in units becomes pixels.
    const double scale = layer.pixelsPerUnit();
    // A blur of 2 units at half scale becomes 1 pixel; a positive blur stays at least 1 pixel,
    // while zero or less gives a hard shadow.
    int blur = shadow.blur > 0 ? std::max(1, int(std::lround(shadow.blur * scale))) : 0;
    // Each of the three passes spreads the shape by one radius, so this margin holds the whole
    // blur: radius 2 needs 6 pixels a side.
    int pad = blur * 3;
    int w = layer.pixelWidth() + 2 * pad;
    int h = layer.pixelHeight() + 2 * pad;

    cairo_surface_flush(layer.surface());
    const unsigned char* src = cairo_image_surface_get_data(layer.surface());
    int srcStride = cairo_image_surface_get_stride(layer.surface());
    std::vector<double> alpha(std::size_t(w) * h, 0.0);
    for (int row = 0; row < layer.pixelHeight(); ++row) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(src + row * srcStride);
        for (int col = 0; col < layer.pixelWidth(); ++col)
            alpha[(row + pad) * w + col + pad] = (pixels[col] >> 24) / 255.0;
    }
    if (blur > 0) {
        // Three box passes each way come close to a Gaussian blur.
        for (int pass = 0; pass < 3; ++pass) {
            boxBlurPass(alpha, w, h, blur, true);
            boxBlurPass(alpha, w, h, blur, false);
        }
    }

    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    if (scale != 1) cairo_surface_set_device_scale(mask, scale, scale);
    cairo_surface_flush(mask);
    unsigned char* dst = cairo_image_surface_get_data(mask);
    int dstStride = cairo_image_surface_get_stride(mask);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            dst[row * dstStride + col] =
                static_cast<unsigned char>(std::clamp(alpha[row * w + col], 0.0, 1.0) * 255.0 + 0.5);
    cairo_surface_mark_dirty(mask);

    SavedState saved(cr);
    setColor(cr, shadow.color);
    // Shifting back by the padding, converted to units, lines the mask up with the layer before
    // the shadow's offset applies.
    cairo_mask_surface(cr, mask, x + shadow.dx - pad / scale, y + shadow.dy - pad / scale);
    cairo_surface_destroy(mask);
    cairo_set_source_surface(cr, layer.surface(), x, y);
    cairo_paint(cr);
}

void desaturate(Canvas& canvas, double amount)
{
    cairo_surface_flush(canvas.surface());
    unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    int stride = cairo_image_surface_get_stride(canvas.surface());
    for (int row = 0; row < canvas.pixelHeight(); ++row) {
        auto* pixels = reinterpret_cast<std::uint32_t*>(data + row * stride);
        for (int col = 0; col < canvas.pixelWidth(); ++col) {
            std::uint32_t p = pixels[col];
            double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Premultiplied components stay premultiplied: grey is a weighted sum of them.
            double grey = 0.299 * r + 0.587 * g + 0.114 * b;
            // The clamp before rounding keeps the result within 255, so it cannot spill into the
            // neighbouring channel's bits. At amount 0.5, a component of 200 with grey 100 becomes
            // 150.
            auto blend = [&](double c) {
                return static_cast<std::uint32_t>(std::clamp(c + (grey - c) * amount, 0.0, 255.0) + 0.5);
            };
            pixels[col] = (p & 0xff000000u) | (blend(r) << 16) | (blend(g) << 8) | blend(b);
        }
    }
    cairo_surface_mark_dirty(canvas.surface());
}

} // namespace artgen
