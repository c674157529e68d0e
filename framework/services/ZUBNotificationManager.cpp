/*
 * Builds a list of reminders from numbered settings and walks it to schedule each one, which does
 * nothing here. Hours and messages are read first, the messages being split into plain ones and
 * clues; then each hour picks from one of the two lists. The quiz answer, kept in user data,
 * decides with the hour which list that is. Picks are random, so two plans from the same settings
 * can differ.
 */
#include "framework/services/ZUBNotificationManager.h"

#include <cstdlib>

#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"

namespace {

constexpr const char* kAnswerKey = "QVLANSWER";
// Any message with this sign counts as a clue, whether or not it holds one of the placeholders
// replaced below.
constexpr const char* kClueMark = "@";
constexpr const char* kOpenApp = "Open App";

// A random pick from a list of `size`, as the draws of the ads make it.
std::size_t pick(std::size_t size) {
    const double figure = static_cast<double>(lrand48() % 1000) / 1000;
    // The figure stays below 1, so the index stays below the size: for 3 entries, 0.999 gives
    // 2.997 and so 2. An empty list also gives 0, so callers must rule it out first.
    return static_cast<std::size_t>(figure * static_cast<double>(size));
}

// The answer's first letter whole, so that a clue in a non-Latin script never ends in half a character.
std::string firstCharacter(const std::string& text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte of a UTF-8 character tells its length: 0xC3, which starts "é", gives 2 bytes,
    // and plain ASCII gives 1.
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    return text.substr(0, length);
}

}  // namespace

ZUBNotificationManager* SharedZUBNotificationManager() {
    static ZUBNotificationManager* instance = new ZUBNotificationManager();
    return instance;
}

std::vector<ZUBNotificationManager::Reminder> ZUBNotificationManager::planAlerts() const {
    std::vector<Reminder> plan;
    if (!ZUBSettings::rootBoolForKey("NOTIFICATIONS_ACTIVE", false)) return plan;
    std::vector<int> hours;
    for (int i = 1;; ++i) {
        const int h = ZUBSettings::rootIntegerForKey(framework::fillPattern("NOTIFICATION_HOURS%d", i), 0);
        // A missing key also reads as 0, so the numbering must have no gaps: with 1, 2 and 4 set,
        // the fourth is never reached. The messages below end the same way, at the first empty
        // one.
        if (h == 0) break;
        hours.push_back(h);
    }
    if (hours.empty()) return plan;

    std::vector<std::string> plain, clues;
    for (int i = 1;; ++i) {
        std::string message = ZUBSettings::rootValueForKey(framework::fillPattern("NOTIFICATION_MESSAGE%d", i));
        if (message.empty()) break;
        (message.find(kClueMark) != std::string::npos ? clues : plain).push_back(std::move(message));
    }

    const std::string answer = getAnswer();
    const float clueMinimum = ZUBSettings::rootFloatForKey("NOTIFICATION_WITH_CLUES_MIN_HOURS", 0);
    const std::string sound = ZUBSettings::rootValueForKey("NOTIFICATION_SOUND_FILENAME");
    for (int h : hours) {
        // A minimum of 0, or none set, turns clues off. With a minimum of 48 and an answer stored,
        // a reminder at 24 hours is plain and one at 48 is a clue.
        const bool clue = !answer.empty() && clueMinimum != 0 && static_cast<float>(h) >= clueMinimum;
        const auto& list = clue ? clues : plain;
        // A reminder whose kind of message is missing is left out.
        if (list.empty()) continue;
        std::string message = list[pick(list.size())];
        if (clue) {
            message = ZUBUtils::replaceString(message, "@ANSWER@", answer);
            message = ZUBUtils::replaceString(message, "@ANSWER_FIRST_CHARACTER@", firstCharacter(answer));
        }
        plan.push_back({h, std::move(message), sound, kOpenApp});
    }
    return plan;
}

void ZUBNotificationManager::scheduleAlerts() {
    for (const Reminder& reminder : planAlerts())
        scheduleAlert(reminder.hours, reminder.message, reminder.sound, reminder.action);
}

void ZUBNotificationManager::scheduleAlert(int, const std::string&, const std::string&, const std::string&) {}

void ZUBNotificationManager::cancelAllLocalNotifications() {}

void ZUBNotificationManager::setAnswer(const std::string& answer) {
    ZUBUserData::sharedZUBUserData()->setStringForKey(kAnswerKey, answer);
}

std::string ZUBNotificationManager::getAnswer() const {
    return ZUBUserData::sharedZUBUserData()->getStringForKey(kAnswerKey);
}
