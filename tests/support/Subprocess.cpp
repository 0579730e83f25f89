/*
 * Starts other programs with posix_spawnp and collects their output and exit code. runProgram does
 * so in one call, with the three standard streams on files. RunningProgram keeps two pipes to a
 * live child: send writes to one, readLine cuts lines out of what it reads from the other, and
 * finish closes the input, drains the output and reaps the child. finish also resets pid_, which
 * keeps the destructor from killing a process that is already reaped.
 */
#include "tests/support/Subprocess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "tests/support/TempDir.h"

// Passed to both spawns, so the child gets the test's environment.
extern char** environ;

namespace testsupport {

ProgramResult runProgram(const std::vector<std::string>& arguments, const std::string& input)
{
    // Files instead of pipes: nothing can block however much the program writes.
    TempDir io;
    const auto in = io.write("stdin", input);
    const auto out = io.path() / "stdout";
    const auto err = io.path() / "stderr";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<char*> argv;
    // The pointers borrow from the strings in arguments, which outlive the spawn. At least one
    // argument is needed, as argv[0] names the program; without a slash it is looked up in PATH.
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + arguments[0]);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("cannot wait for " + arguments[0]);
    }
    ProgramResult result;
    // A program ended by a signal has no exit code and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readText(out);
    result.err = readText(err);
    return result;
}

RunningProgram::RunningProgram(const std::vector<std::string>& arguments) : io_(std::make_unique<TempDir>())
{
    // A program that ends early must fail the write, not end the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // Close-on-exec leaves the child only the copies made on 0 and 1. Otherwise it would hold the
    // write end of its own input and never see that input end.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const auto err = io_->path() / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int error = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The child's ends are closed here by now, so read can report the end of output once no other
    // process holds the write end.
    in_ = in[1];
    out_ = out[0];
    if (error != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + arguments[0]);
    }
}

RunningProgram::~RunningProgram()
{
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Waits even after the kill, so that no zombie stays behind.
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

void RunningProgram::send(const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(in_, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("cannot write to the program");
        }
        // A pipe may take only part of the text, so the loop goes on from the first unwritten
        // byte.
        done += static_cast<std::size_t>(written);
    }
}

std::optional<std::string> RunningProgram::readLine(int timeoutMs)
{
    for (;;) {
        // Serves what is buffered before reading more: with "a\nb" held, it returns "a" and keeps
        // "b".
        if (const auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd ready{out_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, timeoutMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0)
            throw std::runtime_error("no answer from the program within " + std::to_string(timeoutMs / 1000) + " s");
        char chunk[65536];
        const ssize_t got = ::read(out_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // At the end of output, an unfinished last line is handed out once, and the call after
            // that gives none.
            if (buffered_.empty()) return std::nullopt;
            return std::exchange(buffered_, std::string());
        }
        buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string RunningProgram::errors() const { return readText(io_->path() / "stderr"); }

ProgramResult RunningProgram::finish()
{
    ::close(in_);
    in_ = -1;
    // Reads to the end before waiting, because a child blocked on a full pipe would never exit.
    // Lines taken earlier by readLine are not in out, and each line gets its newline back, even a
    // last one that had none.
    ProgramResult result;
    while (auto line = readLine()) result.out += *line + "\n";
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("cannot wait for the program");
    }
    pid_ = -1;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = errors();
    return result;
}

} // namespace testsupport
