/*
 * Replaces the global operator new and delete with versions built on malloc and free, and sends
 * both forms of new through Allocate, which can throw at a chosen allocation. FailNth and Disarm
 * set the shared atomic countdown, Allocate uses it up, and Failed tells whether it ran out.
 */
#include "tests/netlib/FailingAllocator.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<long> countdown{0};  // allocations left before the failing one; 0: off
std::atomic<bool> failed{false};
const pthread_t mainThread = pthread_self();  // the thread that runs the static initialisers and the tests

bool Watched() {
    if (pthread_equal(pthread_self(), mainThread) != 0) return true;
    char name[16] = {};
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0 && std::strcmp(name, "netlib-io") == 0;
}

void* Allocate(std::size_t size) {
    // The cheap load comes first, so an unarmed process skips the thread check. After FailNth(2)
    // the first watched allocation takes 2 to 1 and succeeds; the second gets 1 back from
    // fetch_sub and throws, leaving 0, which is off.
    if (countdown.load(std::memory_order_relaxed) > 0 && Watched() && countdown.fetch_sub(1) == 1) {
        failed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

namespace netlib_test {

void FailingAllocator::FailNth(long n) {
    failed = false;
    countdown = n;
}

void FailingAllocator::Disarm() {
    countdown = 0;
}

bool FailingAllocator::Failed() {
    return failed;
}

}  // namespace netlib_test

// The replaced pair is malloc and free on both sides.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
