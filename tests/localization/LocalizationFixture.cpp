/*
 * Gives the localization tests a running engine whose content is served from memory. Construction
 * starts the engine, registers the components, installs the fake content and fills it with the
 * assets of two languages. Tests then add tables, create the models and run their routines frame
 * by frame to the end. The fake counts loads and releases by address, which shows repeated loads
 * as well as assets that were not given back.
 */
#include "tests/localization/LocalizationFixture.h"

#include <stdexcept>

#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RichTextFontAsset.h"
#include "engine/ui/UIComponents.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/PreInitLocalization.h"
#include "shell/localization/RegisterLocalization.h"

namespace vantle::test {

FakeContent::Handle FakeContent::Load(const std::string& address) {
    ++loads[address];
    auto handle = std::make_shared<Handle::element_type>();
    // A deferred caller gets its handle unanswered and can wait on it until AnswerAll.
    if (deferred)
        pending_.push_back({address, handle});
    else
        Answer(address, handle);
    return handle;
}

void FakeContent::Answer(const std::string& address, const Handle& handle) {
    // The lookup happens when the answer is given, so a test can still change `assets` or
    // `failing` while a deferred load waits.
    const auto it = assets.find(address);
    if (failing.contains(address) || it == assets.end()) {
        handle->FailWith(std::make_exception_ptr(std::runtime_error("no asset " + address)));
        // A failed load leaves nothing to release, so it is taken off the count again and Held
        // stays balanced.
        --loads[address];
        return;
    }
    handle->Succeed(it->second);
}

void FakeContent::AnswerAll() {
    // Moved out first, because answering a handle can resume code that calls Load and adds to
    // pending_ during the loop. Such new requests wait for the next AnswerAll.
    auto answering = std::move(pending_);
    pending_.clear();
    for (const auto& [address, handle] : answering) Answer(address, handle);
}

void FakeContent::Release(const Engine::Object& asset) {
    // Only the object is known here, so it is found by identity; one stored under two addresses is
    // counted for both.
    for (const auto& [address, object] : assets) {
        if (object.get() == &asset) ++releases[address];
    }
}

int FakeContent::Held(const std::string& address) const {
    const auto l = loads.find(address);
    const auto r = releases.find(address);
    // An address without an entry counts as zero, so two loads and one release give 1.
    return (l == loads.end() ? 0 : l->second) - (r == releases.end() ? 0 : r->second);
}

LocalizationFixture::LocalizationFixture() {
    StartEngine();
    Engine::UIComponents::Register();
    RegisterLocalizationComponents();
    LocalizationContent::Install(content_);
    // Drops a pre-init table that an earlier test may have left cached.
    PreInitLocalization::Clear();
    for (const std::string tag : {"en", "ko"}) {
        content_->assets[tag + ".font"] =
            Engine::Font::CreateDynamicFontFromOSFont(tag == "en" ? "DejaVuSans" : "wqy-zenhei");
        content_->assets[tag + ".rich"] = std::make_shared<Engine::RichTextFontAsset>(
            tag == "en" ? "DejaVuSans" : "wqy-zenhei", std::vector<std::string>{"DroidSansFallbackFull"});
        // These suffixes match the material addresses that Entry writes.
        for (const std::string type : {"0", "9"}) {
            auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("RichText/Default"));
            material->SetName(tag + ".mat" + type);
            content_->assets[tag + ".mat" + type] = material;
        }
    }
    // Only the Korean entry is bolder, so both values of that flag occur.
    SetConfig({Entry("EN_US", "en", "text_en"), Entry("KO", "ko", "text_ko", true)});
}

LocalizationFixture::~LocalizationFixture() {
    LocalizationContent::Install(nullptr);
    PreInitLocalization::Clear();
}

void LocalizationFixture::SetConfig(const std::vector<std::string>& entries) {
    std::string json = "{\"m_config\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) json += (i ? "," : "") + entries[i];
    content_->assets[kConfig] = std::make_shared<Engine::TextAsset>("Cfg", json + "]}");
}

std::string LocalizationFixture::Entry(const std::string& language, const std::string& tag,
                                       const std::string& textFile, bool bolder) {
    // The last material gives its type as a number and has an empty address, so each configuration
    // built from these entries holds that form beside the named ones.
    return "{\"language\": \"" + language + "\", \"abbreviation\": \"" + tag + "\", \"font\": \"" + tag +
           ".font\", \"meshProFont\": \"" + tag + ".rich\", \"textShortName\": \"" + textFile +
           "\", \"bolder\": " + (bolder ? "true" : "false") +
           ", \"tmpMaterials\": [{\"type\": \"Default\", \"material\": \"" + tag +
           ".mat0\"}, {\"type\": \"BuildingBrown\", \"material\": \"" + tag +
           ".mat9\"}, {\"type\": 9, \"material\": \"\"}]}";
}

void LocalizationFixture::AddTable(const std::string& file, const std::string& json) {
    // The address follows from the entry's textShortName, so `file` has to equal that name for the
    // model to find the table.
    content_->assets["Assets/Text/GameText/" + file + ".json"] =
        std::make_shared<Engine::TextAsset>(file, json);
}

LocalizationModel& LocalizationFixture::MakeModel() {
    auto* go = Engine::GameObject::Create("Localization");
    auto* model = go->AddComponent<LocalizationModel>();
    model->SetLocalizationConfigAddr(kConfig);
    return *model;
}

GameTextModel& LocalizationFixture::MakeTexts() {
    return *Engine::GameObject::Create("Texts")->AddComponent<GameTextModel>();
}

bool LocalizationFixture::Run(Engine::Behaviour& owner, Engine::Routine routine) {
    bool done = false;
    // The wrapper takes its state as parameters, which the coroutine's frame keeps. The flag is
    // set only when the inner routine ends normally; if it throws or needs more than 120 frames,
    // the result is false.
    auto wrapped = [](Engine::Routine inner, bool* flag) -> Engine::Routine {
        co_await std::move(inner);
        *flag = true;
    };
    owner.StartCoroutine(wrapped(std::move(routine), &done));
    return RunUntil([&] { return done; }, 120);
}

}  // namespace vantle::test
