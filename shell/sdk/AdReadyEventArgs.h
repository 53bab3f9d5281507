#pragma once

namespace NimboSDK {

// An ad finished loading (Ready) or failed to load.
struct AdReadyEventArgs {
    bool Ready = false;
};

}  // namespace NimboSDK
