/*
 * Binds a component to an instance table made by the Lua manager and runs its lifecycle through
 * functions read from that table. Bind creates the table, injects references and strings, then
 * caches the functions; Awake, GetLuaTable or a reference from another component can be the first
 * to need it. OnEnable registers step objects according to the cached functions, and OnDisable
 * removes them by the same test. LuaDispose drops table and functions after a last call into Lua.
 */
#include "shell/lua/LuaComponent.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "scripting/lua/ObjectStack.h"
#include "shell/lua/LuaManager.h"
#include "shell/lua/LuaStepBatch.h"
#include "shell/lua/ReferenceContainer.h"

namespace {

// Fields are only ever set to functions checked at binding, so validity is enough here.
bool IsSet(const Scripting::LuaFunction& fn) {
    return fn.ref().isValid();
}

// Runs `then` after `first`, also when `first` throws (the exception goes on afterwards).
template <typename First, typename Then>
void ThenAlways(First&& first, Then&& then) {
    try {
        first();
    } catch (...) {
        then();
        throw;
    }
    then();
}

}  // namespace

// ---- binding -----------------------------------------------------------------------------

void LuaComponent::Bind() {
    if (m_bIsInitd || binding_ || !Engine::IsAlive(gameObject())) return;
    if (m_type.empty()) {
        Engine::Debug::LogError(fmt::format("[Others]lua type is not specified on {}", Description()));
        return;
    }
    LuaManager* manager = LuaManager::Instance();
    // A manager that is not ready is no error: nothing is logged and m_bIsInitd stays false, so
    // the next call that needs the table tries again.
    if (!manager || !manager->Initialized()) return;
    LuaTable table = manager->CreateLuaComponentByName(gameObject(), m_type);
    if (!table.isValid()) {
        Engine::Debug::LogError(fmt::format("[Others]CreateLuaComponentByName gave no table for '{}' on {}",
                                            m_type, Description()));
        return;
    }
    // Stored before the injection, because SetValuesToLua writes into m_table and a cycle of
    // references reads it half-filled.
    m_table = std::move(table);
    binding_ = true;
    // If the injection throws, m_bIsInitd is still false, and clearing binding_ lets a later Bind
    // start over with a new table.
    ThenAlways([this] { SetValuesToLua(); }, [this] { binding_ = false; });
    ReadFunctions();
    m_bIsInitd = true;
}

void LuaComponent::SetValuesToLua() {
    for (const ObjectReference& reference : m_objectReference) {
        auto* container = dynamic_cast<ReferenceContainer*>(reference.value.get());
        if (container && container->IsNeedSetValueToLua) {
            // A flagged container is replaced by its entries, one level deep: a container inside
            // it is injected as a plain object.
            for (const ObjectReference& entry : container->ObjReference()) Inject(entry);
        } else {
            Inject(reference);
        }
    }
    // Strings come last, so with a reference and a string both named "title" the string is what
    // stays in the table.
    for (const String& entry : m_strings) m_table.Set(entry.name, entry.value);
}

void LuaComponent::Inject(const ObjectReference& reference) {
    Engine::Object* value = reference.value.get();
    if (auto* other = dynamic_cast<LuaComponent*>(value)) {
        // Binds the other component first, whatever the Awake order, so that its table can be
        // injected. If A and B refer to each other, A's Bind runs B's, whose call back to A
        // returns at once on binding_, and B takes A's unfinished table.
        other->Bind();
        m_table.Set(reference.name, other->m_table);
    } else {
        m_table.Set(reference.name, value);
    }
}

// Runs once per binding, so a function that Lua assigns to table.Update later is not picked up,
// whereas Call looks its name up each time.
void LuaComponent::ReadFunctions() {
    m_onAwake = m_table.GetFunction("Awake");
    m_onStart = m_table.GetFunction("Start");
    m_onEnable = m_table.GetFunction("OnEnable");
    m_onDisable = m_table.GetFunction("OnDisable");
    m_onUpdate = m_table.GetFunction("Update");
    m_onUpdatePerSecond = m_table.GetFunction("UpdatePerSecond");
    m_onDestroy = m_table.GetFunction("OnDestroy");
}

std::string LuaComponent::Description() const {
    const Engine::GameObject* go = gameObject();
    return fmt::format("{} ({})", go ? go->name() : std::string("?"), GetType().fullName);
}

// ---- operations --------------------------------------------------------------------------

LuaTable LuaComponent::GetLuaTable() {
    Bind();
    return m_table;
}

void LuaComponent::Call(const std::string& funName) {
    // Does not bind: a call before binding is dropped without a message.
    if (!m_table.isValid()) return;
    const Scripting::LuaFunction fn = m_table.GetFunction(funName);
    if (IsSet(fn)) fn.Call(m_table);
}

void LuaComponent::SetStrings(const std::string& name, const std::string& value) {
    for (String& entry : m_strings) {
        if (entry.name != name) continue;
        entry.value = value;
        m_table.Set(name, value);
        return;
    }
    m_strings.push_back({name, value});
}

void LuaComponent::SetValueForName(const std::string& name, const NamedValue& value) {
    for (ObjectReference& entry : m_objectReference) {
        if (entry.name != name) continue;
        const auto* object = std::get_if<Engine::Object*>(&value);
        // A string or nothing given for a reference entry clears it; the search does not go on to
        // m_strings.
        entry.value = object ? *object : nullptr;
        m_table.Set(name, entry.value.get());
        return;
    }
    for (String& entry : m_strings) {
        if (entry.name != name) continue;
        const auto* text = std::get_if<std::string>(&value);
        // The two sides differ when the value is not a string: the entry becomes "" but the table
        // is given an empty optional.
        const std::optional<std::string> field = text ? std::optional(*text) : std::nullopt;
        entry.value = field.value_or("");
        m_table.Set(name, field);
        return;
    }
}

void LuaComponent::RemoveString() {
    Engine::Debug::LogError("It is editor-only method");
}

// ---- lifecycle ---------------------------------------------------------------------------

void LuaComponent::CallIfSet(const Scripting::LuaFunction& fn) {
    if (IsSet(fn)) fn.Call(m_table);
}

void LuaComponent::Awake() {
    Bind();
    CallIfSet(m_onAwake);
}

// The Lua side may disable or destroy the component from its OnEnable: the steps are registered
// only while the enabling still holds, and once per enabling.
void LuaComponent::OnEnable() {
    CallIfSet(m_onEnable);
    LuaManager* manager = LuaManager::Instance();
    // When the script switches its component off and on inside OnEnable, the inner call has
    // already registered the steps, and the outer one must stop here or they would be registered
    // twice.
    if (!manager || stepsRegistered_ || !isAlive() || isDestroyPending() || !isActiveAndEnabled()) return;
    stepsRegistered_ = true;
    if (IsSet(m_onUpdatePerSecond)) {
        if (!perSecondStep_) perSecondStep_ = std::make_shared<const PerSecondMember>(this);
        manager->RegisterUpdatePerSecond(perSecondStep_);
    }
    if (IsSet(m_onUpdate)) {
        if (!updateStep_) updateStep_ = std::make_shared<const UpdateMember>(this);
        manager->RegisterUpdate(updateStep_);
    }
}

void LuaComponent::Start() {
    CallIfSet(m_onStart);
}

// The steps go even when the Lua side fails, so that a disabled component is never updated.
void LuaComponent::OnDisable() {
    ThenAlways([this] { CallIfSet(m_onDisable); },
               [this] {
                   LuaManager* manager = LuaManager::Instance();
                   if (!manager || !stepsRegistered_) return;
                   stepsRegistered_ = false;
                   if (IsSet(m_onUpdatePerSecond) && perSecondStep_)
                       manager->UnregisterUpdatePerSecond(*perSecondStep_);
                   if (IsSet(m_onUpdate) && updateStep_) manager->UnregisterUpdate(*updateStep_);
               });
}

// The guards of the engine's own Update walk: nothing before Start, nothing once a destroy is pending.
void LuaComponent::UpdateStep(float dt) {
    if (!receivesUpdates()) return;
    if (!m_bIsInitd) Bind();
    if (IsSet(m_onUpdate)) LuaStepBatch::Call(m_onUpdate, m_table, dt);
}

void LuaComponent::UpdatePerSecondStep() {
    if (!receivesUpdates() || !IsSet(m_onUpdatePerSecond)) return;
    LuaStepBatch::Call(m_onUpdatePerSecond, m_table);
}

// The references go even when the Lua side's OnDestroy fails.
void LuaComponent::LuaDispose() {
    const Scripting::LuaFunction onDestroy = m_onDestroy;
    ThenAlways([&] { CallIfSet(onDestroy); },
               [this] {
                   // m_bIsInitd stays set, so Bind does not make a new table for a disposed
                   // component.
                   m_table.Reset();
                   for (Scripting::LuaFunction* fn : {&m_onAwake, &m_onStart, &m_onEnable, &m_onDisable,
                                                      &m_onUpdate, &m_onUpdatePerSecond, &m_onDestroy}) {
                       *fn = {};
                   }
               });
}
