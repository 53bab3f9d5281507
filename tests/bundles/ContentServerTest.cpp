#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "apps/devserver/ContentServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class ContentServerTest : public ::testing::Test {
protected:
    ContentServerTest() {
        fs::create_directories(temp_.path() / "root/1.0.1/empty");
        std::ofstream(temp_.path() / "root/1.0.1/index.html") << "<html>";
        std::ofstream(temp_.path() / "root/1.0.1/file.bin") << "0123456789";
        std::ofstream(temp_.path() / "secret.txt") << "outside";
        EXPECT_TRUE(server_.Start());
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
    }

    vantle::test::TempDir temp_;
    DevServer::ContentServer server_{temp_.path() / "root"};
    std::unique_ptr<httplib::Client> client_;
};

struct Answer {
    const char* path;
    const char* range;
    int status;
    const char* body;
    const char* contentRange;
};

void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.path << " " << a.range;
}

class ContentServerAnswerTest : public ContentServerTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(ContentServerAnswerTest, Answers) {
    const Answer& a = GetParam();
    httplib::Headers headers;
    if (*a.range) headers.emplace("Range", a.range);
    const auto res = client_->Get(a.path, headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, a.status);
    EXPECT_EQ(res->body, a.body);
    EXPECT_EQ(res->get_header_value("Content-Range"), a.contentRange);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContentServerAnswerTest,
    ::testing::Values(Answer{"/1.0.1", "", 200, "<html>", ""}, Answer{"/1.0.1/", "", 200, "<html>", ""},
                      Answer{"/1.0.1/empty", "", 200, "<!DOCTYPE html>\n", ""},
                      Answer{"/1.0.2", "", 404, "", ""}, Answer{"/1.0.1/../../secret.txt", "", 404, "", ""},
                      Answer{"/1.0.1/file.bin", "", 200, "0123456789", ""},
                      Answer{"/1.0.1/file.bin", "bytes=5-20", 206, "56789", "bytes 5-9/10"},
                      Answer{"/1.0.1/file.bin", "bytes=-2", 206, "89", "bytes 8-9/10"},
                      Answer{"/1.0.1/file.bin", "bytes=10-", 416, "", "bytes */10"}));

TEST_F(ContentServerTest, KeepsEveryAnalyticsBody) {
    server_.SetAnalyticsFile(temp_.path() / "analytics.log");
    ASSERT_TRUE(client_->Post("/analytics", "first", "application/json"));
    ASSERT_TRUE(client_->Post("/analytics", "second", "application/json"));
    EXPECT_EQ(server_.analyticsBodies(), (std::vector<std::string>{"first", "second"}));
    std::ifstream in(temp_.path() / "analytics.log");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "first\nsecond\n");
}

TEST_F(ContentServerTest, AFaultAppliesForItsCountThenTheFileIsServed) {
    server_.SetFault("/1.0.1/file.bin", {.status = 503, .times = 1});
    EXPECT_EQ(client_->Get("/1.0.1/file.bin")->status, 503);
    EXPECT_EQ(client_->Get("/1.0.1/file.bin")->status, 200);
}

}  // namespace
