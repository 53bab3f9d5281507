/*
 * Words the reason for a failed parse: excess nesting, or the message rapidjson gives for its
 * error code.
 */
#include "engine/core/JsonReader.h"

#include <rapidjson/error/en.h>

namespace Engine {

std::string JsonReader::TooDeepReason() {
    return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
}

std::string JsonReader::Describe(rapidjson::ParseErrorCode code) {
    return rapidjson::GetParseError_En(code);
}

}  // namespace Engine
