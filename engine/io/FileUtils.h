#pragma once
// Files and folders as the engine sees them: one writable folder that the host names at start, and an ordered list
// of read-only resource folders (the app's bundled assets, then the common assets) that relative names are looked
// up in. Bundled resources are read-only: every write, removal or rename that would touch one is refused.
//
// Relative names: reads look them up in the resource folders; writes put them inside the writable folder.
// Any thread may call these; the folder settings are guarded.
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    // Larger files are refused by getFileData unless the caller asks for more.
    static constexpr std::size_t kDefaultReadLimit = 64u << 20;

    static FileUtils& shared();

    // The folder for saved and downloaded files; it is created when missing. Always ends in '/'.
    void setWritablePath(std::string path);
    std::string writablePath() const;

    // Earlier folders win. Each ends in '/'.
    void setResourceFolders(std::vector<std::string> folders);
    std::vector<std::string> resourceFolders() const;

    // An absolute path as it is; otherwise the first resource folder holding the name; else the name unchanged.
    std::string fullPathForFilename(std::string_view name) const;

    // A folder is never a file, and a file is never a folder. Relative names go through fullPathForFilename.
    bool isFileExist(std::string_view path) const;
    bool isDirectoryExist(std::string_view path) const;
    // The size in bytes, or -1 when it is not a readable file.
    std::int64_t fileSize(std::string_view path) const;

    // The whole file, or nothing (and one log line) when it is missing, a folder, unreadable or above `limit`.
    std::optional<std::vector<std::uint8_t>> getFileData(std::string_view path,
                                                         std::size_t limit = kDefaultReadLimit) const;
    // The file as text; empty when getFileData gives nothing.
    std::string getStringFromFile(std::string_view path) const;

    // Writes a temporary file beside the target, flushes it to the disk and renames it over the target, so a
    // reader sees the old file whole or the new one whole. False and one log line on failure; the old file stays.
    bool writeFileAtomically(std::string_view path, std::span<const std::uint8_t> bytes) const;
    bool writeFileAtomically(std::string_view path, std::string_view text) const;

    // True when the folder exists afterwards.
    bool createDirectories(std::string_view path) const;
    // True when a file was removed. A missing file is false without a log line; a folder is refused.
    bool removeFile(std::string_view path) const;
    // Removes a folder and everything in it. True when it is gone afterwards (or was never there).
    bool removeDirectory(std::string_view path) const;
    // Replaces `to` when it is a file. False and one log line on failure.
    bool renameFile(std::string_view from, std::string_view to) const;
    // The names (not paths) in a folder, sorted; empty when it is not a folder.
    std::vector<std::string> listFolder(std::string_view path) const;

    // Whether `path` is `folder` or lies below it, both by its spelling (after removing "." and "..") and after
    // following links, so neither "a/../../b" nor a link out of the folder passes.
    static bool isInside(std::string_view folder, std::string_view path);

private:
    FileUtils() = default;
    // Whether the path lies in the folder by either spelling; what the read-only rule must catch.
    static bool reaches(std::string_view folder, std::string_view path);
    // Absolute path of a name that is written: relative names land in the writable folder.
    std::string writeTarget(std::string_view path) const;
    // True (with a log line naming `what`) when the path lies in a resource folder.
    bool refusedAsResource(const std::string& path, std::string_view what) const;

    mutable std::mutex mutex_;
    std::string writablePath_;
    std::vector<std::string> resourceFolders_;
};

}  // namespace engine
