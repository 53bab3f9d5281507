#pragma once

#include <functional>

namespace NimboSDK {

// Receives the outcome of the tracking-permission request.
using OnAttCallback = std::function<void(bool status)>;

}  // namespace NimboSDK
