/*
 * Parses the options and runs the host; without options, Parse's exit code is returned.
 */
#include "apps/player/PlayerHost.h"
#include "apps/player/PlayerOptions.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = PlayerOptions::Parse(argc, argv, exitCode);
    if (!options) return exitCode;
    return PlayerHost(std::move(*options)).Run();
}
