/*
 * Finds, reads and changes files, with different rules for the two directions. A relative name is
 * looked up in the resource folders when read, but placed under the writable folder when written,
 * removed or renamed. Changes are checked against the resource folders first, by comparing paths
 * both as written and with links followed. The mutex guards only the two path settings; their
 * getters return copies, so no lock is held during disk work. Failures are reported by return
 * value, many of them with a log line.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty path stays empty; adding a slash would turn it into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

// Components of a path without the empty ones that a trailing '/' leaves.
std::vector<fs::path> components(const fs::path& path) {
    std::vector<fs::path> parts;
    for (const auto& part : path)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Compares whole components, not characters, so "/data/res" doesn't hold "/data/resources/a". A
// folder counts as starting with itself.
bool startsWith(const fs::path& folder, const fs::path& path) {
    auto folderParts = components(folder);
    auto pathParts = components(path);
    if (folderParts.size() > pathParts.size()) return false;
    return std::equal(folderParts.begin(), folderParts.end(), pathParts.begin());
}

// Writes every byte, retrying after interruptions and short writes.
bool writeAll(int descriptor, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A rename is only durable once the folder that holds the new name is flushed as well.
void syncFolder(const fs::path& folder) {
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened by now, so failing to flush is not reported as a failed
    // write.
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setWritablePath(std::string path) {
    path = withSlash(std::move(path));
    std::error_code error;
    // The folder is made before the lock is taken, so readers of the path don't wait for the disk.
    if (!path.empty()) fs::create_directories(path, error);
    if (error) logError("files: cannot create the writable folder {}: {}", path, error.message());
    std::lock_guard lock(mutex_);
    writablePath_ = std::move(path);
}

std::string FileUtils::writablePath() const {
    std::lock_guard lock(mutex_);
    return writablePath_;
}

void FileUtils::setResourceFolders(std::vector<std::string> folders) {
    for (auto& folder : folders) folder = withSlash(std::move(folder));
    std::erase_if(folders, [](const std::string& folder) { return folder.empty(); });
    std::lock_guard lock(mutex_);
    resourceFolders_ = std::move(folders);
}

std::vector<std::string> FileUtils::resourceFolders() const {
    std::lock_guard lock(mutex_);
    return resourceFolders_;
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty() || isAbsolute(name)) return std::string(name);
    // The first folder that has the name wins, so the order given to setResourceFolders decides
    // which of two equal names is read. Folders match as well as files.
    for (const auto& folder : resourceFolders()) {
        std::string candidate = folder + std::string(name);
        std::error_code error;
        if (fs::exists(candidate, error)) return candidate;
    }
    // A name found nowhere comes back unchanged, and the system then resolves it against the
    // working directory.
    return std::string(name);
}

bool FileUtils::isFileExist(std::string_view path) const {
    if (path.empty()) return false;
    std::error_code error;
    return fs::is_regular_file(fullPathForFilename(path), error);
}

bool FileUtils::isDirectoryExist(std::string_view path) const {
    if (path.empty()) return false;
    std::error_code error;
    return fs::is_directory(fullPathForFilename(path), error);
}

std::int64_t FileUtils::fileSize(std::string_view path) const {
    // Missing files and folders both give -1, which keeps them apart from an empty file's 0.
    if (!isFileExist(path)) return -1;
    std::error_code error;
    auto size = fs::file_size(fullPathForFilename(path), error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

std::optional<std::vector<std::uint8_t>> FileUtils::getFileData(std::string_view path, std::size_t limit) const {
    std::string full = fullPathForFilename(path);
    std::error_code error;
    auto status = fs::status(full, error);
    if (error || !fs::exists(status)) {
        logWarning("files: {} is missing", path);
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        logWarning("files: {} is not a file", path);
        return std::nullopt;
    }
    std::ifstream stream(full, std::ios::binary);
    if (!stream) {
        logWarning("files: cannot open {}", path);
        return std::nullopt;
    }
    // Read up to one byte past the limit rather than trusting the size, which may change while we read.
    std::vector<std::uint8_t> bytes;
    auto expected = fs::file_size(full, error);
    // A file known to be too large is refused before memory is set aside for it. One of exactly
    // the limit passes.
    if (!error && expected > limit) {
        logWarning("files: {} is {} bytes, above the limit of {}", path, expected, limit);
        return std::nullopt;
    }
    bytes.resize(error ? 0 : static_cast<std::size_t>(expected));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Cut to what was really read, in case the file shrank after its size was taken.
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    char chunk[4096];
    // Picks up what was added after the size was taken, or the whole file if the size could not be
    // had. With a limit of 10, a file that grew from 6 to 9 bytes is returned whole, while one
    // that grew to 16 is refused below.
    while (stream && bytes.size() <= limit) {
        stream.read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + stream.gcount());
    }
    if (bytes.size() > limit) {
        logWarning("files: {} grew above the limit of {} bytes", path, limit);
        return std::nullopt;
    }
    // Reaching the end of the file sets the eof and fail bits, not the bad bit, so only a real
    // read error lands here.
    if (stream.bad()) {
        logWarning("files: cannot read {}", path);
        return std::nullopt;
    }
    return bytes;
}

std::string FileUtils::getStringFromFile(std::string_view path) const {
    auto bytes = getFileData(path);
    // A file that can't be read and an empty one both give an empty string; use getFileData to
    // tell them apart.
    if (!bytes) return {};
    return std::string(bytes->begin(), bytes->end());
}

std::string FileUtils::writeTarget(std::string_view path) const {
    // An empty path stays empty so that callers can refuse it; joined to the prefix it would name
    // the writable folder itself.
    if (path.empty() || isAbsolute(path)) return std::string(path);
    return writablePath() + std::string(path);
}

bool FileUtils::refusedAsResource(const std::string& path, std::string_view what) const {
    for (const auto& folder : resourceFolders()) {
        // Uses the looser test, so a link that leads into a resource folder is refused too. `what`
        // is the verb for the log line.
        if (reaches(folder, path)) {
            logError("files: refused to {} {}: bundled resources are read-only", what, path);
            return true;
        }
    }
    return false;
}

bool FileUtils::writeFileAtomically(std::string_view path, std::span<const std::uint8_t> bytes) const {
    std::string target = writeTarget(path);
    if (target.empty()) {
        logError("files: cannot write a file without a name");
        return false;
    }
    if (refusedAsResource(target, "write")) return false;
    std::error_code error;
    if (fs::is_directory(target, error)) {
        logError("files: cannot write {}: it is a folder", target);
        return false;
    }
    fs::path folder = fs::path(target).parent_path();
    // The temporary file sits beside the target because a rename can't cross file systems. mkstemp
    // fills in the X's in place, so `temporary` then holds the real name. The parent folder must
    // exist already; it isn't created here.
    std::string temporary = target + ".tmp-XXXXXX";
    int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        logError("files: cannot write {}: {}", target, std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private; saved files get the usual permissions.
    ::fchmod(descriptor, 0644);
    // The data is flushed before the rename, so the target's name doesn't come to stand for
    // contents that haven't reached the disk. Until the rename, readers still get the old file.
    bool written = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    int savedErrno = errno;
    // close stands first so that it runs even after a failed write; the other way round, && would
    // skip it and leak the descriptor.
    written = ::close(descriptor) == 0 && written;
    if (written && ::rename(temporary.c_str(), target.c_str()) == 0) {
        syncFolder(folder.empty() ? fs::path(".") : folder);
        return true;
    }
    // Here the rename was what failed. Its errno is taken before unlink can overwrite it.
    if (written) savedErrno = errno;
    ::unlink(temporary.c_str());
    logError("files: cannot write {}: {}", target, std::strerror(savedErrno));
    return false;
}

bool FileUtils::writeFileAtomically(std::string_view path, std::string_view text) const {
    return writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FileUtils::createDirectories(std::string_view path) const {
    std::string target = writeTarget(path);
    if (target.empty()) return false;
    std::error_code error;
    // Comes before the resource check, so asking for a folder that exists succeeds even among the
    // resources, as nothing changes.
    if (fs::is_directory(target, error)) return true;
    if (refusedAsResource(target, "create")) return false;
    fs::create_directories(target, error);
    if (error || !fs::is_directory(target)) {
        logError("files: cannot create the folder {}: {}", target, error ? error.message() : "a file has its name");
        return false;
    }
    return true;
}

bool FileUtils::removeFile(std::string_view path) const {
    std::string target = writeTarget(path);
    std::error_code error;
    // Looks at a link itself rather than what it points to, so a link whose target is gone can
    // still be removed.
    auto status = fs::symlink_status(target, error);
    if (target.empty() || error || !fs::exists(status)) return false;
    if (fs::is_directory(status)) {
        logError("files: refused to remove {} as a file: it is a folder", target);
        return false;
    }
    if (refusedAsResource(target, "remove")) return false;
    if (!fs::remove(target, error)) {
        logError("files: cannot remove {}: {}", target, error.message());
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(std::string_view path) const {
    std::string target = writeTarget(path);
    std::error_code error;
    auto status = fs::symlink_status(target, error);
    if (target.empty()) return false;
    // Unlike removeFile, a folder that isn't there counts as success, since the wanted state
    // already holds.
    if (error || !fs::exists(status)) return true;
    if (!fs::is_directory(status)) {
        logError("files: refused to remove {} as a folder: it is not one", target);
        return false;
    }
    // Normalizing catches other spellings of the root, such as "/tmp/..".
    if (fs::path(target).lexically_normal() == fs::path("/")) {
        logError("files: refused to remove the root folder");
        return false;
    }
    if (refusedAsResource(target, "remove")) return false;
    // A resource folder inside the one that goes would go with it.
    for (const auto& folder : resourceFolders()) {
        // The arguments are swapped compared with refusedAsResource: this asks whether a resource
        // folder lies below the target. Removing "/app" is refused when "/app/res/" is a resource
        // folder.
        if (reaches(target, folder)) {
            logError("files: refused to remove {}: it holds bundled resources", target);
            return false;
        }
    }
    // Not atomic: after an error, part of the contents may already be gone.
    fs::remove_all(target, error);
    if (error) {
        logError("files: cannot remove the folder {}: {}", target, error.message());
        return false;
    }
    return true;
}

bool FileUtils::renameFile(std::string_view from, std::string_view to) const {
    std::string source = writeTarget(from), target = writeTarget(to);
    if (source.empty() || target.empty()) return false;
    // Both ends are checked, since a move takes the source away and replaces a file that already
    // has the target's name.
    if (refusedAsResource(source, "move") || refusedAsResource(target, "replace")) return false;
    std::error_code error;
    fs::rename(source, target, error);
    if (error) {
        logError("files: cannot rename {} to {}: {}", source, target, error.message());
        return false;
    }
    return true;
}

std::vector<std::string> FileUtils::listFolder(std::string_view path) const {
    std::vector<std::string> names;
    std::error_code error;
    // The folder is found as for reading, through the resource folders. An error ends the loop, so
    // a missing folder gives an empty list.
    for (fs::directory_iterator entry(fullPathForFilename(path), error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
// Both spellings of a folder and a path: as written (made absolute, "." and ".." removed), and with links followed.
struct Spellings {
    fs::path lexicalFolder, lexicalPath, realFolder, realPath;
};

std::optional<Spellings> spellings(std::string_view folder, std::string_view path) {
    if (folder.empty() || path.empty()) return std::nullopt;
    std::error_code error;
    Spellings result;
    fs::path folderPath = fs::absolute(fs::path(folder), error);
    if (error) return std::nullopt;
    fs::path fullPath = fs::absolute(fs::path(path), error);
    if (error) return std::nullopt;
    result.lexicalFolder = folderPath.lexically_normal();
    result.lexicalPath = fullPath.lexically_normal();
    // weakly_canonical follows links in the part of the path that exists and normalizes the rest,
    // so a file that is yet to be created can be compared too.
    result.realFolder = fs::weakly_canonical(folderPath, error);
    if (error) return std::nullopt;
    result.realPath = fs::weakly_canonical(fullPath, error);
    if (error) return std::nullopt;
    return result;
}
}  // namespace

// The strict test, for allowing something: both spellings must agree. If "/data/link" points to
// "/app/res", then "/data/link/x" is not inside "/data", although it reads that way. Paths that
// can't be resolved give false.
bool FileUtils::isInside(std::string_view folder, std::string_view path) {
    auto both = spellings(folder, path);
    return both && startsWith(both->lexicalFolder, both->lexicalPath) && startsWith(both->realFolder, both->realPath);
}

// The wide test, for refusing something: one spelling is enough. With the same link,
// "/data/link/x" reaches "/app/res" through its real path.
bool FileUtils::reaches(std::string_view folder, std::string_view path) {
    auto both = spellings(folder, path);
    return both && (startsWith(both->lexicalFolder, both->lexicalPath) || startsWith(both->realFolder, both->realPath));
}

}  // namespace engine
