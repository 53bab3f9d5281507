/*
 * Publishes the diagnostics classes to Lua under fixed names. BindDiagnostics runs the two
 * binders, and each describes its classes through a chained ClassBinder. Members whose C++
 * signature suits scripts are bound directly, while small free functions adapt the others, by
 * filling in absent arguments, copying a result or reaching a plain field. The quoted names are
 * what scripts use, so renaming a C++ member need not touch them, but changing a string breaks its
 * callers.
 */
#include "shell/diagnostics/LuaBindings.h"

#include <optional>
#include <string>
#include <vector>

#include "scripting/lua/ClassBinder.h"
#include "shell/diagnostics/CSErrorMonitor.h"
#include "shell/diagnostics/ForceRestartWindow.h"
#include "shell/diagnostics/InGameProfiler.h"
#include "shell/diagnostics/PerformanceInfo.h"

namespace {

using Scripting::ClassBinder;

CSErrorMonitor* MonitorInstance() { return CSErrorMonitor::Instance(); }

// A default argument is not part of a function's type and would be lost through a bound pointer,
// so the optional restores it here: an absent force means false.
void TrySendBI(CSErrorMonitor* monitor, std::optional<bool> force) { monitor->TrySendBI(force.value_or(false)); }

// Each absent argument becomes an empty string, so a script may leave out the trailing ones.
void SendBIInfo(CSErrorMonitor* monitor, std::optional<std::string> event, std::optional<std::string> action,
                std::optional<std::string> scene, std::optional<std::string> msg) {
    monitor->SendBIInfo(event.value_or(""), action.value_or(""), scene.value_or(""), msg.value_or(""));
}

void OpenForceRestartWindow(std::optional<std::string> descKey) {
    CSErrorMonitor::OpenForceRestartWindow(descKey.value_or(""));
}

// Returns a copy of the text, where the member function returns a reference into the monitor.
std::string TestCache(CSErrorMonitor* monitor) { return monitor->TestCacheSendErrorLog(); }

// Repacks the pair as a list with the width first, so a 1920 by 1080 screen gives {1920, 1080}.
std::vector<int> Resolution() {
    const auto [width, height] = InGameProfiler::resolution();
    return {width, height};
}

// The interval is a public field without accessors, and the binder's Property takes functions, so
// this pair stands in for them. Advance reads the field each time it runs, so a new value also
// applies to the measuring window already under way.
float FpsCheckInterval(InGameProfiler* profiler) { return profiler->m_fpsCheckInterval; }
void SetFpsCheckInterval(InGameProfiler* profiler, float seconds) { profiler->m_fpsCheckInterval = seconds; }

// Properties bound with two functions can be read and written; TestCacheSendErrorLog has a getter
// alone and gives scripts no way to set it.
void BindMonitor(Scripting::LuaEnv& env) {
    ClassBinder<CSErrorMonitor>(env, "CSErrorMonitor")
        .Base<Engine::Behaviour>()
        .StaticProperty<&MonitorInstance>("Instance")
        .Method<&CSErrorMonitor::Init>("Init")
        .Method<&CSErrorMonitor::ResetDatas>("ResetDatas")
        .Method<&SendBIInfo>("SendBIInfo")
        .Method<&TrySendBI>("TrySendBI")
        .Method<&CSErrorMonitor::AddLogIgnorePrefix>("AddLogIgnorePrefix")
        .Method<&CSErrorMonitor::GetServerTime>("GetServerTime")
        .StaticMethod<&OpenForceRestartWindow>("OpenForceRestartWindow")
        .Property<&CSErrorMonitor::serverTimeDelta, &CSErrorMonitor::SetServerTimeDelta>("serverTimeDelta")
        .Property<&CSErrorMonitor::userId, &CSErrorMonitor::SetUserId>("userId")
        .Property<&CSErrorMonitor::errorWindowOpened, &CSErrorMonitor::SetErrorWindowOpened>("errorWindowOpened")
        .Property<&TestCache>("TestCacheSendErrorLog");
    // A script that calls OnButtonClick gets the same effect as a press of the button: the window
    // is destroyed and the restart requested.
    ClassBinder<ForceRestartWindow>(env, "ForceRestartWindow")
        .Base<Engine::Behaviour>()
        .Method<&ForceRestartWindow::SetDescText>("SetDescText")
        .Method<&ForceRestartWindow::OnButtonClick>("OnButtonClick");
}

void BindProfiler(Scripting::LuaEnv& env) {
    ClassBinder<InGameProfiler>(env, "InGameProfiler")
        .Base<Engine::Behaviour>()
        .StaticProperty<&InGameProfiler::gameTime>("gameTime")
        .StaticProperty<&InGameProfiler::monoMemory>("monoMemory")
        .StaticProperty<&InGameProfiler::monoMemoryInMB>("monoMemoryInMB")
        .StaticProperty<&InGameProfiler::fps>("fps")
        .StaticProperty<&InGameProfiler::roundFps>("roundFps")
        .StaticProperty<&InGameProfiler::processorType>("processorType")
        .StaticProperty<&InGameProfiler::processorCount>("processorCount")
        .StaticProperty<&InGameProfiler::processorFrequency>("processorFrequency")
        .StaticProperty<&InGameProfiler::systemMem>("systemMem")
        .StaticProperty<&InGameProfiler::batteryLevel>("batteryLevel")
        .StaticProperty<&Resolution>("resolution")
        .StaticProperty<&InGameProfiler::gpu>("gpu")
        .StaticProperty<&InGameProfiler::gpuType>("gpuType")
        .StaticProperty<&InGameProfiler::maxTextureSize>("maxTextureSize")
        .StaticProperty<&InGameProfiler::astcSupport>("astcSupport")
        .StaticMethod<&InGameProfiler::Crash>("Crash")
        .Property<&FpsCheckInterval, &SetFpsCheckInterval>("m_fpsCheckInterval");
    // Writing fpsOnly goes through SetFpsOnly, which also switches the memory and thread lines;
    // setting the flag alone would leave them as they were.
    ClassBinder<PerformanceInfo>(env, "PerformanceInfo")
        .Base<Engine::Behaviour>()
        .Property<&PerformanceInfo::fpsOnly, &PerformanceInfo::SetFpsOnly>("fpsOnly");
}

}  // namespace

void BindDiagnostics(Scripting::LuaEnv& env) {
    BindMonitor(env);
    BindProfiler(env);
}
