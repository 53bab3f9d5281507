#pragma once

#include <string>

namespace netlib {

class ChannelTable;
class IoThread;
class Resolver;

// What the HTTP and UDP engines share, owned by the library.
struct EngineContext {
    IoThread& io;
    ChannelTable& channels;
    Resolver& resolver;
    std::string caFile;
    bool shuttingDown = false;
};

}  // namespace netlib
