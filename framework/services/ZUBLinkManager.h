#pragma once
// Opens a web link in the system's browser, through the host.
#include <string>

#include "engine/core/Object.h"

class ZUBLinkManager : public engine::Object {
public:
    friend ZUBLinkManager* SharedZUBLinkManager();
    // Always true: whether the host could open it is its own affair.
    bool openURL(const std::string& url);

private:
    ZUBLinkManager() = default;
};

ZUBLinkManager* SharedZUBLinkManager();
