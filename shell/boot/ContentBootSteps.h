#pragma once

#include <string>

#include "engine/routine/Routine.h"

struct BootServices;
namespace Engine {
class WebRequest;
}

// The boot's content steps straight over the process's content system, for a host without the
// content update manager: the placeholder of remote paths rewritten to the content channel's host
// (its test host in test mode) and the remembered content folder; the catalog checked and updated
// once; the labels sized and downloaded with progress; the bundle cache by catalog version; the
// init scene opened by the content system. The content update manager replaces these slots.
class ContentBootSteps {
public:
    static constexpr const char* kPlaceholder = "http://vantle-content-placeholder/remoteLoadFolder";

    static void InstallInto(BootServices& services);

    // "http://vantle-content-placeholder/remoteLoadFolder/x" -> host + "/" + folder + "/x".
    static void Rewrite(Engine::WebRequest& request);
    static std::string ContentHost();
    // Newest "catalog_<version>.json" of the catalog cache; "" for none.
    static std::string LatestVersionInCache();
    // Dotted numbers compared part by part (missing parts count as 0): <0, 0 or >0.
    static int CompareVersion(const std::string& a, const std::string& b);
    static void DeleteCatalogCache(const std::string& version);
    static void ClearCache();
    static double FormattedDownloadSize(double bytes, std::string& unit);
};
