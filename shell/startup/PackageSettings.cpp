#include "shell/startup/PackageSettings.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>

#include "engine/core/FileUtil.h"

namespace {

using Json = rapidjson::Value;

constexpr std::size_t kFileCipherKeyLength = 61;
constexpr std::size_t kDesKeyLength = 8;

PackageSettings& CurrentSlot() {
    static PackageSettings current = PackageSettings::Defaults();
    return current;
}

class SettingsReader {
public:
    explicit SettingsReader(std::string_view source) : source_(source) {}

    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const {
        throw SettingsError(fmt::format("{}: {}: {}", source_, key, problem));
    }

    const Json* Section(const Json& root, const char* name) const {
        auto it = root.FindMember(name);
        if (it == root.MemberEnd()) return nullptr;
        if (!it->value.IsObject()) Fail(name, "expected an object");
        return &it->value;
    }

    // Secrets: the message names the rule, never the value.
    void ReadSecret(const Json& section, const char* sectionName, const char* key, std::string& out) const {
        auto it = section.FindMember(key);
        if (it == section.MemberEnd()) return;
        if (!it->value.IsString()) Fail(fmt::format("{}.{}", sectionName, key), "expected a string");
        out.assign(it->value.GetString(), it->value.GetStringLength());
    }

private:
    std::string source_;
};

bool IsPrintableAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool IsDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void Validate(const PackageSettings& settings, const SettingsReader& reader) {
    const std::string& cipher = settings.storage.fileCipherKey;
    if (cipher.size() != kFileCipherKeyLength || !IsPrintableAscii(cipher)) {
        reader.Fail("storage.fileCipherKey",
                    fmt::format("must be {} printable ASCII characters (has {})", kFileCipherKeyLength, cipher.size()));
    }
    const std::string& des = settings.storage.desKey;
    if (des.size() != kDesKeyLength || !IsDigits(des)) {
        reader.Fail("storage.desKey", fmt::format("must be {} ASCII digits", kDesKeyLength));
    }
}

}  // namespace

PackageSettings PackageSettings::Defaults() {
    PackageSettings settings;
    settings.storage.fileCipherKey = "Qm3!pZ8#wR2$tY6%uI9^oP1&aS4*dF7(gH0)jK5-lX2+cV8=bN3~mQ6?rT9_e";
    settings.storage.desKey = "46025718";
    return settings;
}

PackageSettings PackageSettings::Load(const std::filesystem::path& packageDir) {
    const std::filesystem::path file = packageDir / kFileName;
    if (!std::filesystem::exists(file)) return Defaults();
    const auto text = Engine::ReadFile(file);
    if (!text) throw SettingsError(fmt::format("{}: cannot be read", file.string()));
    return Parse(*text, file.string());
}

PackageSettings PackageSettings::Parse(std::string_view json, std::string_view sourceName) {
    SettingsReader reader(sourceName);
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        reader.Fail(fmt::format("offset {}", doc.GetErrorOffset()), rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) reader.Fail("/", "expected an object");
    PackageSettings settings = Defaults();
    if (const Json* storage = reader.Section(doc, "storage")) {
        reader.ReadSecret(*storage, "storage", "fileCipherKey", settings.storage.fileCipherKey);
        reader.ReadSecret(*storage, "storage", "desKey", settings.storage.desKey);
    }
    Validate(settings, reader);
    return settings;
}

const PackageSettings& PackageSettings::Current() { return CurrentSlot(); }

void PackageSettings::SetCurrent(PackageSettings settings) { CurrentSlot() = std::move(settings); }
