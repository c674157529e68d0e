#pragma once
// The reminders that the app leaves with the device when it is closed: at given hours after leaving, a message
// picked at random from the settings, or a clue built from the current quiz answer once the reminder is far enough
// away. This platform has no local notifications, so the plan is made and handing it over does nothing.
#include <string>
#include <vector>

#include "engine/core/Object.h"

class ZUBNotificationManager : public engine::Object {
public:
    struct Reminder {
        int hours;
        std::string message, sound, action;
        bool operator==(const Reminder&) const = default;
    };

    friend ZUBNotificationManager* SharedZUBNotificationManager();

    // The reminders that scheduleAlerts() hands over, in the order of their hours.
    std::vector<Reminder> planAlerts() const;
    void scheduleAlerts();
    // Hands one reminder to the platform; there is none here.
    void scheduleAlert(int hours, const std::string& message, const std::string& soundFile, const std::string& action);
    void cancelAllLocalNotifications();

    // The quiz's current answer, for clues; stored without a flush.
    void setAnswer(const std::string& answer);
    std::string getAnswer() const;

private:
    ZUBNotificationManager() = default;
};

ZUBNotificationManager* SharedZUBNotificationManager();
