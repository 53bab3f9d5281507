#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "scripting/lua/LuaFunction.h"
#include "shell/lua/DisposableBehaviour.h"
#include "shell/lua/LuaTable.h"
#include "shell/lua/ObjectReference.h"
#include "shell/lua/UpdateAction.h"

// Gives a scene object its behaviour from Lua: an instance table of the Lua class named by
// m_type, with the configured objects and strings injected by name, and the component's
// lifecycle forwarded to the table's functions (docs/lua-host.md). Main thread only.
class LuaComponent final : public DisposableBehaviour {
    VANTLE_TYPE(LuaComponent, "LuaComponent")

public:
    struct String {
        std::string name;
        std::string value;
    };
    // What SetValueForName accepts: an engine object, a string, or anything else (nothing).
    using NamedValue = std::variant<std::monostate, Engine::Object*, std::string>;

    std::string m_type;
    std::vector<ObjectReference> m_objectReference;
    std::vector<String> m_strings;

    const std::string& type() const { return m_type; }
    bool isBound() const { return m_bIsInitd; }

    // Binds if not yet bound; the table may be empty when binding is not possible yet.
    LuaTable GetLuaTable();
    // Calls table[funName](table) when it is a function.
    void Call(const std::string& funName);
    // Replaces the value of the entry with that name (and the table's field, when bound), or
    // appends a new entry without touching the table.
    void SetStrings(const std::string& name, const std::string& value);
    // The first reference entry of that name takes an engine object, else the first string entry
    // of that name takes a string; the table's field follows when bound. No match: nothing.
    void SetValueForName(const std::string& name, const NamedValue& value);

    // Editor tools: no effect in the player.
    void SetType(const std::string&) {}
    void GenLuaCode() {}
    void RemoveString();
    bool AddObjectReference() { return true; }
    bool ClearNone() { return true; }
    bool PrintAll() { return true; }

    // The steps the runtime manager runs while the component is enabled.
    void UpdateStep(float dt);
    void UpdatePerSecondStep();

    void LuaDispose() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Bind();
    void SetValuesToLua();
    void Inject(const ObjectReference& reference);
    void ReadFunctions();
    void CallIfSet(const Scripting::LuaFunction& fn);
    std::string Description() const;

    // What every frame reads comes first, together.
    bool m_bIsInitd = false;
    bool binding_ = false;  // a cycle of references that comes back here gets the table as it is
    bool stepsRegistered_ = false;  // by the enabling in effect
    LuaTable m_table;
    Scripting::LuaFunction m_onUpdate;
    Scripting::LuaFunction m_onUpdatePerSecond;
    Scripting::LuaFunction m_onAwake;
    Scripting::LuaFunction m_onStart;
    Scripting::LuaFunction m_onEnable;
    Scripting::LuaFunction m_onDisable;
    Scripting::LuaFunction m_onDestroy;

    using UpdateMember = MemberAction<LuaComponent, &LuaComponent::UpdateStep, float>;
    using PerSecondMember = MemberAction<LuaComponent, &LuaComponent::UpdatePerSecondStep>;
    std::shared_ptr<const UpdateMember> updateStep_;
    std::shared_ptr<const PerSecondMember> perSecondStep_;
};
