// A whole game played by a script on the real screen, written down as a transcript and
// compared with the one recorded in tests/fixtures/replay: the boards dealt, the targets and
// start places, the points, combos, levels, added time, warnings, clues and the game-over
// message. Every number comes from random() in a fixed order, so any change of the order of
// the draws, of a rule or of a timing shows here as a changed line.
//
// The screen is read only through its view tree and its labels, as a player would see it.
// TAVRO_RECORD_REPLAY=1 writes the transcripts anew instead of comparing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/GameTile.h"
#include "game/TileFrame.h"
#include "platform/ui/Label.h"
#include "tests/game/GameScreenTestSupport.h"

namespace {

using gametest::GameScreenTest;

enum class Act {
    Match,       // drops the outline on its target
    MissOutline, // lifts the finger on the outline where it lies
    MissBoard,   // a tap on the board away from the outline
};

struct Step {
    int ticks; // clock ticks before the act
    Act act;
};

// Quick and slow matches, a combo built and broken, a clue, two growth levels, then the
// clock runs out.
const Step kScript[] = {
    {3, Act::Match},        {10, Act::Match}, {25, Act::Match},  {0, Act::MissBoard}, {45, Act::Match},
    {120, Act::Match},      {0, Act::MissOutline}, {2, Act::Match}, {2, Act::Match},  {6, Act::Match},
    {2, Act::Match},        {15, Act::Match}, {2, Act::Match},   {40, Act::Match},    {1, Act::MissBoard},
    {38, Act::Match},
};

std::string format(const char* fmt, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}

class GameReplayTest : public GameScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::shared_ptr<game::TileFrame> outline() const
    {
        std::shared_ptr<game::TileFrame> found;
        for (const auto& view : screen->view()->subviews())
            if (auto frame = std::dynamic_pointer_cast<game::TileFrame>(view)) found = frame;
        return found;
    }

    // The middle of the target: the middle of the box around the tiles under it.
    ui::Point targetCenter() const
    {
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const auto& tile : boardTiles()) {
            if (!tile->toMatch()) continue;
            const ui::Rect f = tile->frame();
            left = std::min(left, f.origin.x);
            top = std::min(top, f.origin.y);
            right = std::max(right, f.origin.x + f.size.width);
            bottom = std::max(bottom, f.origin.y + f.size.height);
        }
        return {(left + right) / 2, (top + bottom) / 2};
    }

    std::string seconds() const { return format("%.4f", now() - start_); }

    void note(const std::string& line) { transcript_ << seconds() << ' ' << line << '\n'; }

    void noteDeal()
    {
        const auto tiles = boardTiles();
        const auto n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(tiles.size()))));
        std::ostringstream line;
        line << "deal n=" << n << " icons=";
        for (const auto& tile : tiles) line << tile->imgIdx() << ',';
        line << " ids=";
        for (const auto& tile : tiles) line << tile->idx() << ',';
        line << " size=" << format("%.1f", tiles.front()->bounds().size.width);
        note(line.str());
    }

    void noteTarget()
    {
        const auto frame = outline();
        const auto tiles = boardTiles();
        const auto n = static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(tiles.size()))));
        std::ostringstream line;
        line << "target " << frame->row() << 'x' << frame->col() << " cells=";
        for (int r = 0; r < game::TileFrame::kGridRows; ++r)
            for (int c = 0; c < game::TileFrame::kGridCols; ++c) line << (frame->checkFilledRow(r, c) ? 'X' : '.');
        line << " under=";
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i]->toMatch()) line << i / n << ':' << i % n << ',';
        const ui::Point at = targetCenter(), from = frame->center();
        line << " center=" << format("%.2f", at.x) << ',' << format("%.2f", at.y) << " start="
             << format("%.2f", from.x) << ',' << format("%.2f", from.y);
        note(line.str());
    }

    // The label brought to the front last: the score indicator of the match just made.
    std::string frontLabelText() const
    {
        const auto& views = screen->view()->subviews();
        for (auto it = views.rbegin(); it != views.rend(); ++it)
            if (auto label = std::dynamic_pointer_cast<ui::Label>(*it)) return label->text();
        return "";
    }

    void noteState(const std::string& what)
    {
        note(what + " score=" + screen->scoreLabel()->text() + " level=" + screen->levelLabel()->text() +
             " time=" + screen->timeLabel()->text());
    }

    void noteNewLog(std::size_t& mark)
    {
        for (; mark < logged.size(); ++mark)
            if (logged[mark].rfind("Adding extra time", 0) == 0) note("log " + logged[mark]);
    }

    void act(Act what)
    {
        const auto frame = outline();
        switch (what) {
        case Act::Match: {
            dropOutlineAt(targetCenter());
            note("indicator \"" + frontLabelText() + "\"");
            noteState("matched");
            runFor(1.0005);
            if (!outline() || outline() == frame) runFor(1.0); // a growth level rebuilds the board
            const auto tiles = boardTiles();
            if (!tiles.empty() && tiles.front()->alpha() == 1 && tiles != lastBoard_) {
                lastBoard_ = tiles;
                noteDeal();
            }
            noteTarget();
            noteState("next");
            break;
        }
        case Act::MissOutline:
            tapAt(frame->center());
            noteState("missed");
            break;
        case Act::MissBoard: {
            // The tile farthest from the outline.
            const ui::Point o = frame->center();
            ui::Point far = o;
            double best = -1;
            for (const auto& tile : boardTiles()) {
                const double d = std::hypot(tile->center().x - o.x, tile->center().y - o.y);
                if (d > best) {
                    best = d;
                    far = tile->center();
                }
            }
            tapAt(far);
            noteState("missed");
            break;
        }
        }
    }

    // The key of the strings table the message was taken from.
    std::string messageKey(const std::string& text) const
    {
        for (const char* key : {"Hint1", "Hint2", "NewBestScoreMsg", "JustUnlockLabel", "FullGamePromoLabel"})
            if (text == fnd::localized(key)) return key;
        return "\"" + text + "\"";
    }

    std::string play()
    {
        menu().themeFactor = 1.2;
        makeScreen();
        start_ = now();
        const unsigned seed = seedNow(); // the game start's srandom seed
        startPlaying();
        note("seed " + std::to_string(seed));
        lastBoard_ = boardTiles();
        noteDeal();
        noteTarget();
        std::size_t logMark = 0;
        for (const Step& step : kScript) {
            runTicks(step.ticks);
            act(step.act);
            noteNewLog(logMark);
        }
        int ticks = 0;
        while (screen->gameoverView()->isHidden() && ticks < 5000) {
            runTicks(1);
            ++ticks;
        }
        noteState("gameover after " + std::to_string(ticks) + " ticks");
        note("message " + messageKey(screen->gameoverMsgLabel()->text()));
        noteNewLog(logMark);
        // Sounds, saves and posts with the seconds since arrival.
        const auto& sounds = menu().timesupSounds;
        std::ostringstream warnings;
        for (double t : sounds) warnings << format("%.4f", t - start_) << ',';
        note("warnings " + warnings.str());
        std::ostringstream hints;
        for (double t : menu().hintSounds) hints << format("%.4f", t - start_) << ',';
        note("hints " + hints.str());
        for (const auto& event : events())
            if (event.rfind("sound timesup", 0) != 0 && event.rfind("sound hint", 0) != 0) note("event " + event);
        return transcript_.str();
    }

private:
    double start_ = 0;
    std::ostringstream transcript_;
    std::vector<std::shared_ptr<game::GameTile>> lastBoard_;
};

TEST_P(GameReplayTest, AScriptedGameDealsScoresAndEndsExactlyAsRecorded)
{
    useDevice(GetParam());
    const std::string transcript = play();
    const std::string path = std::string(TAVRO_SOURCE_DIR) + "/tests/fixtures/replay/game-" + GetParam() + ".txt";
    if (const char* record = std::getenv("TAVRO_RECORD_REPLAY"); record && *record == '1') {
        std::ofstream(path) << transcript;
        GTEST_SKIP() << "recorded " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "no recorded transcript " << path;
    std::vector<std::string> expected, actual;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    std::istringstream got(transcript);
    for (std::string line; std::getline(got, line);) actual.push_back(line);
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        ASSERT_LT(i, expected.size()) << "extra line " << actual[i];
        ASSERT_LT(i, actual.size()) << "missing line " << expected[i];
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1 << " of " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, GameReplayTest, ::testing::Values("phone", "tall", "tablet"),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
