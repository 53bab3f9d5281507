/*
 * Checks the constructor arguments of a plugin host class and returns the listener, reporting bad
 * input as the Java exception a real constructor call would raise.
 */
#include "shell/sdk/HostPluginArgs.h"

#include <fmt/format.h>

using AndroidBridge::JavaException;
using AndroidBridge::JavaObject;
using AndroidBridge::JavaValue;

namespace {

// Gives null both for a value that is not an object and for an object reference that is null, so
// the callers need one test.
std::shared_ptr<JavaObject> ObjectOf(const JavaValue& value) {
    const auto* object = std::get_if<std::shared_ptr<JavaObject>>(&value);
    return object ? *object : nullptr;
}

}  // namespace

std::shared_ptr<JavaObject> TakePluginListener(std::string_view pluginClass, std::span<const JavaValue> args,
                                               std::string_view listenerInterface) {
    // The count comes first because the span is indexed without a check below.
    if (args.size() != 2) {
        throw JavaException(
            fmt::format("java.lang.NoSuchMethodError: {}.<init> with {} arguments", pluginClass, args.size()));
    }
    const std::shared_ptr<JavaObject> activity = ObjectOf(args[0]);
    if (!activity || activity->className() != "android.app.Activity") {
        throw JavaException(
            fmt::format("java.lang.IllegalArgumentException: {}: the first argument must be the activity", pluginClass));
    }
    std::shared_ptr<JavaObject> listener = ObjectOf(args[1]);
    // Compares the exact class name, so the listener must report the interface's name as its own.
    if (!listener || listener->className() != listenerInterface) {
        throw JavaException(fmt::format("java.lang.IllegalArgumentException: {}: the listener must implement {}",
                                        pluginClass, listenerInterface));
    }
    return listener;
}
