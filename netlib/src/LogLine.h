#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string_view>

namespace netlib {

// The JSON object that ends a log line: {"msg":..., key: value, ...}.
class LogLine {
public:
    explicit LogLine(std::string_view message);

    LogLine& Add(std::string_view key, std::string_view value);
    LogLine& Add(std::string_view key, int64_t value);
    LogLine& AddUrl(std::string_view key, std::string_view url);

    std::string_view Finish();

private:
    void Key(std::string_view key);

    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

}  // namespace netlib
