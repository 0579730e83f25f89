#pragma once

struct SDL_Surface;

namespace sdl {

// A new ARGB8888 surface of `width` x `height` pixels with the picture resampled: an area
// average where it shrinks, linear interpolation where it grows, both on premultiplied colour
// so transparent pixels leave no dark fringe. Null when a size is not positive or memory runs
// out. The source must be ARGB8888.
SDL_Surface* resampleSurface(SDL_Surface* source, int width, int height);

} // namespace sdl
