/*
 * Keeps one process-wide table of class statics by Java name, filled from AndroidHost on first
 * use. Lookup, registration and reset share its mutex, and callers get shared ownership of what
 * they find.
 */
#include "shell/sdk/JavaRuntime.h"

#include <fmt/format.h>

#include <map>
#include <mutex>

#include "shell/sdk/AndroidHost.h"

namespace AndroidBridge {

namespace {

struct ClassTable {
    std::mutex mutex;
    // The transparent comparator lets FindClass search with a string_view without building a
    // std::string.
    std::map<std::string, std::shared_ptr<JavaObject>, std::less<>> classes = HostClasses();

    static std::map<std::string, std::shared_ptr<JavaObject>, std::less<>> HostClasses() {
        std::map<std::string, std::shared_ptr<JavaObject>, std::less<>> classes;
        // If a name occurs twice, emplace keeps the first entry.
        for (auto& [name, statics] : AndroidHost::Classes())
            classes.emplace(std::move(name), std::move(statics));
        return classes;
    }
};

ClassTable& Table() {
    // A function-local static is initialised once even when several threads arrive together.
    static ClassTable table;
    return table;
}

}  // namespace

std::shared_ptr<JavaObject> JavaRuntime::FindClass(std::string_view name) {
    ClassTable& table = Table();
    const std::lock_guard lock(table.mutex);
    auto it = table.classes.find(name);
    if (it == table.classes.end())
        throw JavaException(fmt::format("java.lang.ClassNotFoundException: {}", name));
    // The returned shared_ptr keeps the statics alive even if the class is replaced or removed
    // afterwards.
    return it->second;
}

void JavaRuntime::RegisterClass(std::string name, std::shared_ptr<JavaObject> statics) {
    ClassTable& table = Table();
    const std::lock_guard lock(table.mutex);
    if (statics) {
        table.classes.insert_or_assign(std::move(name), std::move(statics));
    } else {
        // Removing a name that is not registered does nothing.
        table.classes.erase(name);
    }
}

void JavaRuntime::ResetForTests() {
    ClassTable& table = Table();
    const std::lock_guard lock(table.mutex);
    // The host's list is rebuilt with the mutex held, so AndroidHost::Classes must not call back
    // into JavaRuntime.
    table.classes = ClassTable::HostClasses();
}

}  // namespace AndroidBridge
