// tolmo-kro: inspect and make record files.
//   tolmo-kro dump FILE...        each file as one line of JSON
//   tolmo-kro write TYPE [OUT]    JSON on stdin -> record file OUT (or stdout)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "adapters/regular_file.h"
#include "core/records/record_dump.h"
#include "core/records/record_files.h"

namespace {

constexpr const char* kUsage =
    "usage: tolmo-kro dump FILE...\n"
    "       tolmo-kro write TYPE [OUT]   (TYPE: Ambient, Instruction, ProcessSave, PictogramsSave, LogSave;\n"
    "                                     JSON on stdin: the \"fields\" object or a whole dump line)\n";

int dump(int argc, char** argv) {
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        // Regular files only, and no larger than the app would read: a FIFO or a device never hangs it.
        const auto bytes = tolmo::readRegularFile(path, tolmo::kMaxRecordFileBytes);
        if (!bytes) {
            std::cerr << "tolmo-kro: " << bytes.error() << "\n";
            status = 1;
            continue;
        }
        const auto record = tolmo::decodeAnyLocalRecord(*bytes);
        if (!record) {
            std::cerr << "tolmo-kro: " << path << ": " << record.error() << "\n";
            status = 1;
            continue;
        }
        std::cout << tolmo::recordToJsonText(*record) << "\n";
    }
    return status;
}

int write(int argc, char** argv) {
    const std::string type = argv[2];
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const auto bytes = tolmo::encodeRecordFromJsonText(type, input);
    if (!bytes) {
        std::cerr << "tolmo-kro: " << bytes.error() << "\n";
        return 1;
    }
    if (argc == 3) {
        std::cout.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    const std::string out = argv[3];
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    file.close();
    if (!file) {
        std::cerr << "tolmo-kro: " << out << ": cannot write the file\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump" && argc > 2) return dump(argc, argv);
    if (command == "write" && (argc == 3 || argc == 4)) return write(argc, argv);
    std::cerr << kUsage;
    return 2;
}
