// The CDN faults against the downloads outside the content system: shell/net's FileDownloader, a
// web picture of LoadUrlImage, and the remote Lua code archive. Compared with the committed table;
// the suite runs the first case of each kind, scripts/faults the whole matrix.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/assets/Texture2D.h"
#include "engine/math/Color.h"
#include "shell/assets/LoadUrlImage.h"
#include "shell/assets/PathHelper.h"
#include "shell/lua/LuaRemoteHelper.h"
#include "shell/lua/ZipHelper.h"
#include "shell/net/FileDownloader.h"
#include "tests/faults/CdnFault.h"
#include "tests/faults/FaultTable.h"
#include "tests/net/NetFixture.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so comparisons with expected contents fail instead of
// throwing.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// No default case, so a compiler can warn when a new code lacks a name; "?" is reached only by a
// value outside the enumerators.
const char* NameOf(NetLib::ResultCode code) {
    switch (code) {
        case NetLib::ResultCode::Succeeded: return "Succeeded";
        case NetLib::ResultCode::Error: return "Error";
        case NetLib::ResultCode::Timeout: return "Timeout";
        case NetLib::ResultCode::Except: return "Except";
        case NetLib::ResultCode::Abort: return "Abort";
        case NetLib::ResultCode::Unavailable: return "Unavailable";
        case NetLib::ResultCode::Not2xx: return "Not2xx";
        case NetLib::ResultCode::Unknown: return "Unknown";
    }
    return "?";
}

// A loopback dev server with a file, a picture and a code archive.
class ShellDownloadFaultTest : public NetFixture, public ::testing::WithParamInterface<FaultRow> {
protected:
    // The files are written first and the server is created last, which is why it is held by
    // pointer and not built in the initialiser list.
    ShellDownloadFaultTest() : served_(temp_ / "served") {
        std::string pattern(8000, '\0');
        // Repeats "a" to "w" every 23 bytes, so a resume at the wrong offset shows. Byte 100, the
        // first after a cut, is "i" (100 % 23 = 8); a retry that appended the body from byte 0
        // would put "a" there.
        for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>('a' + i % 23);
        WriteAll(served_ / "file.bin", pattern);
        // Noisy enough that its PNG is far longer than the 100 bytes a cut body brings.
        Engine::Texture2D picture(24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) picture.SetPixel(x, y, Engine::Color(x / 24.0f, y / 24.0f, (x * y % 7) / 7.0f, 1));
        const auto png = picture.EncodeToPNG();
        WriteAll(served_ / "avatar.png", std::string(png.begin(), png.end()));
        // The sources lie outside the served folder, so only the archive can be fetched. One of
        // them sits in a subfolder, to see that folders survive packing and unpacking.
        WriteAll(temp_ / "code" / "Main.lua", "return {main = true}\n");
        WriteAll(temp_ / "code" / "Game" / "Board.lua", "return {board = true}\n");
        fs::create_directories(served_ / "store");
        ZipHelper::CreateZip((temp_ / "code").string(), (served_ / "store" / "Lua.zip").string(), ".lua");
        server_ = std::make_unique<DevServer::ContentServer>(served_);
        // ASSERT_TRUE contains a return statement that a constructor cannot use, hence
        // EXPECT_TRUE.
        EXPECT_TRUE(server_->Start());
    }
    ~ShellDownloadFaultTest() override {
        StopEngine();  // before the server stops
        server_->Stop();
    }

    // What the server sends for the path, fault played, before any cut.
    std::string Served(const std::string& path) const {
        // Call it after Play: for "wrong length" the extra bytes are already in the file on disk,
        // while "wrong bytes" leaves the file alone and has to be imitated here by inverting each
        // byte, 0x61 to 0x9E.
        std::string bytes = ReadAll(served_ / path.substr(1));
        if (GetParam().fault == "wrong bytes")
            for (char& c : bytes) c = static_cast<char>(~c);
        return bytes;
    }

    // One retry, a 0.5 s time-out: the resumed and the failed downloads of the table.
    std::string FileOutcome() {
        NetLibManager& net = StartNetwork();
        // Read before the fault is played, because "wrong length" changes this very file;
        // afterwards the original could not be told from what is served.
        const std::string original = ReadAll(served_ / "file.bin");
        // Only the cut is played once, so that the single retry can fetch the rest; the other
        // faults meet the retry too.
        CdnFault::Play(*server_, served_, "/file.bin", GetParam().fault, GetParam().fault == "truncated");
        const std::string served = Served("/file.bin");
        const fs::path target = temp_ / "download.bin";
        NetLib::FileDownloader* download = net.CreateFileDownloader(target.string(), server_->Url("/file.bin"), 500, 1);
        bool done = false;
        NetLib::ResultCode code = NetLib::ResultCode::Unknown;
        download->SetCallback([&] {
            code = download->Rcode;
            done = true;
        });
        download->Send();
        if (!Pump([&] { return done; })) return "never finished";
        // Sorts what is on disk by comparing it with the served bytes. With "wrong length" a
        // complete download has 8000 + 11 = 8011 bytes and is "the bytes as served", not "whole
        // file". The first 100 bytes of a cut body are "a prefix kept for resume", and so is an
        // empty file.
        std::string file = "no file";
        if (fs::exists(target)) {
            const std::string bytes = ReadAll(target);
            if (bytes == served) {
                file = served == original ? "whole file" : "the bytes as served";
            } else if (bytes.size() < served.size() && served.compare(0, bytes.size(), bytes) == 0) {
                file = "a prefix kept for resume";
            } else {
                file = "other bytes";
            }
        }
        // Joins the code and the state of the file, for example "Succeeded, whole file", since a
        // failed download may leave a file or none.
        return std::string(NameOf(code)) + ", " + file;
    }

    std::string PictureOutcome() {
        StartEngine();
        CdnFault::Play(*server_, served_, "/avatar.png", GetParam().fault, false);
        const std::string url = server_->Url("/avatar.png");
        // Three states: empty until the callback has run, then true or false. Pump can so tell a
        // reported failure from no answer at all.
        std::optional<bool> shown;
        LoadUrlImage::Instance()->LoadSprite(
            url, [&](bool ok, std::shared_ptr<Engine::Sprite> sprite, long) { shown = ok && sprite; }, true, "",
            nullptr);
        if (!Pump([&] { return shown.has_value(); })) return "never finished";
        const std::string copy = LoadUrlImage::LocalCopyPath(url);
        // The copy may reach the disk after the callback, so a shown picture gets further pumping
        // until the file appears.
        if (*shown) return Pump([&] { return fs::exists(copy); }) ? "shown, copy stored" : "shown, no copy";
        // After a failure there is no event to wait for; ten more steps give a late write the
        // chance to show up before the check for leftovers.
        for (int i = 0; i < 10; ++i) Step();
        const bool stored = fs::exists(copy) || LoadUrlImage::cachedCount() > 0;
        return std::string("failed, ") + (stored ? "something stored" : "nothing stored");
    }

    // The archive replaces the device's code folder; a failure must not leave half of one.
    std::string LuaZipOutcome() {
        StartEngine();
        CdnFault::Play(*server_, served_, "/store/Lua.zip", GetParam().fault, false);
        const fs::path code = fs::path(PathHelper::GetWritablePath()) / "Lua";
        // Stands for code from an earlier download. If it is still there after a success, the new
        // archive was merged into the folder instead of replacing it.
        WriteAll(code / "Old.lua", "return {old = true}\n");
        LuaRemoteHelper::Instance()->DownloadLuaCode(server_->Url("/store"));
        // The end is read from the log: the first message says that the code was unpacked, the
        // second that the old remote code was deleted.
        const auto ended = [&] { return Logged("解压代码成功") || Logged("旧的远端代码已删除"); };
        if (!Pump(ended)) return "never finished";
        if (Logged("解压代码成功")) {
            // Exact contents are compared, so a file cut short or with changed bytes counts as
            // "unpacked other files".
            const bool whole = ReadAll(code / "Main.lua") == "return {main = true}\n" &&
                               ReadAll(code / "Game" / "Board.lua") == "return {board = true}\n" &&
                               !fs::exists(code / "Old.lua");
            return whole ? "unpacked" : "unpacked other files";
        }
        // Reached when only the deletion was logged. A folder still present then means that old or
        // partly unpacked code stayed on the device.
        return fs::exists(code) ? "failed, a Lua folder left" : "failed, no Lua folder";
    }

    fs::path served_;
    std::unique_ptr<DevServer::ContentServer> server_;
};

TEST_P(ShellDownloadFaultTest, EndsAsTheTableSays) {
    const FaultRow& row = GetParam();
    // The last branch takes whatever is neither "file" nor "picture"; Rows lets only "lua zip"
    // through besides those two. A new kind needs its own branch here.
    const std::string seen = row.kind == "file" ? FileOutcome() : row.kind == "picture" ? PictureOutcome() : LuaZipOutcome();
    std::printf("fault\t%s/%s\t%s\t%s\t1\n", row.kind.c_str(), row.fault.c_str(), row.expected.c_str(), seen.c_str());
    EXPECT_EQ(seen, row.expected) << row.kind << "/" << row.fault;
}

std::string TestName(const ::testing::TestParamInfo<FaultRow>& info) { return FaultTable::TestNameOf(info.param); }

// The kinds must be spelled as in the table: OfKinds drops rows that match none of them without an
// error.
std::vector<FaultRow> Rows() { return FaultTable::OfKinds(FaultTable::Load(FAULTS_EXPECTED), {"file", "picture", "lua zip"}); }

INSTANTIATE_TEST_SUITE_P(Short, ShellDownloadFaultTest, ::testing::ValuesIn(FaultTable::FirstOfEachKind(Rows())), TestName);
// Adds no cases unless the environment variable asks for the whole matrix.
INSTANTIATE_TEST_SUITE_P(Matrix, ShellDownloadFaultTest, ::testing::ValuesIn(FaultTable::WholeMatrixOnRequest(Rows())),
                         TestName);
// Keeps gtest from failing the suite when the table has no row of these three kinds.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShellDownloadFaultTest);

}  // namespace
}  // namespace vantle::test
