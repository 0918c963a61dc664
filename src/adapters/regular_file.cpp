/*
 * Opens the path once and then works on the open descriptor, so the file checked is the file read
 * even if the path is replaced meanwhile. The size is tested up front, to refuse before reading,
 * and again at each read, because the file can grow in between.
 */
#include "adapters/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolmo {

Result<Bytes> readRegularFile(const std::string& path, std::uint64_t maxBytes, FinalLink link) {
    const auto why = [&](const char* what) {
        return fail(std::string(what) + " " + path + ": " + std::strerror(errno));
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int noFollow = link == FinalLink::Refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    if (fd < 0 && noFollow && errno == ELOOP) return fail("not a regular file: " + path + " (a link)");
    if (fd < 0) return why("cannot open");
    // Closes the descriptor on each return below. The text from why is built before this runs, so
    // close cannot change the errno it reports.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0) return why("cannot stat");
    if (!S_ISREG(st.st_mode)) return fail("not a regular file: " + path);
    const auto tooLarge = [&](std::uint64_t size) {
        return fail("file too large: " + path + " holds " + std::to_string(size) + " bytes, at most " +
                    std::to_string(maxBytes) + " are read");
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge(static_cast<std::uint64_t>(st.st_size));

    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return why("cannot read");
        }
        if (n == 0) break;
        // Tested before appending, so bytes never exceeds maxBytes: with a limit of 10 and 8 held,
        // a read of 2 is kept and a read of 3 fails as 11.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return tooLarge(bytes.size() + static_cast<std::size_t>(n));
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace tolmo
