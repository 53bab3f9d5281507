#pragma once

#include <filesystem>
#include <string>

namespace Engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

enum class SystemLanguage {
    Unknown, ChineseSimplified, ChineseTraditional, English, French, German, Italian, Japanese, Korean,
    Portuguese, Russian, Spanish, Thai, Vietnamese, Indonesian, Turkish, Arabic
};

std::string_view SystemLanguageName(SystemLanguage language);

// Facts and controls of the running application. Main thread only.
class Application {
public:
    // False when no engine runtime exists (edit mode).
    static bool isPlaying();
    static std::filesystem::path persistentDataPath();
    static std::filesystem::path dataPath();
    static std::string identifier();
    // Ends the run after the current frame; the full teardown follows.
    static void Quit();
    // Hands a URL to the system's browser. This headless host has none: it logs the URL
    // ("[Application] OpenURL <url>") and keeps the last one, so scripts and tests see what was opened.
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // From the environment (LC_ALL, LC_MESSAGES, LANG); settable for tests.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    static SystemLanguage LanguageFromLocale(std::string_view locale);

    static std::string systemCopyBuffer();
    static void SetSystemCopyBuffer(std::string text);

    static bool isFocused();
    static bool isPaused();
    // What the host reports: raised to every active behaviour as OnApplicationPause / OnApplicationFocus.
    // A pause also stops game time (Runtime::FreezeTime) until the matching resume.
    static void InjectPause(bool paused);
    static void InjectFocus(bool focused);
    // Pauses or resumes the way a phone does: losing focus, then paused; resumed, then focused.
    // Nothing happens when the state is already the asked one.
    static void SetPaused(bool paused);
    // Asks the frame loop to toggle the pause at the start of the next frame. Only sets a
    // lock-free flag, so a signal handler may call it.
    static void RequestPauseToggle();
    // Reads and clears that request (the frame loop).
    static bool TakePauseToggle();

    // Back to the defaults (tests).
    static void ResetForTests();
};

}  // namespace Engine
