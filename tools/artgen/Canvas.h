#pragma once

#include <cairo.h>

namespace artgen {

// A colour with straight (not premultiplied) components in 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// Colour from 0xRRGGBB.
Color rgb(unsigned hex, double alpha = 1.0);
Color mix(Color from, Color to, double t);
Color lighter(Color c, double t);
Color darker(Color c, double t);
Color withAlpha(Color c, double alpha);
void setColor(cairo_t* cr, Color c);

// A rectangle in pixels.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;

    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    // The box shrunk by d on every side.
    Box inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    // A box of size (w, h) centred on this one.
    Box centred(double width, double height) const { return {cx() - width / 2, cy() - height / 2, width, height}; }
};

// Art is drawn in units of the pixels of its 2x picture. While it lives, canvases are made
// `pixelsPerUnit` pixels to a unit: 1 for the 2x picture, 0.5 for the 1x one. Outside any
// scope it is 1.
class PictureScale {
public:
    explicit PictureScale(double pixelsPerUnit);
    ~PictureScale();
    PictureScale(const PictureScale&) = delete;
    PictureScale& operator=(const PictureScale&) = delete;

    static double current();

private:
    double previous_;
};

// A transparent RGBA picture of a fixed size in units with its drawing context. Its pixels
// are `pixelsPerUnit` to a unit through cairo's device scale, so drawing and painting it as a
// source both work in units; code that reads or writes its pixels uses the pixel size.
class Canvas {
public:
    // At the current picture scale.
    Canvas(int width, int height);
    Canvas(int width, int height, double pixelsPerUnit);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Box bounds() const { return {0, 0, double(width_), double(height_)}; }
    double pixelsPerUnit() const { return pixelsPerUnit_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

private:
    int width_;
    int height_;
    double pixelsPerUnit_;
    int pixelWidth_;
    int pixelHeight_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Saves and restores the drawing state of a context around a scope.
class SavedState {
public:
    explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~SavedState() { cairo_restore(cr_); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* cr_;
};

} // namespace artgen
