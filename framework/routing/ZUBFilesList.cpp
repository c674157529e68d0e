#include "framework/routing/ZUBFilesList.h"

#include <algorithm>

#include "framework/content/ContentFiles.h"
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
    // A name that would leave the configuration's folder can never be fetched: queued, it would hold the loading
    // screen on its retry button for good. checkedName says why in the log.
    if (!framework::content::checkedName(name)) return false;
    if (std::find(files_.begin(), files_.end(), name) != files_.end()) return false;
    if (!isXmlName(name) && ZUBUtils::getFilePathLocal(name)) return false;
    files_.emplace_back(name);
    return true;
}
