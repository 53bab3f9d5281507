/*
 * Turns a content asset into a resource table, delivered through an operation of its own that Load
 * returns at once. When the asset load ends, its outcome goes through TableOf, and a failed load,
 * a wrong asset type or a parse error all end as the exception of the returned operation.
 */
#include "shell/startup/ContentDataConfigSource.h"

#include <stdexcept>

#include "engine/assets/TextAsset.h"
#include "engine/bundles/ContentSystem.h"
#include "shell/startup/ResConfigList.h"
#include "shell/startup/ResConfigListDocument.h"

namespace {

// The asset's name as the engine names assets: the key's file name without its extension.
std::string NameOf(const std::string& key) {
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole key is kept.
    // "Assets/DataConfig/MapConfig.asset" gives "MapConfig.asset", then "MapConfig".
    const std::string file = key.substr(key.rfind('/') + 1);
    return file.substr(0, file.find('.'));
}

}  // namespace

Engine::ContentHandle<std::shared_ptr<ResConfigList>> ContentDataConfigSource::Load(const std::string& key) {
    auto result = std::make_shared<Engine::ContentOperation<std::shared_ptr<ResConfigList>>>();
    // As text: the content build types ".asset" keys as data assets, and the table document is read here.
    const auto load = content_.LoadAsset(key, Engine::AssetProduct::TextAsset);
    // Shares ownership of the result but holds a bare this, so the source must outlive a pending
    // load.
    const auto finish = [this, result, key](const Engine::ContentOperation<std::shared_ptr<Engine::Object>>& op) {
        try {
            if (op.status() != Engine::OperationStatus::Succeeded) {
                if (op.operationException()) std::rethrow_exception(op.operationException());
                throw std::runtime_error("content load of " + key + " failed");
            }
            result->Succeed(TableOf(op.result(), key));
        } catch (...) {
            result->FailWith(std::current_exception());
        }
    };
    // A load that is already done is handled here, so the returned operation is finished before
    // the caller sees it.
    if (load->isDone()) {
        finish(*load);
    } else {
        using Loaded = Engine::ContentOperation<std::shared_ptr<Engine::Object>>;
        load->completed().Add([finish](Engine::AsyncOperation& op) { finish(static_cast<Loaded&>(op)); });
    }
    return result;
}

std::shared_ptr<ResConfigList> ContentDataConfigSource::TableOf(const std::shared_ptr<Engine::Object>& asset,
                                                                const std::string& key) {
    // A typed table is handed on without a release, since the caller goes on using the asset
    // itself.
    if (auto table = std::dynamic_pointer_cast<ResConfigList>(asset)) return table;
    const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(asset);
    if (!text) {
        if (asset) content_.Release(*asset);
        throw std::runtime_error(key + " is not a ResConfigList");
    }
    // Releases the text when the function is left, whether Parse returns or throws; the text
    // pointer is declared earlier and so outlives this guard.
    struct ReleaseText {
        Engine::ContentSystem& content;
        const Engine::Object& asset;
        ~ReleaseText() { content.Release(asset); }
    } release{content_, *text};
    return ResConfigListDocument::Parse(text->text(), NameOf(key));
}
