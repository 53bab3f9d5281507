#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "shell/sdk/GameNotification.h"

namespace NimboSDK {

// The notifications package's manager component, as this machine stands in for the phone's
// notification service: scheduled notifications are kept in "notifications.json" in the data
// folder, a file a user can read (channels and notifications, in scheduling order). Main thread.
//
// File: {"channels": [{"id", "name", "description"}], "scheduled": [{"title", "body",
// "deliveryTime", "largeIcon", "smallIcon", "autoCancel", "channel"}]}
class GameNotificationsManager final : public Engine::Behaviour {
    VANTLE_TYPE(GameNotificationsManager, "NimboSDK.GameNotificationsManager")

public:
    static constexpr const char* kFileName = "notifications.json";
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    static void Register();

    // Takes the channels (the first is the default) and what an earlier run scheduled. A file that
    // cannot be read is logged and replaced at the next change.
    void Initialize(std::vector<GameNotificationChannel> channels);
    // A new notification on the default channel; none before Initialize.
    std::optional<GameNotification> CreateNotification() const;
    // Throws std::runtime_error when the file cannot be written (nothing half-written is left).
    void ScheduleNotification(GameNotification notification);
    void CancelAllNotifications();
    // Shown notifications: this machine shows none, so there is nothing to dismiss.
    void DismissAllNotifications() {}

    const std::vector<GameNotification>& scheduled() const { return scheduled_; }

private:
    void Load();
    void Save() const;

    bool initialized_ = false;
    std::vector<GameNotificationChannel> channels_;
    std::vector<GameNotification> scheduled_;
};

}  // namespace NimboSDK
