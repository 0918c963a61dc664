/*
 * Builds the paths of the data directory and reads, writes, lists and deletes its files through
 * the Files port. The path functions only join strings and check nothing, so an item id from the
 * platform has to pass isStorableItemId before it goes into a media path. Records go through
 * encodeRecord and decodeRecord, with templates instantiated here for a fixed set of types. The
 * two deleting functions carry on after a failure and return the first error.
 */
#include "core/records/record_files.h"

namespace tolmo {
namespace {

std::string decimal(std::int32_t id) {
    return std::to_string(id);
}  // invariant: no grouping, '-' sign

// Changes ASCII letters only and ignores the locale, so the bytes of a UTF-8 name stay as they
// are.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithNoCase(const std::string& s, const std::string& suffix) {
    // Without this test the unsigned subtraction below would wrap for a name shorter than the
    // suffix.
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (lower(s[s.size() - suffix.size() + i]) != lower(suffix[i])) return false;
    return true;
}

// "/process/7.kro" gives "/process". A slash at position 0, as in "/ambient.kro", gives "/"
// because cutting there would leave an empty path.
std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A Status tests true on success, so first is replaced only while it still holds success; later
// failures are dropped.
void keepFirst(Status& first, const Status& s) {
    if (first && !s) first = s;
}

}  // namespace

std::string ambientPath() {
    return "/ambient.kro";
}
std::string instructionPath() {
    return "/instruction.kro";
}
std::string processRecordPath(std::int32_t processId) {
    return std::string(kProcessDir) + "/" + decimal(processId) + kRecordExtension;
}
// The "-" after the id is what deleteSavedProcess matches to find a process's media, so the two
// must change together.
std::string processMediaPath(std::int32_t processId, const std::string& itemId, const std::string& extension) {
    return std::string(kProcessDir) + "/" + decimal(processId) + "-" + itemId + extension;
}
std::string pictogramsRecordPath() {
    return std::string(kPictogramsDir) + "/pictograms" + kRecordExtension;
}
std::string pictogramImagePath(std::int32_t pictogramId) {
    return std::string(kPictogramsDir) + "/" + decimal(pictogramId) + ".jpg";
}
std::string logRecordPath(const std::string& guid) {
    return std::string(kLogsDir) + "/" + guid + kRecordExtension;
}
std::string evidencePath(const std::string& guid, const std::string& extension) {
    return std::string(kEvidencesDir) + "/" + guid + extension;
}

// A separator or ".." could lead the path out of the process directory, and a NUL byte would end
// it early in a C file call. The ".." test is on the whole text, so "a..b" is refused too.
bool isStorableItemId(const std::string& itemId) {
    return !itemId.empty() && itemId.find('/') == std::string::npos && itemId.find('\\') == std::string::npos &&
           itemId.find("..") == std::string::npos && itemId.find('\0') == std::string::npos;
}

std::string mediaExtension(MediaKind kind, const std::string& url) {
    switch (kind) {
        case MediaKind::Image:
            return ".jpg";
        case MediaKind::Video:
            return ".mp4";
        case MediaKind::Audio:
            // The search covers the whole address, so ".wav" followed by a query still counts.
            // Mixed case such as ".Wav" does not and gives ".mp3".
            if (url.find(".wav") != std::string::npos || url.find(".WAV") != std::string::npos) return ".wav";
            return ".mp3";
    }
    return ".mp3";
}

template <class T>
Status writeRecordFile(Files& files, const std::string& path, const T& record) {
    const std::string dir = parentOf(path);
    if (!files.isDirectory(dir))
        if (auto made = files.createDirectory(dir); !made) return made;
    return files.writeAll(path, encodeRecord(record));
}

template <class T>
Result<T> readRecordFile(const Files& files, const std::string& path) {
    // The size is checked before loading, so an oversized file is never read into memory. If the
    // size itself cannot be had, the check is skipped and readAll is left to report the error.
    if (auto size = files.size(path); size && *size > kMaxRecordFileBytes)
        return fail(path + ": record file of " + std::to_string(*size) + " bytes is larger than " +
                    std::to_string(kMaxRecordFileBytes));
    auto bytes = files.readAll(path);
    if (!bytes) return fail(bytes.error());
    auto record = decodeRecord<T>(*bytes);
    if (!record) return fail(path + ": " + record.error());
    return record;
}

// The template bodies are in this source file, so other files can link only against the types
// instantiated here; a new record type needs its own line below.
#define TOLMO_RECORD_FILE(T)                                                  \
    template Status writeRecordFile<T>(Files&, const std::string&, const T&); \
    template Result<T> readRecordFile<T>(const Files&, const std::string&);

TOLMO_RECORD_FILE(Ambient)
TOLMO_RECORD_FILE(Instruction)
TOLMO_RECORD_FILE(ProcessSave)
TOLMO_RECORD_FILE(PictogramsSave)
TOLMO_RECORD_FILE(LogSave)
#undef TOLMO_RECORD_FILE

bool isRecordFileName(const std::string& name) {
    const std::string ext = kRecordExtension;
    // The strict comparison refuses a file named just ".kro", whose key would be empty.
    return name.size() > ext.size() && endsWithNoCase(name, ext);
}

// The extension is cut by length, not by text, so "A1.KRO" gives the key "A1".
std::vector<std::string> listRecordKeys(const Files& files, const std::string& dir) {
    const std::size_t ext = std::string(kRecordExtension).size();
    std::vector<std::string> keys;
    for (const std::string& name : files.listFiles(dir))
        if (isRecordFileName(name)) keys.push_back(name.substr(0, name.size() - ext));
    return keys;
}

Status deleteSavedProcess(Files& files, std::int32_t processId) {
    Status first = Ok{};
    // The dash keeps ids apart: for process 7 the prefix "7-" matches "7-12.jpg" but not
    // "70-12.jpg".
    const std::string prefix = decimal(processId) + "-";
    for (const std::string& name : files.listFiles(kProcessDir))
        if (name.compare(0, prefix.size(), prefix) == 0)
            keepFirst(first, files.remove(std::string(kProcessDir) + "/" + name));
    // Its summary first: a summary without its record is never listed, a record without one is read whole.
    const std::string summary = std::string(kProcessDir) + "/" + decimal(processId) + ".summary";
    // Asking first keeps a missing summary from being reported as a failure; the record below is
    // treated the same way.
    if (files.exists(summary)) keepFirst(first, files.remove(summary));
    const std::string record = processRecordPath(processId);
    if (files.exists(record)) keepFirst(first, files.remove(record));
    return first;
}

Status wipeRootFiles(Files& files) {
    Status first = Ok{};
    for (const std::string& name : files.listFiles("/")) keepFirst(first, files.remove("/" + name));
    return first;
}

}  // namespace tolmo
