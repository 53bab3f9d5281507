/*
 * Covers list-valued fields of scene components: plain references, content ids, records, records
 * within records and shared records. The types are registered with their field names, a JSON scene
 * is parsed into a SceneDocument, and loading it fills a live Roster. One test stays at the
 * document level and writes it back to JSON, another clones the live object with Instantiate. The
 * last ones feed in bad lists and an unregistered record type, which must be refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneDocument.h"
#include "tests/engine/Probe.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using vantle::test::Probe;

namespace {

// The member initialisers are the defaults for fields a document leaves out, such as a weight of
// 1.
struct Slot {
    std::string name;
    Ref<GameObject> target;
    float weight = 1;
    std::vector<ContentRef> icons;
};

struct Shelf {
    std::string label;
    std::vector<Slot> slots;  // records inside records
};

// Holds one list of each supported kind, so a single component exercises all of them.
class Roster : public Behaviour {
    VANTLE_TYPE(Roster, "Tests.Roster")
public:
    std::vector<Slot> slots;
    std::vector<std::shared_ptr<Slot>> shared;  // records shared with other owners
    std::vector<Ref<Probe>> probes;
    std::vector<ContentRef> atlases;
    std::vector<Shelf> shelves;
};

// Slot comes first because Shelf and Roster have lists of it, and a list field whose record type
// is not registered yet is refused. The fixture calls this for each test, so registering the same
// types again has to be accepted.
void RegisterListTypes() {
    RecordRegistry::Register<Slot>("Tests.Slot")
        .Field("name", &Slot::name)
        .Field("target", &Slot::target)
        .Field("weight", &Slot::weight)
        .Field("icons", &Slot::icons);
    RecordRegistry::Register<Shelf>("Tests.Shelf")
        .Field("label", &Shelf::label)
        .Field("slots", &Shelf::slots);
    ComponentRegistry::Register<Roster>()
        .Field("slots", &Roster::slots)
        .Field("probes", &Roster::probes)
        .Field("atlases", &Roster::atlases)
        .Field("shelves", &Roster::shelves)
        .Field("shared", &Roster::shared);
    ComponentRegistry::Register<Probe>();
}

// Ids 1 and 2 are objects and 3 is the Probe on Lead. References to 2 and 3 stand before those ids
// are defined, "retired" is no field of the record, and the empty object in "shared" is a record
// made of defaults.
constexpr const char* kTeam = R"({"objects": [
  {"id": 1, "name": "Team",
   "components": [{"type": "Tests.Roster", "fields": {
       "slots": [{"name": "lead", "target": {"ref": 2}, "weight": 2.5, "icons": [{"content": "c1"}, null]},
                 {"name": "spare", "target": null, "retired": true}],
       "probes": [{"ref": 3}, null, {"ref": 2}],
       "atlases": [{"content": "a1"}, {"content": "a2"}],
       "shelves": [{"label": "top", "slots": [{"name": "deep", "target": {"ref": 1}}]}],
       "shared": [{"name": "one", "weight": 3}, {}]}}],
   "children": [
     {"id": 2, "name": "Lead", "components": [{"type": "Tests.Probe", "id": 3}]}
   ]}
]})";

class SceneListTest : public vantle::test::EngineFixture {
protected:
    SceneListTest() {
        RegisterListTypes();
        WriteFile("Scenes/Team.scene.json", kTeam);
        StartEngine();
    }

    Roster* LoadTeam() {
        SceneManager::LoadScene("Team");
        // The scene's objects are looked up only after a frame has passed, since LoadScene does
        // not promise them on return.
        Step();
        GameObject* team = GameObject::Find("Team");
        return team ? team->GetComponent<Roster>() : nullptr;
    }
};

TEST_F(SceneListTest, ListsOfRecordsAndReferencesLoadFromTheDocument) {
    Roster* roster = LoadTeam();
    ASSERT_NE(roster, nullptr);
    GameObject* lead = GameObject::Find("Team/Lead");
    ASSERT_NE(lead, nullptr);

    ASSERT_EQ(roster->slots.size(), 2u);
    EXPECT_EQ(roster->slots[0].name, "lead");
    // The id is defined further down in the document, so references can be resolved only once the
    // whole tree exists.
    EXPECT_EQ(roster->slots[0].target.get(), lead);
    EXPECT_FLOAT_EQ(roster->slots[0].weight, 2.5f);
    // A null content entry becomes an empty ContentRef and keeps its position.
    EXPECT_THAT(roster->slots[0].icons, ElementsAre(ContentRef{"c1"}, ContentRef{}));
    EXPECT_EQ(roster->slots[1].name, "spare");
    EXPECT_FALSE(roster->slots[1].target);
    EXPECT_FLOAT_EQ(roster->slots[1].weight, 1.0f);  // absent: the record's default
    // An unknown field is reported in the log and skipped. The rest of its record still loads.
    EXPECT_TRUE(Logged("Tests.Slot has no field \"retired\""));

    // A null entry stays in its place; a GameObject stands for its component of the listed type.
    ASSERT_EQ(roster->probes.size(), 3u);
    EXPECT_EQ(roster->probes[0].get(), lead->GetComponent<Probe>());
    EXPECT_FALSE(roster->probes[1]);
    EXPECT_EQ(roster->probes[2].get(), lead->GetComponent<Probe>());
    EXPECT_THAT(roster->atlases, ElementsAre(ContentRef{"a1"}, ContentRef{"a2"}));
    ASSERT_EQ(roster->shelves.size(), 1u);
    ASSERT_EQ(roster->shelves[0].slots.size(), 1u);
    // Two records deep, the reference leads back to the object that owns the component.
    EXPECT_EQ(roster->shelves[0].slots[0].target.get(), roster->gameObject());
    ASSERT_EQ(roster->shared.size(), 2u);
    // An empty record in the document yields a record with default values, not a null pointer.
    ASSERT_NE(roster->shared[1], nullptr);
    EXPECT_EQ(roster->shared[0]->name, "one");
    EXPECT_FLOAT_EQ(roster->shared[0]->weight, 3.0f);
}

TEST_F(SceneListTest, ListsSurviveAJsonRoundTrip) {
    const SceneDocument again = SceneDocument::Parse(SceneDocument::Parse(kTeam, "Team").ToJson(), "again");
    const ComponentNode& roster = again.roots[0].components[0];
    // Fields keep the order of the document, so the indices below mean slots, probes and atlases.
    ASSERT_EQ(roster.fields.size(), 5u);
    const auto& slots = std::get<RecordList>(roster.fields[0].second);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(std::get<std::string>(slots[0].fields[0].second), "lead");
    // At document level a reference is still the bare id. It becomes a pointer only when the scene
    // is loaded.
    EXPECT_EQ(std::get<ObjectRefValue>(slots[0].fields[1].second).localId, 2);
    const auto& probes = std::get<std::vector<ObjectRefValue>>(roster.fields[1].second);
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_TRUE(probes[1].isNull());
    EXPECT_THAT(std::get<std::vector<ContentRef>>(roster.fields[2].second),
                ElementsAre(ContentRef{"a1"}, ContentRef{"a2"}));
}

TEST_F(SceneListTest, InstantiateRemapsReferencesInsideListsAndRecords) {
    Roster* roster = LoadTeam();
    ASSERT_NE(roster, nullptr);
    GameObject* outside = GameObject::Create("Outside");
    // Replaces a null target by an object outside the tree to be cloned, to tell references that
    // are remapped from those that are kept.
    roster->slots[1].target = outside;

    GameObject* clone = Instantiate(roster->gameObject());
    ASSERT_NE(clone, nullptr);
    auto* copy = clone->GetComponent<Roster>();
    GameObject* cloneLead = clone->transform()->Find("Lead")->gameObject();
    ASSERT_EQ(copy->slots.size(), 2u);
    // The original pointed to its own Lead, so the copy must point to the Lead that was cloned
    // with it.
    EXPECT_EQ(copy->slots[0].target.get(), cloneLead);
    EXPECT_EQ(copy->slots[1].target.get(), outside);  // outside the copied tree: kept
    EXPECT_EQ(copy->probes[0].get(), cloneLead->GetComponent<Probe>());
    EXPECT_FALSE(copy->probes[1]);
    // Remapping also reaches records inside records: the reference to the original root now names
    // the clone.
    EXPECT_EQ(copy->shelves[0].slots[0].target.get(), clone);
    EXPECT_THAT(copy->slots[0].icons, ElementsAre(ContentRef{"c1"}, ContentRef{}));
    // Shared records are copied, not shared with the original; an empty slot is left out.
    ASSERT_EQ(copy->shared.size(), 2u);
    EXPECT_NE(copy->shared[0], roster->shared[0]);
    EXPECT_EQ(copy->shared[0]->name, "one");
    roster->shared[1] = nullptr;
    // Two shared entries, one of them now null, leave one in the clone.
    EXPECT_EQ(Instantiate(roster->gameObject())->GetComponent<Roster>()->shared.size(), 1u);
}

TEST_F(SceneListTest, MalformedListsAreRejectedWithTheirPath) {
    // Each pair is the "fields" object of a Roster and the end of the expected message. The path
    // names field and index down to the faulty value, as in slots[0].weight.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"slots": {"name": "x"}})", ":slots: expected an array of records"},
        {R"({"slots": [5]})", ":slots[0]: expected a Tests.Slot record as an object"},
        {R"({"slots": [{"weight": "heavy"}]})", ":slots[0].weight: expected a number"},
        {R"({"probes": [{"ref": "x"}]})", ":probes[0]: expected {\"ref\": id} or null"},
        {R"({"atlases": ["a1"]})", ":atlases[0]: expected {\"content\": \"id\"} or null"},
        {R"({"shelves": [{"slots": [{"icons": [1]}]}]})", ":shelves[0].slots[0].icons[0]: expected"},
    };
    for (const auto& [fields, expected] : cases) {
        // Wraps the fields in the smallest document that holds one object with one component.
        const std::string json =
            std::string(R"({"objects": [{"components": [{"type": "Tests.Roster", "fields": )") + fields +
            "}]}]}";
        try {
            SceneDocument::Parse(json, "bad.scene.json");
            // Reached only when Parse returns without throwing. It records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << "accepted " << fields;
        } catch (const SceneFormatError& e) {
            // Matches part of the message, so whatever stands before the path is left open.
            EXPECT_THAT(e.what(), HasSubstr(expected)) << fields;
        }
    }
}

// Must never be registered as a record, or the test below would lose its subject.
struct Unregistered {
    int x = 0;
};

class Orphan : public Behaviour {
    VANTLE_TYPE(Orphan, "Tests.Orphan")
public:
    std::vector<Unregistered> items;
};

// Uses no fixture, since registration needs no running engine. The field compiles, and the refusal
// comes at run time, before any scene could use the type.
TEST(SceneListRegistryTest, AListOfAnUnregisteredRecordTypeIsRefusedAtRegistration) {
    EXPECT_THROW(ComponentRegistry::Register<Orphan>().Field("items", &Orphan::items), std::logic_error);
}

}  // namespace
