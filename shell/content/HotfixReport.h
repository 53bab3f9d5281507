#pragma once

#include <string>

#include "engine/routine/Routine.h"

// The analytics reports of the content update, sent through the error monitor when it exists.
// The two reports that name servers run as routines of their own: they wait for the addresses
// of the server's host.
class HotfixReport {
public:
    // The engine's reachability as one digit: 0 none, 1 carrier data, 2 local area network.
    static std::string Reachability();
    static void Send(const std::string& action, const std::string& scene, const std::string& message);

    // "ck_f": url=<hash url>, ips=<[ip][ip]...>.
    static Engine::Routine CheckFailed(std::string hashUrl);
    // "up_ok" / "up_f" with the old and new catalog hashes; stores the new one. `hashFile` is
    // the cached catalog hash file.
    static Engine::Routine CatalogUpdated(bool ok, std::string hashFile, std::string hashUrl,
                                          std::string jsonUrl);

    // The host of an "scheme://host[:port]/..." URL, empty when there is none.
    static std::string HostOf(const std::string& url);

private:
    // "[a][b]", "[]" for an answer entry that was no address; empty when the lookup found nothing.
    static Engine::Routine LookUpIps(std::string url, std::string* ips);
};
