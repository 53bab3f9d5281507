/*
 * Holds the single TimeState behind Time, created on first use.
 */
#include "engine/core/Time.h"

namespace Engine {

TimeState& Time::state() {
    static TimeState state;
    return state;
}

}  // namespace Engine
