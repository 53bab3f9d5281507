/*
 * Loads the resource tables one at a time into a shared map and reports a single yes or no.
 * LoadDataConfig starts a ConfigLoad at index 0; each finished table is stored and starts the
 * next, until the names run out or one fails. The source and the map are function-local statics,
 * created on first use.
 */
#include "shell/startup/DataResource.h"

#include <utility>

#include "engine/bundles/ContentExceptions.h"
#include "engine/core/Debug.h"
#include "shell/foundation/CrashReportLog.h"
#include "shell/startup/DataConfigSource.h"
#include "shell/startup/ResConfigList.h"

namespace {

using Table = std::shared_ptr<ResConfigList>;
using TableLoad = Engine::ContentOperation<Table>;

std::shared_ptr<DataConfigSource>& Source() {
    static std::shared_ptr<DataConfigSource> source;
    return source;
}

// One step of the chain: loads table `index`, then the next from its completion.
class ConfigLoad : public std::enable_shared_from_this<ConfigLoad> {
public:
    ConfigLoad(std::shared_ptr<DataConfigSource> source, Engine::ContentHandle<bool> result)
        : source_(std::move(source)), result_(std::move(result)) {}

    void Start(std::size_t index) {
        // Past the last name every table has been stored, so the chain ends with true.
        if (index == DataResource::kConfigNames.size()) return result_->Succeed(true);
        const std::string key = DataResource::KeyOf(DataResource::kConfigNames[index]);
        Engine::Debug::Log("DataResource loading " + key);
        CrashReportLog::Write("DataResource loading " + key);
        if (!source_) return Failed(key, "no content source installed");
        const auto load = source_->Load(key);
        auto self = shared_from_this();
        const auto next = [self, index, key](const TableLoad& done) { self->Finished(index, key, done); };
        // A finished load continues at once, nesting Start inside Finished; the depth is bounded
        // by the seven names. Otherwise the completion handler holds self, which keeps this object
        // and its source alive between tables.
        if (load->isDone()) return next(*load);
        load->completed().Add([next](Engine::AsyncOperation& op) { next(static_cast<TableLoad&>(op)); });
    }

private:
    void Finished(std::size_t index, const std::string& key, const TableLoad& load) {
        // A load that succeeds with a null table counts as a failure, so the map does not receive
        // a null entry from here.
        if (load.status() != Engine::OperationStatus::Succeeded || !load.result())
            return Failed(key, Engine::ReasonOf(load.operationException()));
        // Stored as soon as it arrives: if the third table fails, the first two are already
        // replaced and the later names keep what they had.
        DataResource::ConfigMap()[std::string(DataResource::kConfigNames[index])] = load.result();
        Start(index + 1);
    }

    void Failed(const std::string& key, const std::string& reason) {
        Engine::Debug::LogWarning("[DataResource] " + key + ": " + reason);
        Engine::Debug::LogError("DataResource load config assets failed exception: " + key);
        // The operation itself succeeds; false is its value, so waiters read the result and get no
        // exception.
        result_->Succeed(false);
    }

    std::shared_ptr<DataConfigSource> source_;
    Engine::ContentHandle<bool> result_;
};

}  // namespace

DataResource::ConfigMapType& DataResource::ConfigMap() {
    static ConfigMapType map;
    return map;
}

void DataResource::SetSource(std::shared_ptr<DataConfigSource> source) {
    Source() = std::move(source);
}

std::string DataResource::KeyOf(std::string_view name) {
    return "Assets/DataConfig/" + std::string(name) + ".asset";
}

Engine::ContentHandle<bool> DataResource::LoadDataConfig() {
    auto result = std::make_shared<Engine::ContentOperation<bool>>();
    // Must be owned by a shared_ptr, as Start calls shared_from_this. The source is taken now, so
    // a later SetSource affects the next load and not this one.
    std::make_shared<ConfigLoad>(Source(), result)->Start(0);
    return result;
}
