#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace artgen {

// Writes finished pictures as PNG files into one folder and keeps the list of what it wrote
// for the folder's "manifest.txt".
class ImageWriter {
public:
    // While it lives, pictures are drawn and written for one scale of the phone platform's
    // naming: at 1x as "name.png" (half a pixel to a unit), at 2x as "name@2x.png" (a pixel to a
    // unit), the scale before the device modifier ("name@2x~ipad.png"). Outside any scale
    // pictures are written at a pixel to a unit under the name given (the desktop icons).
    class Scale {
    public:
        Scale(ImageWriter& writer, int scale);
        ~Scale();
        Scale(const Scale&) = delete;
        Scale& operator=(const Scale&) = delete;

    private:
        ImageWriter& writer_;
        int previous_;
        PictureScale drawing_;
    };

    explicit ImageWriter(std::filesystem::path folder);

    // Writes the canvas as `name` (a file name ending in ".png", its scale added as above); a
    // file written twice or a canvas of another scale throws.
    void save(const Canvas& canvas, const std::string& name);
    // Writes "manifest.txt": one line "name width height" per picture, in the order written.
    void writeManifest() const;
    std::size_t count() const { return entries_.size(); }

private:
    std::string fileName(const std::string& name) const;

    struct Entry {
        std::string name;
        int width;
        int height;
    };

    std::filesystem::path folder_;
    std::vector<Entry> entries_;
    std::set<std::string> names_;
    int scale_ = 0; // 0: no scale, names as given
};

} // namespace artgen
