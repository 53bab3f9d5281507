/*
 * Drives a Lua function as a coroutine from inside an engine routine. Each turn resumes the Lua
 * thread, reads what it yielded into a Yielded, awaits the matching engine wait and resumes again,
 * until the function returns or raises an error. After a wait the environment is checked, because
 * it can be disposed while the routine is suspended. The end of the run, whichever way it comes,
 * is written to the shared outcome.
 */
#include "scripting/lua/LuaCoroutine.h"

#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaEnv.h"

namespace Scripting {
namespace {

struct Yielded {
    enum class Kind { NextFrame, Seconds, Operation, Predicate } kind = Kind::NextFrame;
    double seconds = 0;
    std::shared_ptr<Engine::AsyncOperation> operation;
    LuaFunction predicate;
};

// Only the first yielded value decides the wait. The number test is strict, so the string "2" is
// not read as two seconds; like other unrecognised values it keeps the default and waits for the
// next frame.
Yielded ReadYield(lua_State* thread, int count) {
    Yielded y;
    if (count == 0 || lua_isnil(thread, 1)) return y;
    if (lua_type(thread, 1) == LUA_TNUMBER) {
        y.kind = Yielded::Kind::Seconds;
        y.seconds = lua_tonumber(thread, 1);
    } else if (lua_isfunction(thread, 1)) {
        y.kind = Yielded::Kind::Predicate;
        y.predicate = LuaFunction(thread, 1);
    } else if (Stack<std::shared_ptr<Engine::AsyncOperation>>::Is(thread, 1)) {
        y.kind = Yielded::Kind::Operation;
        y.operation = Stack<std::shared_ptr<Engine::AsyncOperation>>::Get(thread, 1);
    }
    return y;
}

// Message and traceback are stored before outcome.Fail runs, so code reached from that call
// already finds them.
void Fail(LuaCoroutineOutcome& outcome, std::string message, std::string traceback) {
    outcome.message = message;
    outcome.traceback = std::move(traceback);
    outcome.Fail(std::move(message));
}

void FailGone(LuaCoroutineOutcome& outcome) {
    outcome.environmentGone = true;
    Fail(outcome, "the Lua environment is gone", "");
}

bool IsDone(Engine::AsyncOperation* op) { return op->isDone(); }
float Progress(Engine::AsyncOperation* op) { return op->progress(); }
std::string Error(Engine::AsyncOperation* op) { return op->error(); }

}  // namespace

Engine::Routine RunLuaCoroutine(LuaFunction fn, std::shared_ptr<LuaCoroutineOutcome> outcome) {
    lua_State* L = fn.ref().Push();
    if (!L) {
        FailGone(*outcome);
        co_return;
    }
    lua_State* thread = lua_newthread(L);
    // The registry reference keeps the thread from being collected once it is popped from L, and
    // later tells whether the environment still exists.
    const LuaRef keepThread(L, -1);
    lua_pop(L, 1);
    lua_xmove(L, thread, 1);  // the function, now on the coroutine's stack
    while (true) {
        int results = 0;
        const int status = lua_resume(thread, L, 0, &results);
        if (status == LUA_OK) {
            lua_pop(thread, results);
            outcome->Complete();
            co_return;
        }
        if (status != LUA_YIELD) {
            std::string message = lua_tostring(thread, -1) ? lua_tostring(thread, -1) : "Lua error";
            luaL_traceback(L, thread, nullptr, 0);
            std::string traceback = lua_tostring(L, -1);
            lua_pop(L, 1);
            Fail(*outcome, std::move(message), std::move(traceback));
            co_return;
        }
        // The wait holds its own reference to the predicate or operation, so the thread's stack
        // can be emptied before the suspension.
        Yielded wait = ReadYield(thread, results);
        lua_pop(thread, results);
        switch (wait.kind) {
            case Yielded::Kind::NextFrame: co_await Engine::NextFrame{}; break;
            case Yielded::Kind::Seconds: co_await Engine::WaitSeconds{wait.seconds}; break;
            case Yielded::Kind::Operation: co_await wait.operation; break;
            case Yielded::Kind::Predicate: {
                std::string failure;
                co_await Engine::WaitUntil{[&wait, &failure] {
                    if (!wait.predicate.ref().state()) return true;  // gone: reported below
                    try {
                        return wait.predicate.Call<bool>();
                    } catch (const LuaException& e) {
                        failure = e.message();
                        return true;
                    }
                }};
                if (!failure.empty()) {
                    Fail(*outcome, failure, "");
                    co_return;
                }
                break;
            }
        }
        // L and thread dangle once the state is closed, so this test has to come before the next
        // resume.
        if (!keepThread.state()) {
            FailGone(*outcome);
            co_return;
        }
    }
}

void BindCoroutineSupport(LuaEnv& env) {
    ClassBinder<Engine::AsyncOperation>(env, "Engine.AsyncOperation")
        .Property<&IsDone>("isDone")
        .Property<&Progress>("progress")
        .Property<&Error>("error");
    env.DoString("function WaitFor(x) return coroutine.yield(x) end", "=coroutine support");
}

}  // namespace Scripting
