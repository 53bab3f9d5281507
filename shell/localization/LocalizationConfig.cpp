/*
 * Reads the per-language settings from JSON and loads the assets that one language needs. Parse
 * either returns a complete config or throws: one bad entry rejects the whole document. A caller
 * then picks an entry with GetConfig, starts its Load and later calls Unload with the content
 * source. Load works through the assets one after another and reports a single result for all of
 * them.
 */
#include "shell/localization/LocalizationConfig.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <functional>

#include "engine/core/Debug.h"
#include "shell/localization/LanguageNames.h"

namespace {

using Value = rapidjson::Value;

// A missing member gives an empty string, so optional settings may be left out; a member of
// another type, null included, is an error.
std::string StringMember(const Value& object, const char* name, const std::string& where) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return {};
    if (!it->value.IsString()) throw LocalizationConfigError(where + ": \"" + name + "\" is not a string");
    return {it->value.GetString(), it->value.GetStringLength()};
}

// A language or material type is written by its name or its number.
std::string EnumText(const Value& object, const char* name, const std::string& where) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd()) throw LocalizationConfigError(where + ": \"" + name + "\" is missing");
    // The number goes back to text so that names and numbers share one parser: 2 becomes "2" and
    // then EN_US. An integer beyond 32 bits fails IsInt and ends in the error below.
    if (it->value.IsInt()) return std::to_string(it->value.GetInt());
    if (it->value.IsString()) return it->value.GetString();
    throw LocalizationConfigError(where + ": \"" + name + "\" is neither a name nor a number");
}

LocalizationConfig::RichTextMaterialConfig ParseMaterial(const Value& value, const std::string& where) {
    if (!value.IsObject()) throw LocalizationConfigError(where + " is not an object");
    const auto type = LanguageNames::ParseMaterialType(EnumText(value, "type", where));
    // Reached only by a string that is neither a known name nor a decimal number; any 32-bit
    // number gets through.
    if (!type) throw LocalizationConfigError(where + ": unknown material type");
    return {*type, LocalizedAsset(StringMember(value, "material", where))};
}

std::shared_ptr<LocalizationConfig::Config> ParseEntry(const Value& value, const std::string& where) {
    if (!value.IsObject()) throw LocalizationConfigError(where + " is not an object");
    // Config::Load calls shared_from_this, which needs the entry to be owned by a shared_ptr from
    // the start.
    auto entry = std::make_shared<LocalizationConfig::Config>();
    const auto language = LanguageNames::Parse(EnumText(value, "language", where));
    if (!language) throw LocalizationConfigError(where + ": unknown language");
    entry->language = *language;
    entry->abbreviation = StringMember(value, "abbreviation", where);
    entry->font = LocalizedAsset(StringMember(value, "font", where));
    entry->meshProFont = LocalizedAsset(StringMember(value, "meshProFont", where));
    entry->textShortName = StringMember(value, "textShortName", where);
    if (const auto bolder = value.FindMember("bolder"); bolder != value.MemberEnd()) {
        if (!bolder->value.IsBool()) throw LocalizationConfigError(where + ": \"bolder\" is not a boolean");
        entry->bolder = bolder->value.GetBool();
    }
    if (const auto list = value.FindMember("tmpMaterials"); list != value.MemberEnd()) {
        if (!list->value.IsArray()) throw LocalizationConfigError(where + ": \"tmpMaterials\" is not a list");
        if (list->value.Size() > LocalizationConfig::kMaxMaterials)
            throw LocalizationConfigError(where + ": too many materials");
        for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i)
            entry->tmpMaterials.push_back(
                ParseMaterial(list->value[i], where + " material " + std::to_string(i)));
    }
    return entry;
}

}  // namespace

std::shared_ptr<LocalizationConfig> LocalizationConfig::Parse(std::string_view json) {
    if (json.size() > kMaxDocumentBytes)
        throw LocalizationConfigError("localization config is larger than 1 MiB");
    rapidjson::Document doc;
    // Parsing stops once the root value is complete, so anything after it in the text is ignored.
    doc.Parse<rapidjson::kParseStopWhenDoneFlag>(json.data(), json.size());
    if (doc.HasParseError())
        throw LocalizationConfigError(std::string("localization config is not JSON: ") +
                                      rapidjson::GetParseError_En(doc.GetParseError()));
    // FindMember may be called only on an object, so the root's type is checked first.
    if (!doc.IsObject()) throw LocalizationConfigError("localization config is not an object");
    const auto list = doc.FindMember("m_config");
    if (list == doc.MemberEnd() || !list->value.IsArray())
        throw LocalizationConfigError("localization config has no \"m_config\" list");
    if (list->value.Size() > kMaxEntries)
        throw LocalizationConfigError("localization config has too many entries");
    auto config = std::make_shared<LocalizationConfig>();
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i)
        config->m_config.push_back(ParseEntry(list->value[i], "entry " + std::to_string(i)));
    return config;
}

std::shared_ptr<LocalizationConfig::Config> LocalizationConfig::GetConfig(Language language,
                                                                          bool tryGet) const {
    // If a language is listed twice, the first entry wins.
    for (const auto& entry : m_config) {
        if (entry->language == language) return entry;
    }
    // tryGet only silences the log; a missing language gives null either way.
    if (!tryGet) Engine::Debug::LogError("no config for language " + LanguageNames::Of(language));
    return nullptr;
}

std::vector<Language> LocalizationConfig::GetLanguages() const {
    std::vector<Language> out;
    for (const auto& entry : m_config) out.push_back(entry->language);
    return out;
}

// The order here is the loading order. Both fonts are listed even when their address is empty,
// while materials without an address are left out: two materials, one of them blank, make three
// steps. The pointers refer into this entry and become invalid if tmpMaterials is resized.
std::vector<LocalizedAsset*> LocalizationConfig::Config::Steps() {
    std::vector<LocalizedAsset*> steps{&font, &meshProFont};
    for (auto& material : tmpMaterials) {
        if (!material.material.address().empty()) steps.push_back(&material.material);
    }
    return steps;
}

// Starts the next asset only after the previous one has succeeded. The first failure ends the
// chain and fails the result; assets loaded before it stay loaded until Unload. The content source
// is captured by reference and must outlive the whole load.
Engine::ContentHandle<bool> LocalizationConfig::Config::Load(LocalizationContent& content) {
    auto result = std::make_shared<Engine::ContentOperation<bool>>();
    auto self = shared_from_this();
    auto step = std::make_shared<std::function<void(std::size_t)>>();
    // Each step holds the chain only while its load runs, so the chain ends with its last step.
    *step = [self, result, &content, weak = std::weak_ptr(step)](std::size_t index) {
        // The list is rebuilt at each step and addressed by index, so the materials and their
        // addresses must not change during a load. With three steps, indexes 0 to 2 load and index
        // 3 reports success.
        const auto steps = self->Steps();
        if (index == steps.size()) {
            result->Succeed(true);
            return;
        }
        const auto load = steps[index]->Load(content);
        // The lock succeeds because whoever runs this step owns the function: Load itself for the
        // first one, the previous callback after that. The callback then becomes the owner that
        // keeps the chain alive across a pending load.
        auto next = [result, index, chain = weak.lock()](Engine::AsyncOperation& op) {
            const auto& done = static_cast<LocalizedAsset::Handle::element_type&>(op);
            if (done.status() != Engine::OperationStatus::Succeeded) {
                // A failure without an exception gets a general one, so the result always carries
                // a reason.
                result->FailWith(done.operationException()
                                     ? done.operationException()
                                     : std::make_exception_ptr(std::runtime_error("load failed")));
                return;
            }
            (*chain)(index + 1);
        };
        // A load that is already finished continues on the spot, so if all of them are, Load
        // returns a completed handle.
        if (load->isDone())
            next(*load);
        else
            load->completed().Add(std::move(next));
    };
    (*step)(0);
    return result;
}

void LocalizationConfig::Config::Unload(LocalizationContent& content) {
    // Walks the same list as Load, including assets that a failed load never reached.
    for (LocalizedAsset* asset : Steps()) asset->Unload(content);
}
