/*
 * Shares one load among callers: Load returns the handle it holds until that load fails or Unload
 * drops it.
 */
#include "shell/localization/LocalizedAsset.h"

#include "engine/core/Object.h"
#include "shell/localization/LocalizationContent.h"

std::shared_ptr<Engine::Object> LocalizedAsset::asset() const {
    if (!hasValidHandle() || handle_->status() != Engine::OperationStatus::Succeeded) return nullptr;
    return handle_->result();
}

LocalizedAsset::Handle LocalizedAsset::Load(LocalizationContent& content) {
    const bool usable = hasValidHandle() && handle_->status() != Engine::OperationStatus::Failed;
    if (usable) return handle_;
    if (address_.empty()) {
        auto none = std::make_shared<Engine::ContentOperation<std::shared_ptr<Engine::Object>>>();
        // This handle is not stored, so an empty address leaves nothing for Unload to release.
        none->Succeed(nullptr);
        return none;
    }
    handle_ = content.Load(address_);
    return handle_;
}

void LocalizedAsset::Unload(LocalizationContent& content) {
    if (!hasValidHandle()) return;
    // Must come before Invalidate, because asset() returns null once the handle is no longer
    // valid.
    if (const auto loaded = asset()) content.Release(*loaded);
    handle_->Invalidate();
    handle_.reset();
}
