#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/startup/SettingsDocument.h"
#include "shell/startup/SettingsError.h"

// Secrets of local storage. Never logged or shown.
struct StorageSettings {
    // The file cipher of downloaded data and scripts, and the database key: 61 printable ASCII characters.
    std::string fileCipherKey;
    // The DES key of the key-value files: 8 ASCII digits.
    std::string desKey;
};

// Back-end endpoints of the network layer. A channel key is the URL prefix that scripts and the shell
// write request URLs with; the library routes it to the channel's hosts (one in test mode, three
// mirrors in production). Hosts are "https://" URLs without a trailing "/"; a development server
// on this machine may be "http://127.0.0.1:PORT" or "http://[::1]:PORT".
struct NetChannelSettings {
    std::string key;
    // The business channel composes its test host from the selected server; a development host
    // given here (the loopback dev server) replaces it.
    std::string testHost;
    std::array<std::string, 3> mirrors;
};

struct NetSettings {
    NetChannelSettings business;  // the test host is built from the selected server and testDomainSuffix
    NetChannelSettings content;
    NetChannelSettings signOn;
    NetChannelSettings analytics;
    NetChannelSettings control;  // production: the analytics hosts by default
    // Test business host: "https://vantle-" + selected server + this suffix.
    std::string testDomainSuffix;
    // Shared with the API server for request signatures: 61 printable ASCII characters. Never logged.
    std::string signatureSecret;
    // PEM file of the certificate authorities https peers are verified against in place of the
    // system's (a development server's own CA); empty: the system's. Relative to the package.
    std::string caFile;
};

// Developer tools of the Lua host.
struct LuaSettings {
    // Base address of the remote Lua code store (whole files: GET and PUT), "https://" (or
    // "http://" on loopback) without a trailing "/". Archives live at cdnUrl + "/Vantle/Codes/" + folder + "/Lua.zip".
    std::string cdnUrl;
};

// The automated testing server of test builds.
struct TestingSettings {
    // Address the server listens on: this machine only unless a package names another ("0.0.0.0":
    // every interface, for a driver on another machine).
    std::string address = "127.0.0.1";
    int port = 9003;
    // Origins whose browser pages may read the server's answers.
    std::vector<std::string> allowedOrigins = {"http://127.0.0.1:8080"};
};

// Deployment settings of a package: "<package>/settings.json". Every value has its development
// value as default; a file gives only what differs. Unknown and repeated keys are refused.
class PackageSettings {
public:
    static constexpr std::string_view kFileName = "settings.json";

    static PackageSettings Defaults();
    // Missing file: the defaults; then the run's overrides. Throws SettingsError naming the file (or
    // --set) and the key for bad input.
    static PackageSettings Load(const std::filesystem::path& packageDir,
                                const std::vector<SettingOverride>& overrides = {});
    static PackageSettings Parse(std::string_view json, std::string_view sourceName,
                                 const std::vector<SettingOverride>& overrides = {});

    // The settings of the running package (the defaults until the host sets them).
    static const PackageSettings& Current();
    static void SetCurrent(PackageSettings settings);

    StorageSettings storage;
    NetSettings net;
    LuaSettings lua;
    TestingSettings testing;
};
