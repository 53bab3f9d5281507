/*
 * Exercises scene documents from JSON text to live objects: parsing and rewriting them, loading
 * them singly or additively, finding objects in the result and cloning a subtree. The fixture
 * registers two component types, writes two scene files and starts the engine; the loading tests
 * then request a scene by name and step a frame before they inspect it. Linker carries the field
 * values and references to compare, while Probe reports lifecycle calls to a shared journal whose
 * order is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"
#include "tests/engine/Probe.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using testing::ElementsAre;
using vantle::test::Probe;

namespace {

// Holds both an object reference and a component reference, so both kinds of target are covered.
// The scalar defaults differ from the values in kLevel, so a number or flag that was not restored
// fails its comparison.
class Linker : public Behaviour {
    VANTLE_TYPE(Linker, "Tests.Linker")
public:
    Ref<GameObject> target;
    Ref<Linker> peer;
    ContentRef icon;
    float speed = 1;
    int count = 0;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Color tint;
    std::vector<std::string> words;
};

// Has to run before a document naming these types is parsed, because an unregistered type is
// dropped with a logged error. The fields are listed in the same order as in kLevel, which lets
// the round-trip test pick them by index: 0 is target and 2 is icon.
void RegisterTestComponents() {
    ComponentRegistry::Register<Linker>()
        .Field("target", &Linker::target)
        .Field("peer", &Linker::peer)
        .Field("icon", &Linker::icon)
        .Field("speed", &Linker::speed)
        .Field("count", &Linker::count)
        .Field("flag", &Linker::flag)
        .Field("label", &Linker::label)
        .Field("offset", &Linker::offset)
        .Field("tint", &Linker::tint)
        .Field("words", &Linker::words);
    ComponentRegistry::Register<Probe>();
}

// Objects and components share one id space: 1, 3 and 5 are objects, 2 and 4 are Linkers.
// References 3 and 4 point forward to entries later in the text and 2 points back, so the two
// Linkers form a cycle that can't be resolved in a single pass from top to bottom.
constexpr const char* kLevel = R"({"objects": [
  {"id": 1, "name": "World", "tag": "Respawn", "transform": {"position": [1, 2, 3]},
   "components": [{"type": "Tests.Linker", "id": 2, "fields": {
       "target": {"ref": 3}, "peer": {"ref": 4}, "icon": {"content": "b7e1c0"}, "speed": 2.5, "count": 7,
       "flag": true, "label": "hello", "offset": [1, 0, -1], "tint": {"r": 1, "g": 0.5, "b": 0},
       "words": ["a", "b"]}}],
   "children": [
     {"id": 3, "name": "Child", "components": [{"type": "Tests.Probe"}]},
     {"id": 5, "name": "Hidden", "active": false, "tag": "Respawn",
      "components": [{"type": "Tests.Linker", "id": 4, "fields": {"peer": {"ref": 2}}}]}
   ]},
  {"name": "Second", "components": [{"type": "Tests.Probe"}]}
]})";

class SceneTest : public vantle::test::EngineFixture {
protected:
    SceneTest() {
        RegisterTestComponents();
        // The journal is reached through a static accessor, not the fixture, so entries from an
        // earlier test would upset the exact comparison below.
        Probe::journal().clear();
        WriteFile("Scenes/Level.scene.json", kLevel);
        WriteFile("Scenes/Empty.scene.json", R"({"objects": [{"name": "Floor"}]})");
        StartEngine();
    }
};

TEST_F(SceneTest, DocumentFieldsAndReferencesAreRestored) {
    SceneManager::LoadScene("Level");
    Step();
    GameObject* world = GameObject::Find("/World");
    ASSERT_NE(world, nullptr);
    auto* linker = world->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->target.get(), GameObject::Find("World/Child"));
    // Going to the peer and back proves both halves of the cycle: 2 refers to 4 and 4 refers to 2.
    EXPECT_EQ(linker->peer->peer.get(), linker);
    EXPECT_EQ(linker->icon.contentId, "b7e1c0");
    EXPECT_FLOAT_EQ(linker->speed, 2.5f);
    EXPECT_EQ(linker->count, 7);
    EXPECT_TRUE(linker->flag);
    EXPECT_EQ(linker->label, "hello");
    EXPECT_EQ(linker->offset, Vector3(1, 0, -1));
    // The document gives no alpha, so the expected 1 is the value filled in for a missing
    // component.
    EXPECT_EQ(linker->tint, Color(1, 0.5f, 0, 1));
    EXPECT_THAT(linker->words, ElementsAre("a", "b"));
    EXPECT_EQ(world->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(world->tag(), "Respawn");
}

TEST_F(SceneTest, DocumentsRoundTripThroughJson) {
    const SceneDocument doc = SceneDocument::Parse(kLevel, "Level");
    const SceneDocument again = SceneDocument::Parse(doc.ToJson(), "round trip");
    ASSERT_EQ(again.roots.size(), 2u);
    const ComponentNode& linker = again.roots[0].components[0];
    EXPECT_EQ(linker.type->type->fullName, "Tests.Linker");
    ASSERT_EQ(linker.fields.size(), 10u);
    EXPECT_EQ(std::get<ObjectRefValue>(linker.fields[0].second).localId, 3);
    EXPECT_EQ(std::get<ContentRef>(linker.fields[2].second).contentId, "b7e1c0");
    EXPECT_FALSE(again.roots[0].children[1].active);
}

TEST_F(SceneTest, MalformedDocumentsAreRejectedWithWhereAndWhat) {
    // Each pair is a document and a fragment its error must contain. In the last one the object
    // has no name, so the path in the message uses GameObject instead.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "Missing a name for object member"},
        {R"({"things": []})", "expected {\"objects\": [...]}"},
        {R"({"objects": [{"name": 5}]})", "\"name\" as a string"},
        {R"({"objects": [{"transform": {"position": [1, 2]}}]})", "position as [x, y, z]"},
        {R"({"objects": [{"components": [{"type": "Tests.Linker", "fields": {"speed": "fast"}}]}]})",
         "/GameObject:speed: expected a number"},
    };
    for (const auto& [json, expected] : cases) {
        try {
            SceneDocument::Parse(json, "bad.scene.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << json;
        } catch (const SceneFormatError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("bad.scene.json")) << json;
            EXPECT_THAT(e.what(), testing::HasSubstr(expected)) << json;
        }
    }
}

TEST_F(SceneTest, UnknownComponentTypesAreSkippedWithAnError) {
    const SceneDocument doc =
        SceneDocument::Parse(R"({"objects": [{"components": [{"type": "Gone.Script"}]}]})", "old.scene.json");
    // The root itself survives; just the component with the unknown type is left out.
    EXPECT_TRUE(doc.roots[0].components.empty());
    EXPECT_TRUE(Logged("unknown component type \"Gone.Script\""));
}

TEST_F(SceneTest, SingleLoadKeepsOnlyTheKeptSceneAndResetsTimeSinceLevelLoad) {
    GameObject* kept = GameObject::Create("Manager");
    kept->AddComponent<Probe>();
    Object::DontDestroyOnLoad(kept);
    GameObject::Create("Temporary")->AddComponent<Probe>();
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
    Step(1.0 / 4);
    EXPECT_GT(Time::timeSinceLevelLoad(), 0.2f);
    // Drops the entries from the first frame, so the comparison below starts with the scene
    // change.
    Probe::journal().clear();

    SceneManager::LoadScene("Level");
    Step(0.1);
    EXPECT_THAT(loaded, ElementsAre("Level"));
    // The frame that loads the scene also restarts this clock, so the 0.1 seconds of the step are
    // not counted.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_EQ(GameObject::Find("Temporary"), nullptr);
    EXPECT_EQ(GameObject::Find("Manager"), kept);
    // The old scene is torn down first, then each new Probe gets Awake and OnEnable together, and
    // Start follows once both are awake. Update runs for all three before the first LateUpdate,
    // with the kept Manager ahead of the new objects. Manager has no OnDisable or OnDestroy entry,
    // which shows it was carried over and not rebuilt.
    EXPECT_THAT(Probe::journal(),
                ElementsAre("Temporary.OnDisable", "Temporary.OnDestroy", "Child.Awake", "Child.OnEnable",
                            "Second.Awake", "Second.OnEnable", "Child.Start", "Second.Start",
                            "Manager.Update", "Child.Update", "Second.Update", "Manager.LateUpdate",
                            "Child.LateUpdate", "Second.LateUpdate"));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnknownScenesFail) {
    SceneManager::LoadScene("Level");
    // All three loads are requested before the one Step, so the additive ones must be settled in
    // the same frame as the single load, without displacing Level as the active scene.
    auto additive = SceneManager::LoadSceneAsync("Empty", LoadSceneMode::Additive);
    auto missing = SceneManager::LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
    Step();
    EXPECT_TRUE(additive->isDone());
    EXPECT_FALSE(additive->failed());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_NE(GameObject::Find("/Floor"), nullptr);
    EXPECT_TRUE(missing->failed());
    EXPECT_TRUE(Logged("Scene 'Nowhere' couldn't be loaded"));
}

TEST_F(SceneTest, LookupsByPathTagTypeAndInChildren) {
    SceneManager::LoadScene("Level");
    Step();
    GameObject* world = GameObject::Find("World");
    EXPECT_EQ(GameObject::Find("Child")->parent(), world);
    EXPECT_EQ(GameObject::Find("/Child"), nullptr);       // anchored paths start at a root
    EXPECT_EQ(GameObject::Find("World/Hidden"), nullptr);  // inactive objects are not found
    EXPECT_EQ(GameObject::FindWithTag("Respawn"), world);
    // Hidden carries the same tag but is inactive, so the count is 1 and not 2.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Respawn").size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Linker>().size(), 1u);
    // Passing true adds the Linker on the inactive Hidden object to the one on World.
    EXPECT_EQ(FindObjectsOfType<Linker>(true).size(), 2u);
    EXPECT_EQ(world->GetComponentsInChildren<Linker>().size(), 1u);
    EXPECT_EQ(world->GetComponentsInChildren<Linker>(true).size(), 2u);
    // Child has a Probe but no Linker, so the search has to climb to World.
    EXPECT_EQ(world->transform()->Find("Child")->gameObject()->GetComponentInParent<Linker>(),
              world->GetComponent<Linker>());
}

TEST_F(SceneTest, InstantiateCopiesDeeplyAndRemapsInnerReferences) {
    SceneManager::LoadScene("Level");
    Step();
    GameObject* world = GameObject::Find("World");
    GameObject* outside = GameObject::Create("Outside");
    // Gives the subtree a reference that leaves it, to contrast with the peer references that stay
    // inside. Unlike GameObject::Find, the lookup through the transform reaches the inactive
    // child.
    world->transform()->Find("Hidden")->GetComponent<Linker>()->target = outside;

    GameObject* clone = Instantiate(world);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "World(Clone)");
    auto* linker = clone->GetComponent<Linker>();
    // Only the root's name gains the suffix, so children of the clone can still be found under
    // their old names.
    Transform* cloneChild = clone->transform()->Find("Child");
    ASSERT_NE(cloneChild, nullptr);
    EXPECT_EQ(cloneChild->gameObject()->name(), "Child");
    EXPECT_EQ(linker->target.get(), cloneChild->gameObject());
    auto* hiddenCopy = clone->transform()->Find("Hidden")->GetComponent<Linker>();
    EXPECT_EQ(linker->peer.get(), hiddenCopy);
    EXPECT_EQ(hiddenCopy->peer.get(), linker);
    EXPECT_EQ(hiddenCopy->target.get(), outside);  // outside the copied tree: kept as it was
    EXPECT_EQ(linker->label, "hello");
    EXPECT_FALSE(hiddenCopy->gameObject()->activeSelf());
}

}  // namespace
