/*
 * Answers the activity's getIntent with a new intent object holding a copy of the profile's deep
 * link, and refuses other methods and any arguments.
 */
#include "shell/sdk/HostActivity.h"

#include <optional>
#include <string>

#include "shell/sdk/AndroidHost.h"

namespace {

using AndroidBridge::JavaValue;

// The launch intent as it was when the activity was asked for it.
class HostIntent final : public AndroidBridge::JavaObject {
public:
    explicit HostIntent(std::string data) : data_(std::move(data)) {}

    std::string_view className() const override { return "android.content.Intent"; }

    JavaValue Call(std::string_view method, std::span<const JavaValue> args) override {
        if (method != "getDataString" || !args.empty()) ThrowNoSuchMethod(method, args.size());
        // An empty link means none and goes out as the empty value, so the caller can tell it from
        // real data.
        if (data_.empty()) return std::monostate{};
        return data_;
    }

private:
    std::string data_;
};

}  // namespace

JavaValue HostActivity::Call(std::string_view method, std::span<const JavaValue> args) {
    if (method != "getIntent" || !args.empty()) ThrowNoSuchMethod(method, args.size());
    return std::make_shared<HostIntent>(AndroidHost::profile()->deepLink);
}
