#pragma once

#include "shell/startup/DataConfigSource.h"

namespace Engine {
class ContentSystem;
class Object;
}  // namespace Engine

// Resource tables from the content system, by content key. An asset the content build typed as a
// ResConfigList is used as it is; one that arrives as text (a document the engine cannot type yet) is
// read with ResConfigListDocument and released. The content system must outlive the loads.
class ContentDataConfigSource : public DataConfigSource {
public:
    explicit ContentDataConfigSource(Engine::ContentSystem& content) : content_(content) {}

    Engine::ContentHandle<std::shared_ptr<ResConfigList>> Load(const std::string& key) override;

private:
    std::shared_ptr<ResConfigList> TableOf(const std::shared_ptr<Engine::Object>& asset, const std::string& key);

    Engine::ContentSystem& content_;
};
