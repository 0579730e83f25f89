#pragma once

#include <vector>

#include <SDL_render.h>

namespace sdl {

// SDL's software renderer maps a textured triangle with the product of the triangle's area (in
// half pixels) and its third corner's texel place held in an int. For a large triangle far into
// a large texture (a page curl of a tablet's screen) that product passes 2^31 and the triangle
// reads far outside its texture: stripes of other memory, or a crash.
//
// Reshapes textured triangles (three indices each, positions in output pixels, texture places
// 0..1) so the product stays well within range: each triangle's corner nearest the texture's
// origin is put last, and when that is not enough every triangle is split evenly into n x n
// smaller ones (the same n for all, so shared edges are split at the same points). Texture
// places and colours are interpolated linearly, so the picture drawn is the same.
void fitSoftwareTriangles(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int textureWidth, int textureHeight);

// The pieces each side of a triangle is split into for the texture's size (1: none).
int softwareTriangleSplits(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, int textureWidth,
                           int textureHeight);

} // namespace sdl
