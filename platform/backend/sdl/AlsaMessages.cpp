#include "platform/backend/sdl/AlsaMessages.h"

#include <cstdarg> // alsa/error.h uses va_list without including it

#include <alsa/error.h>

extern "C" {
static void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
}

namespace sdl {

void dropAlsaMessages() { snd_lib_error_set_handler(&ignoreAlsaMessage); }

} // namespace sdl
