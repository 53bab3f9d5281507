#pragma once

#include <string>

namespace NimboSDK {

// One local notification as the notifications package keeps it. The delivery time is local time,
// "YYYY-MM-DD HH:MM:SS".
struct GameNotification {
    std::string Title;
    std::string Body;
    std::string DeliveryTime;
    std::string LargeIcon;
    std::string SmallIcon;
    bool ShouldAutoCancel = true;
    std::string Channel;
};

struct GameNotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
};

}  // namespace NimboSDK
