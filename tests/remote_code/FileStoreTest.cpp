/*
 * Sends PUT and GET requests over a real local connection and compares the status codes with what
 * then lies on disk. A test calls Serve first, which builds the store, the server and the client;
 * Put and Get need that client. ListTree shows whether a refused request left files or folders
 * behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "apps/devserver/ContentServer.h"
#include "apps/devserver/FileStore.h"
#include "engine/core/FileUtil.h"
#include "tests/remote_code/ZipFixtures.h"
#include "tests/support/TempDir.h"

// The dev server's file store: whole files PUT below its folder, read back with GET.
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using vantle::test::ListTree;

class FileStoreTest : public ::testing::Test {
protected:
    void Serve(std::uint64_t maxBytes = DevServer::FileStore::kDefaultMaxBytes) {
        fs::create_directories(root_);
        store_ = std::make_unique<DevServer::FileStore>(root_, maxBytes);
        server_ = std::make_unique<DevServer::ContentServer>(root_);
        // The store adds its handlers before Start, so they are in place for the first request.
        store_->Install(server_->http());
        ASSERT_TRUE(server_->Start());
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }

    int Put(const std::string& path, const std::string& body) {
        const auto res = client_->Put(path.c_str(), body, "application/octet-stream");
        // -1 means that no response came at all, which keeps a broken connection apart from an
        // HTTP status.
        return res ? res->status : -1;
    }

    std::string Get(const std::string& path) {
        const auto res = client_->Get(path.c_str());
        return res && res->status == 200 ? res->body
                                         : "(status " + std::to_string(res ? res->status : -1) + ")";
    }

    vantle::test::TempDir temp_;
    // Built from temp_, so it has to stay declared after it. Destruction runs in reverse: client,
    // server, then the store whose handlers the server uses.
    fs::path root_ = temp_ / "store";
    std::unique_ptr<DevServer::FileStore> store_;
    std::unique_ptr<DevServer::ContentServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(FileStoreTest, APutIsReadBackWholeAndASecondPutReplacesIt) {
    Serve();
    const std::string first(100000, 'a');
    EXPECT_EQ(Put("/Vantle/Codes/alice/Lua.zip", first), 201);
    EXPECT_EQ(Get("/Vantle/Codes/alice/Lua.zip"), first);
    EXPECT_EQ(Put("/Vantle/Codes/alice/Lua.zip", "second"), 200);
    EXPECT_EQ(Get("/Vantle/Codes/alice/Lua.zip"), "second");
    EXPECT_THAT(ListTree(root_), ElementsAre("Vantle", "Vantle/Codes", "Vantle/Codes/alice",
                                             "Vantle/Codes/alice/Lua.zip"));  // no partial file left
}

TEST_F(FileStoreTest, PathsOutsideTheFolderOrThroughLinksAreRefusedWithNothingWritten) {
    const fs::path outside = temp_ / "outside";
    fs::create_directories(outside);
    Serve();
    fs::create_directory_symlink(outside, root_ / "linked");
    std::ofstream(root_ / "afile") << "a file";
    // %2e is an encoded dot, so the second path means /a/../../outside/x and would land in the
    // outside folder beside the store. Others go through a link or a plain file, or end in a slash
    // and name no file.
    for (const char* path : {"/../outside/x", "/a/%2e%2e/%2e%2e/outside/x", "/linked/x", "/afile/x", "/",
                             "/folder/", "/a\\..\\x"}) {
        EXPECT_EQ(Put(path, "payload"), 403) << path;
    }
    fs::create_directories(root_ / "dir");
    EXPECT_EQ(Put("/dir", "payload"), 403);  // a folder is never replaced by a file
    EXPECT_THAT(ListTree(outside), ElementsAre());
    // Neither "a" nor "folder" is listed, so a refused PUT does not even create parent folders.
    EXPECT_THAT(ListTree(root_), ElementsAre("afile", "dir", "linked"));
}

TEST_F(FileStoreTest, ABodyAboveTheLimitIsRefusedAndTheOldFileKept) {
    Serve(16);
    // The limit is inclusive: this body is exactly 16 bytes and passes, the next has 17 and gets
    // 413.
    EXPECT_EQ(Put("/f.zip", "sixteen bytes ok"), 201);
    EXPECT_EQ(Put("/f.zip", "seventeen bytes!!"), 413);
    EXPECT_EQ(Get("/f.zip"), "sixteen bytes ok");
    EXPECT_THAT(ListTree(root_), ElementsAre("f.zip"));
}

}  // namespace
