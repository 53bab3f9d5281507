#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class ResConfigList;

// A resource table's document, in the data-asset form:
//   {"type": "ResConfigList", "fields": {"resConfigList": [
//       {"shortName": "Main", "fileKey": "Assets/UI/Main.prefab", "assetReference": {"content": "<id>"}}]}}
// (assetReference may be null or absent). Read while the engine's data assets cannot hold lists of
// records yet; unknown fields are skipped so that newer documents still load.
class ResConfigListDocument {
public:
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxEntries = 100'000;

    // Throws std::runtime_error naming what is wrong: not JSON, another type, a field of the wrong kind,
    // or more than the limits above.
    static std::shared_ptr<ResConfigList> Parse(std::string_view json, std::string name);
};
