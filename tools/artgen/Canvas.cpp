/*
 * Holds the colour arithmetic and the pixel-backed surface that pictures are drawn on. A canvas
 * takes its size in units and multiplies it by a pixels-per-unit factor, read from one file-wide
 * value unless the caller gives its own. Scoped scale objects replace that value and put the
 * earlier one back, so nested ones must end in reverse order of creation.
 */
#include "tools/artgen/Canvas.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace artgen {

Color rgb(unsigned hex, double alpha)
{
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

Color mix(Color from, Color to, double t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color lighter(Color c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Color darker(Color c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Color withAlpha(Color c, double alpha) { return {c.r, c.g, c.b, alpha}; }

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {
double currentPixelsPerUnit = 1;
} // namespace

PictureScale::PictureScale(double pixelsPerUnit) : previous_(currentPixelsPerUnit) { currentPixelsPerUnit = pixelsPerUnit; }
PictureScale::~PictureScale() { currentPixelsPerUnit = previous_; }
double PictureScale::current() { return currentPixelsPerUnit; }

Canvas::Canvas(int width, int height) : Canvas(width, height, PictureScale::current()) {}

// Fractional pixel sizes round up so the last unit still has pixels: 45 units at 0.5 give 23
// pixels.
Canvas::Canvas(int width, int height, double pixelsPerUnit)
    : width_(width), height_(height), pixelsPerUnit_(pixelsPerUnit), pixelWidth_(int(std::ceil(width * pixelsPerUnit))),
      pixelHeight_(int(std::ceil(height * pixelsPerUnit))),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_)), cr_(nullptr)
{
    if (pixelsPerUnit != 1) cairo_surface_set_device_scale(surface_, pixelsPerUnit, pixelsPerUnit);
    // A context made on a failed surface carries the surface's error, so one status check covers
    // both. The destructor does not run when a constructor throws, hence the release by hand.
    cr_ = cairo_create(surface_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        std::string reason = cairo_status_to_string(cairo_status(cr_));
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        throw std::runtime_error("cannot make a " + std::to_string(pixelWidth_) + "x" + std::to_string(pixelHeight_) +
                                 " picture: " + reason);
    }
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

} // namespace artgen
