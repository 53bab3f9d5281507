#pragma once

#include <memory>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "scripting/lua/LuaFunction.h"
#include "shell/lua/LuaStepBatch.h"

// A step of the runtime manager's per-frame or per-second list. Its identity decides what an
// unregistration removes: two steps made from the same Lua function are equal (raw-equal), two
// steps that bind a member are equal when they bind the same member of the same object.
template <typename... Args>
class UpdateAction : public Engine::HandlerIdentity {
public:
    virtual void Invoke(Args... args) const = 0;
};

template <typename... Args>
using UpdateActionPtr = std::shared_ptr<const UpdateAction<Args...>>;

// A Lua function as a step; a Lua error propagates as LuaException.
template <typename... Args>
class LuaFunctionAction final : public UpdateAction<Args...> {
public:
    explicit LuaFunctionAction(Scripting::LuaFunction fn) : fn_(std::move(fn)) {}

    void Invoke(Args... args) const override { LuaStepBatch::Call(fn_, args...); }
    bool Equals(const Engine::HandlerIdentity& other) const override {
        const auto* lua = dynamic_cast<const LuaFunctionAction*>(&other);
        return lua && lua->fn_ == fn_;
    }

private:
    Scripting::LuaFunction fn_;
};

// A member of an engine object as a step. It does nothing once the object is destroyed. Each
// (class, member) pair is its own type, so equal types and the same object mean the same member.
template <typename T, auto Member, typename... Args>
class MemberAction final : public UpdateAction<Args...> {
public:
    explicit MemberAction(T* object) : object_(object), life_(object->lifeToken()) {}

    void Invoke(Args... args) const override {
        if (life_->alive.load(std::memory_order_relaxed)) (object_->*Member)(args...);
    }
    bool Equals(const Engine::HandlerIdentity& other) const override {
        const auto* member = dynamic_cast<const MemberAction*>(&other);
        return member && member->object_ == object_ && member->life_ == life_;
    }

private:
    T* object_;
    Engine::LifeTokenPtr life_;
};
