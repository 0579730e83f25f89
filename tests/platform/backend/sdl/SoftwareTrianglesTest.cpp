/*
 * Checks that large textured triangles are split until SDL's software renderer can compute them in
 * an int, and that the split changes nothing visible. The flat part of a page curl supplies the
 * shapes, at several page sizes and curl amounts. One test works on the geometry alone, comparing
 * products, texture places and total area before and after the split. Another draws a
 * single-coloured page through the painter and looks for pixels of a different colour. A small
 * triangle must pass through unsplit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/backend/sdl/PageCurl.h"
#include "platform/backend/sdl/Painter.h"
#include "platform/backend/sdl/SoftwareTriangles.h"

namespace {

// Pages of the screens drawn at scale 1 and 2 (phone, tall, tablet), and how far the curl is.
struct PageCase {
    // Width and height are the page's size in pixels and also the size of its texture, so one unit
    // of position is one texel.
    int width;
    int height;
    double amount;
};
const PageCase kPages[] = {{320, 480, 0.3},  {640, 960, 0.3},   {640, 1136, 0.5},   {768, 1024, 0.33}, {768, 1024, 0.1},
                           {768, 1024, 0.6}, {1536, 2048, 0.2}, {1536, 2048, 0.33}, {1536, 2048, 0.7}, {1536, 2048, 0.9}};

std::string describe(const PageCase& c)
{
    return std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.amount);
}

// The flat piece of the page curl as SDL vertices and a triangle fan, in page pixels.
void flatPiece(const PageCase& c, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices)
{
    // The fan joins corner 0 to each following pair: four corners give the triangles (0, 1, 2) and
    // (0, 2, 3). Writing the bound as i + 1 < size avoids an unsigned wrap when there are no
    // corners.
    const auto pieces = sdl::pageCurlPieces({0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, c.amount);
    for (const auto& p : pieces.flat)
        vertices.push_back({{p.position.x, p.position.y}, sdl::toSDLColor(p.color), {p.texCoord.x, p.texCoord.y}});
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i)
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
}

// What SDL's software renderer multiplies in an int for a textured triangle: its cross product
// in half pixels times its third corner's texel place.
double rendererProduct(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int width, int height)
{
    // Positions are cut to whole pixels and then doubled, so 10.7 becomes 20.
    auto half = [](float v) { return static_cast<double>(static_cast<int>(v) << 1); };
    // Computed in double so that the check itself cannot overflow. For corners (0, 0), (640, 0)
    // and (640, 960) on a 640 x 960 page, the cross product is 1280 * 1920 = 2457600. Times the
    // third corner's texel 960 this is 2359296000, above INT_MAX, which is 2147483647.
    const double cross = (half(b.position.x) - half(a.position.x)) * (half(c.position.y) - half(a.position.y)) -
                         (half(b.position.y) - half(a.position.y)) * (half(c.position.x) - half(a.position.x));
    // Both texel coordinates get multiplied by the cross product, so the larger one decides.
    const double texel = std::max(std::fabs(static_cast<double>(static_cast<int>(c.tex_coord.x * width))),
                                  std::fabs(static_cast<double>(static_cast<int>(c.tex_coord.y * height))));
    return std::fabs(cross) * texel;
}

TEST(SoftwareTrianglesTest, EveryTriangleOfACurlingPageStaysInTheRenderersRange)
{
    for (const auto& c : kPages) {
        SCOPED_TRACE(describe(c));
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        flatPiece(c, vertices, indices);
        // The largest product before the split, kept only for the failure message.
        double before = 0;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            before = std::max(before, rendererProduct(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]],
                                                      c.width, c.height));

        // Both lists are changed in place, so the corners and the fan from before are gone after
        // this call.
        sdl::fitSoftwareTriangles(vertices, indices, c.width, c.height);
        ASSERT_EQ(indices.size() % 3, 0u);
        double area = 0;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const SDL_Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &t = vertices[indices[i + 2]];
            EXPECT_LT(rendererProduct(a, b, t, c.width, c.height), static_cast<double>(INT_MAX))
                << "triangle " << i / 3 << " (before: " << before << ")";
            // Half the absolute cross product is a triangle's area. An overlap between pieces
            // would add to the sum and a gap would take from it.
            area += std::fabs((b.position.x - a.position.x) * (t.position.y - a.position.y) -
                              (b.position.y - a.position.y) * (t.position.x - a.position.x)) /
                    2;
        }
        for (const auto& v : vertices) {
            // The flat piece keeps its place in the page's picture, at every new corner too.
            EXPECT_NEAR(v.tex_coord.x, v.position.x / static_cast<float>(c.width), 1e-4);
            EXPECT_NEAR(v.tex_coord.y, v.position.y / static_cast<float>(c.height), 1e-4);
        }
        // Built afresh from the same case, since the first lists now hold the split pieces.
        std::vector<SDL_Vertex> original;
        std::vector<int> fan;
        flatPiece(c, original, fan);
        double originalArea = 0;
        for (std::size_t i = 1; i + 1 < original.size(); ++i) {
            const SDL_Vertex &a = original[0], &b = original[i], &t = original[i + 1];
            originalArea += std::fabs((b.position.x - a.position.x) * (t.position.y - a.position.y) -
                                      (b.position.y - a.position.y) * (t.position.x - a.position.x)) /
                            2;
        }
        // The tolerance grows with the shape, because rounding errors in float positions do too.
        EXPECT_NEAR(area, originalArea, originalArea * 1e-4) << "the pieces cover the shape once";
    }
}

TEST(SoftwareTrianglesTest, SmallTrianglesAreLeftWhole)
{
    // Half of a 64 x 64 square gives 128 * 128 * 64 = 1048576, far inside the range of an int. A
    // split count of 1 therefore means the triangle stays one piece.
    std::vector<SDL_Vertex> vertices{{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                     {{64, 0}, {255, 255, 255, 255}, {1, 0}},
                                     {{64, 64}, {255, 255, 255, 255}, {1, 1}}};
    std::vector<int> indices{0, 1, 2};
    EXPECT_EQ(sdl::softwareTriangleSplits(vertices, indices, 64, 64), 1);
    sdl::fitSoftwareTriangles(vertices, indices, 64, 64);
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices.size(), 3u);
}

// Tells whether a point lies at least margin inside each edge of a convex polygon, in either
// winding order. The sign of the shoelace sum gives the winding and makes distances positive on
// the inner side. In a square from (0, 0) to (10, 10), the point (1, 5) is 1 from the left edge,
// so a margin of 2 rejects it.
bool insideBy(const std::vector<sdl::ShapePoint>& polygon, float x, float y, float margin)
{
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto &a = polygon[i].position, &b = polygon[(i + 1) % polygon.size()].position;
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    const double turn = twice >= 0 ? 1 : -1;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto &a = polygon[i].position, &b = polygon[(i + 1) % polygon.size()].position;
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Corners that nearly coincide give an edge without a usable direction, and dividing by
        // its length would blow up the distance.
        if (length < 1e-3) continue;
        const double side = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) * turn / length;
        if (side < margin) return false;
    }
    return true;
}

// The software renderer draws a page mid-curl from the page's own pixels: with the product
// out of range it read far before the texture (stripes, or a crash on the tablet).
TEST(SoftwareTrianglesTest, ACurlingPageIsDrawnFromItsOwnPixels)
{
    // Opaque, with the same red, green and blue as the fill below, so drawn pixels can be compared
    // exactly.
    constexpr std::uint32_t kPageColour = 0xFF20C040;
    for (const auto& c : kPages) {
        SCOPED_TRACE(describe(c));
        SDL_Surface* output = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(output, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(output);
        ASSERT_NE(renderer, nullptr);
        {
            // The inner scope ends the painter before the renderer and surface it was given are
            // destroyed.
            sdl::Painter painter(renderer, output);
            const ui::Rect page{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
            painter.beginFrame(ui::Color::black());
            // Until endOffscreen, drawing goes into this texture, which then serves as the page's
            // picture for the curl.
            SDL_Texture* sheet = painter.beginOffscreen(c.width, c.height);
            ASSERT_NE(sheet, nullptr);
            painter.fillRect(page, ui::Transform::identity(), {0x20 / 255.0f, 0xC0 / 255.0f, 0x40 / 255.0f, 1});
            painter.endOffscreen();
            const auto pieces = sdl::pageCurlPieces(page, c.amount);
            painter.drawTexturedShape(sheet, pieces.flat.data(), pieces.flat.size(), ui::Transform::identity());
            painter.endFrame();
            // SDL queues draw commands, so they must be carried out before the surface's pixels
            // are read.
            SDL_RenderFlush(renderer);
            int wrong = 0, checked = 0;
            for (int y = 0; y < c.height; y += 7) {
                for (int x = 0; x < c.width; x += 7) {
                    // The pixel's centre is tested, and the margin of 2 pixels leaves out the
                    // borders, where the edge of the shape may decide the colour.
                    if (!insideBy(pieces.flat, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 2)) continue;
                    ++checked;
                    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(output->pixels) +
                                                                             y * output->pitch);
                    if (row[x] != kPageColour) ++wrong;
                }
            }
            // Without this, a shape that no sampled pixel falls into would pass with zero wrong
            // pixels.
            EXPECT_GT(checked, 100);
            EXPECT_EQ(wrong, 0) << "of " << checked << " pixels inside the flat piece";
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(output);
    }
}

} // namespace
