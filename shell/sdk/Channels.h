#pragma once

namespace NimboSDK {

// Distribution channels; 60 and 61 are the overseas edition.
enum Channels : int {
    GOOGLEPLAY = 60,
    IOS_GLOBAL = 61,
};

}  // namespace NimboSDK
