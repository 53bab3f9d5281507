#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "shell/sdk/AdClientBridge.h"
#include "shell/sdk/AdManager.h"
#include "shell/sdk/VendorThreads.h"
#include "tests/sdk/SdkFixture.h"

// Rewarded ads: the back-off after failed loads, the show states, and the no-op bridge of the
// build. The SDK's callbacks come from threads of their own, as they do on a phone.
namespace {

using namespace NimboSDK;
using testing::ElementsAre;

// Records when it was asked to load (game time); ready on demand.
class RecordingBridge final : public IAdClientBridge {
public:
    void Init(const std::string& unit) override { initUnit = unit; }
    void LoadRewardedAd() override { loads.push_back(Engine::Time::timeAsDouble()); }
    std::string LoadedNetwork() override { return ready ? "net-a" : ""; }
    std::string ShowRewardedAd() override {
        ++shows;
        return {};
    }
    bool IsRewardedAdReady() override { return ready; }

    std::string initUnit;
    std::vector<double> loads;
    bool ready = false;
    int shows = 0;
};

// Raises an entry point from a thread of its own and waits for it.
template <typename F>
void FromSdkThread(F raise) {
    std::thread(raise).join();
}

class AdManagerTest : public vantle::test::SdkFixture {
protected:
    AdManagerTest() {
        auto* go = Engine::GameObject::Create("AdManagerGo");
        ads_ = go->AddComponent<AdManager>();
        auto bridge = std::make_shared<RecordingBridge>();
        bridge_ = bridge.get();
        ads_->Init(bridge);
        ads_->OnAdReady.Add([this](const void*, auto r) { ready_.push_back(r->Ready); });
        ads_->OnAdClose.Add([this](const void*, auto r) { closes_.push_back(*r); });
    }

    // Fails a load and returns the delay until the manager asked for the next one.
    double FailAndMeasureReload() {
        const std::size_t loadsBefore = bridge_->loads.size();
        FromSdkThread([] { AdManager::_onAdLoadedEvent.Invoke(false, "no fill"); });
        Step();  // the failure reaches the main thread
        const double failedAt = Engine::Time::timeAsDouble();
        EXPECT_TRUE(RunUntil([&] { return bridge_->loads.size() > loadsBefore; }, 10000, 0.01));
        return bridge_->loads.back() - failedAt;
    }

    AdManager* ads_;
    RecordingBridge* bridge_;
    std::vector<bool> ready_;
    std::vector<AdCloseEventArgs> closes_;
};

TEST_F(AdManagerTest, FailedLoadsBackOffTwoFourEightAndASuccessStartsAgain) {
    EXPECT_EQ(bridge_->initUnit, AdManager::kAdUnitId);
    EXPECT_NEAR(FailAndMeasureReload(), 2.0, 0.05);
    EXPECT_NEAR(FailAndMeasureReload(), 4.0, 0.05);
    EXPECT_NEAR(FailAndMeasureReload(), 8.0, 0.05);
    EXPECT_EQ(ads_->retryAttempt, 3);
    FromSdkThread([] { AdManager::_onAdLoadedEvent.Invoke(true, "ok"); });
    Step();
    EXPECT_EQ(ads_->retryAttempt, 0);
    EXPECT_NEAR(FailAndMeasureReload(), 2.0, 0.05);
    EXPECT_THAT(ready_, ElementsAre(false, false, false, true, false));
    EXPECT_TRUE(Logged("[AdManager]_onAdLoadedEvent: result = False, message = no fill"));
}

TEST_F(AdManagerTest, TheBackOffStopsGrowingAtSixtyFourSeconds) {
    ads_->retryAttempt = 9;
    EXPECT_NEAR(FailAndMeasureReload(), 64.0, 0.05);
}

// A click after the reward is what the close reports; the manager loads the next ad.
TEST_F(AdManagerTest, ACloseReportsTheFurthestStateReached) {
    bridge_->ready = true;
    ASSERT_TRUE(ads_->ShowRV());
    EXPECT_EQ(bridge_->shows, 1);
    FromSdkThread([] {
        AdManager::_onAdShowedEvent.Invoke();
        AdManager::_onAdRewardEvent.Invoke("coin", 1);
        AdManager::_onAdClickedEvent.Invoke();
        AdManager::_onAdClosedEvent.Invoke();
    });
    Step();
    ASSERT_EQ(closes_.size(), 1u);
    EXPECT_EQ(closes_[0].Reward, static_cast<int>(RVShowStatus::Click));
    EXPECT_EQ(closes_[0].Message, "");
    EXPECT_EQ(bridge_->loads.size(), 1u);
}

TEST_F(AdManagerTest, AShowThatFailsReportsMinusTwoAndLoadsAgain) {
    bridge_->ready = true;
    ASSERT_TRUE(ads_->ShowRV());
    FromSdkThread([] { AdManager::_onAdShowFailedEvent.Invoke("no activity"); });
    Step();
    ASSERT_EQ(closes_.size(), 1u);
    EXPECT_EQ(closes_[0].Reward, -2);
    EXPECT_EQ(closes_[0].Message, "no activity");
    EXPECT_EQ(bridge_->loads.size(), 1u);
}

TEST_F(AdManagerTest, ShowWithoutAReadyAdRefusesAndStaysAtInit) {
    ads_->adReward = RVShowStatus::Reward;
    EXPECT_FALSE(ads_->ShowRV());
    EXPECT_EQ(ads_->adReward, RVShowStatus::Init);
    EXPECT_EQ(bridge_->shows, 0);
}

// Callbacks from many threads at once; the manager's state is only written on the main thread.
TEST_F(AdManagerTest, ThreadedCallbacksAreHandedToTheMainThread) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                AdManager::_onAdLoadedEvent.Invoke(i % 2 == 0, "x");
                AdManager::_onAdShowedEvent.Invoke();
                AdManager::_onAdShowFailedEvent.Invoke("y");
            }
        });
    }
    for (int frame = 0; frame < 50; ++frame) {
        Step();
        EXPECT_GE(ads_->retryAttempt, 0);
        (void)ads_->adReward;
    }
    for (std::thread& thread : threads) thread.join();
    Step();
    EXPECT_EQ(ready_.size(), 800u);
    EXPECT_EQ(closes_.size(), 800u);
}

class NoOpAdTest : public vantle::test::SdkFixture {};

TEST_F(NoOpAdTest, TheBuildsBridgeNeverLoadsAndNeverReports) {
    AdManager* ads = AdManager::Instance();
    EXPECT_EQ(ads->gameObject()->name(), "AdManagerGo");
    int reports = 0;
    ads->OnAdReady.Add([&](const void*, auto) { ++reports; });
    ads->OnAdClose.Add([&](const void*, auto) { ++reports; });
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FALSE(ads->IsRVReady());
    EXPECT_FALSE(ads->ShowRV());
    EXPECT_EQ(ads->GetLoadedNetwork(), "");
    EXPECT_EQ(reports, 0);
}

// The profile's stand-in network: loads after its failures, shows, rewards, closes, earns.
TEST_F(NoOpAdTest, TheProfilesStandInNetworkPlaysAWholeAd) {
    DeviceProfile profile = QuickProfile();
    RewardedAdScript script;
    script.failuresBeforeLoad = 1;
    script.revenue = 0.5;
    profile.vendors.rewardedAd = script;
    UseProfile(profile);
    AdManager* ads = AdManager::Instance();
    std::vector<int> closes;
    std::vector<double> earned;
    ads->OnAdClose.Add([&](const void*, auto r) { closes.push_back(r->Reward); });
    ads->OnAdEarned.Add([&](const void*, auto r) { earned.push_back(r->revenue); });
    ASSERT_TRUE(RunUntil([&] {
        VendorThreads::WaitAll();
        return ads->IsRVReady();
    }, 600, 0.1));
    ASSERT_TRUE(ads->ShowRV());
    ASSERT_TRUE(RunUntil([&] {
        VendorThreads::WaitAll();
        return !earned.empty();
    }));
    EXPECT_THAT(closes, ElementsAre(static_cast<int>(RVShowStatus::Reward)));
    EXPECT_THAT(earned, ElementsAre(0.5));
    EXPECT_EQ(ads->retryAttempt, 0);  // the load after the failure succeeded
}

}  // namespace
