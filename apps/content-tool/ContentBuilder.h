#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apps/content-tool/ContentGroups.h"
#include "engine/bundles/ContentCatalog.h"

namespace ContentTool {

struct BuildOptions {
    std::filesystem::path source;  // holds Assets/... and groups.json
    std::filesystem::path output;  // the build lands in <output>/<version>/
    std::string version;           // the content folder name
    std::string inpackVersion;     // names the catalog: catalog_<inpackVersion>.json
};

// Builds bundles and the catalog from a content folder. The same input gives the same bytes:
// assets are taken in key order, archive entries carry a fixed time, ids derive from names.
class ContentBuilder {
public:
    explicit ContentBuilder(BuildOptions options);

    // Builds into a staging folder that replaces <output>/<version> only when complete. Throws
    // std::runtime_error (or GroupsFileError) saying what stopped the build; a version that is not
    // a plain name, a link out of the source, to a folder or to nothing all stop it.
    Engine::ContentCatalog Build();

private:
    std::map<std::string, std::vector<std::string>> AssignGroups(const ContentGroups& groups) const;
    std::vector<std::string> AssetKeys() const;
    Engine::BundleInfo WriteBundle(const ContentGroup& group, const std::vector<std::string>& keys,
                                   const ContentGroups& groups) const;
    static std::string AssetType(const ContentGroup& group, const std::string& key);
    Engine::ContentCatalog WriteContent(const ContentGroups& groups,
                                        const std::map<std::string, std::vector<std::string>>& byGroup) const;
    void WriteCatalog(const Engine::ContentCatalog& catalog) const;
    void Publish() const;

    BuildOptions options_;
    std::filesystem::path folder_;   // <output>/<version>
    std::filesystem::path staging_;  // <output>/.<version>.building
};

}  // namespace ContentTool
