#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct ProgramResult {
    int exitCode = -1; // -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Runs a program with these arguments (argv[0] first, no shell), feeding `input` on its
// standard input, and waits for it to end.
ProgramResult runProgram(const std::vector<std::string>& arguments, const std::string& input = "");

class TempDir;

// A program left running while the test goes on: the test writes to its standard input and
// reads its standard output line by line; standard error is kept in a file.
class RunningProgram {
public:
    explicit RunningProgram(const std::vector<std::string>& arguments);
    ~RunningProgram(); // kills the program when it still runs
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return pid_; }
    // Throws when the program no longer reads its input.
    void send(const std::string& text);
    // The next line of standard output without its line end; none at its end. With a timeout
    // (milliseconds), throws when no whole line comes within it.
    std::optional<std::string> readLine(int timeoutMs = -1);
    // Its standard error so far.
    std::string errors() const;
    // Closes its standard input and waits for it to end.
    ProgramResult finish();

private:
    std::unique_ptr<TempDir> io_;
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_; // read from standard output, not yet taken as lines
};

} // namespace testsupport
