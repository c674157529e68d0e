#pragma once
// Which app configuration is active: the build's own, or the sub-app that was entered last. Its app name names
// the configuration's writable folder and, on the server, the folder its files come from.
#include <string>

namespace framework::content {

// Entering a sub-app pushes its user and app names; leaving pops them.
void pushForcedConfig(std::string user, std::string app);
// Each list loses its last entry only when it has one, so a stray pop leaves the root configuration active.
void popForcedConfig();
std::string configUserName();
std::string configAppName();

// The build's own names, whatever is forced.
std::string rootUserName();
std::string rootAppName();

}  // namespace framework::content
