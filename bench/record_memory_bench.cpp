// Peak heap of the record file reader over the size of the file it reads, on a 10 MB saved process
// and on two crafted files of the same size that a damaged or hostile file could be: one large
// string that every other text member refers to, and a class declaring millions of members.
// The file is read from disk through the real file adapter as the app reads it, so the buffer it
// is read into counts too. The reader should need a small multiple of the file, whatever the file
// says.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "adapters/posix_files.h"
#include "core/records/local_records.h"
#include "core/records/nrbf_record.h"
#include "core/records/record_dump.h"
#include "support/heap_counter.h"
#include "support/ratio_report.h"

namespace {

using tolmo::Bytes;
namespace nrbf = tolmo::nrbf;

constexpr std::size_t kFileBytes = 10'000'000;

// Just enough of the stream format to write what the module's writer never would.
class Stream {
public:
    Stream& byte(std::uint8_t b) {
        bytes_.push_back(static_cast<char>(b));
        return *this;
    }
    Stream& record(nrbf::RecordType t) { return byte(static_cast<std::uint8_t>(t)); }
    Stream& int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(u >> shift));
        return *this;
    }
    Stream& string(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            byte(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n != 0);
        bytes_ += s;
        return *this;
    }
    // Header, library 2 and the class record 1 up to its library id; the values follow.
    Stream& classHead(const std::string& className, const std::vector<nrbf::MemberShape>& members) {
        record(nrbf::RecordType::SerializedStreamHeader).int32(1).int32(-1).int32(1).int32(0);
        record(nrbf::RecordType::BinaryLibrary).int32(2).string("Crafted");
        record(nrbf::RecordType::ClassWithMembersAndTypes).int32(1).string(className);
        int32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) string(m.name);
        for (const auto& m : members)
            byte(static_cast<std::uint8_t>(m.type == nrbf::MemberType::Int32 ? nrbf::BinaryType::Primitive
                                                                             : nrbf::BinaryType::String));
        for (const auto& m : members)
            if (m.type == nrbf::MemberType::Int32) byte(nrbf::kPrimitiveInt32);
        return int32(2);
    }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

// A downloaded process whose steps JSON makes up the file.
Bytes savedProcess() {
    tolmo::ProcessSave p;
    p.processId = 7;
    p.processName = "Benchmark";
    p.jsonDiagram = std::string("{}");
    p.jsonSteps = std::string(kFileBytes, 'x');
    return tolmo::encodeRecord(p);
}

// A ProcessSave whose first text is the whole file and every later text a reference to it.
Bytes sharedString() {
    const nrbf::ClassShape& shape = tolmo::recordShape<tolmo::ProcessSave>();
    Stream out;
    out.classHead(shape.className, shape.members);
    bool first = true;
    for (const auto& m : shape.members) {
        if (m.type == nrbf::MemberType::Int32) {
            out.int32(0);
        } else if (first) {
            out.record(nrbf::RecordType::BinaryObjectString).int32(3).string(std::string(kFileBytes, 'x'));
            first = false;
        } else {
            out.record(nrbf::RecordType::MemberReference).int32(3);
        }
    }
    return out.record(nrbf::RecordType::MessageEnd).take();
}

// A ProcessSave declaring as many nameless text members as the file can hold, all null in one run.
Bytes wideClass() {
    const std::vector<nrbf::MemberShape> members(kFileBytes / 2, nrbf::MemberShape{"", nrbf::MemberType::String});
    Stream out;
    out.classHead("ProcessSave", members);
    out.record(nrbf::RecordType::ObjectNullMultiple).int32(static_cast<std::int32_t>(members.size()));
    return out.record(nrbf::RecordType::MessageEnd).take();
}

struct Variant {
    const char* name;
    Bytes (*make)();
};
const Variant kVariants[] = {
    {"saved_process", savedProcess}, {"shared_string", sharedString}, {"wide_class", wideClass}};

// A reader gives the error it found, or nothing when the file decoded.
struct Reader {
    const char* name;
    std::string (*read)(const Bytes&);
};
template <class R>
std::string errorOf(const R& result) {
    return result ? std::string() : result.error();
}
const Reader kReaders[] = {
    {"decodeRecord", [](const Bytes& b) { return errorOf(tolmo::decodeRecord<tolmo::ProcessSave>(b)); }},
    {"decodeAnyLocalRecord", [](const Bytes& b) { return errorOf(tolmo::decodeAnyLocalRecord(b)); }},
};

// The peak counts everything the read of the file and the reader allocate, the file's buffer and
// the result included, above what was in use.
void readRecord(benchmark::State& state, const Variant& variant, const Reader& reader) {
    std::string folder = (std::filesystem::temp_directory_path() / "tolmo-record-memory-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::size_t size = 0;
    {
        const Bytes bytes = variant.make();
        size = bytes.size();
        std::ofstream(folder + "/record.kro", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    }
    tolmo::PosixFiles files(folder);
    std::size_t peak = 0;
    std::string error;
    for (auto _ : state) {
        tolmo::bench::heap::resetPeak();
        const std::size_t before = tolmo::bench::heap::current();
        {
            tolmo::Result<Bytes> bytes = files.readAll("/record.kro");
            error = bytes ? reader.read(*bytes) : bytes.error();
        }
        peak = std::max(peak, tolmo::bench::heap::peak() - before);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // A crafted file may well be refused; what it cost to find out is the point.
    state.SetLabel(error.empty() ? "decoded" : error);
    const double ratio = static_cast<double>(peak) / static_cast<double>(size);
    state.counters["file_bytes"] = static_cast<double>(size);
    state.counters["peak_bytes"] = static_cast<double>(peak);
    tolmo::bench::reportRatio(state, std::string("record_memory/") + variant.name + "/" + reader.name + " peak/file",
                              ratio, 4.0);
}

[[maybe_unused]] const bool registered = [] {
    for (const Variant& v : kVariants)
        for (const Reader& r : kReaders)
            benchmark::RegisterBenchmark((std::string("BM_RecordMemory/") + v.name + "/" + r.name).c_str(),
                                         [&v, &r](benchmark::State& state) { readRecord(state, v, r); })
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
