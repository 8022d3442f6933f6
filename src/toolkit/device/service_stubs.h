#pragma once

#include "engine/objects/behaviour.h"

#include "toolkit/core/singleton_component.h"

#include <string>
#include <vector>

// Scene services the framework declares for later use and the game leaves
// empty: asset streaming and local notifications.
class AddressableManager : public SingletonComponent<AddressableManager> {};

class MobileNotificationManager : public engine::Behaviour {};

class MobileNotificationManagerIOS : public engine::Behaviour {};

// One local notification of a day's schedule.
struct NotificationContent {
    std::string title;
    std::string text;
    std::string largeIcon;
    std::string smallIcon;
    double pushTime = 0.0;
};

struct NotificationDay {
    int day = 0;
    std::vector<NotificationContent> NotificationContents;
};

struct MobileNotificationConfig {
    std::vector<NotificationDay> notificationDays;
};
