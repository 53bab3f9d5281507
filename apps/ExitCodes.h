#pragma once

#include <CLI/CLI.hpp>

// The exit codes every vantle command gives: 0 ok, 1 failure, 2 bad usage.
namespace ExitCodes {

constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Prints CLI11's message for a parse error; the code is kOk for --help and kUsage for any other,
// whatever CLI11's own code for it.
inline int ReportParseError(const CLI::App& app, const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kOk : kUsage;
}

}  // namespace ExitCodes
