#pragma once

namespace sdl {

// ALSA writes its own errors to standard error, several lines for one missing sound card,
// whenever SDL's ALSA driver probes it. This drops them: SDL's error text tells the cause and
// the sound player logs it once. The setting is process-wide; calling it again does nothing more.
void dropAlsaMessages();

} // namespace sdl
