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
    explicit ImageWriter(std::filesystem::path folder);

    // Writes the canvas as `name` (a file name ending in ".png"); a name written twice throws.
    void save(const Canvas& canvas, const std::string& name);
    // Writes "manifest.txt": one line "name width height" per picture, in the order written.
    void writeManifest() const;
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        int width;
        int height;
    };

    std::filesystem::path folder_;
    std::vector<Entry> entries_;
    std::set<std::string> names_;
};

} // namespace artgen
