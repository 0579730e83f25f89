/*
 * Starts other programs directly from an argument list and, for URLs, hands the address to the
 * desktop's opener. spawnProgram leaves waiting to its caller; openWithDesktop meets that duty
 * with a detached thread.
 */
#include "platform/ui/DesktopOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/foundation/Log.h"

extern char** environ;

namespace ui {

std::optional<pid_t> spawnProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) return std::nullopt;
    // These pointers borrow the strings in `arguments`, which outlive the call. The closing null
    // marks the end of the list for posix_spawnp.
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the result, so errno is not consulted.
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        fnd::logf("Cannot start %s: %s", arguments[0].c_str(), std::strerror(error));
        return std::nullopt;
    }
    return pid;
}

bool openWithDesktop(const std::string& url)
{
    const auto pid = spawnProgram({"xdg-open", url});
    if (!pid) return false;
    fnd::logf("Handed '%s' to xdg-open", url.c_str());
    // The opener usually ends quickly; it is waited for aside, so no zombie is left behind.
    std::thread([child = *pid] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace ui
