#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netlib {

// Channel keys (URL prefixes) mapped onto mirror URLs. A request URL that starts with a key is sent
// to a mirror followed by the rest of the URL; the mirror that served last is tried first. Main thread.
class ChannelTable {
public:
    // Where one attempt goes. Kept by the request, so that its strings keep their capacity.
    struct Route {
        std::string url;         // the URL to use for this attempt
        std::string channelKey;  // "" when the URL is not a channel URL
        size_t mirror = 0;
        size_t firstMirror = 0;  // the mirror of the request's first attempt
    };

    void Load(std::string key, std::vector<std::string> mirrors);
    // `attempt` counts from 0: the first attempt picks the mirror that served the channel last,
    // each retry moves on to the next one from there.
    void Resolve(std::string_view url, uint32_t attempt, Route& route) const;
    void Served(const std::string& channelKey, size_t mirror);
    void ForgetServed();

private:
    struct Channel {
        std::string key;
        std::vector<std::string> mirrors;
        size_t preferred = 0;
    };

    const Channel* Find(std::string_view url) const;

    std::vector<Channel> channels_;
};

}  // namespace netlib
