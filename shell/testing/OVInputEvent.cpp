/*
 * Turns pointer events into single JSON lines and back. ToJson writes the keys in a fixed order,
 * and FromJson starts from a default event and overwrites only the keys it finds. The Read helpers
 * treat an absent key as fine but throw on a wrong type, so a damaged line is refused instead of
 * half read. New events draw their ids from one atomic counter.
 */
#include "shell/testing/OVInputEvent.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/JsonReader.h"

namespace TestInput {
namespace {

// Shortest form that reads back as the same float ("0.01", not the double's 0.00999...).
void WriteFloat(rapidjson::Writer<rapidjson::StringBuffer>& w, float value) {
    // JSON has no NaN or infinity, so such a value is written as 0 to keep the line parseable.
    const std::string text = std::isfinite(value) ? fmt::format("{}", value) : "0";
    w.RawValue(text.data(), text.size(), rapidjson::kNumberType);
}

void ReadString(const rapidjson::Value& obj, const char* key, std::string& out) {
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    if (!it->value.IsString()) throw std::runtime_error(fmt::format("\"{}\" is not a string", key));
    // The length is passed along so that text with an embedded NUL is kept whole.
    out.assign(it->value.GetString(), it->value.GetStringLength());
}

// Reads through double and checks the range of the target type first: 3000000000 is refused for an
// int, and 1e39 for a float.
template <typename T>
void ReadNumber(const rapidjson::Value& obj, const char* key, T& out) {
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    if (!it->value.IsNumber()) throw std::runtime_error(fmt::format("\"{}\" is not a number", key));
    const double value = it->value.GetDouble();
    if (!std::isfinite(value)) throw std::runtime_error(fmt::format("\"{}\" is not finite", key));
    // Converting a number the field cannot hold is undefined, not merely imprecise.
    if (value < static_cast<double>(std::numeric_limits<T>::lowest()) ||
        value > static_cast<double>(std::numeric_limits<T>::max())) {
        throw std::runtime_error(fmt::format("\"{}\" is out of range", key));
    }
    // A fraction is cut off for an integer field, so an id of 3.7 becomes 3.
    out = static_cast<T>(value);
}

}  // namespace

std::atomic<int> OVInputEvent::nextId{0};

// fetch_add returns the old value, so after a reset to 0 the next event gets id 1.
OVInputEvent::OVInputEvent() : id(nextId.fetch_add(1) + 1) {}

std::shared_ptr<OVInputEvent> OVInputEvent::GenPel(std::string stage, std::string path, Engine::Vector3 pos,
                                                   float clickTime, std::string camera) {
    auto e = std::make_shared<OVInputEvent>();
    e->state = std::move(stage);
    e->path = std::move(path);
    e->position = pos;
    e->time = clickTime;
    e->camera = std::move(camera);
    return e;
}

// Parse errors, a non-object and bad fields all leave by exception, so a returned pointer is never
// null.
std::shared_ptr<OVInputEvent> OVInputEvent::FromJson(std::string_view line) {
    rapidjson::Document doc;
    if (const auto error = Engine::JsonReader::Parse(doc, line)) {
        throw std::runtime_error(fmt::format("event line: {} at offset {}", error->reason, error->offset));
    }
    if (!doc.IsObject()) throw std::runtime_error("event line: expected an object");
    auto e = std::make_shared<OVInputEvent>();
    // The id in the line replaces the one the constructor drew, but the counter has still moved on
    // by one.
    ReadNumber(doc, "id", e->id);
    ReadNumber(doc, "time", e->time);
    ReadString(doc, "state", e->state);
    ReadString(doc, "path", e->path);
    ReadString(doc, "camera", e->camera);
    ReadString(doc, "handlerPath", e->handlerPath);
    if (const auto it = doc.FindMember("position"); it != doc.MemberEnd()) {
        if (!it->value.IsObject()) throw std::runtime_error("event line: \"position\" is not an object");
        ReadNumber(it->value, "x", e->position.x);
        ReadNumber(it->value, "y", e->position.y);
        ReadNumber(it->value, "z", e->position.z);
    }
    return e;
}

std::string OVInputEvent::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("id");
    w.Int(id);
    w.Key("time");
    WriteFloat(w, time);
    w.Key("state");
    // Sizes are given explicitly, and the writer escapes control characters, so the finished text
    // contains no NUL that could cut it short.
    w.String(state.c_str(), static_cast<rapidjson::SizeType>(state.size()));
    w.Key("path");
    w.String(path.c_str(), static_cast<rapidjson::SizeType>(path.size()));
    w.Key("camera");
    w.String(camera.c_str(), static_cast<rapidjson::SizeType>(camera.size()));
    w.Key("handlerPath");
    w.String(handlerPath.c_str(), static_cast<rapidjson::SizeType>(handlerPath.size()));
    w.Key("position");
    w.StartObject();
    w.Key("x");
    WriteFloat(w, position.x);
    w.Key("y");
    WriteFloat(w, position.y);
    w.Key("z");
    WriteFloat(w, position.z);
    w.EndObject();
    w.EndObject();
    return buffer.GetString();
}

}  // namespace TestInput
