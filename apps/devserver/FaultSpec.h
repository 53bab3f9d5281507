#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "apps/devserver/ContentServer.h"

namespace DevServer {

// A fault knob as written on the command line and to the control endpoint:
//   PREFIX=KNOB[,KNOB...]   with KNOB one of  status:N  delay:SECONDS  reset  truncate:BYTES
//                                              corrupt  stall:BYTES:SECONDS  times:N
// e.g. "/hotfix/1.0.1/=status:503,times:2". PREFIX starts with "/"; every request whose path
// starts with it gets the fault (the longest prefix wins).
struct FaultSpec {
    std::string prefix;
    PathFault fault;

    // Throws std::invalid_argument saying what is wrong.
    static FaultSpec Parse(std::string_view text);
};

}  // namespace DevServer
