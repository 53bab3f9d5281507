#pragma once

#include <map>
#include <mutex>
#include <string>

namespace DevServer {

// What the analytics sink does instead of keeping a body, so that a user or a test can make the
// endpoint fail or answer late: wait `delaySeconds`, then answer `status` without keeping the
// body (0: keep it and answer as usual), for the next `times` POSTs (-1: until changed).
// Set from the command line or at run time by a POST to kControlPath with the same names as
// query parameters ("status=503&delay=0.5&times=2"; absent names reset to the defaults).
class AnalyticsKnob {
public:
    static constexpr const char* kControlPath = "/_analytics/knob";

    struct Setting {
        int status = 0;
        double delaySeconds = 0;
        int times = -1;
    };

    void Set(Setting setting);
    Setting current() const;
    // For one POST: sleeps the delay, then returns the status to answer instead (0: keep the body).
    int Apply();

    // Throws std::invalid_argument naming the parameter for a status outside 0 or 100..599, a
    // negative or non-numeric delay (at most 60 s) or a count below -1.
    static Setting Parse(const std::multimap<std::string, std::string>& params);

private:
    mutable std::mutex mutex_;
    Setting setting_;
};

}  // namespace DevServer
