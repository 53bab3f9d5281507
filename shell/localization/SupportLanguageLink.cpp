/*
 * Keeps one process-wide handler in a function-local static, which Install replaces and Notify
 * calls if it is set.
 */
#include "shell/localization/SupportLanguageLink.h"

namespace {

SupportLanguageLink::Handler& Slot() {
    static SupportLanguageLink::Handler handler;
    return handler;
}

}  // namespace

void SupportLanguageLink::Install(Handler handler) {
    Slot() = std::move(handler);
}

void SupportLanguageLink::Notify(Language language) {
    // Calls a copy, so a handler that calls Install does not destroy itself while running.
    if (const auto handler = Slot()) handler(language);
}
