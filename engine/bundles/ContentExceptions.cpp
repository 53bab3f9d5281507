#include "engine/bundles/ContentExceptions.h"

namespace Engine {

std::exception_ptr MakeOperationException(const std::string& message, std::exception_ptr cause) {
    try {
        try {
            std::rethrow_exception(cause);
        } catch (...) {
            std::throw_with_nested(OperationException(message));
        }
    } catch (...) {
        return std::current_exception();
    }
}

std::string WebRequestErrorOf(const std::exception_ptr& chain) {
    std::exception_ptr current = chain;
    while (current) {
        try {
            std::rethrow_exception(current);
        } catch (const RemoteProviderException& e) {
            return e.webRequestError().empty() ? e.what() : e.webRequestError();
        } catch (const std::exception& e) {
            const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
            current = nested ? nested->nested_ptr() : nullptr;
        } catch (...) {
            current = nullptr;
        }
    }
    return {};
}

}  // namespace Engine
