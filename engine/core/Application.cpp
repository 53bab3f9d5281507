/*
 * Answers questions about the run from two places. Paths, identifier, pause and quit go to the
 * current Runtime, with empty or false results when there is none; reachability, language, copy
 * buffer and focus sit in one process-wide state that needs no runtime. SetPaused drives
 * InjectFocus and InjectPause, which pass the change on to the runtime, while a requested toggle
 * waits in an atomic flag until TakePauseToggle collects it.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <cstdlib>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

struct ApplicationState {
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Empty until the first systemLanguage call or an explicit set.
    std::optional<SystemLanguage> language;
    std::string copyBuffer;
    bool focused = true;
};

// Kept apart from State(), whose function-local static is built under a guard on first use; this
// atomic is constant-initialised, so a signal handler finds it ready at any moment.
std::atomic<bool> g_pauseToggleRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the pause request is set from a signal handler");

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

std::string EnvironmentLocale() {
    // An empty variable counts as unset: with LC_ALL="" and LC_MESSAGES unset, LANG decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

bool Application::isPlaying() { return Runtime::Current() != nullptr; }

std::filesystem::path Application::persistentDataPath() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? runtime->options().persistentDataPath : std::filesystem::path();
}

std::filesystem::path Application::dataPath() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? runtime->options().dataPath : std::filesystem::path();
}

std::string Application::identifier() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? runtime->options().identifier : std::string();
}

namespace {
std::string& LastOpenedURL() {
    static std::string url;
    return url;
}
}  // namespace

void Application::OpenURL(const std::string& url) {
    LastOpenedURL() = url;
    Debug::Log("[Application] OpenURL " + url);
}

// Refers to the stored string itself, so the next OpenURL changes what a holder of the reference
// sees.
const std::string& Application::lastOpenedURL() {
    return LastOpenedURL();
}

void Application::Quit() {
    if (Runtime* runtime = Runtime::Current()) runtime->RequestQuit();
}

NetworkReachability Application::internetReachability() { return State().reachability; }

void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    // Cuts at the first separator: "pt_BR.UTF-8" gives "pt" and "C.UTF-8" gives "C". Without a
    // separator, find_first_of returns npos and substr keeps the whole text.
    const std::string_view lang = locale.substr(0, locale.find_first_of("_.@-"));
    if (lang == "zh") {
        // Searches the full locale, since the script or region follows the cut: "zh_TW.UTF-8" is
        // traditional, while "zh_CN" and plain "zh" are simplified.
        const bool traditional = locale.find("TW") != std::string_view::npos ||
                                 locale.find("HK") != std::string_view::npos ||
                                 locale.find("Hant") != std::string_view::npos;
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    static constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
        {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
        {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},
        {"th", SystemLanguage::Thai},       {"vi", SystemLanguage::Vietnamese}, {"id", SystemLanguage::Indonesian},
        {"tr", SystemLanguage::Turkish},    {"ar", SystemLanguage::Arabic},     {"C", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
    };
    // The match is exact and case-sensitive, so "EN" or an empty locale ends as Unknown.
    for (const auto& [code, language] : kCodes) {
        if (lang == code) return language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage Application::systemLanguage() {
    // An Unknown result is stored too, so the environment is not read again until ResetForTests.
    if (!State().language) State().language = LanguageFromLocale(EnvironmentLocale());
    return *State().language;
}

void Application::SetSystemLanguage(SystemLanguage language) { State().language = language; }

std::string Application::systemCopyBuffer() { return State().copyBuffer; }

void Application::SetSystemCopyBuffer(std::string text) { State().copyBuffer = std::move(text); }

bool Application::isFocused() { return State().focused; }

bool Application::isPaused() {
    const Runtime* runtime = Runtime::Current();
    return runtime && runtime->timeFrozen();
}

void Application::InjectPause(bool paused) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    // Time changes first, so code reached through the runtime's SetPaused already sees the new
    // isPaused().
    runtime->FreezeTime(paused);
    runtime->SetPaused(paused);
}

void Application::SetPaused(bool paused) {
    // Focus plays no part in this test: an application that already lost focus still pauses, and
    // resuming gives focus back.
    if (isPaused() == paused) return;
    if (paused) {
        InjectFocus(false);
        InjectPause(true);
    } else {
        InjectPause(false);
        InjectFocus(true);
    }
}

// Relaxed order is enough because the flag publishes no other data. Several requests before the
// next take merge into one toggle.
void Application::RequestPauseToggle() { g_pauseToggleRequested.store(true, std::memory_order_relaxed); }

// One exchange reads and clears; with a separate load and store, a request landing between them
// would be lost.
bool Application::TakePauseToggle() { return g_pauseToggleRequested.exchange(false, std::memory_order_relaxed); }

void Application::InjectFocus(bool focused) {
    State().focused = focused;
    if (Runtime* runtime = Runtime::Current()) runtime->SetFocused(focused);
}

void Application::ResetForTests() {
    State() = ApplicationState{};
    g_pauseToggleRequested.store(false, std::memory_order_relaxed);
}

std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::English: return "English";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Thai: return "Thai";
        case SystemLanguage::Vietnamese: return "Vietnamese";
        case SystemLanguage::Indonesian: return "Indonesian";
        case SystemLanguage::Turkish: return "Turkish";
        case SystemLanguage::Arabic: return "Arabic";
        // Leaves the switch for the shared return, which also covers values outside the enum.
        case SystemLanguage::Unknown: break;
    }
    return "Unknown";
}

}  // namespace Engine
