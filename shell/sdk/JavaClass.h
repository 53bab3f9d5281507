#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "shell/sdk/JavaObject.h"

namespace AndroidBridge {

// A handle on a host class, opened by its Java name: static calls and static fields by name.
// Opening an unknown class throws ClassNotFoundException. Calls are as thread-safe as the host.
class JavaClass {
public:
    explicit JavaClass(std::string name);

    const std::string& name() const { return name_; }

    template <typename R = void, typename... Args>
    R CallStatic(std::string_view method, Args&&... args) const {
        return CallJava<R>(*statics_, method, std::forward<Args>(args)...);
    }

    // new ClassName(args...): an object of the host.
    template <typename... Args>
    std::shared_ptr<JavaObject> New(Args&&... args) const {
        const std::array<JavaValue, sizeof...(Args)> list{JavaValue(std::forward<Args>(args))...};
        return statics_->New(list);
    }

    template <typename R>
    R GetStatic(std::string_view field) const {
        return JavaCast<R>(statics_->GetField(field), field);
    }

private:
    std::string name_;
    std::shared_ptr<JavaObject> statics_;
};

}  // namespace AndroidBridge
