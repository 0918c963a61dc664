// Record files: the decoder of each of the five record types and the decoder of any of them.
// Whatever decodes must survive encoding: re-encoded and decoded again it gives the same record,
// and the encoder's bytes are a fixed point. The two decoders must agree on every input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/records/local_records.h"
#include "core/records/record_dump.h"

namespace {

using tolmo::Bytes;

[[noreturn]] void broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_record_file: %s: %s\n", what, detail.c_str());
    std::abort();
}

// Decodes `bytes` as a T; returns its class name when it decoded, else "".
template <class T>
std::string decodeAndRoundTrip(const Bytes& bytes) {
    auto record = tolmo::decodeRecord<T>(bytes);
    if (!record) return {};
    const Bytes encoded = tolmo::encodeRecord(*record);
    auto again = tolmo::decodeRecord<T>(encoded);
    if (!again) broken("re-encoded record does not decode", again.error());
    if (!(*again == *record)) broken("re-encoded record differs", tolmo::recordShape<T>().className);
    if (tolmo::encodeRecord(*again) != encoded) broken("encoding is not stable", tolmo::recordShape<T>().className);
    return tolmo::recordShape<T>().className;
}

// The readable dump of any record can be encoded back, and that file dumps the same way.
void dumpRoundTrip(const Bytes& bytes, const std::string& typed) {
    auto record = tolmo::decodeAnyLocalRecord(bytes);
    if (!record) {
        if (!typed.empty()) broken("typed decoder accepts what the any-type decoder refuses", typed);
        return;
    }
    if (record->className != typed) broken("decoders disagree on the type", record->className + " / " + typed);
    const std::string dump = tolmo::recordToJsonText(*record);
    auto encoded = tolmo::encodeRecordFromJsonText(record->className, dump);
    if (!encoded) broken("dump does not encode back", encoded.error());
    auto again = tolmo::decodeAnyLocalRecord(*encoded);
    if (!again) broken("file made from a dump does not decode", again.error());
    if (tolmo::recordToJsonText(*again) != dump) broken("dump changes on the way back", dump);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(reinterpret_cast<const char*>(data), size);
    std::string typed;
    for (const std::string& name :
         {decodeAndRoundTrip<tolmo::Ambient>(bytes), decodeAndRoundTrip<tolmo::Instruction>(bytes),
          decodeAndRoundTrip<tolmo::ProcessSave>(bytes), decodeAndRoundTrip<tolmo::PictogramsSave>(bytes),
          decodeAndRoundTrip<tolmo::LogSave>(bytes)}) {
        if (name.empty()) continue;
        if (!typed.empty()) broken("one file decodes as two types", typed + " and " + name);
        typed = name;
    }
    dumpRoundTrip(bytes, typed);
    return 0;
}
