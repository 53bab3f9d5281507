/*
 * Resolves the class once, so an open handle keeps its statics even if RegisterClass later
 * replaces them.
 */
#include "shell/sdk/JavaClass.h"

#include "shell/sdk/JavaRuntime.h"

namespace AndroidBridge {

// name_ is declared before statics_, so it is already set when the lookup reads it.
JavaClass::JavaClass(std::string name) : name_(std::move(name)), statics_(JavaRuntime::FindClass(name_)) {}

}  // namespace AndroidBridge
