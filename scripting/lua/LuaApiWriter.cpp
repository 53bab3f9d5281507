#include "scripting/lua/LuaApiWriter.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Scripting {

namespace {

constexpr const char* kHeader =
    "---@meta\n"
    "-- Generated from the player's bindings by `vantle-player --lua-api docs/lua-api`; do not edit.\n";

std::string LuaName(const ClassInfo& cls) {
    return "CS." + cls.fullName;
}

std::string FileOf(const ClassInfo& cls) {
    return cls.fullName.substr(0, cls.fullName.find('.')) + ".lua";
}

bool IsRest(const std::string& param) {
    return param.rfind("...", 0) == 0;
}

std::string ParamName(const std::string& param, std::size_t index) {
    return IsRest(param) ? "..." : "a" + std::to_string(index + 1);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

LuaApiWriter::LuaApiWriter(const ClassRegistry& classes) : classes_(classes) {
    for (const ClassInfo* cls : classes.All()) boundNames_[cls->type.name()] = LuaName(*cls);
}

std::map<std::string, std::string> LuaApiWriter::Files() const {
    std::map<std::string, std::string> files;
    for (const ClassInfo* cls : classes_.All()) {
        std::string& text = files[FileOf(*cls)];
        if (text.empty()) text = kHeader;
        text += "\n" + ClassText(*cls);
    }
    return files;
}

// A class mark ("{" mangled name "}", see LuaTypeName) becomes the bound class's name, or "any".
std::string LuaApiWriter::Resolve(const std::string& type) const {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open; (open = type.find('{', at)) != std::string::npos;) {
        const std::size_t close = type.find('}', open);
        out.append(type, at, open - at);
        const auto found = boundNames_.find(type.substr(open + 1, close - open - 1));
        out += found == boundNames_.end() ? "any" : found->second;
        at = close + 1;
    }
    return out + type.substr(at);
}

// "fun(self: X, a1: T): R" for an extra overload.
std::string LuaApiWriter::Function(const std::string& self, const Signature& s) const {
    std::string out = "fun(";
    if (!self.empty()) out += "self: " + self;
    for (std::size_t i = 0; i < s.params.size(); ++i) {
        if (i > 0 || !self.empty()) out += ", ";
        const std::string& p = s.params[i];
        out += ParamName(p, i) + ": " + Resolve(IsRest(p) ? p.substr(3) : p);
    }
    out += ")";
    for (std::size_t i = 0; i < s.results.size(); ++i) out += (i ? ", " : ": ") + Resolve(s.results[i]);
    return out;
}

std::string LuaApiWriter::ClassText(const ClassInfo& cls) const {
    const std::string name = LuaName(cls);
    std::string out = "---@class " + name;
    if (cls.base) out += ": " + LuaName(*cls.base);
    out += "\n";
    std::string functions;
    for (const MemberInfo& member : cls.members) {
        const MemberTypes types = member.types();
        switch (member.kind) {
            case MemberKind::Property:
            case MemberKind::StaticProperty:
            case MemberKind::Constant:
                out += "---@field " + member.name + " " + Resolve(types.type);
                if (member.kind == MemberKind::Constant) out += " constant";
                else if (!member.writable) out += " read-only";
                if (member.kind == MemberKind::StaticProperty) out += " (static)";
                out += "\n";
                break;
            case MemberKind::Constructor:
                for (const Signature& s : types.overloads) out += "---@overload " + Function("", s) + "\n";
                [[fallthrough]];
            case MemberKind::Method:
            case MemberKind::StaticMethod:
                MemberText(functions, name, member);
                break;
        }
    }
    return out + name + " = {}\n" + functions;
}

// The first overload as the function, the others as its overloads.
void LuaApiWriter::MemberText(std::string& out, const std::string& owner, const MemberInfo& member) const {
    const std::vector<Signature> overloads = member.types().overloads;
    if (overloads.empty()) return;
    const bool method = member.kind == MemberKind::Method;
    const Signature& first = overloads.front();
    out += "\n";
    std::string params;
    for (std::size_t i = 0; i < first.params.size(); ++i) {
        const std::string& p = first.params[i];
        const std::string param = ParamName(p, i);
        out += "---@param " + param + " " + Resolve(IsRest(p) ? p.substr(3) : p) + "\n";
        params += (i ? ", " : "") + param;
    }
    for (const std::string& r : first.results) out += "---@return " + Resolve(r) + "\n";
    for (std::size_t i = 1; i < overloads.size(); ++i) {
        out += "---@overload " + Function(method ? owner : "", overloads[i]) + "\n";
    }
    out += "function " + owner + (method ? ":" : ".") + member.name + "(" + params + ") end\n";
}

void LuaApiWriter::WriteTo(const std::filesystem::path& dir) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot make " + dir.string() + ": " + ec.message());
    const std::map<std::string, std::string> files = Files();
    for (const auto& [name, text] : files) WriteFile(dir / name, text);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".lua" && !files.count(name)) std::filesystem::remove(entry.path());
    }
}

}  // namespace Scripting
