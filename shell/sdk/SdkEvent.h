#pragma once

#include <memory>

#include "shell/sdk/ConcurrentEvent.h"

namespace NimboSDK {

// The SDK clients' events: (sender, shared payload). The sender is whoever raised the report;
// the SDK manager drops it.
template <typename Payload>
using SdkEvent = ConcurrentEvent<const void*, std::shared_ptr<Payload>>;

}  // namespace NimboSDK
