#pragma once

#include <string>

#include "app/CommandLine.h"

namespace app {

// The program's runs with the SDL backend, once the platform is prepared. Each answers the
// exit status and says what went wrong on standard error in one line.

// --screenshot FILE: launches the application headless on a manual clock, runs --wait
// seconds of it, draws the key window with the software renderer into the PNG file and ends
// the application. 0 when the file was written, 1 otherwise.
int runScreenshot(const Options& options, const std::string& delegateClassName);

// The window a player plays in. Without a display it says so, naming --screenshot and
// --drive, and answers 1.
int runWindowed(const Options& options, const std::string& delegateClassName);

} // namespace app
