/*
 * Checks when CleanupPreviousCache empties the catalog folder and clears the bundle cache, by
 * comparing the cached catalog's version with m_cleanupCacheVersion. The fixture installs the real
 * boot steps but replaces clearCache with a counter, so a test sees whether bundles would have
 * been cleared while the catalogs are real files in the data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "shell/boot/ApplicationManager.h"
#include "shell/boot/BootServices.h"
#include "shell/boot/AddressableBootSteps.h"
#include "shell/content/AddressableManager.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

class CacheWipeTest : public EngineFixture {
protected:
    CacheWipeTest() {
        BootServices::ResetForTests();
        AddressableBootSteps::InstallInto(BootServices::Current());
        // Has to follow InstallInto, so that the counter is what remains installed.
        BootServices::Current().clearCache = [this] { ++cacheClears_; };
        StartEngine();
    }
    ~CacheWipeTest() override { BootServices::ResetForTests(); }

    std::filesystem::path Catalogs() const { return dataDir_ / "ContentCatalogs"; }
    // A cached catalog as the content system leaves it: the catalog and its hash.
    void WriteCatalog(const std::string& version) {
        WriteFile(Catalogs() / ("catalog_" + version + ".json"), "{}");
        WriteFile(Catalogs() / ("catalog_" + version + ".hash"), "0");
    }

    int cacheClears_ = 0;
};

TEST_F(CacheWipeTest, WipesCatalogsAndBundlesOnlyBelowTheVersion) {
    struct Case {
        const char* cached;  // "" for no cached catalog
        bool wiped;
    };
    for (const Case& c : {Case{"1.29.9", true}, Case{"1.30.0", false}, Case{"1.31.0", false}, Case{"", false}}) {
        // Each case starts from an empty folder; otherwise the 1.30.0 catalog, which is kept,
        // would still lie there for the 1.31.0 case.
        std::filesystem::remove_all(Catalogs());
        std::filesystem::create_directories(Catalogs());
        if (*c.cached) WriteCatalog(c.cached);
        cacheClears_ = 0;
        auto* manager = Engine::GameObject::Create("Boot")->AddComponent<ApplicationManager>();
        manager->m_cleanupCacheVersion = "1.30.0";
        manager->CleanupPreviousCache();
        EXPECT_EQ(cacheClears_, c.wiped ? 1 : 0) << c.cached;
        // The folder ends up empty either through a wipe or because the case never put a catalog
        // there, so the "" case expects an empty folder with no clear counted.
        EXPECT_EQ(std::filesystem::is_empty(Catalogs()), c.wiped || !*c.cached) << c.cached;
        Engine::Object::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(CacheWipeTest, VersionsCompareByNumberPartByPart) {
    EXPECT_LT(AddressableManager::CompareVersion("1.29.9", "1.30.0"), 0);
    EXPECT_LT(AddressableManager::CompareVersion("1.30", "1.30.0"), 0);  // the side with a further part is newer
    // As text "1.100.0" would sort before "1.99.9"; as numbers 100 is above 99.
    EXPECT_GT(AddressableManager::CompareVersion("1.100.0", "1.99.9"), 0);
}

TEST_F(CacheWipeTest, AWipeThatThrowsIsLoggedAndTheBootGoesOn) {
    std::filesystem::create_directories(Catalogs());
    WriteCatalog("1.0.0");
    BootServices::Current().clearCache = [] { throw std::runtime_error("cache in use"); };
    auto* manager = Engine::GameObject::Create("Boot")->AddComponent<ApplicationManager>();
    manager->m_cleanupCacheVersion = "1.30.0";
    // Returning normally is part of the test: an exception that escaped would fail it here.
    manager->CleanupPreviousCache();
    EXPECT_TRUE(Logged("exception when clear cache cache in use"));
}

}  // namespace
}  // namespace vantle::test
