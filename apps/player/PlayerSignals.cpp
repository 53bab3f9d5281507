/*
 * Carries signals from their handlers to the engine's main thread. The quit handler stores the
 * signal's number in quitSignal; Update on a kept object finds it there, logs it and requests the
 * quit once, with quitting as the latch.
 */
#include "apps/player/PlayerSignals.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Player {
namespace {

std::atomic<int> quitSignal{0};
bool quitting = false;  // main thread

// Async-signal-safe: an atomic store, or _exit for the second signal.
void OnQuitSignal(int signal) {
    int none = 0;
    // The exchange succeeds only while quitSignal is 0, and nothing resets it, so a SIGTERM after
    // a SIGINT also takes the _exit path.
    if (!quitSignal.compare_exchange_strong(none, signal)) _exit(128 + signal);
}

// Async-signal-safe: Application only sets a lock-free flag that the next frame reads.
void OnPauseSignal(int) {
    Engine::Application::RequestPauseToggle();
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Lets many interrupted system calls resume where they would otherwise fail with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void PlayerSignals::Install() {
    // An atomic that used a lock could deadlock inside a handler.
    static_assert(std::atomic<int>::is_always_lock_free);
    Handle(SIGINT, &OnQuitSignal);
    Handle(SIGTERM, &OnQuitSignal);
    Handle(SIGUSR1, &OnPauseSignal);
    Engine::GameObject* owner = Engine::GameObject::Create("[PlayerSignals]");
    Engine::Object::DontDestroyOnLoad(owner);
    owner->AddComponent<PlayerSignals>();
}

bool PlayerSignals::quitRequested() {
    return quitSignal.load() != 0;
}

void PlayerSignals::Update() {
    const int signal = quitSignal.load();
    if (signal == 0 || quitting) return;
    quitting = true;
    Engine::Debug::Log(fmt::format("[Player] {} received, quitting", signal == SIGINT ? "SIGINT" : "SIGTERM"));
    Engine::Application::Quit();
}

}  // namespace Player
