#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

// A version label: "v" + the running code version, replaceable by the scripts, with an error
// code shown under it (a later code replaces the earlier one).
class DebugInfo final : public Engine::Behaviour {
    VANTLE_TYPE(DebugInfo, "DebugInfo")

public:
    static void Register();

    void SetInfo(const std::string& infoStr);
    void SetErrorCode(const std::string& code);
    const std::string& info() const { return _info; }

    void Awake() override;

    Engine::Ref<Engine::Text> infoText;

private:
    void Show(std::string text);

    std::string _info;
};
