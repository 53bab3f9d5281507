#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ContentTool {

// One bundle of the groups file: which asset folders go in it, its labels, where it loads from.
struct ContentGroup {
    std::string name;
    bool remote = false;
    std::vector<std::string> labels;
    std::vector<std::string> include;  // key prefixes ("Assets/UI/")
    bool imagesAsSprites = false;      // images load as Sprite rather than Texture2D
};

class GroupsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The groups file ("groups.json" at the content folder's root).
class ContentGroups {
public:
    // Throws GroupsFileError saying what is wrong.
    static ContentGroups Load(const std::filesystem::path& file);
    static ContentGroups Parse(std::string_view json);

    const std::string& remoteLoadPathPrefix() const { return prefix_; }
    const std::string& remoteLoadFolder() const { return folder_; }
    const std::vector<ContentGroup>& groups() const { return groups_; }
    // The first group whose include prefixes cover the key.
    const ContentGroup* GroupOf(std::string_view key) const;
    // The placeholder URL of a remote file: prefix + "/" + folder + "/" + name.
    std::string RemotePath(std::string_view fileName) const;

private:
    std::string prefix_;
    std::string folder_ = "remoteLoadFolder";
    std::vector<ContentGroup> groups_;
};

}  // namespace ContentTool
