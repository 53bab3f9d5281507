/*
 * Finds assets by path, imports them on demand and shares them through one cache. A load turns its
 * path into files, and ForEachAsset then obtains the wanted products of each file and shows them
 * to a visitor: LoadMatching stops at the first accepted asset, LoadAllMatching collects them all.
 * LoadAsyncMatching runs the same search, but with the bytes read ahead on a worker; import and
 * cache access wait for the main-thread queue.
 */
#include "engine/assets/Resources.h"

#include <fmt/format.h>

#include <functional>
#include <optional>

#include "engine/assets/AssetCache.h"
#include "engine/assets/AssetFormatError.h"
#include "engine/assets/AssetImporter.h"
#include "engine/assets/ResourceFiles.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"

namespace Engine {
namespace {

using BytesOf = std::function<std::optional<std::string>(const ResourceFile&)>;

// Built on first use, so it does not depend on the order of static initialisation.
AssetCache& Cache() {
    static AssetCache cache;
    return cache;
}

std::optional<std::string> ReadBytes(const ResourceFile& file) {
    return ReadFile(file.path);
}

bool HasProductIn(const ResourceFile& file, ProductMask mask) {
    for (AssetProduct product : ProductsOf(file.kind)) {
        if (mask & Bit(product)) return true;
    }
    return false;
}

std::vector<ResourceFile> Candidates(std::string_view path, ProductMask mask) {
    const std::filesystem::path root = ResourceFiles::Root();
    const std::optional<std::string> normal = ResourceFiles::Normalise(path);
    // An empty path is refused here because it names the whole folder and no single asset.
    if (root.empty() || !normal || normal->empty()) return {};
    std::vector<ResourceFile> files = ResourceFiles::Find(root, *normal);
    // Dropping files that cannot yield a wanted product also spares the async load from reading
    // them.
    std::erase_if(files, [mask](const ResourceFile& f) { return !HasProductIn(f, mask); });
    return files;
}

std::string Describe(const ResourceFile& file) {
    return file.path.lexically_relative(ResourceFiles::Root().parent_path()).generic_string();
}

// Lets the importer fetch a texture by asset path through the same cache as every other load.
std::shared_ptr<Texture2D> TextureAt(std::string_view path) {
    return Resources::Load<Texture2D>(path);
}

// The cached asset, or a new one read and imported now. Throws AssetFormatError.
std::shared_ptr<Object> Obtain(const ResourceFile& file, AssetProduct product, const BytesOf& bytesOf) {
    // The key keeps the extension, so icon.png and icon.txt have separate entries; the product
    // tells an image's texture from its sprite.
    const std::string key = file.path.string();
    if (auto cached = Cache().Find(key, product)) return cached;
    std::shared_ptr<Object> asset;
    if (product == AssetProduct::Sprite) {
        // The sprite uses the texture of the same file, obtained through the cache, so a later
        // load of that texture can share the object. The recursion is one level deep, as the inner
        // product is not a sprite.
        auto texture = std::static_pointer_cast<Texture2D>(Obtain(file, AssetProduct::Texture2D, bytesOf));
        asset = AssetImporter::ImportSprite(file, std::move(texture));
    } else {
        std::optional<std::string> bytes = bytesOf(file);
        if (!bytes) throw AssetFormatError("the file cannot be read");
        asset = AssetImporter::Import(file, product, std::move(*bytes), &TextureAt);
    }
    // Reached only after a successful import, so a corrupt file leaves no entry and is tried and
    // logged again on the next load.
    Cache().Add(key, product, asset);
    return asset;
}

// Calls visit(asset) for each product of each file in the mask, logging corrupt files. Stops
// when visit returns false. Returns the last error text.
std::string ForEachAsset(const std::vector<ResourceFile>& files, ProductMask mask, const BytesOf& bytesOf,
                         const std::function<bool(const std::shared_ptr<Object>&)>& visit) {
    std::string error;
    for (const ResourceFile& file : files) {
        for (AssetProduct product : ProductsOf(file.kind)) {
            if (!(mask & Bit(product))) continue;
            try {
                // An early stop still returns the error of a file that failed before; the caller
                // decides whether it matters.
                if (!visit(Obtain(file, product, bytesOf))) return error;
            } catch (const AssetFormatError& e) {
                error = fmt::format("Cannot load {}: {}", Describe(file), e.what());
                Debug::LogError("[Resources] " + error);
                break;  // the file's other products share its bad bytes
            }
        }
    }
    return error;
}

struct Match {
    std::shared_ptr<Object> asset;
    std::string error;
};

Match FirstMatching(const std::vector<ResourceFile>& files, ProductMask mask, bool (*accept)(const Object&),
                    const BytesOf& bytesOf) {
    Match match;
    match.error = ForEachAsset(files, mask, bytesOf, [&](const std::shared_ptr<Object>& asset) {
        // The mask selects by product, accept by the object itself. Returning true asks for the
        // next candidate.
        if (!accept(*asset)) return true;
        match.asset = asset;
        return false;
    });
    // A corrupt file passed over on the way to a match does not fail the load: with a broken
    // icon.jpg and a good icon.png, the image is returned without an error.
    if (match.asset) match.error.clear();
    return match;
}

// Runs task from the main-thread queue, but never in the frame `frame`.
void RunAfterFrame(int frame, std::function<void()> task) {
    // The task posts itself again while the frame count is unchanged, so a load asked for in frame
    // 10 does not finish in frame 10, however fast the read. The lambda is mutable so that task
    // can be moved into the next post.
    MainThreadQueue::Post([frame, task = std::move(task)]() mutable {
        if (Time::frameCount() == frame)
            RunAfterFrame(frame, std::move(task));
        else
            task();
    });
}

}  // namespace

std::shared_ptr<Object> Resources::LoadMatching(std::string_view path, ProductMask mask, Accept accept) {
    // The error text is dropped here, so the caller sees null both for no match and for a corrupt
    // file; only the log tells them apart.
    return FirstMatching(Candidates(path, mask), mask, accept, &ReadBytes).asset;
}

std::vector<std::shared_ptr<Object>> Resources::LoadAllMatching(std::string_view folder, ProductMask mask,
                                                                Accept accept) {
    const std::filesystem::path root = ResourceFiles::Root();
    const std::optional<std::string> normal = ResourceFiles::Normalise(folder);
    // Unlike in Candidates, an empty path is valid and means the whole folder.
    if (root.empty() || !normal) return {};
    std::vector<std::shared_ptr<Object>> assets;
    ForEachAsset(ResourceFiles::List(root, *normal), mask, &ReadBytes,
                 [&](const std::shared_ptr<Object>& asset) {
                     if (accept(*asset)) assets.push_back(asset);
                     return true;
                 });
    return assets;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncMatching(std::string_view path, ProductMask mask,
                                                              Accept accept) {
    auto request = std::make_shared<ResourceRequest>();
    // The frame and the candidate files are settled on the calling thread, which leaves the worker
    // only to read files and post the result.
    const int frame = Time::frameCount();
    std::vector<ResourceFile> files = Candidates(path, mask);
    // The worker moves its references on to the main thread, so the request (and the asset it
    // will hold) is never released on the worker.
    auto read = [request, files = std::move(files), mask, accept, frame]() mutable {
        std::vector<std::optional<std::string>> contents;
        // contents[i] belongs to files[i]. An unreadable file leaves an empty entry, which Obtain
        // later reports as an AssetFormatError.
        for (const ResourceFile& file : files) contents.push_back(ReadBytes(file));
        RunAfterFrame(frame, [request = std::move(request), files = std::move(files),
                              contents = std::move(contents), mask, accept] {
            // Obtain asks for bytes only on a cache miss, so those of an asset cached in the
            // meantime go unused. The captures by reference are fine because preRead is used only
            // within this task.
            const BytesOf preRead = [&](const ResourceFile& file) -> std::optional<std::string> {
                for (std::size_t i = 0; i < files.size(); ++i) {
                    if (files[i].path == file.path) return contents[i];
                }
                return ReadBytes(file);
            };
            Match match = FirstMatching(files, mask, accept, preRead);
            request->Finish(std::move(match.asset), std::move(match.error));
        });
    };
    // When the pool does not take the task, the files are read right here. The result still goes
    // through RunAfterFrame, so callers see the same timing.
    if (!WorkerPool::Shared().Submit(read)) read();
    return request;
}

void Resources::UnloadAsset(const Object* asset) {
    // Both casts give null for a null asset, which therefore passes on to Release.
    if (dynamic_cast<const GameObject*>(asset) || dynamic_cast<const Component*>(asset)) {
        Debug::LogError(
            "UnloadAsset may only be used on individual assets and can not be used on GameObject's / "
            "Components or "
            "AssetBundles");
        return;
    }
    Cache().Release(asset);
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    Cache().ReleaseUnused();
    auto operation = std::make_shared<AsyncOperation>();
    // The release has already run, so the operation is returned completed and a caller waiting on
    // it has nothing left to wait for.
    operation->Complete();
    return operation;
}

}  // namespace Engine
