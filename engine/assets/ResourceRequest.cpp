/*
 * Stores the asset first, then ends the operation as completed or, given an error text, failed.
 */
#include "engine/assets/ResourceRequest.h"

namespace Engine {

void ResourceRequest::Finish(std::shared_ptr<Object> asset, std::string error) {
    asset_ = std::move(asset);
    if (error.empty())
        Complete();
    else
        Fail(std::move(error));
}

}  // namespace Engine
