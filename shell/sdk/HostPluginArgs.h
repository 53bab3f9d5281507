#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "shell/sdk/JavaObject.h"

// What the host plugins' constructors take: (activity, listener). Throws NoSuchMethodError for
// another count and IllegalArgumentException when the first is not the activity or the second
// does not implement `listenerInterface`. Returns the listener.
std::shared_ptr<AndroidBridge::JavaObject> TakePluginListener(std::string_view pluginClass,
                                                              std::span<const AndroidBridge::JavaValue> args,
                                                              std::string_view listenerInterface);
