/*
 * Holds a single process-wide send function that Install replaces and Send calls through a copy.
 * No lock guards it, so calls from different threads need outside ordering.
 */
#include "shell/foundation/ErrorMonitorLink.h"

#include <utility>

namespace {

ErrorMonitorLink::SendBIInfo& Slot() {
    static ErrorMonitorLink::SendBIInfo send;
    return send;
}

}  // namespace

void ErrorMonitorLink::Install(SendBIInfo send) {
    Slot() = std::move(send);
}

bool ErrorMonitorLink::exists() {
    return static_cast<bool>(Slot());
}

void ErrorMonitorLink::Send(const std::string& event, const std::string& action, const std::string& scene,
                            const std::string& msg) {
    const SendBIInfo send = Slot();  // the monitor may remove itself while it sends
    // Calling an empty std::function would throw, hence the test.
    if (send) send(event, action, scene, msg);
}
