// Recorded input event lines, as a replay file holds them: each line is read as one event; a
// line taken is written back and must read as the same event.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "fuzz/FuzzOutcome.h"
#include "shell/testing/OVInputEvent.h"

namespace {

bool Same(const TestInput::OVInputEvent& a, const TestInput::OVInputEvent& b) {
    return a.id == b.id && a.time == b.time && a.state == b.state && a.path == b.path && a.camera == b.camera &&
           a.handlerPath == b.handlerPath && a.position.x == b.position.x && a.position.y == b.position.y &&
           a.position.z == b.position.z;
}

void ReadLine(std::string_view line) {
    std::shared_ptr<TestInput::OVInputEvent> event;
    try {
        event = TestInput::OVInputEvent::FromJson(line);
    } catch (const std::runtime_error&) {
        Fuzz::FuzzOutcome::Refused();
        return;
    }
    if (!Same(*event, *TestInput::OVInputEvent::FromJson(event->ToJson()))) __builtin_trap();
    Fuzz::FuzzOutcome::Accepted();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        ReadLine(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return 0;
}
