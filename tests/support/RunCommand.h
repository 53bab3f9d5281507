#pragma once

#include <string>

namespace vantle::test {

// A command's exit code and output (stdout and stderr).
struct CommandResult {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command to its end; stderr is merged into the output.
CommandResult RunCommand(const std::string& command);

}  // namespace vantle::test
