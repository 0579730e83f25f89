#pragma once

#include <string>

namespace sdl {

// A text that changes when the sound devices this machine offers may have changed: the device
// nodes in /dev/snd (a card plugged in or out), the sockets of a PulseAudio or PipeWire server
// in the user's runtime folder (a sound server started or stopped), and the environment that
// chooses SDL's audio driver and device. Reading it costs a folder listing and a few stats,
// far less than asking SDL, whose audio start parses ALSA's whole configuration.
std::string soundDevicesSignature();

} // namespace sdl
