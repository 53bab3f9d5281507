#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"

namespace Scripting {

namespace binding {

template <typename... Args>
void EventAdd(Engine::Event<Args...>* event, LuaFunction fn) {
    if (!fn) return;
    auto identity = std::make_shared<LuaHandlerIdentity>(fn);
    event->Add(LuaCallback<Args...>(std::move(fn)), std::move(identity));
}

template <typename... Args>
bool EventRemove(Engine::Event<Args...>* event, LuaFunction fn) {
    return fn && event->RemoveFirst(LuaHandlerIdentity(std::move(fn)));
}

template <typename... Args>
void EventInvoke(Engine::Event<Args...>* event, Args... args) {
    event->Invoke(args...);
}

}  // namespace binding

// Events reach Lua as objects with :Add(fn) / :Remove(fn) (and AddListener / RemoveListener,
// the names engine UI events use). :Remove takes away the first handler added with the same
// function. Bind each event signature once, under a name of its own.
template <typename... Args>
void BindEvent(LuaEnv& env, std::string fullName) {
    using E = Engine::Event<Args...>;
    ClassBinder<E>(env, std::move(fullName))
        .template Method<&binding::EventAdd<Args...>>("Add")
        .template Method<&binding::EventRemove<Args...>>("Remove")
        .template Method<&binding::EventAdd<Args...>>("AddListener")
        .template Method<&binding::EventRemove<Args...>>("RemoveListener")
        .template Method<&binding::EventInvoke<Args...>>("Invoke")
        .template Method<&E::Clear>("RemoveAllListeners");
}

}  // namespace Scripting
