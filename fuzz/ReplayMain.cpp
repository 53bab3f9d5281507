// Runs a fuzz target's entry function over files, the way libFuzzer runs one input, without
// libFuzzer: each argument is a file or a folder of files. Fails unless the inputs reached both
// the parser's success and its error path, so a target that returns early cannot pass.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzOutcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& argument) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(argument)) {
        for (const auto& entry : std::filesystem::directory_iterator(argument))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else if (std::filesystem::is_regular_file(argument)) {
        inputs.push_back(argument);
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void RunOne(const std::filesystem::path& input) {
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::printf("input %s (%zu bytes)\n", input.filename().c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& input : InputsOf(argv[i])) {
            RunOne(input);
            ++runs;
        }
    }
    std::printf("%zu inputs: %zu accepted, %zu refused\n", runs, Fuzz::FuzzOutcome::accepted(),
                Fuzz::FuzzOutcome::refused());
    if (Fuzz::FuzzOutcome::accepted() == 0 || Fuzz::FuzzOutcome::refused() == 0) {
        std::fprintf(stderr, "the inputs must reach both the parser's success and its error path\n");
        return 1;
    }
    return 0;
}
