#pragma once

#include <functional>
#include <string>

// Where the Lua host sends its analytics events. The error monitor installs its SendBIInfo here
// when it starts and removes it when it goes; until then there is no monitor and events are not
// sent (the callers check exists(), as they would check for the monitor's instance).
class ErrorMonitorLink {
public:
    using SendBIInfo = std::function<void(const std::string& event, const std::string& action,
                                          const std::string& scene, const std::string& msg)>;

    // An empty function removes the monitor.
    static void Install(SendBIInfo send);
    static bool exists();
    // Does nothing when there is no monitor.
    static void Send(const std::string& event, const std::string& action, const std::string& scene,
                     const std::string& msg);
};
