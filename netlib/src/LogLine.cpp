/*
 * Builds the JSON object of a log line: the constructor opens it with the message, each Add
 * appends one pair, and Finish closes it. The writer escapes quotes and control characters, so a
 * value cannot break the line.
 */
#include "netlib/src/LogLine.h"

#include "netlib/src/UrlParts.h"

namespace netlib {

LogLine::LogLine(std::string_view message) : writer_(buffer_) {
    writer_.StartObject();
    Add("msg", message);
}

void LogLine::Key(std::string_view key) {
    writer_.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

LogLine& LogLine::Add(std::string_view key, std::string_view value) {
    Key(key);
    writer_.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    return *this;
}

LogLine& LogLine::Add(std::string_view key, int64_t value) {
    Key(key);
    writer_.Int64(value);
    return *this;
}

// Queries and user info may carry tokens: logs only show scheme, host, port and path.
LogLine& LogLine::AddUrl(std::string_view key, std::string_view url) {
    return Add(key, RedactUrl(url));
}

// Call it once, after the last Add. The view points into buffer_ and dies with this object.
std::string_view LogLine::Finish() {
    writer_.EndObject();
    return {buffer_.GetString(), buffer_.GetSize()};
}

}  // namespace netlib
