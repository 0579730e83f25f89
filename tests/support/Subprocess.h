#pragma once

#include <string>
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

} // namespace testsupport
