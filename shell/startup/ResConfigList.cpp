/*
 * Looks up and checks the entries of a resource table by scanning them in order and passing over
 * empty slots.
 */
#include "shell/startup/ResConfigList.h"

#include <set>

#include "engine/core/Debug.h"
#include "shell/startup/ProjectConfig.h"

// Position decides, not the kind of match: an entry with a matching shortName wins over a later
// one with a matching fileKey.
std::shared_ptr<ResConfig> ResConfigList::GetConfig(std::string_view name) const {
    for (const auto& entry : resConfigList) {
        if (entry && (entry->fileKey == name || entry->shortName == name)) return entry;
    }
    if (ProjectConfig::IS_TEST_MODE()) Engine::Debug::LogError("no config for: " + std::string(name));
    return nullptr;
}

void ResConfigList::CheckDuplicates() const {
    std::set<std::string, std::less<>> seen;
    // The kind logged is that of the later value: a fileKey equal to its own entry's shortName is
    // reported as a duplicate fileKey.
    const auto check = [&](const std::string& value, const char* kind) {
        // An empty value names nothing (most entries have no direct reference), so it is no duplicate.
        if (!value.empty() && !seen.insert(value).second)
            Engine::Debug::LogError("[Others][ResConfigList][" + name() + "] has a duplicate " + kind + ": [" +
                                    value + "]");
    };
    for (const auto& entry : resConfigList) {
        if (!entry) continue;
        check(entry->shortName, "shortName");
        check(entry->fileKey, "fileKey");
        check(entry->assetReference.contentId, "AssetGUID");
    }
}
