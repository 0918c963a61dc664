#pragma once
// The persistent-data directory on a POSIX file system.
#include <string>

#include "core/platform/files.h"

namespace tolmo {

class PosixFiles : public Files {
public:
    // `rootDir` is the directory's own path; it is created on first use by createDirectory("/").
    explicit PosixFiles(std::string rootDir);

    std::string root() const override { return root_; }
    bool exists(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    Status createDirectory(const std::string& path) override;
    // Regular files only, sorted by name; temporaries of unfinished writes are left out.
    std::vector<std::string> listFiles(const std::string& dir) const override;
    // Regular files only: a FIFO, device or directory in its place is refused without blocking.
    Result<Bytes> readAll(const std::string& path) const override;
    // A uniquely named temporary in the same directory, written whole, fsync'ed, renamed over the
    // target, then the directory fsync'ed. On any failure the temporary is removed and the old file
    // is left as it was. The directory must exist.
    Status writeAll(const std::string& path, const Bytes& bytes) override;
    Status remove(const std::string& path) override;
    Status syncDirectory(const std::string& dir) override;
    Result<std::uint64_t> size(const std::string& path) const override;

    // Names of write temporaries begin with this.
    static constexpr const char* kTempPrefix = ".tolmo-tmp-";

private:
    std::string full(const std::string& path) const;

    std::string root_;
};

}  // namespace tolmo
