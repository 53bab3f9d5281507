// The asset loading surface in the booted player: the packaged exec script, and web pictures
// fetched by a script from a loopback peer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Texture2D.h"
#include "shell/foundation/StringHelper.h"
#include "tests/peers/HttpPeer.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

// Each test runs the real player as a separate process and judges it by its exit code, its output
// and the files it leaves behind.
class PlayerAssetsTest : public ::testing::Test {
protected:
    // The data directory lies in the fixture's own temporary directory, so a picture kept by an
    // earlier run can't stand in for a download. The single quotes keep paths with spaces whole in
    // the command line.
    vantle::test::CommandResult Exec(const fs::path& script) {
        const std::string command = std::string(VANTLE_PLAYER) + " --fps -1 --seconds 20 --data-dir '" +
                                    (temp_ / "data").string() + "' --exec '" + script.string() + "'";
        return vantle::test::RunCommand(command);
    }

    vantle::test::TempDir temp_;
};

TEST_F(PlayerAssetsTest, ThePackagedScriptLoadsPoolsCopiesAndGetsTheAtlas) {
    const auto result = Exec(fs::path(VANTLE_PLAYER).parent_path() / "package/Scripts/Exec/assets.lua");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("[assets] Gem(Clone) under BootCanvas shows a 32x32 sprite"));
    EXPECT_THAT(result.output,
                HasSubstr("[assets] the pool handed the same gem back: true (idle release after 30 s)"));
    EXPECT_THAT(result.output,
                HasSubstr("copies: Gem(Clone)(Clone)_0, Gem(Clone)(Clone)_1, Gem(Clone)(Clone)_2"));
    EXPECT_THAT(result.output,
                HasSubstr("[assets] the atlas \"ui\" came through the atlas loader on request"));
}

TEST_F(PlayerAssetsTest, TwoRequestsForOnePictureMakeOneDownloadAndOneCopy) {
    peers::HttpPeer peer;
    // Width and height differ, so the 7 in the output can only be the height.
    Engine::Texture2D texture(5, 7);
    const auto png = texture.EncodeToPNG();
    peer.ServeBody("/face.png", std::string(png.begin(), png.end()));
    const std::string url = peer.Url("/face.png?close=1");
    const fs::path script = temp_ / "pictures.lua";
    // The raw string opens with the quote that ends the Lua literal holding the address. The first
    // request asks for a copy and the second does not; each answer becomes "index:ok:height", such
    // as "1:true:7". The last WaitFor keeps the script going for a while after both answers,
    // before the test looks for the copy.
    std::ofstream(script) << "local url = '" << url << R"lua('
        local got = {}
        for i, save in ipairs({true, false}) do
            CS.LoadUrlImage.Instance:LoadSprite(url, function(ok, sprite, code)
                got[#got + 1] = ("%d:%s:%d"):format(i, tostring(ok), math.floor(sprite.texture.height))
            end, save)
        end
        WaitFor(function() return #got == 2 end)
        CS.Engine.Debug.Log("[pictures] " .. table.concat(got, " "))
        WaitFor(0.5)
    )lua";
    const auto result = Exec(script);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("[pictures] 1:true:7 2:true:7"));
    // The peer lives in the test process, so it counts what really arrived, whatever the player
    // reports.
    EXPECT_EQ(peer.RequestCount(), 1u);
    EXPECT_TRUE(fs::exists(temp_ / "data/cdn/URLImage" / (StringHelper::GetMD5(url) + ".png")));
}

}  // namespace
