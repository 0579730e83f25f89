/*
 * Plays text commands against the application through the headless backend and its manual clock,
 * and answers them in JSON. The loop in run passes each line to execute, which splits it into
 * words and calls the matching handler. Handlers and helpers throw CommandError for what they
 * cannot follow, and execute turns that into an error answer, so the loop goes on. Commands that
 * act on the application mostly end in done, which runs due work before it reports the time. The
 * finished_ flag stops the loop and keeps run from terminating the application again after quit.
 */
#include "platform/backend/headless/Driver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/headless/ViewTreeDescription.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenshotRenderer.h"
#include "platform/ui/Window.h"

namespace headless {

namespace {
constexpr double kTapHold = 0.05;
constexpr double kDragStepInterval = 0.016;
constexpr int kDefaultDragSteps = 10;
// The longest drag thus takes 1001 intervals of 0.016 s, or 16.016 s of the manual clock.
constexpr int kMaxDragSteps = 1000;
// 400 days: longer than any reminder, short enough that a running timer cannot hold the driver for ever.
constexpr double kMaxWait = 400.0 * 86400.0;

// A command the driver cannot follow; its message is the answer's "error".
struct CommandError {
    // The type does not derive from std::exception, which lets execute tell a bad command from a
    // failure inside the application.
    std::string message;
};

// Splits at any run of white space, so a carriage return at the end of a line disappears too.
std::vector<std::string> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

double number(const std::string& word, const char* what)
{
    // errno is cleared because strtod sets it on a range error but never resets it. The end test
    // refuses "12px", the range test "1e999", and the finite test "nan" and "inf", which strtod
    // itself accepts.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        throw CommandError{std::string(what) + ": '" + word + "' is not a number"};
    return value;
}

long wholeNumber(const std::string& word, const char* what)
{
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed, so "010" is ten and not octal; "2.5" stops at the point and is refused.
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno == ERANGE) throw CommandError{std::string(what) + ": '" + word + "' is not a whole number"};
    return value;
}

// The counts include the command word itself, so "tap X Y" expects 3.
void expectWords(const std::vector<std::string>& words, std::size_t least, std::size_t most, const char* usage)
{
    if (words.size() < least || words.size() > most) throw CommandError{std::string("usage: ") + usage};
}

std::shared_ptr<ui::Window> windowOrError()
{
    auto window = ui::Application::shared().keyWindow();
    if (!window) throw CommandError{"no window"};
    return window;
}

std::shared_ptr<ui::AlertView> topmostAlertOrError()
{
    const auto alerts = ui::AlertView::visibleAlerts();
    if (alerts.empty()) throw CommandError{"no alert is showing"};
    // Alerts are listed bottom first. The shared pointer keeps the alert alive while it is being
    // dismissed.
    return alerts.back();
}

nlohmann::json describeAlert(const ui::AlertView& alert)
{
    nlohmann::json out = nlohmann::json::object();
    alert.describeForDriver(out);
    return out;
}
} // namespace

nlohmann::json Driver::execute(std::string_view line)
{
    const auto words = splitWords(line);
    // A null answer marks a blank line; run writes nothing for it.
    if (words.empty()) return nullptr;
    const std::string& command = words[0];
    try {
        if (command == "tap") return tap(words);
        if (command == "drag") return drag(words);
        if (command == "wait") return wait(words);
        if (command == "tree") {
            expectWords(words, 1, 1, "tree");
            return tree();
        }
        if (command == "alert") {
            expectWords(words, 1, 1, "alert");
            return alert();
        }
        if (command == "alert-click") return alertClick(words);
        if (command == "sounds") {
            expectWords(words, 1, 1, "sounds");
            return sounds();
        }
        if (command == "urls") {
            expectWords(words, 1, 1, "urls");
            return urls();
        }
        if (command == "defaults") {
            expectWords(words, 1, 1, "defaults");
            return defaults();
        }
        if (command == "background") {
            expectWords(words, 1, 1, "background");
            return background();
        }
        if (command == "foreground") {
            expectWords(words, 1, 1, "foreground");
            return foreground();
        }
        // The command is the first word, so the search hits it and not the file name; 10 is its
        // length. The blanks at both ends are trimmed: "screenshot  a b.png " gives "a b.png".
        if (command == "screenshot") {
            // The file is the rest of the line, so a path may hold spaces.
            const auto start = line.find_first_not_of(" \t", line.find("screenshot") + 10);
            if (start == std::string_view::npos) throw CommandError{"usage: screenshot FILE"};
            const auto end = line.find_last_not_of(" \t\r\n");
            return screenshot(line.substr(start, end - start + 1));
        }
        if (command == "quit") {
            expectWords(words, 1, 1, "quit");
            return quit();
        }
        return {{"error", "unknown command '" + command + "'"}};
    } catch (const CommandError& error) {
        return {{"error", error.message}};
    } catch (const std::exception& error) {
        // The application failed while handling the command; the driver reports it and goes on.
        return {{"error", std::string("the application failed: ") + error.what()}};
    }
}

void Driver::expectForeground() const
{
    if (backend_.isInBackground()) throw CommandError{"the application is in the background (send foreground first)"};
}

nlohmann::json Driver::done()
{
    // Work due at the current moment runs before the answer, so the next command sees the effects
    // of this one.
    backend_.runDue();
    // Microseconds are plenty, and keep sums such as 0.1 + 0.05 readable.
    return {{"ok", true}, {"time", std::round(backend_.now() * 1e6) / 1e6}};
}

nlohmann::json Driver::tap(const std::vector<std::string>& words)
{
    expectWords(words, 3, 3, "tap X Y");
    expectForeground();
    // Both numbers are read before the touch begins, so a bad Y cannot leave a finger down.
    const ui::Point point{static_cast<float>(number(words[1], "X")), static_cast<float>(number(words[2], "Y"))};
    // The same window gets both halves of the touch, even if a timer during the hold makes another
    // one key.
    auto window = windowOrError();
    window->touchBegan(point);
    backend_.runFor(kTapHold);
    window->touchEnded(point);
    return done();
}

nlohmann::json Driver::drag(const std::vector<std::string>& words)
{
    expectWords(words, 5, 6, "drag X1 Y1 X2 Y2 [STEPS]");
    expectForeground();
    const double x1 = number(words[1], "X1"), y1 = number(words[2], "Y1");
    const double x2 = number(words[3], "X2"), y2 = number(words[4], "Y2");
    const long steps = words.size() == 6 ? wholeNumber(words[5], "STEPS") : kDefaultDragSteps;
    // Checked before the loop, which divides by STEPS and needs at least one move to reach the end
    // point.
    if (steps < 1 || steps > kMaxDragSteps) throw CommandError{"STEPS: from 1 to " + std::to_string(kMaxDragSteps)};
    auto window = windowOrError();
    window->touchBegan({static_cast<float>(x1), static_cast<float>(y1)});
    for (long step = 1; step <= steps; ++step) {
        backend_.runFor(kDragStepInterval);
        // The first move is already one step away from the start and the last has t = 1: from 0 to
        // 100 in 10 steps the moves are 10, 20, up to 100.
        const double t = static_cast<double>(step) / static_cast<double>(steps);
        window->touchMoved({static_cast<float>(x1 + (x2 - x1) * t), static_cast<float>(y1 + (y2 - y1) * t)});
    }
    // One more interval passes at the end point, so the lift does not share its time with the last
    // move.
    backend_.runFor(kDragStepInterval);
    window->touchEnded({static_cast<float>(x2), static_cast<float>(y2)});
    return done();
}

nlohmann::json Driver::wait(const std::vector<std::string>& words)
{
    expectWords(words, 2, 2, "wait SECONDS");
    const double seconds = number(words[1], "SECONDS");
    // Both limits are allowed: 0 only runs what is due already, and the upper one is 34560000 s.
    if (seconds < 0 || seconds > kMaxWait) throw CommandError{"SECONDS: from 0 to " + std::to_string(static_cast<long>(kMaxWait))};
    backend_.runFor(seconds);
    return done();
}

nlohmann::json Driver::tree()
{
    // Due work runs first, so the tree shows the state after it. There is no foreground check, as
    // looking is allowed in the background.
    backend_.runDue();
    return describeViewTree(*windowOrError());
}

nlohmann::json Driver::alert()
{
    backend_.runDue();
    nlohmann::json all = nlohmann::json::array();
    for (const auto& view : ui::AlertView::visibleAlerts()) all.push_back(describeAlert(*view));
    // The topmost alert is copied out before the list is moved into the answer; the other order
    // would read an emptied list.
    nlohmann::json top = all.empty() ? nlohmann::json(nullptr) : all.back();
    return {{"alert", std::move(top)}, {"alerts", std::move(all)}};
}

nlohmann::json Driver::alertClick(const std::vector<std::string>& words)
{
    expectWords(words, 2, 2, "alert-click INDEX");
    expectForeground();
    const long index = wholeNumber(words[1], "INDEX");
    auto alert = topmostAlertOrError();
    // The range is tested on the long value, before the cast to int could turn a huge number into
    // a valid index.
    if (index < 0 || index >= alert->numberOfButtons())
        throw CommandError{"INDEX: the alert has buttons 0 to " + std::to_string(alert->numberOfButtons() - 1)};
    alert->dismissWithClickedButtonIndex(static_cast<int>(index));
    return done();
}

nlohmann::json Driver::sounds()
{
    // The count is read before the list is taken, so both describe the same stretch of plays.
    const std::size_t unrecorded = backend_.soundsUnrecorded();
    nlohmann::json list = nlohmann::json::array();
    for (const auto& play : backend_.takeSoundsPlayed())
        list.push_back({{"name", play.name}, {"time", std::round(play.time * 1e6) / 1e6}});
    nlohmann::json answer = {{"sounds", std::move(list)}};
    // The two extra keys appear only when plays were left out, so their absence means the list is
    // complete.
    if (unrecorded > 0) {
        answer["unlisted"] = unrecorded;
        answer["note"] = "only the first " + std::to_string(backend_.soundRecordLimit()) +
                         " plays since the previous sounds command are listed";
    }
    return answer;
}

nlohmann::json Driver::urls() { return {{"urls", backend_.takeURLsOpened()}}; }

nlohmann::json Driver::defaults() { return {{"defaults", fnd::UserDefaults::standard().dictionaryRepresentation()}}; }

nlohmann::json Driver::background()
{
    backend_.enterBackground();
    return done();
}

nlohmann::json Driver::foreground()
{
    // The backend returns to the foreground before done is called; work that was held back can
    // then run before the answer.
    backend_.enterForeground();
    return done();
}

nlohmann::json Driver::screenshot(std::string_view file)
{
    const auto& renderer = ui::screenshotRenderer();
    // Tested before any due work runs, so the command changes nothing when there is no renderer.
    if (!renderer) throw CommandError{"no renderer"};
    backend_.runDue();
    // The renderer answers a problem text on failure and nothing on success; the text becomes the
    // error answer.
    if (auto problem = renderer(*windowOrError(), std::filesystem::path(file))) throw CommandError{*problem};
    return {{"ok", true}, {"file", std::string(file)}};
}

// Does not go through done: after termination no due work is run, and the answer has no time.
nlohmann::json Driver::quit()
{
    backend_.terminate();
    finished_ = true;
    return {{"ok", true}};
}

int Driver::run(std::istream& in, std::ostream& out)
{
    // The flag is tested before reading, so lines after quit stay in the input.
    for (std::string line; !finished_ && std::getline(in, line);) {
        const nlohmann::json answer = execute(line);
        if (answer.is_null()) continue;
        // Texts from the application may hold any bytes; they are replaced, never thrown on.
        out << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // A program that waits for an answer before it sends the next command would otherwise hang
        // on a buffered line.
        out.flush();
    }
    // The end of the input counts as a quit without an answer. The exit status is 0 even when
    // commands were answered with errors.
    if (!finished_) {
        backend_.terminate();
        finished_ = true;
    }
    return 0;
}

} // namespace headless
