/*
 * Rewrites a request URL onto a mirror of the longest channel key that prefixes it, or passes it
 * through when no key fits. Resolve only reads the table and fills the request's own Route; Served
 * then moves the channel's preferred mirror, where the next first attempt starts. Load keeps keys
 * unique and stored mirror lists non-empty, which the other methods rely on.
 */
#include "netlib/src/ChannelTable.h"

#include <algorithm>

#include "netlib/src/Logger.h"

namespace netlib {
namespace {

// "http://cdn" prefixes "http://cdn/x" and "http://cdn?q" but not "http://cdnx/".
bool KeyPrefixes(std::string_view key, std::string_view url) {
    // A url shorter than the key fails here as well, and an equal one returns on the next line, so
    // url[key.size()] is in range.
    if (url.substr(0, key.size()) != key) return false;
    if (url.size() == key.size() || key.empty()) return true;
    const char next = url[key.size()];
    return key.back() == '/' || next == '/' || next == '?' || next == '#';
}

}  // namespace

void ChannelTable::Load(std::string key, std::vector<std::string> mirrors) {
    auto existing =
        std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.key == key; });
    Log(NetLibLogType::Channel, NetLibLogLevel::Info, mirrors.empty() ? "channel removed" : "channel loaded",
        [&](LogLine& line) { line.AddUrl("key", key).Add("mirrors", static_cast<int64_t>(mirrors.size())); });
    // An empty list erases the channel rather than storing it, so the modulo in Resolve never sees
    // zero mirrors.
    if (mirrors.empty()) {
        if (existing != channels_.end()) channels_.erase(existing);
        return;
    }
    if (existing == channels_.end()) {
        channels_.push_back(Channel{std::move(key), std::move(mirrors), 0});
    } else {
        existing->mirrors = std::move(mirrors);
        // The old index could lie past the end of the new list.
        existing->preferred = 0;
    }
}

const ChannelTable::Channel* ChannelTable::Find(std::string_view url) const {
    const Channel* best = nullptr;
    for (const Channel& channel : channels_) {
        if (KeyPrefixes(channel.key, url) && (best == nullptr || channel.key.size() > best->key.size())) {
            best = &channel;
        }
    }
    return best;
}

void ChannelTable::Resolve(std::string_view url, uint32_t attempt, Route& route) const {
    const Channel* channel = Find(url);
    if (channel == nullptr) {
        route.url.assign(url);
        route.channelKey.clear();
        route.mirror = 0;
        return;
    }
    // Retries count from the first attempt's mirror even if Served has moved preferred since: with
    // 3 mirrors and firstMirror 2, attempts 0, 1, 2 use mirrors 2, 0, 1.
    if (attempt == 0) route.firstMirror = channel->preferred;
    route.mirror = (route.firstMirror + attempt) % channel->mirrors.size();
    route.channelKey.assign(channel->key);
    route.url.assign(channel->mirrors[route.mirror]);
    std::string_view rest = url.substr(channel->key.size());
    if (!route.url.empty() && route.url.back() == '/' && !rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    route.url.append(rest);
    if (attempt > 0) {
        Log(NetLibLogType::Channel, NetLibLogLevel::Info, "failover", [&](LogLine& line) {
            line.AddUrl("key", channel->key)
                .Add("mirror", static_cast<int64_t>(route.mirror))
                .AddUrl("url", route.url);
        });
    }
}

void ChannelTable::Served(const std::string& channelKey, size_t mirror) {
    if (channelKey.empty()) return;
    for (Channel& channel : channels_) {
        // The channel may have been reloaded with fewer mirrors since the route was resolved, so
        // an index past the end is ignored.
        if (channel.key == channelKey && mirror < channel.mirrors.size()) channel.preferred = mirror;
    }
}

void ChannelTable::ForgetServed() {
    for (Channel& channel : channels_) channel.preferred = 0;
}

}  // namespace netlib
