/*
 * Answers picture requests from memory first, then from the PNG copy on disk if the caller wants
 * local saving, and otherwise from the web. The entry in _downloading both marks a running
 * download and collects the callbacks waiting for it. When the answer arrives, the sprite is
 * cached, the entry removed, the callbacks run and, if wanted, the copy written. The maps are
 * static, so the static download steps share them with the instance.
 */
#include "shell/assets/LoadUrlImage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/web/DownloadHandlerTexture.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "shell/assets/AddressableLoader.h"
#include "shell/assets/CDNLoader.h"
#include "shell/assets/CDNWriter.h"
#include "shell/assets/PathHelper.h"
#include "shell/foundation/StringHelper.h"
#include "shell/startup/DataResource.h"
#include "shell/startup/ResConfigList.h"

using namespace Engine;

namespace {
constexpr const char* kPlaceholderTable = "ImageFileConfig";

// Empty text counts as blank, since all_of holds for an empty range. The unsigned char parameter
// matters because isspace is undefined for negative values other than EOF.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

std::string LoadUrlImage::GetLocalPath() {
    return PathHelper::GetCdnPath() + "URLImage/";
}

// The hash stands in for the address, whose own slashes would be read as folders. The extension
// fits whatever format was downloaded, because Save2LocalPath encodes the pixels as PNG again.
std::string LoadUrlImage::LocalCopyPath(const std::string& url) {
    return GetLocalPath() + StringHelper::GetMD5(url) + ".png";
}

void LoadUrlImage::LoadSprite(const std::string& url, DownInfo::Callback callback, bool bSave2Local,
                              const std::string& defFileKey, SpriteCallback defCallback) {
    // A hit in memory calls back before this method returns, and no placeholder is requested.
    if (const auto it = _sprites.find(url); it != _sprites.end()) {
        Debug::Log("[LoadUrlImage] 有缓存" + url);
        if (callback) callback(true, it->second, 0);
        return;
    }
    const std::string localPath = LocalCopyPath(url);
    // With an error code passed in, a failing file check yields false instead of throwing, and the
    // request goes to the web.
    std::error_code ec;
    if (!bSave2Local || !std::filesystem::is_regular_file(localPath, ec)) {
        StartDownLoadImage(url, std::move(callback), bSave2Local, defFileKey, std::move(defCallback));
        return;
    }
    std::shared_ptr<Sprite> local;
    // The variable is captured by reference and read right after the call, so this relies on the
    // callback having run by then.
    CDNLoader::LoadImage(localPath, [&local](std::shared_ptr<Sprite> sprite) { local = std::move(sprite); });
    if (local)
        _sprites[url] = local;
    else
        StartDownLoadImage(url, callback, bSave2Local, defFileKey, std::move(defCallback));
    if (callback) callback(local != nullptr, local, 0);
}

void LoadUrlImage::StartDownLoadImage(const std::string& url, DownInfo::Callback callback, bool bSave2Local,
                                      const std::string& defFileKey, SpriteCallback defCallback) {
    // Comes before the check for a running download, so a request that merely joins the queue gets
    // its placeholder too.
    if (defCallback && !IsBlank(defFileKey)) LoadPlaceholder(defFileKey, std::move(defCallback));
    if (const auto it = _downloading.find(url); it != _downloading.end()) {
        Debug::Log("[LoadUrlImage] 已经在下载了" + url);
        it->second.push_back({bSave2Local, std::move(callback)});
        return;
    }
    Debug::Log("[LoadUrlImage] 下载" + url);
    StartCoroutine(DownloadImage(url, {bSave2Local, std::move(callback)}));
}

// If the table is missing or null, or has no entry for the key, defCallback is not called.
void LoadUrlImage::LoadPlaceholder(const std::string& defFileKey, SpriteCallback defCallback) {
    const auto& tables = DataResource::ConfigMap();
    const auto table = tables.find(kPlaceholderTable);
    if (table == tables.end() || !table->second) return;
    const auto entry = table->second->GetConfig(defFileKey);
    if (!entry) return;
    AddressableLoader::LoadSprite(entry->fileKey, entry->assetReference, std::move(defCallback));
}

// The address is copied because the coroutine goes on after the caller's reference may have ended.
Routine LoadUrlImage::DownloadImage(std::string url, DownInfo info) {
    _downloading[url].push_back(std::move(info));
    std::shared_ptr<WebRequest> request;
    try {
        request = WebRequest::GetTexture(url);
    } catch (const std::exception& e) {
        Fail(url, e.what(), 0);
        co_return;
    }
    // While this waits, further requests for the same address add themselves to the queue and are
    // served by this one answer.
    co_await request->SendWebRequest();
    const auto texture = TextureOf(*request);
    if (!texture) {
        Fail(url, request->error().empty() ? "the answer is not a PNG or JPEG picture" : request->error(),
             request->responseCode());
        co_return;
    }
    _textures[url] = texture;
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    const auto sprite = Sprite::Create(texture, whole, Vector2(0.5f, 0.5f));
    _sprites[url] = sprite;
    // The queue is moved out and its entry erased before any callback runs. A callback may then
    // call LoadSprite for the same address without changing the vector being looped over; it finds
    // the sprite already cached.
    const std::vector<DownInfo> waiting = std::move(_downloading[url]);
    _downloading.erase(url);
    for (const DownInfo& waiter : waiting)
        if (waiter.cb) waiter.cb(true, sprite, 0);
    // One waiter asking for a copy is enough, and the file is written once for all of them.
    if (std::any_of(waiting.begin(), waiting.end(),
                    [](const DownInfo& waiter) { return waiter.bSave2Local; }))
        Save2LocalPath(url, *texture);
}

std::shared_ptr<Texture2D> LoadUrlImage::TextureOf(const WebRequest& request) {
    if (request.result() != WebRequestResult::Success) return nullptr;
    const auto handler = std::dynamic_pointer_cast<DownloadHandlerTexture>(request.downloadHandler());
    if (!handler || !handler->image()) return nullptr;
    const ImagePixels& pixels = *handler->image();
    auto texture = std::make_shared<Texture2D>(pixels.width, pixels.height);
    // Widening before the multiplication keeps the pixel count from overflowing int. Each pixel
    // takes four bytes in the order red, green, blue, alpha, so pixel 2 reads bytes 8 to 11.
    std::vector<Color32> colors(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = Color32(pixels.rgba[4 * i], pixels.rgba[4 * i + 1], pixels.rgba[4 * i + 2],
                            pixels.rgba[4 * i + 3]);
    texture->SetPixels32(colors);
    return texture;
}

// Nothing is cached, so a later request tries again.
void LoadUrlImage::Fail(const std::string& url, const std::string& error, long code) {
    Debug::Log("[LoadUrlImage] DownloadImage error " + error);
    // With the entry gone before the callbacks run, one that asks for the address again starts a
    // new download instead of joining a finished one.
    const std::vector<DownInfo> waiting = std::move(_downloading[url]);
    _downloading.erase(url);
    for (const DownInfo& waiter : waiting)
        if (waiter.cb) waiter.cb(false, nullptr, code);
}

void LoadUrlImage::Save2LocalPath(const std::string& url, const Texture2D& texture) {
    const auto png = texture.EncodeToPNG();
    // The bytes go into a string of their own, as png ends with this method.
    CDNWriter::WriteFileBytesAsync(LocalCopyPath(url), std::string(png.begin(), png.end()), nullptr);
}

void LoadUrlImage::OnDestroy() {
    Debug::Log("[LoadUrlImage] OnDestroy() ");
    // Static maps would outlive the component. Clearing them gives up only this class's share: a
    // sprite still held elsewhere stays alive.
    _textures.clear();
    _sprites.clear();
    _downloading.clear();
}
