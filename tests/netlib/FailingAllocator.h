#pragma once

namespace netlib_test {

// A test switch over the process's operator new: armed, the n-th allocation from then on (1: the
// next one) made on the test's main thread or on netlib's I/O thread throws std::bad_alloc. Other
// threads (peers, task workers) allocate as usual. Off, it costs one relaxed load per allocation.
class FailingAllocator {
public:
    static void FailNth(long n);
    static void Disarm();
    // True when the armed failure happened since the last FailNth.
    static bool Failed();
};

// Arms for one scope.
class FailNthAllocation {
public:
    explicit FailNthAllocation(long n) { FailingAllocator::FailNth(n); }
    ~FailNthAllocation() { FailingAllocator::Disarm(); }
    FailNthAllocation(const FailNthAllocation&) = delete;
    FailNthAllocation& operator=(const FailNthAllocation&) = delete;
};

}  // namespace netlib_test
