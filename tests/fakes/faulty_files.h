#pragma once
// Wraps any Files and makes chosen calls fail, to test the paths where storage lets a caller down
// (for instance the real directory under a failing n-th write).
#include <map>
#include <set>
#include <string>

#include "core/platform/files.h"

namespace tolmo::test {

class FaultyFiles : public Files {
public:
    enum class Op { Read, Write, Remove, CreateDirectory };

    explicit FaultyFiles(Files& inner) : inner_(inner) {}

    // The n-th call (counted from 1) of `op` fails without reaching the wrapped Files.
    void failCall(Op op, int n) { failing_[op].insert(n); }
    // Every call of `op` from the n-th on fails.
    void failFrom(Op op, int n) { failFrom_[op] = n; }
    // Every call of any kind on a path containing `text` fails.
    void failPathsContaining(std::string text) { pathFaults_.insert(std::move(text)); }
    int calls(Op op) const;

    std::string root() const override { return inner_.root(); }
    bool exists(const std::string& path) const override { return inner_.exists(path); }
    bool isDirectory(const std::string& path) const override { return inner_.isDirectory(path); }
    Status createDirectory(const std::string& path) override;
    std::vector<std::string> listFiles(const std::string& dir) const override { return inner_.listFiles(dir); }
    Result<Bytes> readAll(const std::string& path) const override;
    Status writeAll(const std::string& path, const Bytes& bytes) override;
    Status remove(const std::string& path) override;
    Result<std::uint64_t> size(const std::string& path) const override { return inner_.size(path); }

private:
    // Counts the call and tells whether it is to fail.
    bool trip(Op op, const std::string& path) const;

    Files& inner_;
    std::map<Op, std::set<int>> failing_;
    std::map<Op, int> failFrom_;
    std::set<std::string> pathFaults_;
    mutable std::map<Op, int> calls_;
};

}  // namespace tolmo::test
