/*
 * Builds and reads chains of nested exceptions. One function wraps a cause in an outer exception;
 * the two walkers rethrow a link, catch it by type and step to the one nested in it until the
 * chain ends.
 */
#include "engine/bundles/ContentExceptions.h"

namespace Engine {

std::exception_ptr MakeOperationException(const std::string& message, std::exception_ptr cause) {
    try {
        try {
            // std::throw_with_nested stores the exception being handled at that moment, so the
            // cause must be in flight when the outer one is thrown.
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
            // The cast finds a cause only when the exception also derives from
            // std::nested_exception; a plain one ends the walk.
            const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
            current = nested ? nested->nested_ptr() : nullptr;
        } catch (...) {
            current = nullptr;
        }
    }
    return {};
}

std::string ReasonOf(const std::exception_ptr& chain) {
    std::string reason;
    std::exception_ptr current = chain;
    while (current) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            reason += (reason.empty() ? "" : ": ") + std::string(e.what());
            const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
            current = nested ? nested->nested_ptr() : nullptr;
        } catch (...) {
            reason += reason.empty() ? "unknown exception" : ": unknown exception";
            current = nullptr;
        }
    }
    return reason.empty() ? "no reason given" : reason;
}

}  // namespace Engine
