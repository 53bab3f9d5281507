#pragma once

#include <string>

#include "apps/devserver/ContentServer.h"

namespace vantle::test {

// The dev server's knobs for each CDN fault of the table. "wrong length" is no knob: the served
// file grows (AppendTo).
class CdnFault {
public:
    static constexpr const char* kExtraBytes = "extra bytes";

    // once: the fault is played for the first request only (a cut body is cut once, so a retry
    // resumes it). Throws std::runtime_error for a name the table does not know.
    static DevServer::PathFault Named(const std::string& name, bool once);
    // Plays the fault on serverPath of server, whose files are in root.
    static void Play(DevServer::ContentServer& server, const std::filesystem::path& root,
                     const std::string& serverPath, const std::string& name, bool once);
};

}  // namespace vantle::test
