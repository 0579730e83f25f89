#include "tests/acceptance/DriveSession.h"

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

extern char** environ;

namespace acceptance {

namespace {
constexpr int kAnswerTimeoutMs = 30000;
}

DriveSession::DriveSession(const std::vector<std::string>& options)
{
    // A program that ends early must fail the command, not end the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("cannot make pipes");
    const auto err = io_.path() / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (const int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> arguments = {TAVRO_LITE_BINARY, "--drive"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toProgram_ = in[1];
    fromProgram_ = out[0];
    if (error != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + arguments[0]);
    }
}

DriveSession::~DriveSession()
{
    if (toProgram_ >= 0) close(toProgram_);
    if (fromProgram_ >= 0) close(fromProgram_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

nlohmann::json DriveSession::command(const std::string& line)
{
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(toProgram_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the program has gone before \"" + line + "\"");
        written += static_cast<std::size_t>(n);
    }
    const std::string answer = readLine();
    try {
        return nlohmann::json::parse(answer);
    } catch (const nlohmann::json::parse_error&) {
        throw std::runtime_error("not a JSON answer to \"" + line + "\": " + answer);
    }
}

std::string DriveSession::readLine()
{
    for (;;) {
        if (const auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd ready{fromProgram_, POLLIN, 0};
        const int polled = poll(&ready, 1, kAnswerTimeoutMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) throw std::runtime_error("no answer from the program within 30 s");
        char chunk[65536];
        const ssize_t n = read(fromProgram_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the program ended without an answer");
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string DriveSession::errors() const
{
    std::ifstream in(io_.path() / "stderr", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int DriveSession::quit()
{
    command("quit");
    close(toProgram_);
    toProgram_ = -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace acceptance
