#include <gtest/gtest.h>

#include <string>

#include "shell/startup/PackageSettings.h"

namespace {

// The analytics channel may point at the development sink on this machine's loopback over plain
// HTTP, and nowhere else without TLS.
TEST(AnalyticsSettingsTest, PlainHttpOnlyToTheLoopbackAddress) {
    const auto parse = [](const std::string& host) {
        return PackageSettings::Parse(R"({"net": {"analytics": {"testHost": ")" + host + R"("}}})", "settings.json");
    };
    EXPECT_EQ(parse("http://127.0.0.1:8080").net.analytics.testHost, "http://127.0.0.1:8080");
    for (const char* refused : {"http://127.0.0.1.evil.example:80", "http://127.0.0.1:80/", "http://localhost:80",
                                "http://bi.example", "http://127.0.0.1:", "http://127.0.0.1:80@evil.example"}) {
        EXPECT_THROW(parse(refused), SettingsError) << refused;
    }
}

}  // namespace
