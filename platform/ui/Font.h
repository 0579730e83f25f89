#pragma once

namespace ui {

// The system font, plain or bold, at a point size.
struct Font {
    bool bold = false;
    float size = 17;

    static constexpr Font systemFont(float size) { return {false, size}; }
    static constexpr Font boldSystemFont(float size) { return {true, size}; }
    constexpr Font fontWithSize(float newSize) const { return {bold, newSize}; }
    constexpr float pointSize() const { return size; }

    friend constexpr bool operator==(const Font&, const Font&) = default;
};

} // namespace ui
