#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantle::test {

struct ProcessResult {
    int exitCode = -1;  // -1 when the program could not be started or did not exit normally
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up on PATH) with `input` on its standard input and waits for it. Secrets go through
// `input`, never through argv, where other processes could read them.
ProcessResult RunProcess(const std::vector<std::string>& argv, std::string_view input);

}  // namespace vantle::test
