/*
 * Reads seconds since construction from the steady clock, which wall-clock changes cannot move,
 * and sleeps off a wait's remainder.
 */
#include "engine/core/Clock.h"

#include <thread>

namespace Engine {

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::WaitUntil(double seconds) {
    const double remaining = seconds - Now();
    if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

}  // namespace Engine
