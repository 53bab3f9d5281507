/*
 * Keeps the installed source alive through one shared pointer, while Current lends a raw pointer
 * that the next Install may invalidate.
 */
#include "shell/localization/LocalizationContent.h"

namespace {

std::shared_ptr<LocalizationContent>& Slot() {
    static std::shared_ptr<LocalizationContent> content;
    return content;
}

}  // namespace

void LocalizationContent::Install(std::shared_ptr<LocalizationContent> content) {
    Slot() = std::move(content);
}

LocalizationContent* LocalizationContent::Current() {
    return Slot().get();
}
