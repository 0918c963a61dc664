/*
 * Wraps another file store and makes chosen operations fail. Each operation first checks whether
 * the power is gone, then asks trip whether a fault is due, and otherwise passes the call to
 * inner_. Once a power failure is scheduled, writeAll goes through stepwiseWrite, which splits a
 * write into four steps and lets step undo whatever was not yet flushed. After the failure these
 * operations keep failing, while inner_ holds what survived.
 */
#include "fakes/faulty_files.h"

namespace tolmo::test {

int FaultyFiles::calls(Op op) const {
    const auto it = calls_.find(op);
    return it == calls_.end() ? 0 : it->second;
}

bool FaultyFiles::trip(Op op, const std::string& path) const {
    // Counted before any rule is tested, so call numbers start at 1 and failed calls count too.
    // Calls refused for lack of power never get here.
    const int n = ++calls_[op];
    if (const auto it = failing_.find(op); it != failing_.end() && it->second.count(n) != 0) return true;
    if (const auto it = failFrom_.find(op); it != failFrom_.end() && n >= it->second) return true;
    for (const std::string& text : pathFaults_)
        if (path.find(text) != std::string::npos) return true;
    for (OpPathFault& f : opPathFaults_) {
        // A count of 0 is spent and a negative one never runs out. With 2 left, two matching calls
        // fail and the third passes. Rules above return first and so use up none of it.
        if (f.op != op || f.left == 0 || path.find(f.text) == std::string::npos) continue;
        if (f.left > 0) --f.left;
        return true;
    }
    return false;
}

Status FaultyFiles::createDirectory(const std::string& path) {
    if (powerFailed_) return fail("no power");
    if (trip(Op::CreateDirectory, path)) return fail("create directory failed (injected) " + path);
    return inner_.createDirectory(path);
}

Result<Bytes> FaultyFiles::readAll(const std::string& path) const {
    if (powerFailed_) return fail("no power");
    if (trip(Op::Read, path)) return fail("read failed (injected) " + path);
    return inner_.readAll(path);
}

Status FaultyFiles::writeAll(const std::string& path, const Bytes& bytes) {
    if (powerFailed_) return fail("no power");
    if (trip(Op::Write, path)) return fail("write failed (injected) " + path);
    if (powerFailsAt_ > 0) return stepwiseWrite(path, bytes);
    Status written = inner_.writeAll(path, bytes);
    // The new contents are already in inner_ when this failure is reported. The number is the one
    // trip just counted, and copies count as writes too.
    if (written && flushFaults_.count(calls(Op::Write)) != 0)
        return fail("cannot flush the directory of " + path + " (injected)");
    return written;
}

bool FaultyFiles::step() {
    // Steps add up across writes, four for each completed one: with powerFailsAt_ 6, the first
    // write completes and the second fails at its second step.
    if (++steps_ < powerFailsAt_) return true;
    powerFailed_ = true;
    if (unflushed_) {
        const Unflushed& u = *unflushed_;
        if (u.renamed) {
            // The rename never reached the disk: the target is as it was, the temporary is back.
            if (u.before)
                (void)inner_.writeAll(u.target, *u.before);
            else
                (void)inner_.remove(u.target);
            (void)inner_.writeAll(u.temp, u.bytes);
        } else {
            // Only some of the temporary's blocks reached the disk.
            (void)inner_.writeAll(u.temp, u.bytes.substr(0, u.bytes.size() / 2));
        }
        unflushed_.reset();
    }
    return false;
}

Status FaultyFiles::stepwiseWrite(const std::string& path, const Bytes& bytes) {
    // Without a slash, rfind gives npos and slash + 1 wraps to 0, so the whole path is the name.
    // "d/a" becomes "d/", the prefix, then "a-1" for the first temporary.
    const auto slash = path.rfind('/');
    const std::string temp =
        path.substr(0, slash + 1) + kTempPrefix + path.substr(slash + 1) + "-" + std::to_string(++temps_);
    const Status lost = fail("power failed while writing " + path);
    // 1. The temporary, written but not flushed.
    if (!step()) return lost;
    if (auto w = inner_.writeAll(temp, bytes); !w) return w;
    unflushed_ = Unflushed{temp, bytes, false, path, std::nullopt};
    // 2. The temporary flushed.
    if (!step()) return lost;
    unflushed_.reset();
    // 3. Renamed over the target; the directory entry not flushed yet.
    if (!step()) return lost;
    std::optional<Bytes> before;
    // Must be read before the target is overwritten, since step restores from it. With no old file
    // it stays empty, and undoing the rename removes the target.
    if (auto old = inner_.readAll(path)) before = std::move(*old);
    if (auto w = inner_.writeAll(path, bytes); !w) return w;
    (void)inner_.remove(temp);
    unflushed_ = Unflushed{temp, bytes, true, path, std::move(before)};
    // 4. The directory flushed: the new file is there for good.
    if (!step()) return lost;
    unflushed_.reset();
    return Ok{};
}

AsyncResult<CopyResult> FaultyFiles::copyInSoon(const std::string& source, const std::string& path,
                                                std::uint64_t maxBytes) {
    CopyResult failed;
    if (powerFailed_)
        failed.status = fail("no power");
    else if (trip(Op::Write, path))
        failed.status = fail("write failed (injected) " + path);
    else
        return inner_.copyInSoon(source, path, maxBytes);
    return readyAsync(std::move(failed));
}

Status FaultyFiles::remove(const std::string& path) {
    if (powerFailed_) return fail("no power");
    if (trip(Op::Remove, path)) return fail("remove failed (injected) " + path);
    return inner_.remove(path);
}

Status FaultyFiles::rename(const std::string& from, const std::string& to) {
    if (powerFailed_) return fail("no power");
    // Path faults are matched against the old name only; the new name is not looked at.
    if (trip(Op::Rename, from)) return fail("rename failed (injected) " + from);
    return inner_.rename(from, to);
}

Status FaultyFiles::removeDirectory(const std::string& dir) {
    if (powerFailed_) return fail("no power");
    // Shares the counter with remove: a remove followed by a removeDirectory makes the latter call
    // number 2.
    if (trip(Op::Remove, dir)) return fail("remove failed (injected) " + dir);
    return inner_.removeDirectory(dir);
}

}  // namespace tolmo::test
