#pragma once

#include <memory>

namespace Orvane {

// A plain object made once, by the first reader of Instance, with T's default constructor.
// Main thread only; no locking.
template <typename T>
class Singleton {
public:
    static T* Instance() {
        std::unique_ptr<T>& slot = Slot();
        if (!slot) slot = std::make_unique<T>();
        return slot.get();
    }

protected:
    Singleton() = default;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace Orvane
