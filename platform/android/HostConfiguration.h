#pragma once
// What the host tells the library before the surface exists: where content comes from, where saved data goes,
// which folders hold the bundled resources. Any thread may read it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class HostConfiguration {
public:
    // The base address of the content server, ending in "/Partners/"; empty for the library's default.
    static std::string server();
    // The app's name on that server.
    static std::string app();
    // The folder for saved data.
    static std::string writable();
    // Folders of bundled resources, the first one on top.
    static std::vector<std::string> resources();
    // Any key, for those that later code reads itself.
    static std::optional<std::string> value(std::string_view key);

    static void set(std::string_view key, std::string_view value);
};

}  // namespace platform
