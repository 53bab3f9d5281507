#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/devserver/ContentServer.h"
#include "shell/diagnostics/CSErrorMonitor.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

// A running engine with a started network manager whose analytics channel points at the dev
// server's sink on 127.0.0.1, and an initialised error monitor. Restart() ends the engine (quit and
// teardown, as a closed game) and boots it again on the same data folder.
class MonitorFixture : public EngineFixture {
protected:
    MonitorFixture();
    ~MonitorFixture() override;

    CSErrorMonitor& Boot();
    CSErrorMonitor& Restart();
    CSErrorMonitor& monitor() { return *monitor_; }

    // Frames paced by real time until `done` holds: at most 10 s.
    bool Pump(const std::function<bool()>& done);
    // Frames until the queue is empty and no upload is in flight.
    bool Drain();
    // The "msg" of every record the sink kept, in arrival order.
    std::vector<std::string> ReceivedMessages() const;
    // Every record the sink kept, as text.
    std::vector<std::string> ReceivedRecords() const;

    DevServer::ContentServer sink_;

private:
    CSErrorMonitor* monitor_ = nullptr;
};

}  // namespace vantle::test
