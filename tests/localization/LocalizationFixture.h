#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "shell/localization/LocalizationContent.h"
#include "tests/support/EngineFixture.h"

class GameTextModel;
class LocalizationModel;

namespace vantle::test {

// Content by address: loads answer at once, or (deferred) when AnswerAll is called; addresses in
// `failing` fail. Counts loads and releases per address.
class FakeContent : public LocalizationContent {
public:
    using Handle = Engine::ContentHandle<std::shared_ptr<Engine::Object>>;

    Handle Load(const std::string& address) override;
    void Release(const Engine::Object& asset) override;
    void AnswerAll();

    // The number of loads minus releases of each address that was loaded.
    int Held(const std::string& address) const;

    std::map<std::string, std::shared_ptr<Engine::Object>> assets;
    std::set<std::string> failing;
    bool deferred = false;
    std::map<std::string, int> loads;
    std::map<std::string, int> releases;

private:
    void Answer(const std::string& address, const Handle& handle);
    std::vector<std::pair<std::string, Handle>> pending_;
};

// A running engine with the localization components registered, a FakeContent installed, and a
// two-language configuration ("Cfg") with fonts, font assets, materials and text tables.
class LocalizationFixture : public EngineFixture {
protected:
    static constexpr const char* kConfig = "Cfg";

    LocalizationFixture();
    ~LocalizationFixture() override;

    // The configuration document with these entries (JSON objects) in "m_config".
    void SetConfig(const std::vector<std::string>& entries);
    // An entry: font "<tag>.font", font asset "<tag>.rich", materials "<tag>.mat0" and "<tag>.mat9".
    static std::string Entry(const std::string& language, const std::string& tag, const std::string& textFile,
                             bool bolder = false);
    void AddTable(const std::string& file, const std::string& json);
    const Engine::Object* Asset(const std::string& address) const {
        return content_->assets.at(address).get();
    }

    // Managers on a kept scene object, as the boot scene carries them.
    LocalizationModel& MakeModel();
    GameTextModel& MakeTexts();
    // Runs a routine on a behaviour to its end (or the frame limit); true when it ended.
    bool Run(Engine::Behaviour& owner, Engine::Routine routine);

    std::shared_ptr<FakeContent> content_ = std::make_shared<FakeContent>();
};

}  // namespace vantle::test
