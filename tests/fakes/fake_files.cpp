/*
 * Keeps a folder tree in memory as normalized paths: files with their bytes, directories, and
 * other entries. The direct operations check the path and any injected fault, then work on these
 * collections. Removals, reads and listings asked for with the "Soon" calls finish at once or,
 * while held, leave a promise in a list until the matching release. Changes to files and other
 * entries also raise a counter for the parent directory, which directoryStamp() reports.
 */
#include "fakes/fake_files.h"

#include <algorithm>

namespace tolmo::test {
namespace {

// "/a/b/" and "/a/b" name the same thing; "/" stays.
std::string norm(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// Expects a normalized absolute path: "/a/b" gives "/a", while "/a" and "/" both give "/".
std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

bool FakeFiles::exists(const std::string& path) const {
    if (!isSafeRelativePath(path)) return false;
    const std::string p = norm(path);
    return files_.count(p) != 0 || dirs_.count(p) != 0 || others_.count(p) != 0;
}

bool FakeFiles::isRegularFile(const std::string& path) const {
    return isSafeRelativePath(path) && files_.count(norm(path)) != 0;
}

bool FakeFiles::isDirectory(const std::string& path) const {
    return isSafeRelativePath(path) && dirs_.count(norm(path)) != 0;
}

Status FakeFiles::createDirectory(const std::string& path) {
    if (!isSafeRelativePath(path)) return fail("unsafe path " + path);
    if (down_) return fail("create directory failed (injected) " + path);
    const std::string p = norm(path);
    // Adds each leading part in turn: "/a/b" inserts "/a", then finds no further slash and inserts
    // "/a/b" whole. Starting at 1 skips the root's slash. Directories that exist already are no
    // error.
    for (std::size_t pos = 1;; ++pos) {
        pos = p.find('/', pos);
        const std::string part = p.substr(0, pos);
        if (files_.count(part) != 0) return fail("not a directory: " + part);
        dirs_.insert(part);
        if (pos == std::string::npos) break;
    }
    return Ok{};
}

std::vector<std::string> FakeFiles::listFiles(const std::string& dir) const {
    std::vector<std::string> names;
    if (!isDirectory(dir)) return names;
    const std::string p = norm(dir);
    // Only direct children are listed, by bare name: in "/a", "/a/x" gives "x" and "/a/b/y" is
    // left out. The map's order keeps the names sorted.
    for (const auto& [path, bytes] : files_)
        if (parentOf(path) == p) names.push_back(path.substr(p == "/" ? 1 : p.size() + 1));
    return names;
}

std::vector<std::string> FakeFiles::listOtherEntries(const std::string& dir) const {
    std::vector<std::string> names;
    if (!isDirectory(dir)) return names;
    const std::string p = norm(dir);
    const auto name = [&p](const std::string& path) { return path.substr(p == "/" ? 1 : p.size() + 1); };
    for (const std::string& other : others_)
        if (parentOf(other) == p) names.push_back(name(other));
    // The root is its own parent here, so without the check against p it would list itself under
    // an empty name.
    for (const std::string& sub : dirs_)
        if (sub != p && parentOf(sub) == p) names.push_back(name(sub));
    // Other entries and directories were added one group after the other, so the joined list needs
    // sorting.
    std::sort(names.begin(), names.end());
    return names;
}

Result<Bytes> FakeFiles::readAll(const std::string& path) const {
    if (!isSafeRelativePath(path)) return fail("unsafe path " + path);
    if (others_.count(norm(path)) != 0) return fail("not a regular file: " + path);
    const auto it = files_.find(norm(path));
    if (it == files_.end()) return fail("no such file " + path);
    return it->second;
}

Status FakeFiles::writeAll(const std::string& path, const Bytes& bytes) {
    // A held removal of this path is completed first, so its waiter is answered before the new
    // file appears.
    finishHeld(norm(path));
    // Counted before any check, so a write that fails still uses up its number.
    const int n = ++writes_;
    if (!isSafeRelativePath(path) || path.back() == '/') return fail("unsafe path " + path);
    // With crashAt_ at 3, writes 1 and 2 can pass. The third sets down_, which also makes later
    // removes, renames and directory changes fail.
    if (crashAt_ > 0 && n >= crashAt_) down_ = true;
    if (down_ || full_ || failingWrites_.count(n) != 0) return fail("write failed (injected) " + path);
    const std::string p = norm(path);
    if (dirs_.count(parentOf(p)) == 0) return fail("no directory for " + path);
    if (dirs_.count(p) != 0) return fail("is a directory: " + path);
    // A written file takes the place of an other entry at the same path, which keeps a path from
    // being in both collections.
    others_.erase(p);
    files_[p] = bytes;
    changed(p);
    return Ok{};
}

Status FakeFiles::remove(const std::string& path) {
    finishHeld(norm(path));
    ++removes_;
    if (!isSafeRelativePath(path)) return fail("unsafe path " + path);
    if (down_) return fail("remove failed (injected) " + path);
    if (files_.erase(norm(path)) == 0 && others_.erase(norm(path)) == 0) return fail("no such file " + path);
    changed(norm(path));
    return Ok{};
}

Status FakeFiles::rename(const std::string& from, const std::string& to) {
    finishHeld(norm(from));
    finishHeld(norm(to));
    if (!isSafeRelativePath(from) || !isSafeRelativePath(to)) return fail("unsafe path " + from + " or " + to);
    if (down_) return fail("rename failed (injected) " + from);
    auto it = files_.find(norm(from));
    if (it == files_.end()) return fail("no such file " + from);
    const std::string target = norm(to);
    // The max keeps the root's slash: "/x" has its last slash at 0 and gives "/", while "/a/x"
    // gives "/a".
    const std::string dir = target.substr(0, std::max<std::size_t>(1, target.rfind('/')));
    if (dirs_.count(dir) == 0) return fail("no directory for " + to);
    // The bytes are taken out and the old entry erased before the target is stored, so renaming a
    // file to its own path keeps it. An existing target file is replaced.
    Bytes bytes = std::move(it->second);
    files_.erase(it);
    files_[target] = std::move(bytes);
    changed(norm(from));
    changed(target);
    return Ok{};
}

Status FakeFiles::removeDirectory(const std::string& dir) {
    if (!isSafeRelativePath(dir)) return fail("unsafe path " + dir);
    if (down_) return fail("remove failed (injected) " + dir);
    const std::string d = norm(dir);
    if (dirs_.count(d) == 0) return fail("no such directory " + dir);
    // The trailing slash keeps siblings apart: "/a/b/" matches "/a/b/x" but not "/a/bc".
    const std::string inside = d + "/";
    for (const auto& [path, bytes] : files_)
        if (path.compare(0, inside.size(), inside) == 0) return fail("directory not empty " + dir);
    for (const std::string& sub : dirs_)
        if (sub.compare(0, inside.size(), inside) == 0) return fail("directory not empty " + dir);
    dirs_.erase(d);
    return Ok{};
}

AsyncResult<Status> FakeFiles::removeSoon(const std::string& path) {
    // Only the removal of an existing file can be held. Everything else goes through remove(),
    // which does its own counting and reports the error.
    if (!holdRemovals_ || !isSafeRelativePath(path) || files_.count(norm(path)) == 0) return readyAsync(remove(path));
    ++removes_;
    // The file and the stamp change now. Only the answer waits, so a listing made meanwhile no
    // longer shows the file.
    files_.erase(norm(path));
    changed(norm(path));
    auto [promise, result] = makeAsync<Status>();
    held_.push_back({norm(path), std::move(promise)});
    return std::move(result);
}

AsyncResult<Status> FakeFiles::writeSoon(const std::string& path, Bytes bytes) {
    return readyAsync(writeAll(path, bytes));
}

void FakeFiles::releaseRemovals() {
    // The list is emptied before any promise is set, so a removal asked for in response is held
    // for the next release.
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (Held& h : held) h.promise.set(Ok{});
}

void FakeFiles::finishHeld(const std::string& path) {
    for (auto it = held_.begin(); it != held_.end();)
        if (it->path == path) {
            AsyncPromise<Status> promise = std::move(it->promise);
            // The entry leaves the list before its promise is set, so heldRemovals() has already
            // dropped when the waiter hears of it.
            it = held_.erase(it);
            promise.set(Ok{});
        } else {
            ++it;
        }
}

void FakeFiles::changed(const std::string& path) {
    // Overwriting a file counts as well. A rename counts once for each path, so one within a
    // single directory adds 2.
    ++stamps_[parentOf(path)];
}

// No value for an unsafe path, -1 when there is no such directory, and 0 for a directory with no
// counted change yet.
std::optional<std::int64_t> FakeFiles::directoryStamp(const std::string& dir) const {
    if (!isSafeRelativePath(dir)) return std::nullopt;
    if (!isDirectory(dir)) return -1;
    const auto it = stamps_.find(norm(dir));
    return it == stamps_.end() ? 0 : it->second;
}

AsyncResult<Result<Bytes>> FakeFiles::readAllSoon(const std::string& path, std::uint64_t maxBytes) {
    // The added slash limits the match to the folder itself: holding "/process" catches
    // "/process/a" but not "/process2/a".
    if (heldFolder_.empty() || path.rfind(heldFolder_ + "/", 0) != 0) return Files::readAllSoon(path, maxBytes);
    auto [promise, result] = makeAsync<Result<Bytes>>();
    heldReads_.push_back({path, maxBytes, std::move(promise)});
    return std::move(result);
}

void FakeFiles::releaseReads() {
    // Cleared first, so reads asked for while the held ones are answered are not held again.
    heldFolder_.clear();
    std::vector<HeldRead> held = std::move(heldReads_);
    heldReads_.clear();
    for (HeldRead& h : held) {
        // The file is read here, not when it was asked for, so a write or removal made in between
        // shows in the result.
        AsyncResult<Result<Bytes>> now = Files::readAllSoon(h.path, h.maxBytes);
        h.promise.set(std::move(now.get()));
    }
}

AsyncResult<DirListing> FakeFiles::listSoon(const std::string& dir) {
    ++listings_;
    if (!holdListings_) return readyAsync(DirListing{listFiles(dir), listOtherEntries(dir)});
    auto [promise, result] = makeAsync<DirListing>();
    // The listing is taken now and stored with the promise, so changes made before the release do
    // not show in it.
    heldListings_.push_back({DirListing{listFiles(dir), listOtherEntries(dir)}, std::move(promise)});
    return std::move(result);
}

void FakeFiles::releaseListings() {
    std::vector<HeldListing> held = std::move(heldListings_);
    heldListings_.clear();
    for (HeldListing& h : held) h.promise.set(std::move(h.found));
}

Result<std::uint64_t> FakeFiles::size(const std::string& path) const {
    // Goes through readAll(), so it fails for the same paths and with the same messages.
    auto bytes = readAll(path);
    if (!bytes) return fail(bytes.error());
    return static_cast<std::uint64_t>(bytes->size());
}

void FakeFiles::put(const std::string& path, Bytes bytes) {
    const std::string p = norm(path);
    (void)createDirectory(parentOf(p));
    others_.erase(p);
    files_[p] = std::move(bytes);
    changed(p);
}

void FakeFiles::putOther(const std::string& path) {
    const std::string p = norm(path);
    (void)createDirectory(parentOf(p));
    others_.insert(p);
    changed(p);
}

// Unlike readAll(), this does no path check and tells a missing file by an empty optional.
std::optional<Bytes> FakeFiles::get(const std::string& path) const {
    const auto it = files_.find(norm(path));
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> FakeFiles::filePaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : files_) paths.push_back(path);
    return paths;
}

}  // namespace tolmo::test
