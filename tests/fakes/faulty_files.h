#pragma once
// Wraps any Files and makes chosen calls fail, to test the paths where storage lets a caller down
// (for instance the real directory under a failing n-th write).
//
// It also loses power, as leveldb's fault-injection environment does: with powerFailsAtStep(n),
// each writeAll goes through the steps of an atomic replace on the wrapped Files (write a hidden
// temporary, flush it, rename it over the target, flush the directory). As the n-th of those steps
// (counted from 1 over every writeAll) is due, the power fails: what was not flushed is dropped (a
// temporary not flushed keeps only a part of its bytes, a rename whose directory was not flushed
// is undone) and from then on every call fails. What a reboot finds is the wrapped Files.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/platform/files.h"

namespace tolmo::test {

class FaultyFiles : public Files {
public:
    enum class Op { Read, Write, Remove, CreateDirectory, Rename };

    explicit FaultyFiles(Files& inner) : inner_(inner) {}

    // The n-th call (counted from 1) of `op` fails without reaching the wrapped Files.
    void failCall(Op op, int n) { failing_[op].insert(n); }
    // Every call of `op` from the n-th on fails.
    void failFrom(Op op, int n) { failFrom_[op] = n; }
    // Every call of any kind on a path containing `text` fails.
    void failPathsContaining(std::string text) { pathFaults_.insert(std::move(text)); }
    // The n-th writeAll (counted with the other writes) puts its file in place whole, then fails
    // as the flush of its folder would: the caller is told of a failure that left the file there.
    void failFolderFlushOfWrite(int n) { flushFaults_.insert(n); }
    // The first `times` calls of `op` on a path containing `text` fail (all of them when negative).
    void failOnPaths(Op op, std::string text, int times = -1) { opPathFaults_.push_back({op, std::move(text), times}); }
    int calls(Op op) const;
    // The planned call and path faults are dropped: from now on every call reaches the wrapped Files.
    void heal() {
        failing_.clear();
        failFrom_.clear();
        pathFaults_.clear();
        opPathFaults_.clear();
    }

    // Power loss (above). Steps so far, and whether the power has failed.
    void powerFailsAtStep(int n) { powerFailsAt_ = n; }
    int steps() const { return steps_; }
    bool powerFailed() const { return powerFailed_; }
    // Names of the temporaries the steps write begin with this (as the real adapter's do).
    static constexpr const char* kTempPrefix = ".tolmo-tmp-";

    std::string root() const override { return inner_.root(); }
    bool exists(const std::string& path) const override { return inner_.exists(path); }
    bool isDirectory(const std::string& path) const override { return inner_.isDirectory(path); }
    Status createDirectory(const std::string& path) override;
    std::vector<std::string> listFiles(const std::string& dir) const override { return inner_.listFiles(dir); }
    std::vector<std::string> listOtherEntries(const std::string& dir) const override {
        return inner_.listOtherEntries(dir);
    }
    bool isRegularFile(const std::string& path) const override { return inner_.isRegularFile(path); }
    Result<Bytes> readAll(const std::string& path) const override;
    Status writeAll(const std::string& path, const Bytes& bytes) override;
    // A write like the others (its faults, its power steps), done at once.
    AsyncResult<Status> writeSoon(const std::string& path, Bytes bytes) override {
        return readyAsync(writeAll(path, bytes));
    }
    Status remove(const std::string& path) override;
    Status rename(const std::string& from, const std::string& to) override;
    Status removeDirectory(const std::string& dir) override;
    Result<std::uint64_t> size(const std::string& path) const override { return inner_.size(path); }
    AsyncResult<DirListing> listSoon(const std::string& dir) override { return inner_.listSoon(dir); }
    std::optional<std::int64_t> directoryStamp(const std::string& dir) const override {
        return inner_.directoryStamp(dir);
    }
    // A copy is a write of `path`: it fails as writes do, else the wrapped Files copies.
    AsyncResult<CopyResult> copyInSoon(const std::string& source, const std::string& path,
                                       std::uint64_t maxBytes) override;

private:
    // Counts the call and tells whether it is to fail.
    bool trip(Op op, const std::string& path) const;
    Status stepwiseWrite(const std::string& path, const Bytes& bytes);
    // Counts one step; false when the power fails as it is due.
    bool step();

    Files& inner_;
    std::map<Op, std::set<int>> failing_;
    std::map<Op, int> failFrom_;
    std::set<std::string> pathFaults_;
    std::set<int> flushFaults_;
    struct OpPathFault {
        Op op;
        std::string text;
        int left;  // negative: no end
    };
    mutable std::vector<OpPathFault> opPathFaults_;
    mutable std::map<Op, int> calls_;
    int powerFailsAt_ = 0;
    int steps_ = 0;
    int temps_ = 0;
    bool powerFailed_ = false;
    // What is not yet flushed: a temporary's bytes, or a rename over a target whose directory
    // entry is not flushed (with the target's bytes before, if it had any).
    struct Unflushed {
        std::string temp;
        Bytes bytes;
        bool renamed = false;
        std::string target;
        std::optional<Bytes> before;
    };
    std::optional<Unflushed> unflushed_;
};

}  // namespace tolmo::test
