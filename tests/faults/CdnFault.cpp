/*
 * Turns a fault name into something the dev server does to one path: Play either lengthens the
 * served file on disk or sets the knobs that Named looks up.
 */
#include "tests/faults/CdnFault.h"

#include <fstream>
#include <map>
#include <stdexcept>

namespace vantle::test {

DevServer::PathFault CdnFault::Named(const std::string& name, bool once) {
    static const std::map<std::string, DevServer::PathFault> faults = {
        {"404", {.status = 404}},
        {"5xx", {.status = 503}},
        {"time-out", {.delaySeconds = 1.5}},
        {"reset", {.reset = true}},
        {"truncated", {.truncateAfter = 100}},
        {"wrong bytes", {.corrupt = true}},
        {"wrong length", {}},
        {"slow drip", {.stallAfter = 100, .stallSeconds = 1.5}},
    };
    const auto found = faults.find(name);
    if (found == faults.end()) throw std::runtime_error("no such fault: " + name);
    DevServer::PathFault fault = found->second;
    // -1 keeps the fault on for retries too.
    fault.times = once ? 1 : -1;
    return fault;
}

void CdnFault::Play(DevServer::ContentServer& server, const std::filesystem::path& root,
                    const std::string& serverPath, const std::string& name, bool once) {
    if (name == "wrong length") {
        // substr(1) drops the leading slash: an absolute right-hand side would replace root in the
        // path. The file stays longer for later requests, so once has no effect here.
        std::ofstream(root / serverPath.substr(1), std::ios::binary | std::ios::app) << kExtraBytes;
        return;
    }
    server.SetFault(serverPath, Named(name, once));
}

}  // namespace vantle::test
