#pragma once
// The layout of the persistent-data directory and the operations on its record files.
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/files.h"
#include "core/records/local_records.h"
#include "core/runtime/result.h"

namespace tolmo {

inline constexpr const char* kRecordExtension = ".kro";
inline constexpr const char* kProcessDir = "/process";
inline constexpr const char* kPictogramsDir = "/pictograms";
inline constexpr const char* kLogsDir = "/logs";
inline constexpr const char* kEvidencesDir = "/evidences";
// Log record files the synchronisation could not read, moved aside; the module never deletes them.
inline constexpr const char* kDamagedLogsDir = "/logs-damaged";

// The largest record file read. A downloaded process is the biggest record: the steps JSON of a
// 2,000-step revision is about 5 MB, so 64 MiB leaves more than ten times that room.
inline constexpr std::uint64_t kMaxRecordFileBytes = 64ull << 20;

// The largest captured file stored as an evidence (a long video).
inline constexpr std::uint64_t kMaxEvidenceFileBytes = 1ull << 30;

std::string ambientPath();      // "/ambient.kro"
std::string instructionPath();  // "/instruction.kro"
std::string processRecordPath(std::int32_t processId);
// Media of one content or help item: "/process/7-12.jpg". `extension` includes its dot.
std::string processMediaPath(std::int32_t processId, const std::string& itemId, const std::string& extension);
std::string pictogramsRecordPath();
std::string pictogramImagePath(std::int32_t pictogramId);
std::string logRecordPath(const std::string& guid);
std::string evidencePath(const std::string& guid, const std::string& extension);

// Item ids come from the platform: one that is empty or contains "/", "\" or ".." is never stored.
bool isStorableItemId(const std::string& itemId);

enum class MediaKind { Image, Video, Audio };
// ".jpg", ".mp4", or for audio ".wav" when the address contains ".wav"/".WAV", else ".mp3".
// An audio address naming neither is stored as ".mp3" too: the player then tries the MP3 decoder.
std::string mediaExtension(MediaKind kind, const std::string& url);

// Writes a record file, creating its directory when missing; the file is replaced atomically.
template <class T>
Status writeRecordFile(Files& files, const std::string& path, const T& record);
// Reads a record file expected to hold a T; missing, damaged, other-typed files and files larger
// than kMaxRecordFileBytes give an error.
template <class T>
Result<T> readRecordFile(const Files& files, const std::string& path);

// Keys (file names without ".kro") of the record files directly in `dir`; the extension is
// compared case-insensitively. Listing order is the Files port's.
// A record file's name: something before ".kro" in any letter case.
bool isRecordFileName(const std::string& name);
std::vector<std::string> listRecordKeys(const Files& files, const std::string& dir);

// Deletes a saved process: every file directly in "/process" named id + "-" ... (its media), then
// its summary and its record file. Carries on past failures and reports the first one; a missing record is fine.
Status deleteSavedProcess(Files& files, std::int32_t processId);

// The intro gate's wipe: deletes every file directly in the data directory; subdirectories and
// everything in them stay. Reports the first failure after trying every file.
Status wipeRootFiles(Files& files);

}  // namespace tolmo
