// Log lines: four tab-separated fields ending in a JSON object, filtered by the mask.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "tests/netlib/HttpProbe.h"
#include "tests/netlib/NetlibFixture.h"
#include "tests/peers/ClosedPort.h"
#include "tests/peers/HttpPeer.h"

namespace netlib_test {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

class LogTest : public NetlibTest {
protected:
    void Fail(const std::string& query) {
        HttpProbe probe;
        probe.Perform("http://127.0.0.1:" + std::to_string(closed_.port()) + "/x" + query);
        ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    }
    std::vector<std::string> LinesOf(const std::string& type) const {
        std::vector<std::string> found;
        for (const std::string& line : LogLines()) {
            if (Fields(line).size() > 1 && Fields(line)[1] == type) found.push_back(line);
        }
        return found;
    }

    peers::HttpPeer peer_;
    peers::ClosedTcpPort closed_;
};

TEST_F(LogTest, EveryLineHasFourFieldsEndingInAJsonObject) {
    ASSERT_TRUE(netlib_set_log_output_mask(NetLibLogType::Request, NetLibLogLevel::Debug));
    HttpProbe probe;
    netlib_set_http_request_message_id(probe.handle, 4242);
    probe.Perform(peer_.Url("/x"));
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));

    const std::vector<std::string> types = {"Domain", "Channel", "Request", "State"};
    const std::vector<std::string> levels = {"Debug", "Info", "Warn", "Error", "Fatal"};
    bool sawFinish = false;
    ASSERT_FALSE(LogLines().empty());
    for (const std::string& line : LogLines()) {
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 4U) << line;
        EXPECT_NE(std::find(types.begin(), types.end(), fields[1]), types.end()) << line;
        EXPECT_NE(std::find(levels.begin(), levels.end(), fields[2]), levels.end()) << line;
        rapidjson::Document json;
        json.Parse(fields[3].c_str());
        ASSERT_FALSE(json.HasParseError()) << line;
        ASSERT_TRUE(json.IsObject()) << line;
        if (fields[1] == "Request" && json["msg"] == "finished") {
            sawFinish = true;
            EXPECT_EQ(json["id"].GetInt64(), 4242);
        }
    }
    EXPECT_TRUE(sawFinish);
}

TEST_F(LogTest, MaskHidesLinesBelowItsLevel) {
    ASSERT_TRUE(netlib_set_log_output_mask(NetLibLogType::Request, NetLibLogLevel::Error));
    Fail("");
    EXPECT_TRUE(LinesOf("Request").empty());
    ASSERT_TRUE(netlib_set_log_output_mask(NetLibLogType::Request, NetLibLogLevel::Warn));
    Fail("");
    const std::vector<std::string> lines = LinesOf("Request");
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(Fields(lines[0])[2], "Warn");
}

TEST_F(LogTest, QueriesAndUserInfoStayOutOfTheLog) {
    ASSERT_TRUE(netlib_set_log_output_mask(NetLibLogType::Request, NetLibLogLevel::Debug));
    HttpProbe probe;
    probe.Perform("http://user:pass@127.0.0.1:" + std::to_string(closed_.port()) + "/x?token=secret");
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    ASSERT_FALSE(LinesOf("Request").empty());
    for (const std::string& line : LogLines()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("pass"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace netlib_test
