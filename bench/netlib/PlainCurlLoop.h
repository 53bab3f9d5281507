#pragma once

#include <benchmark/benchmark.h>

#include <string>

// The baseline the network benchmarks compare with: `inFlight` easy handles on one curl multi,
// each finished transfer starting the next until `perIteration` are done per iteration.
void RunPlainCurlMulti(benchmark::State& state, const std::string& url, int inFlight, int perIteration);
