/*
 * Maintains a pointer's press history and its list of hovered objects, both held as handles that
 * may go null.
 */
#include "engine/input/PointerEventData.h"

#include <algorithm>

namespace Engine {

void PointerEventData::SetPointerPress(GameObject* go) {
    // Setting the same object again must not overwrite lastPress with the current press.
    if (pointerPress_.get() == go) return;
    lastPress_ = pointerPress_;
    pointerPress_ = go;
}

std::vector<GameObject*> PointerEventData::hovered() const {
    std::vector<GameObject*> out;
    for (const auto& ref : hovered_) {
        // Skips objects destroyed since they were entered, so callers get no null entries.
        if (GameObject* go = ref.get()) out.push_back(go);
    }
    return out;
}

void PointerEventData::RemoveHovered(GameObject* go) {
    auto it = std::find_if(hovered_.begin(), hovered_.end(),
                           [go](const Ref<GameObject>& r) { return r.get() == go; });
    // Removes the first match only; an object that is not listed is ignored.
    if (it != hovered_.end()) hovered_.erase(it);
}

}  // namespace Engine
