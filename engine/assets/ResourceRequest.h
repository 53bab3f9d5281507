#pragma once

#include <memory>

#include "engine/assets/AssetTypes.h"
#include "engine/routine/AsyncOperation.h"

namespace Engine {

// An asynchronous Resources load. Done in a later frame than the one that asked; the asset is
// null when nothing matched or the file was corrupt (then error() says so, and it was logged).
class ResourceRequest final : public AsyncOperation {
  public:
    const std::shared_ptr<Object>& asset() const { return asset_; }
    template <typename T>
    std::shared_ptr<T> asset() const {
        return detail::AssetAs<T>(asset_);
    }

    void Finish(std::shared_ptr<Object> asset, std::string error);

  private:
    std::shared_ptr<Object> asset_;
};

}  // namespace Engine
