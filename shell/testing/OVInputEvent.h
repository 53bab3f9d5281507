#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace TestInput {

// One recorded pointer event. While recording `time` is the unscaled capture time; in a line it
// is the wait after the previous event. Positions: press and release in the target's local
// space, drags a world-space offset.
class OVInputEvent {
public:
    static std::atomic<int> nextId;

    OVInputEvent();

    static std::shared_ptr<OVInputEvent> GenPel(std::string stage, std::string path, Engine::Vector3 pos,
                                                float clickTime, std::string camera);
    // One JSON line: keys "id", "time", "state", "path", "camera", "handlerPath", "position"
    // in that order. Throws std::runtime_error for text that is not one such object; a missing
    // key keeps its default.
    static std::shared_ptr<OVInputEvent> FromJson(std::string_view line);
    std::string ToJson() const;

    int id;
    float time = 0;
    std::string state = "pressed";
    std::string path;
    std::string camera;
    std::string handlerPath;
    Engine::Vector3 position;
};

}  // namespace TestInput
