#include "fakes/faulty_files.h"

namespace tolmo::test {

int FaultyFiles::calls(Op op) const {
    const auto it = calls_.find(op);
    return it == calls_.end() ? 0 : it->second;
}

bool FaultyFiles::trip(Op op, const std::string& path) const {
    const int n = ++calls_[op];
    if (const auto it = failing_.find(op); it != failing_.end() && it->second.count(n) != 0) return true;
    if (const auto it = failFrom_.find(op); it != failFrom_.end() && n >= it->second) return true;
    for (const std::string& text : pathFaults_)
        if (path.find(text) != std::string::npos) return true;
    return false;
}

Status FaultyFiles::createDirectory(const std::string& path) {
    if (trip(Op::CreateDirectory, path)) return fail("create directory failed (injected) " + path);
    return inner_.createDirectory(path);
}

Result<Bytes> FaultyFiles::readAll(const std::string& path) const {
    if (trip(Op::Read, path)) return fail("read failed (injected) " + path);
    return inner_.readAll(path);
}

Status FaultyFiles::writeAll(const std::string& path, const Bytes& bytes) {
    if (trip(Op::Write, path)) return fail("write failed (injected) " + path);
    return inner_.writeAll(path, bytes);
}

Status FaultyFiles::remove(const std::string& path) {
    if (trip(Op::Remove, path)) return fail("remove failed (injected) " + path);
    return inner_.remove(path);
}

}  // namespace tolmo::test
