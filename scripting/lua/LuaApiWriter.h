#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "scripting/lua/ClassRegistry.h"

namespace Scripting {

// The bound classes of one environment as annotation files for the Lua language server: one
// file per first segment of the class names ("Engine.lua" for CS.Engine.*), classes by name,
// members in binding order.
class LuaApiWriter {
public:
    explicit LuaApiWriter(const ClassRegistry& classes);

    // File name -> text.
    std::map<std::string, std::string> Files() const;
    // Writes Files() into dir (made if missing), each through a temporary file, and removes the
    // .lua files there that are no longer generated. Throws std::runtime_error naming the file.
    void WriteTo(const std::filesystem::path& dir) const;

private:
    std::string ClassText(const ClassInfo& cls) const;
    void MemberText(std::string& out, const std::string& owner, const MemberInfo& member) const;
    std::string Resolve(const std::string& type) const;
    std::string Function(const std::string& self, const Signature& s) const;

    const ClassRegistry& classes_;
    std::unordered_map<std::string, std::string> boundNames_;  // mangled type name -> "CS.<fullName>"
};

}  // namespace Scripting
