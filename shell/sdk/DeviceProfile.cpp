/*
 * Turns a JSON device profile into a DeviceProfile, refusing unknown keys and values of the wrong
 * kind or range. Load reads the file and passes its text to Parse, which checks the root and sends
 * each top-level member to ProfileReader::Read. Read finds the key in a table of small functions;
 * these use the typed readers, and nested objects go through Section with a table of their own.
 * Omitted keys keep the struct's defaults. The first problem throws DeviceProfileError, so a
 * caller gets a complete profile or none.
 */
#include "shell/sdk/DeviceProfile.h"

#include <fmt/format.h>
#include <rapidjson/document.h>

#include <set>

#include "engine/core/FileUtil.h"
#include "engine/core/JsonReader.h"

namespace {

using Json = rapidjson::Value;

// Holds just the source name for messages; the values being built are passed in or returned. That
// is why its methods are const and one reader serves a whole parse.
class ProfileReader {
public:
    explicit ProfileReader(std::string_view source) : source_(source) {}

    // Reports as "source: key: problem". It does not return, so the readers below can use the
    // value straight after their check without an else branch.
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const {
        throw DeviceProfileError(fmt::format("{}: {}: {}", source_, key, problem));
    }

    std::string String(const Json& value, std::string_view key) const {
        if (!value.IsString()) Fail(key, "expected a string");
        // Built with the explicit length, so a string containing a zero character is not cut
        // short.
        return {value.GetString(), value.GetStringLength()};
    }

    bool Bool(const Json& value, std::string_view key) const {
        if (!value.IsBool()) Fail(key, "expected true or false");
        return value.GetBool();
    }

    // Both limits are inclusive, and whole numbers are accepted as well as fractions. A
    // batteryLevel of 0 or 1 passes, while 1.01 is refused.
    double Number(const Json& value, std::string_view key, double min, double max) const {
        if (!value.IsNumber() || value.GetDouble() < min || value.GetDouble() > max)
            Fail(key, fmt::format("expected a number from {} to {}", min, max));
        return value.GetDouble();
    }

    std::vector<int> AstcBlocks(const Json& value, std::string_view key) const {
        if (!value.IsArray()) Fail(key, "expected an array of ASTC block sides");
        std::vector<int> out;
        for (const Json& item : value.GetArray()) {
            // IsInt is tested first because GetInt is valid only on an integer. For [4, 6, 7] the
            // first two pass and 7 throws; the message names the array's key, not the position.
            const bool known = item.IsInt() && std::set<int>{4, 5, 6, 8, 10, 12}.count(item.GetInt()) != 0;
            if (!known) Fail(key, "ASTC block sides are 4, 5, 6, 8, 10 or 12");
            out.push_back(item.GetInt());
        }
        // Order and repeats are kept as written, and an empty array gives an empty list.
        return out;
    }

    // Takes whole numbers that fit an int, negative ones included. A value written as 3.0 is
    // refused, because the parser stores it as a double. Delay and Count add their own range on
    // top.
    int Int(const Json& value, std::string_view key) const {
        if (!value.IsInt()) Fail(key, "expected a whole number");
        return value.GetInt();
    }

    // An object whose members each have a reader in `fields`; an unknown member is refused.
    template <typename Target>
    using SectionFields =
        std::map<std::string_view, void (*)(const ProfileReader&, const Json&, std::string_view, Target&)>;

    // Reads a nested object by table. For {"unreadCount": -1} under "support", the path becomes
    // "support.unreadCount", the table leads to Count, and the error names that full path, so the
    // faulty member can be found in the file.
    template <typename Target>
    Target Section(const Json& value, std::string_view key, const SectionFields<Target>& fields) const {
        if (!value.IsObject()) Fail(key, "expected an object");
        // Starts from the defaults of Target, so a section may list just the members it wants to
        // change.
        Target target;
        for (const auto& member : value.GetObject()) {
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            // The path must be a named local: the reader gets it as a string_view, and the text
            // has to live until that call is over.
            const std::string path = fmt::format("{}.{}", key, name);
            auto it = fields.find(name);
            if (it == fields.end()) Fail(path, "not a device profile key");
            it->second(*this, member.value, path, target);
        }
        return target;
    }

    std::vector<std::string> Strings(const Json& value, std::string_view key) const {
        if (!value.IsArray()) Fail(key, "expected an array of strings");
        std::vector<std::string> out;
        // Items are reported under the array's key, without an index. One item that is not a
        // string refuses the whole array.
        for (const Json& item : value.GetArray()) out.push_back(String(item, key));
        return out;
    }

    // Unlike Section, this accepts any member name, since the names are data here; just the values
    // are checked.
    std::map<std::string, std::string, std::less<>> StringMap(const Json& value, std::string_view key) const {
        if (!value.IsObject()) Fail(key, "expected an object of strings");
        std::map<std::string, std::string, std::less<>> out;
        for (const auto& member : value.GetObject()) {
            std::string name(member.name.GetString(), member.name.GetStringLength());
            // A name that occurs twice keeps its later value.
            out[name] = String(member.value, fmt::format("{}.{}", key, name));
        }
        return out;
    }

    // Fills one field of the profile in place. The key must stay valid during the call; Parse
    // passes a view into its document, which outlives it.
    void Read(const Json& value, std::string_view key, DeviceProfile& profile) const {
        using Field = void (*)(const ProfileReader&, const Json&, std::string_view, DeviceProfile&);
        // Built once, on first use. The generic lambdas capture nothing, so they convert to the
        // plain function pointers of Field, which also fixes their parameter types. The vendor
        // keys sit at the top level of the JSON but land in profile.vendors: "rewardedAd" fills
        // profile.vendors.rewardedAd. maxTextureSize goes through Number and is then cut to an
        // int, so 4096.7 is stored as 4096. To add a key, add a row here and a member in the
        // struct.
        static const std::map<std::string_view, Field> kFields = {
            {"model", [](auto& r, auto& v, auto k, auto& p) { p.model = r.String(v, k); }},
            {"mcc", [](auto& r, auto& v, auto k, auto& p) { p.mcc = r.String(v, k); }},
            {"mnc", [](auto& r, auto& v, auto k, auto& p) { p.mnc = r.String(v, k); }},
            {"hasNotch", [](auto& r, auto& v, auto k, auto& p) { p.hasNotch = r.Bool(v, k); }},
            {"fcmToken", [](auto& r, auto& v, auto k, auto& p) { p.fcmToken = r.String(v, k); }},
            {"advertisingId", [](auto& r, auto& v, auto k, auto& p) { p.advertisingId = r.String(v, k); }},
            {"macAddress", [](auto& r, auto& v, auto k, auto& p) { p.macAddress = r.String(v, k); }},
            {"deepLink", [](auto& r, auto& v, auto k, auto& p) { p.deepLink = r.String(v, k); }},
            {"installedPackages",
             [](auto& r, auto& v, auto k, auto& p) { p.installedPackages = r.Strings(v, k); }},
            {"notificationsEnabled",
             [](auto& r, auto& v, auto k, auto& p) { p.notificationsEnabled = r.Bool(v, k); }},
            {"meta", [](auto& r, auto& v, auto k, auto& p) { p.meta = r.StringMap(v, k); }},
            {"osVersion", [](auto& r, auto& v, auto k, auto& p) { p.osVersion = r.String(v, k); }},
            {"locale", [](auto& r, auto& v, auto k, auto& p) { p.locale = r.String(v, k); }},
            {"gpu", [](auto& r, auto& v, auto k, auto& p) { p.gpu = r.String(v, k); }},
            {"gpuType", [](auto& r, auto& v, auto k, auto& p) { p.gpuType = r.String(v, k); }},
            {"maxTextureSize",
             [](auto& r, auto& v, auto k, auto& p) { p.maxTextureSize = static_cast<int>(r.Number(v, k, 1, 65536)); }},
            {"astcBlocks", [](auto& r, auto& v, auto k, auto& p) { p.astcBlocks = r.AstcBlocks(v, k); }},
            {"batteryLevel",
             [](auto& r, auto& v, auto k, auto& p) { p.batteryLevel = static_cast<float>(r.Number(v, k, 0, 1)); }},
            {"vendorDelayMs", [](auto& r, auto& v, auto k, auto& p) { p.vendors.vendorDelayMs = r.Delay(v, k); }},
            {"googleSignIn", [](auto& r, auto& v, auto k, auto& p) { p.vendors.googleSignIn = r.GoogleSignIn(v, k); }},
            {"socialLogin", [](auto& r, auto& v, auto k, auto& p) { p.vendors.socialLogin = r.SocialLogin(v, k); }},
            {"installReferrer",
             [](auto& r, auto& v, auto k, auto& p) { p.vendors.installReferrer = r.InstallReferrer(v, k); }},
            {"rewardedAd", [](auto& r, auto& v, auto k, auto& p) { p.vendors.rewardedAd = r.RewardedAd(v, k); }},
            {"support", [](auto& r, auto& v, auto k, auto& p) { p.vendors.support = r.Support(v, k); }},
            {"crashReport", [](auto& r, auto& v, auto k, auto& p) { p.vendors.crashReport = r.CrashReport(v, k); }},
        };
        auto it = kFields.find(key);
        // A misspelt key would silently leave a default in place: refuse it.
        if (it == kFields.end()) Fail(key, "not a device profile key");
        it->second(*this, value, key, profile);
    }

    // Up to a minute: a stand-in answers within a run.
    int Delay(const Json& value, std::string_view key) const {
        const int ms = Int(value, key);
        // Both ends are allowed: 0 and 60000 pass, -1 and 60001 are refused.
        if (ms < 0 || ms > 60000) Fail(key, "expected 0 to 60000 milliseconds");
        return ms;
    }

    GoogleSignInAnswer GoogleSignIn(const Json& value, std::string_view key) const {
        // The table is static because it is the same for each parse. Its string_view keys point at
        // literals, which live as long as the program.
        static const SectionFields<GoogleSignInAnswer> kFields = {
            {"result", [](auto& r, auto& v, auto k, auto& a) { a.result = r.Bool(v, k); }},
            {"userId", [](auto& r, auto& v, auto k, auto& a) { a.userId = r.String(v, k); }},
            {"name", [](auto& r, auto& v, auto k, auto& a) { a.name = r.String(v, k); }},
            {"email", [](auto& r, auto& v, auto k, auto& a) { a.email = r.String(v, k); }},
            {"message", [](auto& r, auto& v, auto k, auto& a) { a.message = r.String(v, k); }},
        };
        return Section(value, key, kFields);
    }

    SocialLoginAnswer SocialLogin(const Json& value, std::string_view key) const {
        static const SectionFields<SocialLoginAnswer> kFields = {
            {"outcome", [](auto& r, auto& v, auto k, auto& a) { a.outcome = r.Outcome(v, k); }},
            {"userId", [](auto& r, auto& v, auto k, auto& a) { a.userId = r.String(v, k); }},
            {"token", [](auto& r, auto& v, auto k, auto& a) { a.token = r.String(v, k); }},
            {"error", [](auto& r, auto& v, auto k, auto& a) { a.error = r.String(v, k); }},
            {"profile", [](auto& r, auto& v, auto k, auto& a) { a.profile = r.String(v, k); }},
        };
        return Section(value, key, kFields);
    }

    std::string Outcome(const Json& value, std::string_view key) const {
        std::string outcome = String(value, key);
        // The comparison is exact, so "Success" is refused. An omitted outcome does not come
        // through here and keeps the struct's default.
        if (outcome != "success" && outcome != "error" && outcome != "cancel")
            Fail(key, "expected \"success\", \"error\" or \"cancel\"");
        return outcome;
    }

    InstallReferrerAnswer InstallReferrer(const Json& value, std::string_view key) const {
        // The code is read with Int, not Count, so negative codes are accepted.
        static const SectionFields<InstallReferrerAnswer> kFields = {
            {"code", [](auto& r, auto& v, auto k, auto& a) { a.code = r.Int(v, k); }},
            {"data", [](auto& r, auto& v, auto k, auto& a) { a.data = r.String(v, k); }},
        };
        return Section(value, key, kFields);
    }

    RewardedAdScript RewardedAd(const Json& value, std::string_view key) const {
        // failuresBeforeLoad goes through Count and cannot be negative; revenue is a number from 0
        // to 1e9, kept as a double without rounding.
        static const SectionFields<RewardedAdScript> kFields = {
            {"failuresBeforeLoad", [](auto& r, auto& v, auto k, auto& a) { a.failuresBeforeLoad = r.Count(v, k); }},
            {"network", [](auto& r, auto& v, auto k, auto& a) { a.network = r.String(v, k); }},
            {"showFails", [](auto& r, auto& v, auto k, auto& a) { a.showFails = r.Bool(v, k); }},
            {"rewards", [](auto& r, auto& v, auto k, auto& a) { a.rewards = r.Bool(v, k); }},
            {"clicks", [](auto& r, auto& v, auto k, auto& a) { a.clicks = r.Bool(v, k); }},
            {"currency", [](auto& r, auto& v, auto k, auto& a) { a.currency = r.String(v, k); }},
            {"revenue", [](auto& r, auto& v, auto k, auto& a) { a.revenue = r.Number(v, k, 0, 1e9); }},
        };
        return Section(value, key, kFields);
    }

    SupportAnswer Support(const Json& value, std::string_view key) const {
        static const SectionFields<SupportAnswer> kFields = {
            {"initSuccess", [](auto& r, auto& v, auto k, auto& a) { a.initSuccess = r.Bool(v, k); }},
            {"initMessage", [](auto& r, auto& v, auto k, auto& a) { a.initMessage = r.String(v, k); }},
            {"unreadCount", [](auto& r, auto& v, auto k, auto& a) { a.unreadCount = r.Count(v, k); }},
        };
        return Section(value, key, kFields);
    }

    CrashReportAnswer CrashReport(const Json& value, std::string_view key) const {
        // The status is free text: any string passes, with no list of known values to check it
        // against.
        static const SectionFields<CrashReportAnswer> kFields = {
            {"dependencyStatus", [](auto& r, auto& v, auto k, auto& a) { a.dependencyStatus = r.String(v, k); }},
        };
        return Section(value, key, kFields);
    }

    int Count(const Json& value, std::string_view key) const {
        const int count = Int(value, key);
        // Zero is a valid count, so a profile can ask for no failures or no unread messages
        // explicitly.
        if (count < 0) Fail(key, "expected a count of 0 or more");
        return count;
    }

private:
    std::string source_;
};

}  // namespace

DeviceProfile DeviceProfile::Parse(std::string_view json, std::string_view sourceName) {
    // The reader exists before the text is parsed, so syntax errors are reported in the same form
    // as wrong values.
    const ProfileReader reader(sourceName);
    rapidjson::Document document;
    if (const auto error = Engine::JsonReader::Parse(document, json)) {
        // A syntax error has no key, so its offset takes that place, as in "name: offset 17:
        // reason".
        reader.Fail(fmt::format("offset {}", error->offset), error->reason);
    }
    // Needed before GetObject below, which is valid only on an object. An empty object passes and
    // yields the default profile.
    if (!document.IsObject()) reader.Fail("(root)", "expected an object");
    DeviceProfile profile;
    // Members are applied in file order. If a key reaches this loop twice, the later one wins, and
    // a repeated section replaces the earlier one as a whole instead of merging with it.
    for (const auto& member : document.GetObject()) {
        reader.Read(member.value, std::string_view(member.name.GetString(), member.name.GetStringLength()),
                    profile);
    }
    return profile;
}

DeviceProfile DeviceProfile::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = Engine::ReadFile(file);
    // Covers just a file that gives no text. Text that was read but is malformed fails in Parse,
    // which gets the path as its source name, so both errors start with the file.
    if (!text) throw DeviceProfileError(fmt::format("{}: the device profile cannot be read", file.string()));
    return Parse(*text, file.string());
}
