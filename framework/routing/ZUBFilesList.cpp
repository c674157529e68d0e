#include "framework/routing/ZUBFilesList.h"

#include <algorithm>

#include "framework/utils/ZUBUtils.h"

namespace {

// A level or settings file is fetched on every visit, so it is queued even when a copy is local.
bool isXmlName(std::string_view name) {
    return name.size() > 4 && name.ends_with(".xml");
}

}  // namespace

ZUBFilesList* ZUBFilesList::SharedZUBFilesList() {
    static ZUBFilesList list;
    return &list;
}

bool ZUBFilesList::addFile(std::string_view name) {
    if (name.empty()) return false;
    if (std::find(files_.begin(), files_.end(), name) != files_.end()) return false;
    if (!isXmlName(name) && ZUBUtils::getFilePathLocal(name)) return false;
    files_.emplace_back(name);
    return true;
}
