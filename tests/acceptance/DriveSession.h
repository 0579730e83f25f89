#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/Subprocess.h"

namespace acceptance {

// The real program under the automation driver, as a player's tools run it: one command line
// in, one JSON answer line out, in turns. Its standard error goes to a file (`errors`). An
// answer that does not come within 30 s fails the command.
class DriveSession {
public:
    // tavro-lite --drive with these options (--data-dir and --device among them).
    explicit DriveSession(const std::vector<std::string>& options);

    // Sends one command and answers the program's answer; throws when the program has gone
    // or gives no answer in time.
    nlohmann::json command(const std::string& line);
    // The program's standard error so far.
    std::string errors() const { return program_.errors(); }
    // Sends quit and waits for the program; answers its exit status (-1 when it did not end
    // normally).
    int quit();

private:
    testsupport::RunningProgram program_;
};

} // namespace acceptance
