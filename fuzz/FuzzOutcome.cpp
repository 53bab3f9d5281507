#include "fuzz/FuzzOutcome.h"

#include <cstdio>

namespace Fuzz {
namespace {

struct Totals {
    std::size_t accepted = 0;
    std::size_t refused = 0;
    // libFuzzer ends a timed run with exit(), so the totals print from here.
    ~Totals() { std::fprintf(stderr, "fuzz outcome: accepted %zu refused %zu\n", accepted, refused); }
};

Totals& totals() {
    static Totals instance;
    return instance;
}

}  // namespace

void FuzzOutcome::Accepted() { ++totals().accepted; }
void FuzzOutcome::Refused() { ++totals().refused; }
std::size_t FuzzOutcome::accepted() { return totals().accepted; }
std::size_t FuzzOutcome::refused() { return totals().refused; }

}  // namespace Fuzz
