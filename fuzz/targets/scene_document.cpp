// A scene or prefab document from a bundle or the package.
#include <cstdint>
#include <string_view>

#include "engine/scene/SceneDocument.h"
#include "fuzz/FuzzOutcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto document =
            Engine::SceneDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scene.json");
        (void)document.ToJson();
        Fuzz::FuzzOutcome::Accepted();
    } catch (const Engine::SceneFormatError&) {
        Fuzz::FuzzOutcome::Refused();
    }
    return 0;
}
