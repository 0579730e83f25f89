/*
 * Runs the program as a child process and turns one exchange with it into one call: write the
 * line, wait for the answer line, parse it. A failed send or an unparsable answer is thrown again
 * with the command quoted, so a failing test shows where the session stopped.
 */
#include "tests/acceptance/DriveSession.h"

#include <stdexcept>

namespace acceptance {

namespace {
constexpr int kAnswerTimeoutMs = 30000;

std::vector<std::string> driveCommandLine(const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = {TAVRO_LITE_BINARY, "--drive"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}
} // namespace

DriveSession::DriveSession(const std::vector<std::string>& options) : program_(driveCommandLine(options)) {}

nlohmann::json DriveSession::command(const std::string& line)
{
    try {
        program_.send(line + "\n");
    } catch (const std::runtime_error&) {
        throw std::runtime_error("the program has gone before \"" + line + "\"");
    }
    const auto answer = program_.readLine(kAnswerTimeoutMs);
    if (!answer) throw std::runtime_error("the program ended without an answer");
    try {
        return nlohmann::json::parse(*answer);
    } catch (const nlohmann::json::parse_error&) {
        throw std::runtime_error("not a JSON answer to \"" + line + "\": " + *answer);
    }
}

int DriveSession::quit()
{
    // Goes through command, so the program must still answer quit with a JSON line before its exit
    // is awaited.
    command("quit");
    return program_.finish().exitCode;
}

} // namespace acceptance
