#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ScriptableData.h"
#include "shell/startup/ResConfig.h"

// A resource table: a data asset of entries in authoring order, named after its configuration
// ("UIPrefabConfig", ...). Entries are shared, so that a script changing an entry it looked up changes
// the table's; an empty slot is skipped. Main thread only.
class ResConfigList : public Engine::ScriptableData {
    VANTLE_TYPE(ResConfigList, "ResConfigList")

public:
    ResConfigList() = default;
    explicit ResConfigList(std::string name) { SetName(std::move(name)); }

    std::vector<std::shared_ptr<ResConfig>> resConfigList;

    // The first entry, in order, whose fileKey or else shortName equals `name` (ordinal). Null when none
    // does; in test mode that is logged as an error.
    std::shared_ptr<ResConfig> GetConfig(std::string_view name) const;
    // Logs every short name, file key or content id already seen in an earlier position (one set for
    // all three kinds; empty values are not counted). Removes nothing.
    void CheckDuplicates() const;

    // Authoring-time tools: nothing to do in the running game (see ResConfig).
    void GenShortNameToLuaFile() {}
    void UpdateAndDeleteNull() {}
    void UpdateFileKeys() {}
    void UpdateAssetReferences() {}
};
