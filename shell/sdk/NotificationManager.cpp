/*
 * Gives scripts a small facade over a GameNotificationsManager component on the same game object.
 * Init finds or adds that component and hands it the two channels; it has to run before the other
 * operations, which reach the component through Package. Scheduling turns a delay in seconds into
 * local time text, fills in a notification and passes it on. Standard exceptions raised while
 * cancelling or scheduling end as log warnings, so callers get no sign of failure.
 */
#include "shell/sdk/NotificationManager.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"

namespace NimboSDK {

namespace {

using Engine::Debug;

// Local time `seconds` from now, "YYYY-MM-DD HH:MM:SS".
std::string LocalTimeIn(int seconds) {
    // The addition treats time_t as a count of seconds. With 3600 at 14:30:00 the text normally
    // reads 15:30:00; a clock change in between shifts it, since conversion to local time happens
    // afterwards.
    const std::time_t when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + seconds;
    std::tm local{};
    localtime_r(&when, &local);
    // The formatted text takes 19 characters and a terminator for a four-digit year, well within
    // the buffer.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

GameNotificationsManager& NotificationManager::Package() const {
    GameNotificationsManager* package = notificationManager.get();
    // Throwing here lets the callers' catch blocks treat a missing component like any other
    // package error, with no null checks of their own.
    if (package == nullptr) throw std::runtime_error("the notifications package is gone");
    return *package;
}

void NotificationManager::Register() { Engine::ComponentRegistry::Register<NotificationManager>(); }

void NotificationManager::Init() {
    GameNotificationsManager* package = gameObject()->GetComponent<GameNotificationsManager>();
    // An existing component is reused, so calling Init again does not add a second one, though it
    // does call Initialize again.
    if (package == nullptr) package = gameObject()->AddComponent<GameNotificationsManager>();
    notificationManager = package;
    package->Initialize({{DefaultChannelId, "Default", "Generic notifications"},
                         {NewsChannelId, "News", "News and promotions notifications"}});
}

void NotificationManager::CancelAllNotifi() {
    try {
        Package().CancelAllNotifications();
        // Both calls share one try block: if cancelling throws, dismissing is skipped.
        Package().DismissAllNotifications();
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("[NotificationManager]CS CancelAllNotifi: ") + e.what());
    }
}

void NotificationManager::ScheduleNotifi(const std::string& title, const std::string& content, int seconds) {
    try {
        const std::string delivery = LocalTimeIn(seconds);
        Debug::Log("[NotificationManager]CS ScheduleNotifi " + delivery);
        std::optional<GameNotification> notification = Package().CreateNotification();
        // Having no notification to fill in is not treated as an error: the method returns without
        // a warning, and the log shows only the first of its three messages.
        if (!notification) return;
        notification->Title = title;
        notification->Body = content;
        // The delivery time travels as local time text without a zone or offset.
        notification->DeliveryTime = delivery;
        notification->LargeIcon = "large";
        notification->SmallIcon = "small";
        notification->ShouldAutoCancel = false;
        Debug::Log("[NotificationManager]CS ScheduleNotification");
        // The notification is moved out, so it must not be read after this call.
        Package().ScheduleNotification(std::move(*notification));
        Debug::Log("[NotificationManager]CS ScheduleNotification Completed.");
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("[NotificationManager]CS ScheduleNotifi: ") + e.what());
    }
}

void NotificationManager::RequestAuthorization(std::function<void()> /*callback*/) { StartCoroutine(WaitOneFrame()); }

Engine::Routine NotificationManager::WaitOneFrame() { co_await Engine::NextFrame{}; }

}  // namespace NimboSDK
