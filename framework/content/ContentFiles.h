#pragma once
// Where the active configuration's files are found and kept. File names come from settings and level files,
// which a server supplies, so every name is checked before it reaches the disk: an empty name, an absolute one,
// one with a ".." part, one too long or too deep, and one that a link leads out of the configuration's folder
// are all refused with a log line and count as missing. Bundled resources are never changed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework::content {

// Paths and URLs stay below this many bytes, and a path has at most this many parts.
inline constexpr std::size_t kMaxPathBytes = 1023;
inline constexpr std::size_t kMaxPathParts = 19;

// The name as a safe relative name, or nothing (with a log line).
std::optional<std::string> checkedName(std::string_view name);
// Whether the configuration name can name a folder: one part, not "." or "..". Logs when it can't.
bool isUsableConfigurationName(std::string_view configuration);

// The writable path, the configuration name and "/"; nothing when the configuration name is unusable.
std::optional<std::string> writableFolder();
// The writable folder followed by the name; nothing when either is refused.
std::optional<std::string> writablePathFor(std::string_view name);

// The relative resource name of the file: the configuration's own copy ("<configuration>/<name>") first, then
// the shared one; nothing when neither is a file in a resource folder.
std::optional<std::string> resourceNameFor(std::string_view name);
// The resource name, else the absolute path of a non-empty writable copy, else nothing.
std::optional<std::string> localPath(std::string_view name);

// The folders that the writable copy of the name needs. False when the name is refused or a folder can't be made.
bool createFoldersFor(std::string_view name);
// Removes the writable copy. True when there was none or it is gone; false for a bundled copy, which stays.
bool deleteLocal(std::string_view name);
// Moves the local copy of `from` to the writable path of `to`. True when there was none or it moved.
bool renameLocal(std::string_view from, std::string_view to);
// Copies a bundled file to the writable path of `to`. False when the source is not bundled or the copy failed.
bool copyFromResources(std::string_view source, std::string_view to);
// Removes the configuration's writable folder with everything in it.
bool deleteConfigurationFolder();

// The size of a file, or -1 when it can't be opened.
std::int64_t fileSize(const std::string& path);
// One folder with every permission; true when it was made or already exists.
bool createDirectory(const std::string& path);

}  // namespace framework::content
