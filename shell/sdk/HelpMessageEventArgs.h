#pragma once

namespace NimboSDK {

// The number of unread customer-support messages.
struct HelpMessageEventArgs {
    int Count = 0;
};

}  // namespace NimboSDK
