/*
 * Builds the package's settings from built-in defaults, an optional JSON file and overrides, and
 * refuses values that break the rules below. Load reads the file and hands its text to Parse,
 * which lays the values found over the defaults and validates the merged result; Load then
 * resolves the certificate file against the package directory. The settings in force sit in one
 * process-wide slot, read with Current and replaced with SetCurrent.
 */
#include "shell/startup/PackageSettings.h"

#include <fmt/format.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <optional>

#include "engine/core/FileUtil.h"

namespace {

using Json = rapidjson::Value;

// Exact lengths that Validate demands; a value of another length is refused, not padded or cut.
constexpr std::size_t kFileCipherKeyLength = 61;
constexpr std::size_t kDesKeyLength = 8;
constexpr std::size_t kSignatureSecretLength = 61;

NetChannelSettings Channel(std::string key, std::string testHost, std::string_view mirrorPattern) {
    NetChannelSettings channel{std::move(key), std::move(testHost), {}};
    // Mirrors are numbered from 1: a pattern with "cdn{}" gives "cdn1" for index 0. The pattern is
    // a run-time argument, so fmt::runtime is needed to get past fmt's compile-time format check.
    for (std::size_t i = 0; i < channel.mirrors.size(); ++i) {
        channel.mirrors[i] = fmt::format(fmt::runtime(mirrorPattern), i + 1);
    }
    return channel;
}

// Holds the defaults until SetCurrent is called. It has no lock, so a replacement must not overlap
// a read on another thread.
PackageSettings& CurrentSlot() {
    static PackageSettings current = PackageSettings::Defaults();
    return current;
}

// Typed reads of the checked document; every failure names the key.
class SettingsReader {
public:
    explicit SettingsReader(const SettingsDocument& doc) : doc_(doc) {}

    // Does not return, and the readers depend on it: after a failed type check they go straight on
    // to GetString or GetArray.
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const { doc_.Fail(key, problem); }

    // Null for an absent section; the callers then skip it and its defaults stay.
    const Json* Section(const Json& root, const char* name) const {
        auto it = root.FindMember(name);
        return it == root.MemberEnd() ? nullptr : &it->value;
    }

    // Secrets: the message names the rule, never the value.
    void ReadSecret(const Json& section, const char* sectionName, const char* key, std::string& out) const {
        auto it = section.FindMember(key);
        // An absent key leaves out as it was, which in Parse means the default survives.
        if (it == section.MemberEnd()) return;
        if (!it->value.IsString()) Fail(fmt::format("{}.{}", sectionName, key), "expected a string");
        // Copies by length, so a NUL inside the string is kept and the printable-ASCII check can
        // refuse it; a plain C-string copy would silently stop there.
        out.assign(it->value.GetString(), it->value.GetStringLength());
    }

    // Same read as ReadSecret, with the dotted path as the section name: "net.content" and
    // "testHost" are reported as "net.content.testHost".
    void ReadString(const Json& section, const std::string& path, const char* key, std::string& out) const {
        ReadSecret(section, path.c_str(), key, out);
    }

    // A whole number in 1..65535, as a JSON number or a string of digits (--set gives text).
    void ReadPort(const Json& section, const char* key, int& out) const {
        auto it = section.FindMember(key);
        if (it == section.MemberEnd()) return;
        const std::string path = fmt::format("testing.{}", key);
        // Stays -1 for a value of another type, a fraction, or text that is not a short run of
        // digits, so those all fail the range check below.
        long value = -1;
        if (it->value.IsInt()) value = it->value.GetInt();
        if (it->value.IsString()) {
            const std::string text(it->value.GetString(), it->value.GetStringLength());
            // Five characters at most keep std::stol from overflowing. "8080" gives 8080; "99999"
            // is parsed and then refused by the range; "008080" has six characters and is refused
            // unparsed.
            if (!text.empty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) value = std::stol(text);
        }
        if (value < 1 || value > 65535) Fail(path, "expected a port number 1..65535");
        out = static_cast<int>(value);
    }

    void ReadStrings(const Json& section, const std::string& path, const char* key,
                     std::vector<std::string>& out) const {
        auto it = section.FindMember(key);
        if (it == section.MemberEnd()) return;
        if (!it->value.IsArray()) Fail(path + "." + key, "expected an array of strings");
        // The given array replaces the defaults and is not added to them; an empty array leaves an
        // empty list.
        out.clear();
        for (const Json& item : it->value.GetArray()) {
            if (!item.IsString()) Fail(path + "." + key, "expected an array of strings");
            out.emplace_back(item.GetString(), item.GetStringLength());
        }
    }

    // Each key is overlaid separately, so a section that gives just testHost keeps the default key
    // and mirrors.
    void ReadChannel(const Json& net, const char* name, NetChannelSettings& channel) const {
        const Json* section = Section(net, name);
        if (section == nullptr) return;
        const std::string path = fmt::format("net.{}", name);
        ReadString(*section, path, "key", channel.key);
        ReadString(*section, path, "testHost", channel.testHost);
        auto it = section->FindMember("mirrors");
        if (it == section->MemberEnd()) return;
        // Mirrors are replaced as a full set; a shorter list is refused, since it would leave
        // default hosts mixed in with the given ones.
        if (!it->value.IsArray() || it->value.Size() != channel.mirrors.size()) {
            Fail(path + ".mirrors", fmt::format("expected an array of {} strings", channel.mirrors.size()));
        }
        for (rapidjson::SizeType i = 0; i < it->value.Size(); ++i) {
            const Json& mirror = it->value[i];
            if (!mirror.IsString()) Fail(path + ".mirrors", "expected an array of strings");
            channel.mirrors[i].assign(mirror.GetString(), mirror.GetStringLength());
        }
    }

private:
    // Held by reference: the document must outlive the reader.
    const SettingsDocument& doc_;
};

// Accepts space (0x20) to tilde (0x7e), which shuts out control characters and the bytes of
// non-ASCII text. An empty string passes, so callers check the length themselves.
bool IsPrintableAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// True for an empty string as well; both callers test the size.
bool IsDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "127.0.0.1:PORT" or "[::1]:PORT", then nothing or a path. Addresses only: a name such as
// localhost resolves where the resolver says, and "127.0.0.1:80@host" is host.
bool IsLoopbackAuthority(std::string_view rest) {
    const std::string_view authority = rest.substr(0, rest.find('/'));
    for (std::string_view address : {std::string_view("127.0.0.1:"), std::string_view("[::1]:")}) {
        if (!authority.starts_with(address)) continue;
        const std::string_view port = authority.substr(address.size());
        return !port.empty() && port.size() <= 5 && IsDigits(port);
    }
    return false;
}

constexpr const char* kHostRule =
    "an https:// URL (http:// only to 127.0.0.1:PORT or [::1]:PORT) without a trailing /";

// https:// anywhere; plain http:// only to a development server on this machine.
bool IsHostUrl(std::string_view url) {
    // Refuses the trailing slash for both schemes, before either is looked at.
    if (url.ends_with("/") || !IsPrintableAscii(url)) return false;
    // The scheme is eight characters long, so something must follow it.
    if (url.starts_with("https://")) return url.size() > 8;
    return url.starts_with("http://") && IsLoopbackAuthority(url.substr(7));
}

void ValidateChannel(const NetChannelSettings& channel, const char* name, bool hasTestHost,
                     const SettingsReader& reader) {
    if (!channel.key.starts_with("http://") || channel.key.size() <= 7 || !IsPrintableAscii(channel.key)) {
        reader.Fail(fmt::format("net.{}.key", name), "must be \"http://\" followed by a host name");
    }
    // Skipped when the caller says there is no test host, as an empty one would fail IsHostUrl.
    if (hasTestHost && !IsHostUrl(channel.testHost)) {
        reader.Fail(fmt::format("net.{}.testHost", name), fmt::format("must be {}", kHostRule));
    }
    for (const std::string& mirror : channel.mirrors) {
        if (!IsHostUrl(mirror)) reader.Fail(fmt::format("net.{}.mirrors", name), fmt::format("each must be {}", kHostRule));
    }
}

void ValidateNet(const NetSettings& net, const SettingsReader& reader) {
    // The business test host is composed from the selected server unless a development host is given.
    ValidateChannel(net.business, "business", !net.business.testHost.empty(), reader);
    ValidateChannel(net.content, "content", true, reader);
    ValidateChannel(net.signOn, "signOn", true, reader);
    ValidateChannel(net.analytics, "analytics", true, reader);
    ValidateChannel(net.control, "control", true, reader);
    if (net.testDomainSuffix.empty() || !IsPrintableAscii(net.testDomainSuffix)) {
        reader.Fail("net.testDomainSuffix", "must be a non-empty host name suffix");
    }
    // The message gives the length found and not the secret, so it can be logged.
    if (net.signatureSecret.size() != kSignatureSecretLength || !IsPrintableAscii(net.signatureSecret)) {
        reader.Fail("net.signatureSecret", fmt::format("must be {} printable ASCII characters (has {})",
                                                       kSignatureSecretLength, net.signatureSecret.size()));
    }
}

// Code comes from there: plain http only from this machine, where nobody can change it on the way.
void ValidateLua(const LuaSettings& lua, const SettingsReader& reader) {
    const std::string& url = lua.cdnUrl;
    // IsHostUrl lets a space through, because space counts as printable ASCII; this URL must not
    // contain one, so it is checked separately.
    if (!IsHostUrl(url) || url.find(' ') != std::string::npos) {
        reader.Fail("lua.cdnUrl", fmt::format("must be {}", kHostRule));
    }
}

// Runs on the merged settings, so defaults, file values and overrides meet the same rules. The
// first broken rule ends it. The port is checked while it is read, and the certificate file in
// Load.
void Validate(const PackageSettings& settings, const SettingsReader& reader) {
    ValidateNet(settings.net, reader);
    ValidateLua(settings.lua, reader);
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

// The base that Parse overlays, and what Current returns before SetCurrent. The business test host
// is left empty on purpose of the rule in ValidateNet, which then skips its check.
PackageSettings PackageSettings::Defaults() {
    PackageSettings settings;
    settings.storage.fileCipherKey = "Qm3!pZ8#wR2$tY6%uI9^oP1&aS4*dF7(gH0)jK5-lX2+cV8=bN3~mQ6?rT9_e";
    settings.storage.desKey = "46025718";
    NetSettings& net = settings.net;
    net.business = Channel("http://vantle-api", "", "https://api{}.vantle-game.example");
    net.content = Channel("http://vantle-cdn", "https://cdn-test.vantle-game.example",
                          "https://cdn{}.vantle-game.example");
    net.signOn = Channel("http://vantle-sso", "https://sso-test.vantle-game.example",
                         "https://sso{}.vantle-game.example");
    net.analytics = Channel("http://vantle-bi", "https://bi-test.vantle-game.example",
                            "https://bi{}.vantle-game.example");
    net.control = Channel("http://vantle-control", "https://control-test.vantle-game.example",
                          "https://bi{}.vantle-game.example");
    net.testDomainSuffix = ".test.vantle-game.example";
    net.signatureSecret = "dev:Vq7#Lm2$Xe9!Rt4%Hy6^Wd1&Kp8*Zs3(Nc5)Gb0-Uf2+Ja7=Oi4~Me9?Q";
    settings.lua.cdnUrl = "https://test-automation.vantle-game.example";
    return settings;
}

PackageSettings PackageSettings::Load(const std::filesystem::path& packageDir,
                                      const std::vector<SettingOverride>& overrides) {
    const std::filesystem::path file = packageDir / kFileName;
    // A missing file counts as an empty document, so the defaults and overrides still apply. A
    // file that exists but cannot be read is an error, so its settings are not silently replaced
    // by defaults.
    std::optional<std::string> text = std::string("{}");
    if (std::filesystem::exists(file)) text = Engine::ReadFile(file);
    if (!text) throw SettingsError(fmt::format("{}: cannot be read", file.string()));
    PackageSettings settings = Parse(*text, file.string(), overrides);
    std::string& caFile = settings.net.caFile;
    // A relative path is taken from the package directory: "certs/ca.pem" in "/opt/game" becomes
    // "/opt/game/certs/ca.pem". An absolute path stays as it is, because path's operator/ drops
    // the left side. Parse knows no directory, so settings taken straight from it carry the path
    // as written.
    if (!caFile.empty()) caFile = (packageDir / caFile).string();
    // An empty path means none was given and is not checked.
    if (!caFile.empty() && !std::filesystem::is_regular_file(caFile)) {
        throw SettingsError(fmt::format("net.caFile: {} is not a file", caFile));
    }
    return settings;
}

PackageSettings PackageSettings::Parse(std::string_view json, std::string_view sourceName,
                                       const std::vector<SettingOverride>& overrides) {
    // Declared before the reader and the root reference, which both point into it.
    const SettingsDocument document(json, std::string(sourceName), overrides);
    const SettingsReader reader(document);
    const Json& doc = document.root();
    // Starts from the defaults, so each read below has to touch just the keys that are present.
    PackageSettings settings = Defaults();
    if (const Json* storage = reader.Section(doc, "storage")) {
        reader.ReadSecret(*storage, "storage", "fileCipherKey", settings.storage.fileCipherKey);
        reader.ReadSecret(*storage, "storage", "desKey", settings.storage.desKey);
    }
    if (const Json* net = reader.Section(doc, "net")) {
        reader.ReadChannel(*net, "business", settings.net.business);
        reader.ReadChannel(*net, "content", settings.net.content);
        reader.ReadChannel(*net, "signOn", settings.net.signOn);
        reader.ReadChannel(*net, "analytics", settings.net.analytics);
        reader.ReadChannel(*net, "control", settings.net.control);
        reader.ReadString(*net, "net", "testDomainSuffix", settings.net.testDomainSuffix);
        reader.ReadSecret(*net, "net", "signatureSecret", settings.net.signatureSecret);
        reader.ReadString(*net, "net", "caFile", settings.net.caFile);
    }
    if (const Json* lua = reader.Section(doc, "lua")) reader.ReadString(*lua, "lua", "cdnUrl", settings.lua.cdnUrl);
    if (const Json* testing = reader.Section(doc, "testing")) {
        reader.ReadString(*testing, "testing", "address", settings.testing.address);
        reader.ReadPort(*testing, "port", settings.testing.port);
        reader.ReadStrings(*testing, "testing", "allowedOrigins", settings.testing.allowedOrigins);
    }
    // Comes after the last read, because a rule applies to the final value wherever it came from.
    Validate(settings, reader);
    return settings;
}

// Returns a reference into the slot: after SetCurrent it shows the new values, and pointers or
// views into the old strings may dangle.
const PackageSettings& PackageSettings::Current() { return CurrentSlot(); }

void PackageSettings::SetCurrent(PackageSettings settings) { CurrentSlot() = std::move(settings); }
