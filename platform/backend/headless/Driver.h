#pragma once

#include <iosfwd>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/backend/headless/HeadlessBackend.h"

namespace headless {

// The automation driver: one command per line, one JSON answer per line. Coordinates are
// window points; times are seconds of the manual clock since the backend started, rounded to
// microseconds.
//
//   tap X Y                    touch down, 0.05 s, touch up at the point   -> {"ok":true,"time":T}
//   drag X1 Y1 X2 Y2 [STEPS]   touch down at the start, STEPS moves (default 10) 0.016 s
//                              apart to the end, touch up 0.016 s later      -> {"ok":true,"time":T}
//   wait SECONDS               run everything that falls due meanwhile      -> {"ok":true,"time":T}
//   tree                       every view of the key window (see describeViewTree)
//   alert                      {"alert": topmost alert or null, "alerts": [every alert, bottom first]}
//   alert-click INDEX          presses that button of the topmost alert     -> {"ok":true,"time":T}
//   sounds                     {"sounds": [{"name":..., "time":...}, ...]} every play since the
//                              previous `sounds` (or the start); past the recorder's limit
//                              (100000 plays) the rest are counted in "unlisted", with a "note"
//   urls                       {"urls": [...]} every URL opened since the previous `urls` (or the start)
//   defaults                   {"defaults": {...}} the user defaults as the application holds them
//   background                 the application leaves the foreground, as a minimised window:
//                              nothing fires or is delivered, and `wait` moves only the wall
//                              time, the driver's time standing still; tap, drag and
//                              alert-click are refused meanwhile          -> {"ok":true,"time":T}
//   foreground                 back to the foreground; what is due runs  -> {"ok":true,"time":T}
//   screenshot FILE            {"ok":true,"file":FILE}, or {"error":"no renderer"} without one
//   quit                       {"ok":true}; the application terminates and the driver stops
//
// A bad command is answered {"error": "..."} and the driver goes on. Blank lines are skipped.
class Driver {
public:
    explicit Driver(HeadlessBackend& backend) : backend_(backend) {}

    // Runs one command line and answers it.
    nlohmann::json execute(std::string_view line);
    // True once `quit` ran.
    bool finished() const { return finished_; }

    // Reads commands until `quit` or the end of the input (which also terminates the
    // application), writing each answer as one line and flushing it. Answers the exit status.
    int run(std::istream& in, std::ostream& out);

private:
    nlohmann::json tap(const std::vector<std::string>& words);
    nlohmann::json drag(const std::vector<std::string>& words);
    nlohmann::json wait(const std::vector<std::string>& words);
    nlohmann::json tree();
    nlohmann::json alert();
    nlohmann::json alertClick(const std::vector<std::string>& words);
    nlohmann::json sounds();
    nlohmann::json urls();
    nlohmann::json defaults();
    nlohmann::json background();
    nlohmann::json foreground();
    nlohmann::json screenshot(std::string_view file);
    nlohmann::json quit();
    nlohmann::json done();
    void expectForeground() const;

    HeadlessBackend& backend_;
    bool finished_ = false;
};

} // namespace headless
