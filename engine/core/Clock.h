#pragma once

#include <chrono>

namespace Engine {

// The engine's source of frame time, in seconds since the clock began. The player uses the
// real clock; tests use the manual one and advance it frame by frame.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
    // Blocks until Now() >= seconds (the real clock sleeps; the manual clock jumps).
    virtual void WaitUntil(double seconds) = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override;
    void WaitUntil(double seconds) override;

private:
    std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void WaitUntil(double seconds) override {
        if (seconds > now_) now_ = seconds;
    }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

}  // namespace Engine
