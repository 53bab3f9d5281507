#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vantle::test {

// One child process, its standard output read to the end: started, optionally killed with SIGKILL
// after a delay, waited for.
class KillRun {
public:
    struct Result {
        bool killed = false;
        int exitCode = -1;
        std::string output;
    };

    // delay < 0: waits for the child to end by itself.
    static Result Run(const std::vector<std::string>& args, std::chrono::milliseconds delay);
    // The number after the last "<word> " line of output; 0 when there is none.
    static long LastNumber(const std::string& output, const std::string& word);
};

}  // namespace vantle::test
