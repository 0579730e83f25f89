/*
 * Draws labels through a software canvas and checks both the pixels and how many text textures
 * were made for them. Each test puts labels into a window, steps the test clock with runFor, draws
 * at now() and reads the counters of the canvas's own painter. The texts reference belongs to that
 * painter, so the counts run on from draw to draw of one canvas, while a new canvas starts from
 * nothing. Tests skip themselves where no font can be found, since then no texture is made.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DrawingTestSupport.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kFrame = 1.0 / 60;

std::shared_ptr<ui::Label> bigLabel(const std::string& text)
{
    // The label is yellow with a translucent black shadow, so each text needs two textures, one
    // per colour. The frame is centred in a 320 point wide window and leaves room around it for
    // the text grown 1.7 times.
    auto label = ui::View::make<ui::Label>(ui::Rect(20, 180, 280, 120));
    label->setText(text);
    label->setFont(ui::Font::boldSystemFont(48));
    label->setTextColor(ui::Color::yellow());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setShadowColor({0, 0, 0, 0.7f});
    label->setShadowOffset({3, 3});
    return label;
}

// Columns of the canvas holding the label's yellow text.
int yellowWidth(const sdl::SoftwareCanvas& canvas)
{
    // The range starts inside out, so a canvas without yellow leaves last below first and gives 0
    // instead of a false width.
    int first = canvas.width(), last = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const sdltest::Rgba p = sdltest::rgba(canvas.pixel(x, y));
            // Only nearly full yellow counts. The shadow, the black ground and faint edge pixels
            // fail the test, so the width can be a little less than that of the glyphs.
            if (p.r > 200 && p.g > 200 && p.b < 80) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    return last < first ? 0 : last - first + 1;
}

// Window scales, whole and fractional.
class TextDrawingTest : public sdltest::DrawingTest, public ::testing::WithParamInterface<float> {
protected:
    // The label starts large and shrinks, as the game's ready label does.
    void startShrinking(ui::Label& label)
    {
        // Set outside the animation, this is the value it starts from. Set inside the block below,
        // it would be part of the animated change.
        label.setTransform(ui::Transform::makeScale(1.7f, 1.7f));
        ui::animate(1.2, ui::AnimationCurve::Linear, [&label] { label.setTransform(ui::Transform::makeScale(0.8f, 0.8f)); });
    }
};

TEST_P(TextDrawingTest, AScaledLabelAnimationSetsItsTextOnceAndDrawsItScaled)
{
    const float scale = GetParam();
    auto w = window();
    auto label = bigLabel("Ready?");
    w->addSubview(label);
    sdl::SoftwareCanvas canvas(static_cast<int>(320 * scale), static_cast<int>(480 * scale));
    ASSERT_TRUE(canvas.isReady()) << canvas.error();
    const sdl::TextTextures& texts = canvas.painter()->texts();

    startShrinking(*label);
    runFor(kFrame);
    // One frame has passed, so the scale is 1.7 - 0.9 * (1/60) / 1.2, about 1.69.
    canvas.draw(*w, scale, now());
    const std::size_t rendered = texts.rendered();
    if (rendered == 0) GTEST_SKIP() << "no sans-serif font on this machine";
    EXPECT_EQ(rendered, 2u) << "the text and its shadow";
    const int startWidth = yellowWidth(canvas);

    int endWidth = 0;
    // With the frame before the loop these make 81 frames, or 1.35 s, so the count also covers the
    // label at rest after the 1.2 s animation.
    for (int frame = 0; frame < 80; ++frame) {
        runFor(kFrame);
        canvas.draw(*w, scale, now());
        // By now 68 frames have run, about 1.13 s, and the scale is 0.85. Against 1.69 at the
        // start that is a ratio of 1.98, a little above the 1.9 asked for below.
        if (frame == 66) endWidth = yellowWidth(canvas);
    }
    EXPECT_EQ(texts.rendered(), rendered) << "no texture made after the first frame";
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_GT(startWidth, endWidth * 19 / 10) << "drawn at 1.7 times its size at first, 0.8 times at the end";
}

TEST_P(TextDrawingTest, ALabelAtRestAfterItsAnimationDrawsAsOneThatNeverMoved)
{
    const float scale = GetParam();
    auto w = window();
    auto label = bigLabel("Go!");
    w->addSubview(label);
    sdl::SoftwareCanvas animated(static_cast<int>(320 * scale), static_cast<int>(480 * scale));
    ASSERT_TRUE(animated.isReady()) << animated.error();
    startShrinking(*label);
    // Runs past the 1.2 s of the animation, so the last picture drawn shows the label at rest at
    // 0.8.
    for (double t = 0; t < 1.3; t += kFrame) {
        runFor(kFrame);
        animated.draw(*w, scale, now());
    }
    // The same window drawn on a canvas of its own, whose painter has no texture left from the
    // animation. Every pixel must then agree exactly, without tolerance.
    const auto fresh = draw(*w, scale);
    if (fresh->painter()->texts().rendered() == 0) GTEST_SKIP() << "no sans-serif font on this machine";
    EXPECT_GT(yellowWidth(*fresh), 0);
    int differing = 0;
    for (int y = 0; y < fresh->height(); ++y)
        for (int x = 0; x < fresh->width(); ++x) differing += animated.pixel(x, y) != fresh->pixel(x, y);
    EXPECT_EQ(differing, 0) << "the texture the animation used is the one the label has at rest";
}

// At each of these scales 320 x 480 points give whole pixels, such as 400 x 600 at 1.25, so the
// casts to int cut nothing off.
INSTANTIATE_TEST_SUITE_P(Scales, TextDrawingTest, ::testing::Values(1.0f, 1.5f, 2.0f, 1.25f));

class ScreenTextsTest : public sdltest::DrawingTest {};

TEST_F(ScreenTextsTest, TextsOfAScreenThatIsGoneAreDroppedAndTheStayingOnesKept)
{
    auto w = window();
    auto root = ui::View::make(w->bounds());
    w->addSubview(root);
    auto title = bigLabel("Title");
    // Without a visible shadow the title needs one texture, which keeps the counts below at one
    // per label.
    title->setShadowColor(ui::Color::clear());
    root->addSubview(title);
    auto screen = [](const std::string& text) {
        auto view = ui::View::make(ui::Rect(0, 0, 320, 480));
        auto label = ui::View::make<ui::Label>(ui::Rect(10, 10, 300, 40));
        label->setText(text);
        view->addSubview(label);
        return view;
    };
    auto scores = screen("Scores");
    root->addSubview(scores);
    sdl::SoftwareCanvas canvas(320, 480);
    ASSERT_TRUE(canvas.isReady()) << canvas.error();
    const sdl::TextTextures& texts = canvas.painter()->texts();
    canvas.draw(*w, 1, now());
    canvas.draw(*w, 1, now());
    if (texts.rendered() == 0) GTEST_SKIP() << "no sans-serif font on this machine";
    EXPECT_EQ(texts.size(), 2u);

    // The title stays in the tree while the view beside it changes. Three textures have then been
    // made in all, for Title, Scores and Help, and two of them are still held.
    scores->removeFromSuperview();
    root->addSubview(screen("Help"));
    canvas.draw(*w, 1, now());
    EXPECT_EQ(texts.rendered(), 3u) << "the title kept its texture";
    EXPECT_EQ(texts.size(), 2u) << "the scores' text went with its screen";

    canvas.draw(*w, 1, now());
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.rendered(), 3u);
}

} // namespace
