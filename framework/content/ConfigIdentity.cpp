/*
 * Keeps a stack of entered sub-app identities and answers with its top, or with the build's own
 * names while it is empty. Pushes and pops have to pair up.
 */
#include "framework/content/ConfigIdentity.h"

#include <vector>

#include "framework/app/GameApplication.h"

namespace framework::content {

namespace {
// Two parallel lists, as entered; render thread only.
std::vector<std::string>& forcedUsers() {
    static std::vector<std::string> users;
    return users;
}
std::vector<std::string>& forcedApps() {
    static std::vector<std::string> apps;
    return apps;
}
}  // namespace

// Both lists grow by one even for an empty name, so their last entries stay a pair; an empty app
// name then counts as active.
void pushForcedConfig(std::string user, std::string app) {
    forcedUsers().push_back(std::move(user));
    forcedApps().push_back(std::move(app));
}

void popForcedConfig() {
    if (!forcedUsers().empty()) forcedUsers().pop_back();
    if (!forcedApps().empty()) forcedApps().pop_back();
}

std::string configUserName() {
    return forcedUsers().empty() ? rootUserName() : forcedUsers().back();
}

std::string configAppName() {
    return forcedApps().empty() ? rootAppName() : forcedApps().back();
}

std::string rootUserName() {
    return ZUBAppConfig::getUserName();
}

std::string rootAppName() {
    return ZUBAppConfig::getAppName();
}

}  // namespace framework::content
