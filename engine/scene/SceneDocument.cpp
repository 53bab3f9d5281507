/*
 * Converts scene trees between JSON text and ObjectNode values. Parse first turns the text into a
 * rapidjson document, which DocReader walks from objects to components to field values, letting
 * the registries decide what shape a field must have. ToJson runs the other way: DocWriter picks
 * the JSON shape from the type a field value currently holds, without asking the registries. The
 * two classes share no state, so a change to the shape one of them handles has to be matched in
 * the other. Values that DocWriter makes live in the allocator of the document it was given, which
 * must outlive them.
 */
#include "engine/scene/SceneDocument.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/JsonReader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RecordRegistry.h"

namespace Engine {
namespace {

using Json = rapidjson::Value;

// The reader keeps only the source name; the place in the document travels as a path argument that
// grows on the way down. Objects add "/name", fields ":name", list items "[i]" and record members
// ".name", so the third target of a component on Arm under Root is reported as
// "/Root/Arm:targets[2]".
class DocReader {
public:
    explicit DocReader(std::string_view source) : source_(source) {}

    ObjectNode ReadObject(const Json& json, const std::string& path) {
        Expect(json.IsObject(), path, "an object");
        ObjectNode node;
        // The id and the name are checked under the parent's path, because this object's own path
        // needs the name first. An id of -1 means that the document gave none.
        node.id = IntMember(json, "id", -1, path);
        node.name = StringMember(json, "name", "GameObject", path);
        const std::string here = path + "/" + node.name;
        node.active = BoolMember(json, "active", true, here);
        node.tag = StringMember(json, "tag", "Untagged", here);
        node.layer = IntMember(json, "layer", 0, here);
        // Without a "transform" member the node keeps the position, rotation and scale it was
        // constructed with.
        if (auto it = json.FindMember("transform"); it != json.MemberEnd()) ReadTransform(it->value, node, here);
        if (auto it = json.FindMember("components"); it != json.MemberEnd()) {
            Expect(it->value.IsArray(), here, "\"components\" as an array");
            for (const Json& c : it->value.GetArray()) ReadComponent(c, node, here);
        }
        if (auto it = json.FindMember("children"); it != json.MemberEnd()) {
            Expect(it->value.IsArray(), here, "\"children\" as an array");
            // Children get this object's path as their parent path, which is how the names add up
            // along the recursion.
            for (const Json& child : it->value.GetArray()) node.children.push_back(ReadObject(child, here));
        }
        return node;
    }

    // Public because SceneDocument::Parse also reports syntax errors and a bad top level through
    // it, before any object is read. An empty path prints as "/".
    [[noreturn]] void Fail(const std::string& path, std::string_view what) const {
        throw SceneFormatError(fmt::format("{}: {}: {}", source_, path.empty() ? "/" : path, what));
    }

private:
    // Returns only when the check holds, so callers read the value right after it with the
    // unchecked rapidjson getters.
    void Expect(bool ok, const std::string& path, std::string_view expected) const {
        if (!ok) Fail(path, fmt::format("expected {}", expected));
    }

    // Only a missing member gives the fallback; one that is present with another type, null
    // included, throws. IsInt also refuses 3.0 and numbers beyond 32 bits.
    int IntMember(const Json& json, const char* key, int fallback, const std::string& path) const {
        auto it = json.FindMember(key);
        if (it == json.MemberEnd()) return fallback;
        Expect(it->value.IsInt(), path, fmt::format("\"{}\" as an integer", key));
        return it->value.GetInt();
    }

    bool BoolMember(const Json& json, const char* key, bool fallback, const std::string& path) const {
        auto it = json.FindMember(key);
        if (it == json.MemberEnd()) return fallback;
        Expect(it->value.IsBool(), path, fmt::format("\"{}\" as a boolean", key));
        return it->value.GetBool();
    }

    std::string StringMember(const Json& json, const char* key, const char* fallback, const std::string& path) const {
        auto it = json.FindMember(key);
        if (it == json.MemberEnd()) return fallback;
        Expect(it->value.IsString(), path, fmt::format("\"{}\" as a string", key));
        return it->value.GetString();
    }

    Vector3 ReadVector3(const Json& json, const std::string& path, std::string_view what) const {
        // The order of the conditions matters: rapidjson asserts when Size or an index is used on
        // a non-array or past the end, so the type and length have to be settled first.
        Expect(json.IsArray() && json.Size() == 3 && json[0].IsNumber() && json[1].IsNumber() && json[2].IsNumber(),
               path, fmt::format("{} as [x, y, z]", what));
        return {json[0].GetFloat(), json[1].GetFloat(), json[2].GetFloat()};
    }

    void ReadTransform(const Json& json, ObjectNode& node, const std::string& path) const {
        // Position, rotation and scale are each optional, and a part that is left out keeps the
        // node's initial value.
        Expect(json.IsObject(), path, "\"transform\" as an object");
        if (auto it = json.FindMember("position"); it != json.MemberEnd())
            node.position = ReadVector3(it->value, path, "position");
        // Documents hold Euler angles while the node holds a quaternion; WriteObject does the
        // reverse conversion.
        if (auto it = json.FindMember("rotation"); it != json.MemberEnd())
            node.rotation = Quaternion::Euler(ReadVector3(it->value, path, "rotation"));
        if (auto it = json.FindMember("scale"); it != json.MemberEnd())
            node.scale = ReadVector3(it->value, path, "scale");
    }

    void ReadComponent(const Json& json, ObjectNode& node, const std::string& path) {
        Expect(json.IsObject(), path, "a component object");
        const std::string typeName = StringMember(json, "type", "", path);
        const ComponentType* type = ComponentRegistry::Find(typeName);
        // This returns before the id, enabled flag and fields are looked at, so malformed content
        // inside an unknown component does not stop the load.
        if (!type) {
            Debug::LogError(fmt::format("[Scene] {}: {}: unknown component type \"{}\" skipped", source_, path, typeName));
            return;
        }
        ComponentNode component;
        // The node keeps the registry's entry, and WriteComponent later takes the type name from
        // it.
        component.type = type;
        component.id = IntMember(json, "id", -1, path);
        component.enabled = BoolMember(json, "enabled", true, path);
        if (auto it = json.FindMember("fields"); it != json.MemberEnd()) {
            Expect(it->value.IsObject(), path, "\"fields\" as an object");
            for (const auto& member : it->value.GetObject()) {
                const std::string name = member.name.GetString();
                const FieldInfo* field = type->FindField(name);
                // Without a registered field there is no kind to check the value against, so it is
                // dropped unread.
                if (!field) {
                    Debug::LogWarning(fmt::format("[Scene] {}: {}: {} has no field \"{}\"", source_, path, typeName, name));
                    continue;
                }
                // Fields are appended in document order, and a name that occurs twice is stored
                // twice.
                component.fields.emplace_back(name, ReadField(member.value, field->kind, field->record, path + ":" + name));
            }
        }
        node.components.push_back(std::move(component));
    }

public:
    // The registered kind decides, not the look of the JSON: 1 is accepted for a Float and stored
    // as a double, but refused for a Bool. The C++ type returned here selects the FieldValue
    // alternative, which WriteValue later goes by. Lists of records come back into this method
    // through ReadRecord.
    FieldValue ReadField(const Json& v, FieldKind kind, const RecordType* record, const std::string& path) const {
        switch (kind) {
            case FieldKind::Bool: Expect(v.IsBool(), path, "a boolean"); return v.GetBool();
            // Field integers may use 64 signed bits, unlike ids and layers: 9223372036854775807
            // passes and 9223372036854775808 throws.
            case FieldKind::Int: Expect(v.IsInt64(), path, "an integer"); return v.GetInt64();
            case FieldKind::Float: Expect(v.IsNumber(), path, "a number"); return v.GetDouble();
            // GetString returns a character pointer, which some variant implementations would
            // convert to bool; the explicit string rules that out.
            case FieldKind::String: Expect(v.IsString(), path, "a string"); return std::string(v.GetString());
            case FieldKind::Vector2:
                Expect(v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber(), path, "[x, y]");
                return Vector2{v[0].GetFloat(), v[1].GetFloat()};
            case FieldKind::Vector3: return ReadVector3(v, path, "a vector");
            case FieldKind::Color: return ReadColor(v, path);
            case FieldKind::ObjectRef: return ReadObjectRef(v, path);
            case FieldKind::ContentRef: return ReadContentRef(v, path);
            case FieldKind::StringList:
                return ReadList(v, path, "an array of strings", [&](const Json& item, const std::string& at) {
                    Expect(item.IsString(), at, "a string");
                    return std::string(item.GetString());
                });
            case FieldKind::ObjectRefList:
                return ReadList(v, path, "an array of references", [&](const Json& item, const std::string& at) {
                    return ReadObjectRef(item, at);
                });
            case FieldKind::ContentRefList:
                return ReadList(v, path, "an array of content references",
                                [&](const Json& item, const std::string& at) { return ReadContentRef(item, at); });
            case FieldKind::RecordList:
                // The lambda below dereferences the record type, so a null one has to be turned
                // into an error first.
                if (!record) Fail(path, "a list of records without a record type");
                return ReadList(v, path, "an array of records", [&](const Json& item, const std::string& at) {
                    return ReadRecord(item, *record, at);
                });
        }
        // Reached only by a kind that has no case above. Fail does not return, so no value is
        // needed here.
        Fail(path, "unsupported field kind");
    }

private:
    // The id is stored without looking for its object, so a reference may come before the object
    // it names.
    ObjectRefValue ReadObjectRef(const Json& v, const std::string& path) const {
        if (v.IsNull()) return ObjectRefValue{};
        // HasMember needs an object and operator[] needs an existing member, so the tests must
        // stay in this order.
        Expect(v.IsObject() && v.HasMember("ref") && v["ref"].IsInt(), path, "{\"ref\": id} or null");
        return ObjectRefValue{v["ref"].GetInt(), {}};
    }

    ContentRef ReadContentRef(const Json& v, const std::string& path) const {
        if (v.IsNull()) return ContentRef{};
        Expect(v.IsObject() && v.HasMember("content") && v["content"].IsString(), path,
               "{\"content\": \"id\"} or null");
        return ContentRef{v["content"].GetString()};
    }

    // The element type is whatever the callback returns, and the resulting vector has to be one of
    // the FieldValue alternatives. That is why the string callback builds a std::string: returning
    // GetString directly would give a vector of pointers.
    template <typename Read>
    auto ReadList(const Json& v, const std::string& path, std::string_view expected, Read read) const
        -> std::vector<std::invoke_result_t<Read, const Json&, const std::string&>> {
        Expect(v.IsArray(), path, expected);
        std::vector<std::invoke_result_t<Read, const Json&, const std::string&>> list;
        list.reserve(v.Size());
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
            list.push_back(read(v[i], fmt::format("{}[{}]", path, i)));
        return list;
    }

    // Members missing from the JSON are simply absent from the record; no defaults are filled in.
    // Nested lists work because each member goes through ReadField with its own kind and record
    // type.
    RecordValue ReadRecord(const Json& v, const RecordType& type, const std::string& path) const {
        Expect(v.IsObject(), path, fmt::format("a {} record as an object", type.name));
        RecordValue record;
        for (const auto& member : v.GetObject()) {
            const std::string name = member.name.GetString();
            const RecordField* field = type.FindField(name);
            if (!field) {
                Debug::LogWarning(fmt::format("[Scene] {}: {}: {} has no field \"{}\"", source_, path, type.name, name));
                continue;
            }
            record.fields.emplace_back(name, ReadField(member.value, field->kind, field->record, path + "." + name));
        }
        return record;
    }

private:
    // Missing colour channels count as 0 and a missing alpha as 1, so {"r": 1} reads as opaque red
    // (1, 0, 0, 1). Values are not clamped.
    Color ReadColor(const Json& v, const std::string& path) const {
        Expect(v.IsObject(), path, "a colour {\"r\", \"g\", \"b\", \"a\"}");
        auto channel = [&](const char* key, float fallback) {
            auto it = v.FindMember(key);
            if (it == v.MemberEnd()) return fallback;
            Expect(it->value.IsNumber(), path, "colour channels as numbers");
            return it->value.GetFloat();
        };
        return {channel("r", 0), channel("g", 0), channel("b", 0), channel("a", 1)};
    }

    // An owned copy, so the reader does not depend on the caller's view staying alive.
    std::string source_;
};

// Builds values bottom-up. AddMember and PushBack move their argument into the parent and leave it
// null, so a local such as `transform` must be complete before it is added and not be used
// afterwards.
class DocWriter {
public:
    explicit DocWriter(rapidjson::Document& doc) : alloc_(doc.GetAllocator()) {}

    Json WriteObject(const ObjectNode& node) {
        Json json(rapidjson::kObjectType);
        // A negative id is left out, and ReadObject turns the missing member back into -1.
        if (node.id >= 0) json.AddMember("id", node.id, alloc_);
        json.AddMember("name", Str(node.name), alloc_);
        json.AddMember("active", node.active, alloc_);
        json.AddMember("tag", Str(node.tag), alloc_);
        json.AddMember("layer", node.layer, alloc_);
        Json transform(rapidjson::kObjectType);
        transform.AddMember("position", Vec(node.position), alloc_);
        // One rotation can be written as several sets of Euler angles, so the numbers may differ
        // from those in the document that was read.
        transform.AddMember("rotation", Vec(node.rotation.eulerAngles()), alloc_);
        transform.AddMember("scale", Vec(node.scale), alloc_);
        json.AddMember("transform", transform, alloc_);
        Json components(rapidjson::kArrayType);
        for (const ComponentNode& c : node.components) components.PushBack(WriteComponent(c), alloc_);
        json.AddMember("components", components, alloc_);
        Json children(rapidjson::kArrayType);
        for (const ObjectNode& child : node.children) children.PushBack(WriteObject(child), alloc_);
        json.AddMember("children", children, alloc_);
        return json;
    }

private:
    // Passing the allocator makes rapidjson copy the characters, so the value does not depend on
    // `s` staying alive.
    Json Str(const std::string& s) { return Json(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), alloc_); }

    Json Vec(Vector3 v) {
        Json a(rapidjson::kArrayType);
        a.PushBack(v.x, alloc_).PushBack(v.y, alloc_).PushBack(v.z, alloc_);
        return a;
    }

    Json WriteComponent(const ComponentNode& c) {
        Json json(rapidjson::kObjectType);
        // The type name is referenced, not copied, so the type's own storage must last until the
        // document has been written out. The component's type must be set, as it is dereferenced
        // without a check.
        json.AddMember("type", Json(rapidjson::StringRef(c.type->type->fullName.data(), c.type->type->fullName.size())),
                       alloc_);
        if (c.id >= 0) json.AddMember("id", c.id, alloc_);
        json.AddMember("enabled", c.enabled, alloc_);
        Json fields(rapidjson::kObjectType);
        for (const auto& [name, value] : c.fields) fields.AddMember(Str(name), WriteValue(value), alloc_);
        json.AddMember("fields", fields, alloc_);
        return json;
    }

    // Before WriteValue, which calls it from a generic lambda: clang 14 does not instantiate a
    // member template defined after such a use.
    template <typename E>
    Json ListJson(const std::vector<E>& list) {
        // An empty list becomes []. The last branch takes every remaining element type for a
        // record, so a new kind of list needs its own branch before it.
        Json a(rapidjson::kArrayType);
        for (const E& item : list) {
            if constexpr (std::is_same_v<E, std::string>) a.PushBack(Str(item), alloc_);
            else if constexpr (std::is_same_v<E, ObjectRefValue>) a.PushBack(RefJson(item), alloc_);
            else if constexpr (std::is_same_v<E, ContentRef>) a.PushBack(ContentJson(item), alloc_);
            else a.PushBack(RecordJson(item), alloc_);
        }
        return a;
    }

    // The explicit Json return type gives all branches the same result, as std::visit requires.
    // Whatever no branch names ends up in ListJson, so a new FieldValue alternative that is not a
    // list must get a branch here.
    Json WriteValue(const FieldValue& value) {
        return std::visit(
            [&](const auto& v) -> Json {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) return Json();
                else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, double>) return Json(v);
                else if constexpr (std::is_same_v<V, std::int64_t>) return Json(static_cast<int64_t>(v));
                else if constexpr (std::is_same_v<V, std::string>) return Str(v);
                else if constexpr (std::is_same_v<V, Vector2>) {
                    Json a(rapidjson::kArrayType);
                    a.PushBack(v.x, alloc_).PushBack(v.y, alloc_);
                    return a;
                } else if constexpr (std::is_same_v<V, Vector3>) return Vec(v);
                else if constexpr (std::is_same_v<V, Color>) {
                    Json c(rapidjson::kObjectType);
                    c.AddMember("r", v.r, alloc_).AddMember("g", v.g, alloc_).AddMember("b", v.b, alloc_);
                    c.AddMember("a", v.a, alloc_);
                    return c;
                } else if constexpr (std::is_same_v<V, ObjectRefValue>) return RefJson(v);
                else if constexpr (std::is_same_v<V, ContentRef>) return ContentJson(v);
                else return ListJson(v);
            },
            value);
    }

    Json RefJson(const ObjectRefValue& v) {
        // In a list the null keeps its slot: references to 7, to an outside object and to 9 become
        // {"ref": 7}, null, {"ref": 9}.
        if (v.localId < 0) return Json();  // references outside the document are not stored
        Json r(rapidjson::kObjectType);
        r.AddMember("ref", v.localId, alloc_);
        return r;
    }

    Json ContentJson(const ContentRef& v) {
        // ReadContentRef turns this null back into a default ContentRef.
        if (v.empty()) return Json();
        Json r(rapidjson::kObjectType);
        r.AddMember("content", Str(v.contentId), alloc_);
        return r;
    }

    // The record's type name is not written, because the reader gets it from the field that holds
    // the list. Calling WriteValue for the members lets records hold further lists.
    Json RecordJson(const RecordValue& record) {
        Json json(rapidjson::kObjectType);
        for (const auto& [name, value] : record.fields) json.AddMember(Str(name), WriteValue(value), alloc_);
        return json;
    }

    rapidjson::Document::AllocatorType& alloc_;
};

}  // namespace

SceneDocument SceneDocument::Parse(std::string_view json, std::string_view sourceName) {
    rapidjson::Document doc;
    DocReader reader(sourceName);
    // For a syntax error the offset takes the place of the path, giving "source: offset 17:
    // reason".
    if (const auto error = JsonReader::Parse(doc, json)) reader.Fail(fmt::format("offset {}", error->offset), error->reason);
    if (!doc.IsObject() || !doc.HasMember("objects") || !doc["objects"].IsArray()) {
        reader.Fail("", "expected {\"objects\": [...]}");
    }
    SceneDocument result;
    // Any number of roots is accepted here, none included. If one of them throws, the roots
    // already read are discarded with the result.
    for (const Json& object : doc["objects"].GetArray()) result.roots.push_back(reader.ReadObject(object, ""));
    return result;
}

// `record` may be null for every kind except RecordList, where null throws.
FieldValue SceneDocument::ParseField(const rapidjson::Value& json, FieldKind kind, const RecordType* record,
                                     std::string_view sourceName, const std::string& path) {
    return DocReader(sourceName).ReadField(json, kind, record, path);
}

std::string SceneDocument::ToJson() const {
    rapidjson::Document doc(rapidjson::kObjectType);
    // The writer holds a reference to the document's allocator. The values added below use the
    // same one, since rapidjson expects a tree to live in a single allocator.
    DocWriter writer(doc);
    Json objects(rapidjson::kArrayType);
    for (const ObjectNode& root : roots) objects.PushBack(writer.WriteObject(root), doc.GetAllocator());
    doc.AddMember("objects", objects, doc.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> out(buffer);
    out.SetIndent(' ', 2);
    doc.Accept(out);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace Engine
