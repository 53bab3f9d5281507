#pragma once

#include <memory>
#include <string>

#include "engine/bundles/ContentOperation.h"

namespace Engine {
class Object;
}
class LocalizationContent;

// One asset a language entry refers to, by content key or id (empty: none), and its load.
class LocalizedAsset {
public:
    using Handle = Engine::ContentHandle<std::shared_ptr<Engine::Object>>;

    LocalizedAsset() = default;
    explicit LocalizedAsset(std::string address) : address_(std::move(address)) {}

    const std::string& address() const { return address_; }
    // The loaded asset; null while not loaded, after a failed load and after Unload.
    std::shared_ptr<Engine::Object> asset() const;
    bool hasValidHandle() const { return handle_ && handle_->valid(); }

    // A finished handle at once when the asset is loaded (or there is none to load), the running
    // load's handle while one runs, else a new load.
    Handle Load(LocalizationContent& content);
    // Releases the loaded asset, when there is one, and forgets the load.
    void Unload(LocalizationContent& content);

private:
    std::string address_;
    Handle handle_;
};
