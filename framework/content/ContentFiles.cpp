/*
 * Turns names from content into paths and does the file work on them. A name passes checkedName,
 * is looked up among the bundled resources, and after that in the configuration's writable folder.
 * That folder is worked out anew on each call from configAppName, so entering or leaving a sub-app
 * redirects later calls at once. Deleting and renaming ask the resources first and refuse when a
 * bundled file answers, while fileSize and createDirectory take finished paths instead of names.
 */
#include "framework/content/ContentFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "framework/content/ConfigIdentity.h"

namespace framework::content {

namespace fs = std::filesystem;

namespace {

engine::FileUtils& files() {
    return engine::FileUtils::shared();
}

// Splits at "/", keeping empty parts so that the caller sees doubled and trailing slashes.
std::vector<std::string_view> parts(std::string_view name) {
    // "a//b/" gives "a", "", "b" and "". Even an empty name gives one empty part, so the result
    // always has a last element.
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (true) {
        std::size_t end = name.find('/', start);
        result.push_back(name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return result;
}

// With an error code passed in, a missing or unreadable path counts as no file instead of
// throwing.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Looks at the entry itself without following it, so a link whose target is gone still counts as
// existing.
bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The full path of the bundled file, by the same rule as resourceNameFor.
std::optional<std::string> resourcePathFor(std::string_view name) {
    auto checked = checkedName(name);
    if (!checked) return std::nullopt;
    std::vector<std::string> candidates;
    std::string configuration = configAppName();
    // An unusable configuration name costs only the configuration's own candidate; the shared file
    // can still be found.
    if (isUsableConfigurationName(configuration)) candidates.push_back(configuration + "/" + *checked);
    candidates.push_back(*checked);
    auto folders = files().resourceFolders();
    // All folders are tried for the configuration's own copy before the shared one, so its copy in
    // the last folder wins over a shared file in the first.
    for (const auto& candidate : candidates) {
        for (const auto& folder : folders) {
            std::string full = folder + candidate;
            // A link inside a resource folder may lead anywhere; only what really lies inside counts.
            if (isRegularFile(full) && engine::FileUtils::isInside(folder, full)) return full;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> checkedName(std::string_view name) {
    if (name.empty()) {
        engine::logWarning("content: a file without a name counts as missing");
        return std::nullopt;
    }
    // The first test that matches gives the reason. Only a whole part of ".." is refused, so
    // "a..b.png" passes. With the limit of 19, a name of 18 parts passes and one of 19 does not.
    const char* reason = nullptr;
    auto pieces = parts(name);
    if (name.size() > kMaxPathBytes)
        reason = "it is too long";
    else if (name.find('\0') != std::string_view::npos)
        reason = "it holds a zero byte";
    else if (name.front() == '/')
        reason = "it is absolute";
    else if (std::any_of(pieces.begin(), pieces.end(), [](std::string_view part) { return part == ".."; }))
        reason = "it climbs out of its folder";
    else if (pieces.size() + 1 > kMaxPathParts)  // the configuration's folder is one more part
        reason = "it is too deep";
    else if (pieces.back().empty())
        reason = "it names a folder";
    if (reason) {
        engine::logWarning("content: refused the file name \"{}\": {}",
                           name.substr(0, std::min<std::size_t>(name.size(), 200)), reason);
        return std::nullopt;
    }
    return std::string(name);
}

bool isUsableConfigurationName(std::string_view configuration) {
    // The set of forbidden characters below is given its length of 2 by hand, as a view made from
    // the literal alone would end before the zero byte.
    const char* reason = nullptr;
    if (configuration.empty())
        reason = "it is empty";
    else if (configuration.size() > 255)
        reason = "it is too long";
    else if (configuration == "." || configuration == "..")
        reason = "it names no folder of its own";
    else if (configuration.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        reason = "it holds a slash or a zero byte";
    if (reason) {
        engine::logWarning("content: refused the configuration name \"{}\": {}",
                           configuration.substr(0, std::min<std::size_t>(configuration.size(), 200)), reason);
        return false;
    }
    return true;
}

std::optional<std::string> writableFolder() {
    std::string configuration = configAppName();
    if (!isUsableConfigurationName(configuration)) return std::nullopt;
    std::string root = files().writablePath();
    if (root.empty()) {
        engine::logWarning("content: there is no writable folder");
        return std::nullopt;
    }
    // The root is joined as it stands, so it has to end in a slash already.
    std::string folder = root + configuration + "/";
    if (!engine::FileUtils::isInside(root, folder)) {
        engine::logWarning("content: refused the configuration folder {}: a link leads out of {}", folder, root);
        return std::nullopt;
    }
    return folder;
}

std::optional<std::string> writablePathFor(std::string_view name) {
    auto checked = checkedName(name);
    if (!checked) return std::nullopt;
    auto folder = writableFolder();
    if (!folder) return std::nullopt;
    std::string path = *folder + *checked;
    // checkedName measured the name alone: a folder of 100 bytes and a name of 1000 both fit, but
    // together they pass the limit of 1023.
    if (path.size() > kMaxPathBytes) {
        engine::logWarning("content: refused the file name \"{}\": its path is too long", *checked);
        return std::nullopt;
    }
    if (!engine::FileUtils::isInside(*folder, path)) {
        engine::logWarning("content: refused the file name \"{}\": a link leads out of {}", *checked, *folder);
        return std::nullopt;
    }
    return path;
}

// The configuration's folder stays in the result: with the resource folder "res/", the file
// "res/app/a.png" comes back as "app/a.png".
std::optional<std::string> resourceNameFor(std::string_view name) {
    auto full = resourcePathFor(name);
    if (!full) return std::nullopt;
    // The loaders take relative names; hand back the part below the folder that holds it.
    for (const auto& folder : files().resourceFolders())
        if (full->starts_with(folder)) return full->substr(folder.size());
    return std::nullopt;
}

std::optional<std::string> localPath(std::string_view name) {
    // A bundled file hides a writable copy of the same name. Callers get a relative name from here
    // and a full path from the writable folder.
    if (auto resource = resourceNameFor(name)) return resource;
    auto path = writablePathFor(name);
    // An empty copy is what an interrupted write leaves behind: it counts as missing.
    if (path && isRegularFile(*path) && files().fileSize(*path) > 0) return path;
    return std::nullopt;
}

bool createFoldersFor(std::string_view name) {
    auto path = writablePathFor(name);
    if (!path) return false;
    // The last part is the file itself and is left off: for "a/b/c.png" the folders go down to
    // "a/b".
    return files().createDirectories(fs::path(*path).parent_path().string());
}

bool deleteLocal(std::string_view name) {
    // Asked before the writable path, so a writable copy under a bundled name is left alone as
    // well.
    if (resourceNameFor(name)) {
        engine::logWarning("content: kept the bundled copy of {}: bundled files are never removed", name);
        return false;
    }
    auto path = writablePathFor(name);
    if (!path) return false;
    if (!exists(*path)) return true;
    return files().removeFile(*path);
}

bool renameLocal(std::string_view from, std::string_view to) {
    if (resourceNameFor(from)) {
        engine::logWarning("content: kept the bundled copy of {}: bundled files are never moved", from);
        return false;
    }
    auto source = writablePathFor(from);
    auto target = writablePathFor(to);
    // Both names are settled before the disk is touched, so a refused target leaves the source
    // where it was.
    if (!source || !target) return false;
    // A missing source counts as done before any folder is made for the target.
    if (!exists(*source)) return true;
    if (!createFoldersFor(to)) return false;
    return files().renameFile(*source, *target);
}

bool copyFromResources(std::string_view source, std::string_view to) {
    auto full = resourcePathFor(source);
    // The source is looked up first, so a missing one leaves no empty folders behind.
    if (!full) {
        engine::logWarning("content: cannot copy {}: it is not among the app's resources", source);
        return false;
    }
    auto target = writablePathFor(to);
    if (!target || !createFoldersFor(to)) return false;
    auto bytes = files().getFileData(*full);
    if (!bytes) return false;
    return files().writeFileAtomically(*target, std::span<const std::uint8_t>(*bytes));
}

bool deleteConfigurationFolder() {
    // An empty configuration name would turn this path into the writable root itself;
    // writableFolder refuses such a name, and nothing is removed.
    auto folder = writableFolder();
    if (!folder) return false;
    if (files().removeDirectory(*folder)) return true;
    engine::logError("Couldn't open directory {}", *folder);
    return false;
}

std::int64_t fileSize(const std::string& path) {
    return files().fileSize(path);
}

// Makes one level only, so the parent folder has to exist.
bool createDirectory(const std::string& path) {
    if (path.empty()) return false;
    // Every permission, as the folder is shared with the host's own tools; the mask is restored at once.
    mode_t previous = ::umask(0);
    int result = ::mkdir(path.c_str(), 0777);
    // Kept at once, before another call can overwrite errno.
    int error = errno;
    ::umask(previous);
    if (result == 0) return true;
    std::error_code status;
    // mkdir reports EEXIST for a plain file of that name too, so only a real directory counts as
    // success.
    if (error == EEXIST && fs::is_directory(path, status)) return true;
    engine::logWarning("content: cannot create the folder {}", path);
    return false;
}

}  // namespace framework::content
