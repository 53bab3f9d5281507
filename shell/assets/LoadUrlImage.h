#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/routine/Routine.h"
#include "shell/assets/DownInfo.h"
#include "shell/foundation/SingletonMono.h"

namespace Engine {
class WebRequest;
}

// Pictures from web addresses (player avatars): kept in memory per address, optionally copied as
// PNG under "URLImage/" of the file store, simultaneous requests for one address merged into one
// download, and a placeholder from the content shown meanwhile. Servers are verified as every web
// request is. Main thread only.
class LoadUrlImage final : public Orvane::SingletonMonoDontDestroy<LoadUrlImage> {
    VANTLE_TYPE(LoadUrlImage, "LoadUrlImage")

public:
    using SpriteCallback = std::function<void(std::shared_ptr<Engine::Sprite>)>;

    void LoadSprite(const std::string& url, DownInfo::Callback callback, bool bSave2Local,
                    const std::string& defFileKey, SpriteCallback defCallback);

    // PathHelper's file store + "URLImage/".
    static std::string GetLocalPath();
    // GetLocalPath() + the MD5 of the URL + ".png".
    static std::string LocalCopyPath(const std::string& url);
    static bool IsDownloading(const std::string& url) { return _downloading.contains(url); }
    static std::size_t cachedCount() { return _sprites.size(); }

    void OnDestroy() override;

private:
    void StartDownLoadImage(const std::string& url, DownInfo::Callback callback, bool bSave2Local,
                            const std::string& defFileKey, SpriteCallback defCallback);
    static void LoadPlaceholder(const std::string& defFileKey, SpriteCallback defCallback);
    static Engine::Routine DownloadImage(std::string url, DownInfo info);
    static std::shared_ptr<Engine::Texture2D> TextureOf(const Engine::WebRequest& request);
    static void Fail(const std::string& url, const std::string& error, long code);
    static void Save2LocalPath(const std::string& url, const Engine::Texture2D& texture);

    static inline std::map<std::string, std::shared_ptr<Engine::Texture2D>> _textures;
    static inline std::map<std::string, std::shared_ptr<Engine::Sprite>> _sprites;
    static inline std::map<std::string, std::vector<DownInfo>> _downloading;
};
