#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/ResourceRequest.h"
#include "engine/routine/AsyncOperation.h"

namespace Engine {

// The package's built-in assets: files under "<Application.dataPath>/Resources", loaded by
// path without extension ("ui/icon" for Resources/ui/icon.png; see ResourceFiles for the
// names). Main thread only.
//
// Ownership: the loader's cache owns what it loaded (AssetCache); callers that keep an asset
// hold its shared_ptr, and a Ref<T> to it reads empty once it is gone. The same path gives the
// same object for as long as it lives. An image loads as a Texture2D and as a Sprite that
// shares that texture; a prefab is a detached GameObject tree that never runs a lifecycle
// (Instantiate copies it into a scene).
//
// A missing path gives null and logs nothing; a corrupt file gives null and logs an error
// naming the file. A path with "." or ".." segments is missing.
class Resources {
  public:
    template <typename T = Object>
    static std::shared_ptr<T> Load(std::string_view path) {
        return detail::AssetAs<T>(LoadMatching(path, detail::ProductsFor<T>(), &detail::Accepts<T>));
    }

    // Every asset of the type at the path or in the folder below it ("" is every resource),
    // in path order; corrupt files are logged and left out.
    template <typename T = Object>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& asset : LoadAllMatching(folder, detail::ProductsFor<T>(), &detail::Accepts<T>)) {
            out.push_back(detail::AssetAs<T>(asset));
        }
        return out;
    }

    // Reads the file on a worker and completes in a later frame; request->asset<T>() is the result.
    template <typename T = Object>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        return LoadAsyncMatching(path, detail::ProductsFor<T>(), &detail::Accepts<T>);
    }

    // Drops the cache's reference: the asset goes once nobody else holds it, and a later load
    // reads the file again. Prefabs and their components are refused with an error: they go
    // with UnloadUnusedAssets.
    static void UnloadAsset(const Object* asset);
    // Drops every asset nobody else holds. Done when it returns; the operation is for awaiting.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

  private:
    using Accept = bool (*)(const Object&);

    static std::shared_ptr<Object> LoadMatching(std::string_view path, ProductMask mask, Accept accept);
    static std::vector<std::shared_ptr<Object>> LoadAllMatching(std::string_view folder, ProductMask mask,
                                                                Accept accept);
    static std::shared_ptr<ResourceRequest> LoadAsyncMatching(std::string_view path, ProductMask mask,
                                                              Accept accept);
};

}  // namespace Engine
