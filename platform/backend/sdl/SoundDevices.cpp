/*
 * Builds the signature as text, one line per fact, from device nodes, server sockets and
 * environment variables, so two readings can be compared as strings. Errors count as absence and
 * never throw.
 */
#include "platform/backend/sdl/SoundDevices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace sdl {

namespace {
void appendEnvironment(std::string& signature, const char* name)
{
    const char* value = std::getenv(name);
    signature += name;
    // An empty variable gives "=" and an unset one "-", so the two differ.
    signature += value ? std::string("=") + value : std::string("-");
    signature += '\n';
}
} // namespace

std::string soundDevicesSignature()
{
    namespace fs = std::filesystem;
    std::string signature;
    std::vector<std::string> nodes;
    std::error_code error;
    for (fs::directory_iterator it("/dev/snd", error), end; !error && it != end; it.increment(error))
        nodes.push_back(it->path().filename().string());
    // Listing order is unspecified; without sorting, the same devices could give different texts.
    std::sort(nodes.begin(), nodes.end());
    for (const auto& node : nodes) signature += node + '\n';

    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        for (const char* socket : {"pulse/native", "pipewire-0"}) {
            signature += socket;
            signature += fs::exists(fs::path(runtime) / socket, error) ? "+\n" : "-\n";
        }
    }
    for (const char* name : {"SDL_AUDIODRIVER", "AUDIODEV", "PULSE_SERVER", "PIPEWIRE_REMOTE"})
        appendEnvironment(signature, name);
    return signature;
}

} // namespace sdl
