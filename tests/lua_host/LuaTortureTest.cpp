/*
 * Puts many objects with Lua and C++ components through a seeded random run of lifecycle changes
 * and checks the order of their hooks. Both kinds of hook end in Torture::Report, which checks the
 * component's record and may then change the scene from inside the hook, so hooks can nest. The
 * test loop alternates Frame, which makes changes from outside the callbacks, with Step, which
 * runs an engine frame. Hooks find the run through Current, which must be set before the first
 * object is created and stay set until Finish is done.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace {

// Hooks of both kinds of component report here; every report checks the order rules and may
// then do something random to the scene: create, enable, disable, activate, deactivate,
// destroy or destroy at once (anything, the reporting component and its object included).
enum Hook { Awake, OnEnable, Start, Update, OnDisable, OnDestroy };
// Indexed by Hook, so the two lists must keep the same order.
constexpr const char* kHookNames[] = {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"};

// ipairs counts from 1 and Hook from 0, hence index - 1: Update is fourth in the list and is sent
// as 3.
constexpr const char* kLuaChaos = R"lua(
local Chaos = {}
for index, name in ipairs({"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}) do
    Chaos[name] = function(self) chaosHook(self.id, index - 1) end
end
return Chaos
)lua";

class Torture;
Torture*& Current() {
    static Torture* current = nullptr;
    return current;
}

class CppChaos : public Engine::Behaviour {
    VANTLE_TYPE(CppChaos, "Tests.CppChaos")

public:
    int id = -1;
    void Awake() override { Report(Hook::Awake); }
    void OnEnable() override { Report(Hook::OnEnable); }
    void Start() override { Report(Hook::Start); }
    void Update() override { Report(Hook::Update); }
    void OnDisable() override { Report(Hook::OnDisable); }
    void OnDestroy() override { Report(Hook::OnDestroy); }

private:
    void Report(Hook hook);
};

struct Stats {
    long frames = 0, created = 0, hooks = 0, actions = 0, destroyedAtOnce = 0;
};

class Torture {
public:
    explicit Torture(unsigned seed) : random_(seed) {}

    // A new object with one to three components of either kind, under a random live object or
    // at the root, sometimes inactive.
    void Create() {
        if (Population() >= kMaxObjects) return;
        auto detached = Engine::GameObject::CreateDetached("o" + std::to_string(stats_.created));
        const int count = 1 + Pick(3);
        for (int i = 0; i < count; ++i) {
            // This is the index of the record pushed at the end of this round. It holds only while
            // no hook runs on the detached object, since a nested Create would push records of its
            // own.
            const int id = static_cast<int>(lives_.size());
            Engine::Behaviour* behaviour = nullptr;
            if (Chance(0.5)) {
                auto* lua = detached->AddComponent<LuaComponent>();
                lua->m_type = "Chaos";
                lua->m_strings.push_back({"id", std::to_string(id)});
                behaviour = lua;
            } else {
                auto* cpp = detached->AddComponent<CppChaos>();
                cpp->id = id;
                behaviour = cpp;
            }
            if (Chance(0.1)) behaviour->SetEnabled(false);
            Life life;
            life.ref = behaviour;
            lives_.push_back(std::move(life));
        }
        if (Chance(0.1)) detached->SetActive(false);
        ++stats_.created;
        Engine::GameObject* parent = Chance(0.5) ? RandomObject() : nullptr;
        // Placing can run hooks that destroy the new object again, so the result may be null and
        // is stored only if it is not.
        Engine::GameObject* placed =
            Engine::GameObject::Place(std::move(detached), parent ? parent->transform() : nullptr);
        if (placed) objects_.emplace_back(placed);
    }

    // self: the C++ component reporting; null for a Lua one (found by its id).
    void Report(int id, Hook hook, const Engine::Behaviour* self) {
        ++stats_.hooks;

        if (id < 0 || id >= static_cast<int>(lives_.size())) return Violation(id, hook, "unknown component");
        // Act may create objects and so grow lives_, which would leave this reference dangling;
        // that is why Act comes last and nothing uses life after it. Check has to come first, so
        // that hooks nested inside Act meet an up-to-date record.
        Life& life = lives_[static_cast<std::size_t>(id)];
        const Engine::Behaviour* actor = self ? self : life.ref.get();
        if (!actor || !actor->isAlive() || !life.ref) return Violation(id, hook, "called on a destroyed component");
        Check(id, life, hook);
        if (!calm_ && Chance(hook == Hook::Update ? 0.05 : 0.25)) Act(actor);
    }

    // Between frames the game's own code changes things too (from outside any callback).
    void Frame() {
        ++stats_.frames;
        CheckAwake();
        Prune();
        while (Population() < kMinObjects) Create();
        for (int i = 0; i < 3; ++i) Act(RandomComponent());
    }

    // Destroys everything left and checks that each awoken component got OnDestroy.
    void Finish() {
        // Stops random actions, so that hooks run by the loop below cannot add to objects_ while
        // it is being walked.
        calm_ = true;
        for (const Engine::Ref<Engine::GameObject>& object : objects_) {
            // Only roots are destroyed here; their children go with them, and a child's emptied
            // reference is then skipped.
            if (Engine::GameObject* go = object.get(); go && !go->parent()) Engine::Object::DestroyImmediate(go);
        }
        for (std::size_t id = 0; id < lives_.size(); ++id) {
            if (lives_[id].ref) Violation(static_cast<int>(id), Hook::OnDestroy, "outlived its object");
        }
        CheckAwake();
    }

    const std::vector<std::string>& violations() const { return violations_; }
    const Stats& stats() const { return stats_; }

private:
    static constexpr std::size_t kMinObjects = 20;
    static constexpr std::size_t kMaxObjects = 60;

    // What has been seen of one component. Records are never removed, so an id stays a valid index
    // after ref has become empty, and the flags still tell how the component ended.
    struct Life {
        Engine::Ref<Engine::Behaviour> ref;
        bool awoken = false, enabled = false, started = false, destroyed = false;
        std::string history;  // the hooks so far, for the failure message
    };

    // Compares the hook with the flags, then updates them even if a rule was broken, so that one
    // slip is not reported again by each later hook. Awake, OnEnable, Start, OnDisable, OnEnable
    // is accepted; another Start after it is not, because started is never reset.
    void Check(int id, Life& life, Hook hook) {
        if (life.history.size() < 200) life.history += std::string(kHookNames[hook]) + " ";
        if (life.destroyed) return Violation(id, hook, "after OnDestroy");
        switch (hook) {
            case Hook::Awake:
                if (life.awoken) Violation(id, hook, "twice");
                life.awoken = true;
                awake_.push_back(id);
                break;
            case Hook::OnEnable:
                if (!life.awoken || life.enabled) Violation(id, hook, "without Awake or while enabled");
                life.enabled = true;
                break;
            case Hook::Start:
                if (!life.enabled || life.started) Violation(id, hook, "while disabled or twice");
                life.started = true;
                break;
            case Hook::Update:
                if (!life.started || !life.enabled) Violation(id, hook, "before Start or while disabled");
                break;
            case Hook::OnDisable:
                if (!life.enabled) Violation(id, hook, "without OnEnable");
                life.enabled = false;
                break;
            case Hook::OnDestroy:
                if (!life.awoken || life.enabled) Violation(id, hook, "without Awake or before OnDisable");
                life.destroyed = true;
                life.history = {};
                break;
        }
    }

    void Act(const Engine::Behaviour* self) {
        if (!self) return;
        ++stats_.actions;
        // Nine equally likely actions. The last two strike the reporting component, its object or
        // its object's parent, so self may be gone when the switch ends and nothing may touch it
        // afterwards.
        switch (Pick(9)) {
            case 0: Create(); break;
            case 1: if (auto* b = RandomComponent()) b->SetEnabled(!b->enabled()); break;
            case 2: if (auto* go = RandomObject()) go->SetActive(!go->activeSelf()); break;
            case 3: Engine::Object::Destroy(RandomObject()); break;
            case 4: DestroyAtOnce(RandomObject()); break;
            case 5: Engine::Object::Destroy(RandomComponent()); break;
            case 6: DestroyAtOnce(RandomComponent()); break;
            case 7: DestroyAtOnce(const_cast<Engine::Behaviour*>(self)); break;
            default: DestroyAtOnce(self->gameObject()->parent() ? self->gameObject()->parent() : self->gameObject());
        }
    }

    void DestroyAtOnce(Engine::Object* object) {
        if (!object) return;
        ++stats_.destroyedAtOnce;
        Engine::Object::DestroyImmediate(object);
    }

    // Every awoken component that is gone got its OnDestroy; checked each frame, so that a
    // failure names the frame's neighbourhood.
    void CheckAwake() {
        // An id leaves the list when its component is gone or has had OnDestroy, so a loss is
        // reported a single time and the check does not have to walk the ever-growing lives_.
        std::erase_if(awake_, [this](int id) {
            const Life& life = lives_[static_cast<std::size_t>(id)];
            if (!life.ref && !life.destroyed) Violation(id, Hook::OnDestroy, "gone without OnDestroy");
            return !life.ref || life.destroyed;
        });
    }

    void Violation(int id, Hook hook, const char* what) {
        if (violations_.size() >= 20) return;
        const std::string history =
            id >= 0 && id < static_cast<int>(lives_.size()) ? lives_[static_cast<std::size_t>(id)].history : "";
        violations_.push_back("component " + std::to_string(id) + " " + kHookNames[hook] + ": " + what +
                              " (hooks: " + history + ")");
    }

    void Prune() {
        std::erase_if(objects_, [](const Engine::Ref<Engine::GameObject>& ref) { return !ref; });
    }
    std::size_t Population() const {
        std::size_t live = 0;
        for (const auto& ref : objects_) live += ref ? 1 : 0;
        return live;
    }
    Engine::GameObject* RandomObject() {
        // Pick needs an n of at least 1; with an empty list its range would run from 0 to -1.
        if (objects_.empty()) return nullptr;
        return objects_[static_cast<std::size_t>(Pick(static_cast<int>(objects_.size())))].get();
    }
    Engine::Behaviour* RandomComponent() {
        if (lives_.empty()) return nullptr;
        // Recent components are the likely live ones.
        const int window = std::min<int>(static_cast<int>(lives_.size()), 200);
        // With 500 records the pick falls on indices 300 to 499. The component found may already
        // be gone, which gives null.
        return lives_[lives_.size() - 1 - static_cast<std::size_t>(Pick(window))].ref.get();
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    // The same seed repeats a run only with the same standard library, because the standard does
    // not fix the distributions' algorithms.
    std::mt19937 random_;
    std::vector<Life> lives_;
    std::vector<int> awake_;  // awoken and not yet destroyed
    std::vector<Engine::Ref<Engine::GameObject>> objects_;
    std::vector<std::string> violations_;
    Stats stats_;
    bool calm_ = false;
};

void CppChaos::Report(Hook hook) {
    if (Torture* torture = Current()) torture->Report(id, hook, this);
}

// Takes the Lua hooks to Report. A C++ exception must not pass through Lua's C frames, so its
// message is kept and raised as a Lua error once the handler has ended.
int ChaosHook(lua_State* L) {
    const int id = std::atoi(luaL_checkstring(L, 1));
    const auto hook = static_cast<Hook>(luaL_checkinteger(L, 2));
    std::string failure;
    try {
        if (Torture* torture = Current()) torture->Report(id, hook, nullptr);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) return luaL_error(L, "%s", failure.c_str());
    return 0;
}

// An unset or empty variable gives the fallback; text that does not begin with a number gives 0.
long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atol(text) : fallback;
}

// A seeded random mix of lifecycle changes from every hook of many Lua and C++ components.
// VANTLE_TORTURE_FRAMES and VANTLE_TORTURE_SEED make a longer or another run.
class LuaTortureTest : public vantle::test::LuaHostFixture {};

TEST_F(LuaTortureTest, RandomLifecycleChangesKeepEveryHookOrderRule) {
    AddScript("Chaos", kLuaChaos);
    Initialize();
    lua_State* L = manager_->luaEnv()->state();
    lua_pushcfunction(L, &ChaosHook);
    lua_setglobal(L, "chaosHook");
    const long frames = EnvNumber("VANTLE_TORTURE_FRAMES", 3000);
    const auto seed = static_cast<unsigned>(EnvNumber("VANTLE_TORTURE_SEED", 16));
    Torture torture(seed);
    Current() = &torture;
    // Ends at the first frame with a violation, so the messages stay close to the cause.
    for (long frame = 0; frame < frames && torture.violations().empty(); ++frame) {
        torture.Frame();
        Step();
    }
    torture.Finish();
    // Cleared only after Finish, whose destructions still report. Hooks that run later find null
    // and do nothing, as torture is a local that goes away with this test.
    Current() = nullptr;
    const Stats& s = torture.stats();
    std::cout << "torture seed " << seed << ": " << s.frames << " frames, " << s.created << " objects, " << s.hooks
              << " hooks, " << s.actions << " actions, " << s.destroyedAtOnce << " immediate destroys\n";
    for (const std::string& v : torture.violations()) ADD_FAILURE() << v;
    EXPECT_GT(s.destroyedAtOnce, 0);
    // Errors raised inside Lua hooks may break no order rule but are logged as exceptions, so the
    // log has to be empty too.
    EXPECT_TRUE(LinesOfType(Engine::LogType::Exception).empty());
}

}  // namespace
