#pragma once

#include <utility>
#include <vector>

// Scratch lists for passes that must tolerate changes of the list they walk: a pass copies the
// list into a leased scratch list and walks the copy. A lease hands its list back emptied, with its
// capacity kept, when it ends (also when the pass is left by an exception), so passes allocate
// nothing once the pool is warm; nested passes lease lists of their own. Main thread only.
template <typename T>
class ScratchListPool {
public:
    class Lease {
    public:
        explicit Lease(ScratchListPool& pool) : pool_(pool), list_(pool.Take()) {}
        ~Lease() { pool_.Give(std::move(list_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& list() { return list_; }

    private:
        ScratchListPool& pool_;
        std::vector<T> list_;
    };

private:
    std::vector<T> Take() {
        if (idle_.empty()) return {};
        std::vector<T> list = std::move(idle_.back());
        idle_.pop_back();
        return list;
    }

    void Give(std::vector<T> list) {
        list.clear();
        idle_.push_back(std::move(list));
    }

    std::vector<std::vector<T>> idle_;
};
