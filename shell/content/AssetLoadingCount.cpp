/*
 * Holds one replaceable counter in a function-local static, built on first use; without one, the
 * count is zero.
 */
#include "shell/content/AssetLoadingCount.h"

namespace {

AssetLoadingCount::Provider& Slot() {
    static AssetLoadingCount::Provider provider;
    return provider;
}

}  // namespace

void AssetLoadingCount::SetProvider(Provider provider) {
    Slot() = std::move(provider);
}

int AssetLoadingCount::Get() {
    return Slot() ? Slot()() : 0;
}
