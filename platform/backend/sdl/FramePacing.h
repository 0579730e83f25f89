#pragma once

namespace sdl {

// How long the windowed loop may sleep before it has work: until the run loop's next item
// (`nextFire`, negative when none) and, while something moves, until the next frame is due
// (`nextFrame`). Answers milliseconds, rounded up so the loop does not wake just short of the
// time; 0 when work is due now; -1 to wait for an event alone.
int waitMilliseconds(double now, double nextFire, bool moving, double nextFrame);

// The time between frames for a display refresh rate in hertz (60 when unknown or odd).
double frameInterval(int refreshRate);

} // namespace sdl
