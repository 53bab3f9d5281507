#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shell/sdk/JavaObject.h"

namespace AndroidBridge {

// The stand-in for the engine's bridge to the Android runtime: the host's classes by Java name,
// each as the object of its static members. It starts with the classes of the host application
// (AndroidHost). Thread-safe.
class JavaRuntime {
public:
    // Throws ClassNotFoundException for a name the host does not declare.
    static std::shared_ptr<JavaObject> FindClass(std::string_view name);
    // Adds or replaces a class (tests put fakes or wrappers in front of the host's own); null
    // statics take the class away.
    static void RegisterClass(std::string name, std::shared_ptr<JavaObject> statics);
    // Back to the host application's classes.
    static void ResetForTests();
};

}  // namespace AndroidBridge
