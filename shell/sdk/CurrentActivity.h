#pragma once

#include <memory>

#include "shell/sdk/JavaObject.h"

namespace NimboSDK {

// The host activity, read from the engine's player class (its static "currentActivity"), as each
// host plugin bridge takes it first.
std::shared_ptr<AndroidBridge::JavaObject> CurrentActivity();

}  // namespace NimboSDK
