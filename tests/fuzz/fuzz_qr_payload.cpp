// The QR lookup of the home screen: a decoded text, or a PGM/PPM picture read and decoded by the
// ZXing adapter, handed to the open scanner. Checked: the scanner closes; a text is accepted
// exactly when it passes the validity test, names "type", "processes" and "id", and its member
// "id" holds a 32-bit integer (a number or a decimal string), read alike with or without the
// white space around the JSON; an accepted one asks the platform only for the process its id
// names (a saved copy of it: nothing), by a decimal path and the type query; a refused one asks
// nothing and shows the invalid-QR message.
// A picture the reader accepts holds its declared size in samples.
//
// Input: a mode byte, then the text or the picture. Mode bit 0: a picture; bit 1: offline; bit 2:
// processes 42 and -1 are saved on the device.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "adapters/zxing_qr.h"
#include "core/records/json_valid.h"
#include "core/records/record_json.h"
#include "core/session/saved_process.h"
#include "core/texts/catalog_texts.h"
#include "home_fuzz_rig.h"

namespace tolmo {
namespace {

using fuzz::broken;
constexpr const char* kTarget = "fuzz_qr_payload";

bool contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// The text a picture holds, if the reader takes it and a code is found.
std::optional<std::string> pictureText(const std::string& bytes) {
    Result<GrayImage> image = readPnm(bytes);
    if (!image) return std::nullopt;
    const std::size_t samples = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    if (image->width <= 0 || image->height <= 0 || image->width > 8192 || image->height > 8192 ||
        image->pixels.size() != samples || bytes.size() < samples)
        broken(kTarget, "picture of another size than it declares", bytes.substr(0, 40));
    return decodeQr(*image);
}

ProcessSave saved(std::int32_t id) {
    ProcessSave s;
    s.processId = id;
    s.processName = "Saved " + std::to_string(id);
    s.processProcessesTypesId = 1;
    s.jsonDiagram = "{}";
    s.jsonSteps = "{}";
    return s;
}

}  // namespace
}  // namespace tolmo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolmo;
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text = rest;
    if (mode & 1) {
        std::optional<std::string> found = pictureText(rest);
        if (std::getenv("TOLMO_FUZZ_TRACE"))
            std::fprintf(stderr, "picture: %s\n", found ? found->c_str() : "<no code>");
        if (!found) return 0;
        text = std::move(*found);
    }
    const bool online = !(mode & 2);

    fuzz::HomeBench& home = fuzz::HomeBench::shared();
    home.settle(online, [](const HttpRequest&) {
        return test::FakeHttp::ok(R"({"result":{"type":"S"},"process":{"name":"Pump","revisions":[]}})");
    });
    if (mode & 4) {
        writeSavedProcess(home.files, saved(42));
        writeSavedProcess(home.files, saved(-1));
    }
    home.search().btQrCode();
    home.run(0.4);
    if (!home.scanner.scanning()) broken(kTarget, "the scanner is not scanning");
    home.scanner.show(text);
    if (home.scanner.scanning()) broken(kTarget, "the scanner stays open after a text");
    home.run(1.5);

    // The id is read from the tree the validity test parsed, and is the one the code holds without
    // the white space around it; one that is no 32-bit integer names no process.
    const Result<Json> tree = parseValidJson(text);
    const std::optional<std::int32_t> id = tree ? int32Of(member(*tree, "id")) : std::nullopt;
    if (tree) {
        const Result<Json> strict = parseJson(std::string(jsonSpaceTrimmed(text)));
        if (!strict || int32Of(member(*strict, "id")) != id) broken(kTarget, "white space changes the id", text);
    }
    const bool accepted = id && contains(text, "type") && contains(text, "processes") && contains(text, "id");
    const std::vector<std::string> asked = home.apiRequests();
    if (std::getenv("TOLMO_FUZZ_TRACE"))
        for (const std::string& a : asked) std::fprintf(stderr, "asked %s\n", a.c_str());
    Node* title = home.node("titleProblem");
    const bool invalidShown =
        home.shown("panelModal") && title && title->text == catalog_texts::kInvalidQrTitle.in(Language::English);
    if (!accepted) {
        if (!asked.empty()) broken(kTarget, "a refused code asks the platform", text + " -> " + asked[0]);
        if (!invalidShown) broken(kTarget, "a refused code shows no invalid-QR message", text);
        return 0;
    }
    if (invalidShown) broken(kTarget, "an accepted code shows the invalid-QR message", text);
    const bool savedCopy = (mode & 4) && (*id == 42 || *id == -1);
    std::vector<std::string> expected;
    if (online && !savedCopy) {
        const std::string path = "/processes/" + std::to_string(*id) + "?process_type_id=";
        expected = {path + "1", path + "2"};
    }
    // The second type is asked only after the first found nothing: a prefix of both is fine.
    if (asked.size() > expected.size() || !std::equal(asked.begin(), asked.end(), expected.begin()))
        broken(kTarget, "an accepted code asks for something else", text + " -> " + (asked.empty() ? "" : asked[0]));
    if (online && !savedCopy && asked.empty()) broken(kTarget, "an accepted code asks nothing", text);
    return 0;
}
