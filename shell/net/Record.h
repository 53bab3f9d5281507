#pragma once

#include <string>

#include "netlib.h"
#include "shell/foundation/SlistNode.h"

namespace NetLib {

// One library log line kept for the scripts; only its JSON field is kept.
struct Record : Orvane::List::SlistNode<Record> {
    NetLibLogType Type = NetLibLogType::Domain;
    NetLibLogLevel Level = NetLibLogLevel::Debug;
    std::string Content;
};

}  // namespace NetLib
