// Draws every picture and synthesizes every sound of the game into a resource folder:
//   tavro_artgen OUTPUT_FOLDER
// writes OUTPUT_FOLDER/images/*.png (each picture at 1x and 2x, the application icon at its
// desktop sizes) with images/manifest.txt, and OUTPUT_FOLDER/sounds/*.
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/artgen/Art.h"
#include "tools/artgen/Sounds.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "tavro_artgen") << " OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        std::filesystem::path root = argv[1];
        artgen::ImageWriter images(root / "images");
        for (int scale : {1, 2}) {
            artgen::ImageWriter::Scale drawing(images, scale);
            artgen::makeThemeIcons(images);
            artgen::makeTileArt(images);
            artgen::makeThemeCards(images);
            artgen::makeBanners(images);
            artgen::makeAwardArt(images);
            artgen::makeButtonArt(images);
            artgen::makeScreenArt(images);
        }
        artgen::makeAppIcons(images);
        images.writeManifest();
        artgen::makeSounds(root / "sounds");
    } catch (const std::exception& e) {
        std::cerr << "tavro_artgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
