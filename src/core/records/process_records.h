/*
 * Plain structs for process, process list and pictogram replies and for a QR code, each paired
 * with a RecordFields specialisation that ties JSON member names to struct members. The templates
 * of record_json.h walk those lists in both directions, so a member left out of its list is
 * neither filled nor written. Reading follows the nesting: a GetProcess reads its Process, which
 * reads its vector of Revisions.
 */
#pragma once
// Records of the process replies, the pictogram catalogue and the process QR code. The process
// records carry only counts: every other value of those replies is read through the general reader.
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/record_fields.h"

namespace tolmo::records {

// A revision; its values are read by name from the reply text, so the record itself is empty.
struct Revisions {
    // With no members, two Revisions are equal whatever they were read from, so comparing two
    // revision vectors compares only their lengths.
    bool operator==(const Revisions&) const = default;
};

struct Process {
    std::vector<Revisions> revisions;
    bool operator==(const Process&) const = default;
};

struct GetProcess {
    std::string result;
    // The count the reply claims, which need not match what it holds; visitCount takes the lower
    // of the two, so 5 claimed with 3 present gives 3.
    std::int32_t total_records = 0;
    Process process;
    bool operator==(const GetProcess&) const = default;
};

struct Processes {
    std::vector<Revisions> revisions;
    bool operator==(const Processes&) const = default;
};

struct GetProcesses {
    std::string result;
    std::int32_t total_records = 0;
    std::vector<Processes> processes;
    bool operator==(const GetProcesses&) const = default;
};

struct PictogramsResult {
    std::int32_t id = 0;
    std::string name;
    std::string control;
    std::string photo_url;
    bool operator==(const PictogramsResult&) const = default;
};

struct GetPictograms {
    std::string result;
    std::int32_t total_records = 0;
    std::vector<PictogramsResult> pictograms;
    bool operator==(const GetPictograms&) const = default;
};

struct QRCodeReturn {
    std::string type;
    std::int32_t id = 0;
    bool operator==(const QRCodeReturn&) const = default;
};

}  // namespace tolmo::records

namespace tolmo {

template <>
struct RecordFields<records::Revisions> {
    // An empty list still satisfies the Record concept, which the vector overloads need. Reading
    // then sets nothing but keeps one element per array entry: [{"id":4},{"id":9}] gives two
    // Revisions.
    static constexpr auto list = std::tuple{};
};

template <>
struct RecordFields<records::Process> {
    using R = records::Process;
    static constexpr auto list = std::tuple{field("revisions", &R::revisions)};
};

template <>
struct RecordFields<records::GetProcess> {
    using R = records::GetProcess;
    static constexpr auto list = std::tuple{field("result", &R::result), field("total_records", &R::total_records),
                                            field("process", &R::process)};
};

template <>
struct RecordFields<records::Processes> {
    using R = records::Processes;
    static constexpr auto list = std::tuple{field("revisions", &R::revisions)};
};

template <>
struct RecordFields<records::GetProcesses> {
    using R = records::GetProcesses;
    // The type of the member picks the read overload: a string, an integer, then a vector of
    // records. An absent "processes" therefore gives an empty vector, not an error.
    static constexpr auto list = std::tuple{field("result", &R::result), field("total_records", &R::total_records),
                                            field("processes", &R::processes)};
};

template <>
struct RecordFields<records::PictogramsResult> {
    using R = records::PictogramsResult;
    static constexpr auto list = std::tuple{field("id", &R::id), field("name", &R::name), field("control", &R::control),
                                            field("photo_url", &R::photo_url)};
};

template <>
struct RecordFields<records::GetPictograms> {
    using R = records::GetPictograms;
    static constexpr auto list = std::tuple{field("result", &R::result), field("total_records", &R::total_records),
                                            field("pictograms", &R::pictograms)};
};

template <>
struct RecordFields<records::QRCodeReturn> {
    using R = records::QRCodeReturn;
    // The id may arrive as 7 or as "7"; both read as 7. An id that cannot be read gives 0, the
    // same as a real 0.
    static constexpr auto list = std::tuple{field("type", &R::type), field("id", &R::id)};
};

}  // namespace tolmo
