#pragma once

#include <memory>
#include <new>
#include <vector>

namespace netlib {

// Owns every handle object ever made. Released handles are kept for reuse and never freed while
// the library lives, so that the magic check of a stale handle reads memory that is still ours.
template <class T>
class HandlePool {
public:
    T* Acquire() {
        T* handle = nullptr;
        if (free_.empty()) {
            try {
                free_.reserve(all_.size() + 1);  // so that Recycle never needs memory
                all_.push_back(std::make_unique<T>());
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            handle = all_.back().get();
        } else {
            handle = free_.back();
            free_.pop_back();
        }
        handle->Renew();
        return handle;
    }

    void Recycle(T* handle) { free_.push_back(handle); }

private:
    std::vector<std::unique_ptr<T>> all_;
    std::vector<T*> free_;
};

}  // namespace netlib
