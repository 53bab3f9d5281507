#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "shell/sdk/GameNotificationsManager.h"
#include "shell/sdk/KeptManager.h"

namespace NimboSDK {

// Local notifications for the scripts, through the notifications package's manager on the same
// object. Errors of the package are logged and swallowed. Main thread.
class NotificationManager final : public KeptManager<NotificationManager> {
    VANTLE_TYPE(NotificationManager, "NimboSDK.NotificationManager")

public:
    static constexpr const char* kObjectName = "NotificationManager";
    static constexpr const char* DefaultChannelId = "Zerud";
    static constexpr const char* NewsChannelId = "fcm_push";

    static void Register();

    void Init();
    void CancelAllNotifi();
    void ScheduleNotifi(const std::string& title, const std::string& content, int seconds);
    // Waits a frame and ends: nothing is asked and the callback is never called.
    void RequestAuthorization(std::function<void()> callback);
    bool IsNotificationsEnabled() const { return false; }

    Engine::Ref<GameNotificationsManager> notificationManager;

private:
    // Throws std::runtime_error when the package's component is gone.
    GameNotificationsManager& Package() const;
    Engine::Routine WaitOneFrame();
};

}  // namespace NimboSDK
