/*
 * Checks the text that GenerateClientHeader() builds from the platform's answers, and which
 * channels IsAbroadVersion() accepts. Values reach the code by two routes: a DeviceProfile handed
 * to the fixture's UseProfile(), or a small platform class put in place with SetInstance(). Either
 * one has to be installed before the call under test, because the header is put together from
 * whatever platform is current at that moment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/sdk/PlatformInterface.h"
#include "shell/sdk/PlatformInterfaceAndroid.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/platform/PlatformFixture.h"

// The client identification header and the overseas-edition test.
namespace {

using testing::HasSubstr;

// The channel is 60 on every build; other channels only exist through a platform of their own.
class ChannelPlatform final : public NimboSDK::PlatformInterface {
public:
    explicit ChannelPlatform(int channel) : channel_(channel) {}
    int GetChannel() override { return channel_; }

private:
    int channel_;
};

// A platform that knows nothing about the device.
class BlankPlatform final : public NimboSDK::PlatformInterface {
public:
    std::string GetOSName() override { return {}; }
    std::string GetDeviceModel() override { return {}; }
    std::string GetOSVersion() override { return {}; }
    std::string GetCountry() override { return {}; }
    std::string GetCurrentLanguage() override { return {}; }
};

class ClientHeaderTest : public vantle::test::PlatformFixture {};

// Separator characters inside values come through as they are, so the header can't be split back
// reliably on # or ). The locale "fr_C#A" is cut at the underscore into country "C#A" and language
// "fr", while "31)0" and "26;0#" are joined into "31)026;0#".
TEST_F(ClientHeaderTest, ValuesFromTheDeviceProfileGoInUnescaped) {
    DeviceProfile profile;
    profile.model = "Pixel#7 {0} (Pro)";
    profile.mcc = "31)0";
    profile.mnc = "26;0#";
    profile.osVersion = "13)beta";
    profile.locale = "fr_C#A";
    UseProfile(profile);

    EXPECT_EQ(ProjectConfig::GenerateClientHeader("1.34.3"),
              "ver(1.0);game(vantle#C60#1.34.3#abroad);device(Android#Pixel#7 {0} (Pro)#stock#13)beta);"
              "system(C#A#31)026;0##fr)");
}

TEST_F(ClientHeaderTest, TheVersionGoesInAsGivenAndThePlatformIsAskedAtEachCall) {
    DeviceProfile profile;
    profile.mcc = "208";
    profile.mnc = "01";
    UseProfile(profile);
    EXPECT_THAT(ProjectConfig::GenerateClientHeader("x)y#z"), HasSubstr("game(vantle#C60#x)y#z#abroad)"));
    EXPECT_THAT(ProjectConfig::GenerateClientHeader(ProjectConfig::CLIENT_CODE_VERSION()),
                HasSubstr("#20801#"));

    // Changing the local profile alone would have no effect, since UseProfile() takes it by value;
    // it must be installed again.
    profile.mnc = "15";
    UseProfile(profile);
    EXPECT_THAT(ProjectConfig::GenerateClientHeader("1.34.0"), HasSubstr("#20815#"));
}

TEST_F(ClientHeaderTest, TheGameGroupCarriesTheChannelNumber) {
    NimboSDK::PlatformInterface::SetInstance(std::make_unique<ChannelPlatform>(61));
    EXPECT_THAT(ProjectConfig::GenerateClientHeader("1.34.3"), HasSubstr("game(vantle#C61#1.34.3#abroad)"));
}

TEST_F(ClientHeaderTest, EmptyPlatformValuesLeaveEmptySlots) {
    NimboSDK::PlatformInterface::SetInstance(std::make_unique<BlankPlatform>());
    // The channel still reads C60 because BlankPlatform leaves GetChannel() to the base class, and
    // "stock" is there without any device value.
    EXPECT_EQ(ProjectConfig::GenerateClientHeader(""),
              "ver(1.0);game(vantle#C60##abroad);device(##stock#);system(##)");
}

TEST_F(ClientHeaderTest, OnlyChannels60And61AreTheOverseasEdition) {
    const std::pair<int, bool> cases[] = {{59, false}, {60, true}, {61, true}, {62, false}, {0, false}};
    for (const auto& [channel, abroad] : cases) {
        NimboSDK::PlatformInterface::SetInstance(std::make_unique<ChannelPlatform>(channel));
        EXPECT_EQ(ProjectConfig::IsAbroadVersion(), abroad) << "channel " << channel;
    }
}

TEST_F(ClientHeaderTest, EveryBuildIsTheOverseasEdition) {
    // The pointer form of dynamic_cast gives null on a mismatch, so a wrong platform type fails
    // the expectation instead of throwing.
    EXPECT_NE(dynamic_cast<NimboSDK::PlatformInterfaceAndroid*>(&NimboSDK::PlatformInterface::Instance()),
              nullptr);
    EXPECT_EQ(NimboSDK::PlatformInterface::Instance().GetChannel(), 60);
    EXPECT_TRUE(ProjectConfig::IsAbroadVersion());
}

}  // namespace
