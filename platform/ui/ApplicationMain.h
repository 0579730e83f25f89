#pragma once

#include <functional>
#include <string>

namespace ui {

// What runs the application: reads the command line, sets the platform up, makes the
// delegate of the named class, launches it and runs the loop until the application ends.
// Answers the process's exit status. The program installs one before applicationMain.
using ApplicationHost = std::function<int(int argc, char** argv, const std::string& delegateClassName)>;
void setApplicationHost(ApplicationHost host);

// The entry point's hand-over: runs the installed host with a delegate class registered under
// `delegateClassName` (see delegateClassName<T>()). Without a host, or with a name nothing is
// registered under, it says so on standard error and answers 1.
int applicationMain(int argc, char** argv, const std::string& delegateClassName);

} // namespace ui
