#pragma once

#include <functional>

#include "shell/localization/Language.h"

// How a language change reaches the customer-support bridge (its UpdateLang): the SDK layer
// installs the handler; without one a change tells nobody.
class SupportLanguageLink {
public:
    using Handler = std::function<void(Language)>;

    static void Install(Handler handler);
    static void Notify(Language language);
};
