#pragma once

#include <cstddef>

namespace Fuzz {

// How the inputs of one run ended: taken by the parser or refused with its error. A run that shows
// no refusal never reached the error path, one with no acceptance never got past the first check.
// The totals are printed as "fuzz outcome: accepted A refused R" when the process exits.
class FuzzOutcome {
public:
    static void Accepted();
    static void Refused();
    static std::size_t accepted();
    static std::size_t refused();
};

}  // namespace Fuzz
