#include "platform/backend/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sdl {

namespace {
// Half the int range: the renderer rounds corners to half pixels and texture places down,
// which moves the product a little.
constexpr double kMostProduct = 1073741824.0;

// The triangle's area as the renderer holds it: the cross product of its sides in half pixels.
double areaInHalfPixels(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c)
{
    const double cross = (static_cast<double>(b.position.x) - a.position.x) * (static_cast<double>(c.position.y) - a.position.y) -
                         (static_cast<double>(b.position.y) - a.position.y) * (static_cast<double>(c.position.x) - a.position.x);
    return 4 * std::fabs(cross);
}

// How far into the texture a corner lies, in texels (one more for rounding).
double texelPlace(const SDL_Vertex& v, int width, int height)
{
    return std::max(std::fabs(v.tex_coord.x) * width, std::fabs(v.tex_coord.y) * height) + 1;
}

using Triangle = std::array<int, 3>;

// The triangle turned (keeping its winding) so its corner nearest the texture's origin is last.
Triangle nearestLast(Triangle t, const std::vector<SDL_Vertex>& vertices, int width, int height)
{
    int nearest = 0;
    for (int i = 1; i < 3; ++i)
        if (texelPlace(vertices[t[i]], width, height) < texelPlace(vertices[t[nearest]], width, height)) nearest = i;
    std::rotate(t.begin(), t.begin() + (nearest + 1) % 3, t.end());
    return t;
}

Uint8 mix(Uint8 a, Uint8 b, Uint8 c, float wa, float wb, float wc)
{
    return static_cast<Uint8>(std::clamp(std::lround(a * wa + b * wb + c * wc), 0L, 255L));
}

// The point with weights (ia, ib, ic) of n: summed in one order, so an edge shared by two
// triangles gets the same points from both (a zero weight adds nothing).
SDL_Vertex pointAt(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int ia, int ib, int ic, int n)
{
    const float wa = static_cast<float>(ia), wb = static_cast<float>(ib), wc = static_cast<float>(ic),
                all = static_cast<float>(n);
    auto lerp = [&](float va, float vb, float vc) { return (va * wa + vb * wb + vc * wc) / all; };
    SDL_Vertex v;
    v.position = {lerp(a.position.x, b.position.x, c.position.x), lerp(a.position.y, b.position.y, c.position.y)};
    v.tex_coord = {lerp(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x), lerp(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y)};
    v.color = {mix(a.color.r, b.color.r, c.color.r, wa / all, wb / all, wc / all),
               mix(a.color.g, b.color.g, c.color.g, wa / all, wb / all, wc / all),
               mix(a.color.b, b.color.b, c.color.b, wa / all, wb / all, wc / all),
               mix(a.color.a, b.color.a, c.color.a, wa / all, wb / all, wc / all)};
    // The corners themselves keep their exact values.
    if (ia == n) return a;
    if (ib == n) return b;
    if (ic == n) return c;
    return v;
}
} // namespace

int softwareTriangleSplits(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, int textureWidth,
                           int textureHeight)
{
    // Turned alone, each triangle's product is its area times its nearest corner's place; split,
    // a piece may lie at the triangle's farthest corner.
    bool turnedFit = true;
    double worst = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const SDL_Vertex& a = vertices[indices[i]];
        const SDL_Vertex& b = vertices[indices[i + 1]];
        const SDL_Vertex& c = vertices[indices[i + 2]];
        const double area = areaInHalfPixels(a, b, c);
        const double nearest = std::min({texelPlace(a, textureWidth, textureHeight), texelPlace(b, textureWidth, textureHeight),
                                         texelPlace(c, textureWidth, textureHeight)});
        const double farthest = std::max({texelPlace(a, textureWidth, textureHeight), texelPlace(b, textureWidth, textureHeight),
                                          texelPlace(c, textureWidth, textureHeight)});
        if (area * nearest > kMostProduct) turnedFit = false;
        worst = std::max(worst, area * farthest);
    }
    if (turnedFit) return 1;
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(worst / kMostProduct))));
}

void fitSoftwareTriangles(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int textureWidth, int textureHeight)
{
    const int n = softwareTriangleSplits(vertices, indices, textureWidth, textureHeight);
    if (n == 1) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Triangle t = nearestLast({indices[i], indices[i + 1], indices[i + 2]}, vertices, textureWidth, textureHeight);
            std::copy(t.begin(), t.end(), indices.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
    std::vector<SDL_Vertex> split;
    std::vector<int> splitIndices;
    // Each triangle's grid of points: row r (0..n) from corner a towards c, column k from a towards b.
    std::vector<int> row(static_cast<std::size_t>(n) + 1), next(static_cast<std::size_t>(n) + 1);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const SDL_Vertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        auto addRow = [&](int r, std::vector<int>& places) {
            for (int k = 0; k <= n - r; ++k) {
                places[static_cast<std::size_t>(k)] = static_cast<int>(split.size());
                split.push_back(pointAt(a, b, c, n - r - k, k, r, n));
            }
        };
        auto add = [&](int p, int q, int s) {
            const Triangle t = nearestLast({p, q, s}, split, textureWidth, textureHeight);
            splitIndices.insert(splitIndices.end(), t.begin(), t.end());
        };
        addRow(0, row);
        for (int r = 0; r < n; ++r) {
            addRow(r + 1, next);
            for (int k = 0; k < n - r; ++k) {
                add(row[static_cast<std::size_t>(k)], row[static_cast<std::size_t>(k) + 1], next[static_cast<std::size_t>(k)]);
                if (k + 1 < n - r)
                    add(row[static_cast<std::size_t>(k) + 1], next[static_cast<std::size_t>(k) + 1],
                        next[static_cast<std::size_t>(k)]);
            }
            row.swap(next);
        }
    }
    vertices.swap(split);
    indices.swap(splitIndices);
}

} // namespace sdl
