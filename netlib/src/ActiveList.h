#pragma once

#include <cstdint>
#include <vector>

namespace netlib {

// A request as a list entry made at one perform: stale once the request's serial moved on.
template <class Request>
struct RequestRef {
    Request* request;
    uint64_t serial;

    bool Current() const { return Request::From(request) == request && request->control.serial == serial; }
};

// The requests between perform and finish, each knowing its own index.
template <class Request>
class ActiveList {
public:
    // Room for one more, so that an Add after it cannot fail.
    void Reserve() { requests_.reserve(requests_.size() + 1); }
    void Add(Request& request) {
        request.control.activeIndex = requests_.size();
        requests_.push_back(&request);
    }
    void Remove(Request& request) {
        const size_t index = request.control.activeIndex;
        if (index >= requests_.size() || requests_[index] != &request) return;
        requests_[index] = requests_.back();
        requests_[index]->control.activeIndex = index;
        requests_.pop_back();
    }
    // Entries for all of them, for walks whose callbacks change the list.
    void Snapshot(std::vector<RequestRef<Request>>& out) const {
        out.clear();
        for (Request* request : requests_)
            out.push_back(RequestRef<Request>{request, request->control.serial});
    }
    bool Empty() const { return requests_.empty(); }
    size_t Size() const { return requests_.size(); }

private:
    std::vector<Request*> requests_;
};

}  // namespace netlib
