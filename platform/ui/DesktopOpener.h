#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ui {

// Hands a URL to the desktop's opener ("xdg-open URL"), the URL as one argument and no shell
// in between. Returns at once; the opener runs on its own and is reaped when it ends.
// Answers whether the opener could be started. Install it with Application::setURLOpener
// in a windowed run.
bool openWithDesktop(const std::string& url);

// Starts a program found on PATH with exactly these arguments (argv[0] first), without a
// shell. Answers its process id, or none (after a log line) when it cannot be started. The
// caller waits for it.
std::optional<pid_t> spawnProgram(const std::vector<std::string>& arguments);

} // namespace ui
