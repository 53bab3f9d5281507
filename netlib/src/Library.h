#pragma once

#include "netlib/src/ChannelTable.h"
#include "netlib/src/EngineContext.h"
#include "netlib/src/HttpEngine.h"
#include "netlib/src/IoThread.h"
#include "netlib/src/Resolver.h"
#include "netlib/src/TaskRunner.h"
#include "netlib/src/UdpEngine.h"

namespace netlib {

// The one library state behind the C interface.
class Library {
public:
    static Library& Instance();

    bool Startup();
    void Shutdown();
    void HandleResponse();
    void ResetRequests();
    void FlushRequests();
    bool Started() const { return io_.Running(); }

    TaskRunner& tasks() { return tasks_; }
    Resolver& resolver() { return resolver_; }
    ChannelTable& channels() { return channels_; }
    HttpEngine& http() { return http_; }
    UdpEngine& udp() { return udp_; }
    void SetCaFile(const char* path) { context_.caFile = path != nullptr ? path : ""; }

private:
    Library() = default;

    TaskRunner tasks_;
    Resolver resolver_{tasks_};
    ChannelTable channels_;
    IoThread io_;
    EngineContext context_{io_, channels_, resolver_, "", false};
    HttpEngine http_{context_};
    UdpEngine udp_{context_};
};

// True where configuration, start-up, shutdown and the loop must refuse: inside a host callback.
bool InsideCallback();

}  // namespace netlib
