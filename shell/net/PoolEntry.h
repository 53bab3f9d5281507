#pragma once

#include <stdexcept>
#include <string>

#include "scripting/lua/Pooled.h"

class NetLibManager;

namespace NetLib {

// An object that the network manager pools and owns: it is made by the manager, lives until the manager
// goes, and finds its way back through owner(). Entering the pool retires every script handle to it
// (MarkReleased); entering twice is refused, since a second push would link the node into the pool
// twice and hand it to two users.
class PoolEntry : public Scripting::Pooled {
public:
    bool isPooled() const { return pooled_; }

    void EnterPool(const char* what) {
        if (pooled_)
            throw std::logic_error(std::string(what) + " is already back in its pool (released twice)");
        pooled_ = true;
        MarkReleased();
    }
    void LeavePool() { pooled_ = false; }

    // The manager that made the object; null for one made elsewhere, which its maker keeps.
    ::NetLibManager* owner() const { return owner_; }
    void SetOwner(::NetLibManager* owner) { owner_ = owner; }

private:
    bool pooled_ = false;
    ::NetLibManager* owner_ = nullptr;
};

}  // namespace NetLib
