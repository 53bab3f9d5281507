// The object pool and ObjectI as the scripts use them: LIFO reuse with the Lua side told, the
// switch off, the timed release by level time, dead entries; numbered copies.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "shell/assets/GameObjectPool.h"
#include "tests/shell_assets/AssetLoadingFixture.h"

namespace vantle::test {
namespace {

// Both functions record the object's name, so the order of calls can be compared. A recycled
// object keeps its name, which tells the instances apart.
const char* const kBanner = R"lua(
local Banner = {}
function Banner:OnDestroy() record("OnDestroy " .. self.gameObject.name) end
function Banner:ReinitFromPool() record("Reinit " .. self.gameObject.name) end
return Banner
)lua";

// Runs the pool from Lua as scripts would, and looks at its counts from C++. Tests share Lua
// globals set here: pool, id, parent, V and take().
class GameObjectPoolTest : public AssetLoadingFixture {
protected:
    GameObjectPoolTest() {
        // The script must be known before a Banner prefab is loaded, since its LuaComponent names
        // it as its type.
        AddScript("Banner", kBanner);
        Initialize();
        pool_ = Engine::GameObject::Create("Pool")->AddComponent<GameObjectPool>();
        bannerId_ = ContentIdOf("Assets/Art/Shop/Banner.prefab");
        // Runs after the component was added, because Instance is read here and kept in a global.
        // The id is pasted between single quotes, so it must not contain one.
        Run("pool = CS.GameObjectPool.Instance; pool:Init(); V = CS.Engine.Vector3; parent = "
            "CS.Engine.GameObject('Parent').transform; id = '" +
            bannerId_ + "'");
        // Reads the result straight from the load, without a frame in between. Without a name the
        // object keeps its old one, so a test can see which instance came back.
        Run(R"lua(
            function take(name)
                local go = pool:LoadPrefab("Art/Shop/Banner.prefab", id, parent, V(0, 0, 0)).result
                go.name = name or go.name
                return go
            end
        )lua");
        // Drops calls recorded during the setup, so tests compare only their own.
        ClearCalls();
    }

    // Not owned: the component belongs to the "Pool" object.
    GameObjectPool* pool_ = nullptr;
    std::string bannerId_;
};

TEST_F(GameObjectPoolTest, TheLastReturnedComesBackFirstAndNothingNewIsLoaded) {
    Run(R"lua(
        a, b, c = take("a"), take("b"), take("c")
        pool:Recycle(a); pool:Recycle(b); pool:Recycle(c)
        first, second, third = take(), take(), take()
    )lua");
    EXPECT_TRUE(Eval<bool>("return first == c and second == b and third == a"));
    EXPECT_TRUE(Eval<bool>("return third.transform.parent == parent and third.activeInHierarchy"));
    // Six takes, yet three instances: the second three came from the pool.
    EXPECT_EQ(content_->instanceCount(), 3);
    // OnDestroy runs at recycling although the object lives on, and Reinit follows in reverse
    // order of return.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnDestroy a", "OnDestroy b", "OnDestroy c", "Reinit c",
                                                 "Reinit b", "Reinit a"}));
}

TEST_F(GameObjectPoolTest, WithRecyclingOffAReturnedObjectIsDestroyed) {
    Run("pool.recycleEnabled = false; gone = take(); pool:Recycle(gone); stranger = "
        "CS.Engine.GameObject('x'); pool:Recycle(stranger)");
    // Destroyed objects go with the frame. The stranger never came from the pool and is destroyed
    // just the same.
    Step();
    EXPECT_TRUE(Eval<bool>("return IsNull(gone) and IsNull(stranger)"));
    EXPECT_EQ(pool_->pooledCount({bannerId_}), 0);
}

TEST_F(GameObjectPoolTest, IdleListsGoOnlyWhenEveryInstanceWasIdleLongEnough) {
    // With a at 0 s and b at 25 s, the check at 30 s finds idle times of 30 and 5 s and keeps
    // both. At 60 s they are 60 and 35 s, so the whole list goes.
    Run("pool.m_cleanupTimeStep = 30; a, b = take(), take(); pool:Recycle(a)");
    Step(25);
    Run("pool:Recycle(b)");
    Step(5);  // first check at 30 s: b came back 5 s ago, so neither goes
    EXPECT_EQ(pool_->pooledCount({bannerId_}), 2);
    EXPECT_EQ(content_->instanceCount(), 2);
    Step(30);  // next check: both idle for 30 s or more
    EXPECT_EQ(pool_->pooledCount({bannerId_}), 0);
    EXPECT_EQ(content_->instanceCount(), 0);
    EXPECT_EQ(Eval<double>("return pool.m_cleanupTimeStep"), 30.0);
}

TEST_F(GameObjectPoolTest, ADeadPooledInstanceGivesNothingAndEmptiesTheList) {
    // Destroyed behind the pool's back, so its list still holds the dead entry until GetFromPool
    // meets it.
    Run("lone = take(); pool:Recycle(lone); CS.Engine.Object.Destroy(lone)");
    Step();
    EXPECT_TRUE(Eval<bool>("return pool:GetFromPool(id) == nil and pool:GetFromPool(nil) == nil"));
    EXPECT_EQ(pool_->pooledCount({bannerId_}), 0);
    // With the list empty, the pool has to load a new instance.
    Run("fresh = take()");
    EXPECT_FALSE(Eval<bool>("return IsNull(fresh)"));
}

TEST_F(GameObjectPoolTest, AResourceEntryLoadsThroughTheCallbackAndClearEmptiesThePool) {
    // This form takes a resource entry and gives the object to a callback, so a frame runs before
    // byEntry is used.
    Run(R"lua(
        local entry = CS.ResConfig(); entry.fileKey = "Assets/Art/Shop/Banner.prefab"; entry.assetReference = id
        pool:LoadPrefab(entry, parent, V(0, 1, 0), function(go) byEntry = go end)
    )lua");
    Step();
    Run("pool:Recycle(byEntry)");
    EXPECT_EQ(pool_->pooledCount({bannerId_}), 1);
    // Clear gives up the idle instance as well: after a frame the content system counts none.
    Run("pool:Clear()");
    Step();
    EXPECT_EQ(pool_->pooledCount({bannerId_}), 0);
    EXPECT_EQ(content_->instanceCount(), 0);
}

TEST_F(GameObjectPoolTest, CopiesAreNumberedPerSourceAndAgainAfterARestart) {
    // Numbers start at 0 and "Coin" does not continue the count of "Gem". OnRestartGame resets the
    // counting, so the fourth copy of Gem is again _0, although the earlier copies were not
    // destroyed.
    Run(R"lua(
        source = CS.Engine.GameObject("Gem")
        names = {}
        for i = 1, 3 do names[i] = CS.ObjectI.Instantiate(source).name end
        other = CS.ObjectI.Instantiate(CS.Engine.GameObject("Coin"), parent).name
        CS.ObjectI.OnRestartGame()
        again = CS.ObjectI.Instantiate(source).name
    )lua");
    EXPECT_EQ(Eval<std::string>("return table.concat(names, ' ')"), "Gem(Clone)_0 Gem(Clone)_1 Gem(Clone)_2");
    EXPECT_EQ(Eval<std::string>("return other"), "Coin(Clone)_0");
    EXPECT_EQ(Eval<std::string>("return again"), "Gem(Clone)_0");
    EXPECT_TRUE(Logged("Gem(Clone)_2"));
}

}  // namespace
}  // namespace vantle::test
