#pragma once

#include <functional>

// How many asset loads of the asset loader are in flight. The loader installs its counter here;
// until then nothing is loading. The background download starts no batch while this is above 0.
class AssetLoadingCount {
public:
    using Provider = std::function<int()>;

    // An empty function removes the provider.
    static void SetProvider(Provider provider);
    static int Get();
};
