/*
 * Fills one key-to-text table from JSON documents and answers lookups from it. The packaged file
 * and the downloaded one both pass through LoadText, which overwrites existing keys, so the source
 * loaded last wins and the download belongs after the packaged file. The remembered file name lets
 * a repeated request for the same file finish without loading. Errors in a document are caught and
 * logged here, and callers learn of them through the callback's flag.
 */
#include "shell/localization/GameTextModel.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/assets/CDNLoader.h"
#include "shell/assets/PathHelper.h"
#include "shell/localization/LocalizationContent.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/TextKey.h"
#include "shell/localization/TextTableDocument.h"
#include "shell/startup/ProjectConfig.h"

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

void Report(const GameTextModel::Callback& callback, bool ok) {
    if (callback) callback(ok);
}

// Swaps the two-byte UTF-8 no-break space for a one-byte plain space. The search resumes at at +
// 1, just past the new space: in "a", C2 A0, "b" the match is at 1, the text shrinks from four
// bytes to three, and the search goes on at 2.
void ReplaceNoBreakSpaces(std::string& text) {
    for (std::size_t at = text.find(kNoBreakSpace); at != std::string::npos;
         at = text.find(kNoBreakSpace, at + 1))
        text.replace(at, kNoBreakSpace.size(), " ");
}

}  // namespace

void GameTextModel::Register() {
    Engine::ComponentRegistry::Register<GameTextModel>();
}

std::string GameTextModel::FileName() {
    const LocalizationModel* model = LocalizationModel::Instance();
    return model ? model->GetTextShortName().value_or("") : "";
}

std::string GameTextModel::PackagedKeyOf(const std::string& fileName) {
    return "Assets/Text/GameText/" + fileName + ".json";
}

Engine::Routine GameTextModel::Init() {
    co_await LoadLocalTextAsync(nullptr);
}

Engine::Routine GameTextModel::LoadLocalTextAsync(Callback callback) {
    const std::string name = FileName();
    if (name == curLoadedLocalTextFileName_) {
        Report(callback, true);
        co_return;
    }
    curLoadedLocalTextFileName_ = name;
    LocalizationContent* content = LocalizationContent::Current();
    if (!content) {
        Engine::Debug::LogError("[Localization] no content to load " + PackagedKeyOf(name) + " from");
        Report(callback, false);
        co_return;
    }
    const auto load = content->Load(PackagedKeyOf(name));
    co_await load;
    bool ok = load->status() == Engine::OperationStatus::Succeeded;
    if (ok) {
        const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(load->result());
        try {
            // A wrong asset type is thrown as a table error so that it shares the log line and the
            // failed flag below.
            if (!text) throw TextTableError("it is not a text asset");
            LoadText(std::string(text->text()));
        } catch (const TextTableError& e) {
            Engine::Debug::LogError("[Localization] " + PackagedKeyOf(name) + ": " + e.what());
            ok = false;
        }
        // This also runs after a table error, so a loaded asset is given back either way. The
        // table keeps its own strings and doesn't need the asset any more.
        if (load->result()) content->Release(*load->result());
    } else {
        Engine::Debug::LogError("[Localization] " + PackagedKeyOf(name) + " failed to load");
    }
    Report(callback, ok);
}

void GameTextModel::ReloadLocalText(Callback callback) {
    // LoadLocalTextAsync returns early when the name matches, so it must be forgotten before the
    // same file can be read again. The table is not emptied: keys that the reloaded file lacks
    // keep their texts.
    curLoadedLocalTextFileName_.clear();
    StartCoroutine(LoadLocalTextAsync(std::move(callback)));
}

std::string GameTextModel::GetCdnTextFileKey() const {
    return "Text/GameText/" + FileName() + ".json";
}

void GameTextModel::LoadCdnText(Callback callback) {
    const std::string text = CDNLoader::LoadText(PathHelper::GetCdnPath() + GetCdnTextFileKey());
    // An empty download counts as a failure and leaves the table as it was.
    if (text.empty()) {
        Report(callback, false);
        return;
    }
    try {
        LoadText(text);
    } catch (const TextTableError& e) {
        Engine::Debug::LogError("[Localization] downloaded " + GetCdnTextFileKey() + ": " + e.what());
        Report(callback, false);
        return;
    }
    Report(callback, true);
}

void GameTextModel::LoadText(const std::optional<std::string>& text) {
    if (!text) return;
    // Entries are gathered here first because Read may throw halfway, and m_text must not change
    // then. Keys that become equal in lower case overwrite each other, the later one winning.
    std::vector<std::pair<std::string, std::string>> entries;
    TextTableDocument::Read(*text, [&](std::string_view key, std::string_view value) {
        entries.emplace_back(TextKey::Lower(key), std::string(value));
    });
    for (auto& [key, value] : entries) m_text.insert_or_assign(std::move(key), std::move(value));
}

void GameTextModel::Clear() {
    m_text.clear();
    curLoadedLocalTextFileName_.clear();
}

bool GameTextModel::HasText(std::string_view key) const {
    return m_text.contains(TextKey::Lower(key));
}

std::string GameTextModel::GetText(std::string_view key, std::span<const Engine::FormatArg> arguments) const {
    if (ProjectConfig::IS_TEST_MODE() && Engine::PlayerPrefs::GetInt(kTestShowTextKey) == 1)
        return std::string(key);
    std::string normalised = TextKey::Normalise(key);
    const auto it = m_text.find(normalised);
    // A missing or empty text shows up as its normalised key instead of a blank.
    if (it == m_text.end() || it->second.empty()) return normalised;
    // Without arguments the text skips formatting, so any placeholders in it stay as written.
    std::string text = arguments.empty() ? it->second : TextKey::Format(it->second, arguments);
    ReplaceNoBreakSpaces(text);
    return text;
}
