/*
 * Loads a prefab from a resource file and checks its life beside that of its instantiated copies.
 * The loaded tree belongs to no scene and gets no Awake, while a copy enters the scene and wakes
 * once. A shared counter in the test component shows on which side Awake ran. The later tests
 * cover what keeps a prefab in memory and what happens after it is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "tests/engine_assets/ResourcesFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

class Guard : public Behaviour {
    VANTLE_TYPE(Guard, "Tests.Guard")

  public:
    // One counter serves all instances, so it outlives a single test and the fixture's constructor
    // sets it back to zero.
    static int& awakes() {
        static int count = 0;
        return count;
    }

    void Awake() override {
        ++awakes();
        awoken = true;
    }

    int hp = 1;
    Ref<GameObject> weapon;
    bool awoken = false;
};

// The weapon refers to object 2, which comes later in the text as a child, so the reference can be
// resolved only once that child exists.
constexpr const char* kGuardPrefab = R"({"objects": [{"id": 1, "name": "Guard",
    "components": [{"type": "Tests.Guard", "id": 3, "fields": {"hp": 7, "weapon": {"ref": 2}}}],
    "children": [{"id": 2, "name": "Spear"}]}]})";

class PrefabResourcesTest : public ResourcesFixture {
  protected:
    // The component type must be registered under its name before the prefab is loaded, because
    // the document names it as Tests.Guard.
    PrefabResourcesTest() {
        ComponentRegistry::Register<Guard>().Field("hp", &Guard::hp).Field("weapon", &Guard::weapon);
        Guard::awakes() = 0;
        WriteResource("prefabs/guard.prefab.json", kGuardPrefab);
    }
};

TEST_F(PrefabResourcesTest, APrefabIsADetachedTreeThatNeverWakes) {
    const auto prefab = Resources::Load<GameObject>("prefabs/guard");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->name(), "Guard");
    EXPECT_EQ(prefab->scene(), nullptr);
    EXPECT_FALSE(prefab->activeInHierarchy());
    ASSERT_EQ(prefab->children().size(), 1u);
    const Guard* guard = prefab->GetComponent<Guard>();
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->hp, 7);
    EXPECT_EQ(guard->weapon.get(), prefab->children()[0].get());
    // Several frames pass so that an Awake put off to a later frame would be counted too.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(Guard::awakes(), 0);
    EXPECT_EQ(GameObject::Find("Guard"), nullptr);
}

TEST_F(PrefabResourcesTest, AwakeRunsOnlyOnTheInstantiatedCopy) {
    const auto prefab = Resources::Load<GameObject>("prefabs/guard");
    GameObject* clone = Instantiate(prefab.get());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->name(), "Guard(Clone)");
    EXPECT_TRUE(clone->activeInHierarchy());
    // The count is already 1 before the next Step, so Awake runs inside Instantiate.
    EXPECT_EQ(Guard::awakes(), 1);
    EXPECT_TRUE(clone->GetComponent<Guard>()->awoken);
    EXPECT_FALSE(prefab->GetComponent<Guard>()->awoken);
    // The copy's reference points into the copy.
    EXPECT_EQ(clone->GetComponent<Guard>()->weapon.get(), clone->children()[0].get());
    EXPECT_EQ(clone->GetComponent<Guard>()->hp, 7);
    Step();
    EXPECT_EQ(Guard::awakes(), 1);
}

TEST_F(PrefabResourcesTest, AComponentLoadKeepsItsPrefabAlive) {
    // The temporary shared pointer ends with this statement and a Ref does not own its object.
    // From here the component pointer below is what must keep the whole prefab alive through the
    // unload.
    Ref<GameObject> prefab = Resources::Load<GameObject>("prefabs/guard").get();
    const std::shared_ptr<Guard> guard = Resources::Load<Guard>("prefabs/guard");
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->gameObject(), prefab.get());
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(prefab);
    EXPECT_EQ(Resources::Load<Transform>("prefabs/guard")->gameObject(), prefab.get());
}

TEST_F(PrefabResourcesTest, ADestroyedPrefabIsReadAgain) {
    Ref<GameObject> first = Resources::Load<GameObject>("prefabs/guard").get();
    Object::Destroy(first.get());
    // Destroy takes effect by the end of this frame. The Ref is then empty, and the next load has
    // to read the file anew instead of returning the dead object.
    Step();
    EXPECT_FALSE(first);
    const auto second = Resources::Load<GameObject>("prefabs/guard");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isAlive());
}

}  // namespace
}  // namespace vantle::test
