/*
 * Turns the bytes of a JPEG or PNG picture into packed RGBA pixels, or reports only its size. Both
 * calls pass the same header check, so they refuse the same formats and sizes, and no pixel is
 * decoded before that check.
 */
#include "app/qt_image_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>

namespace tolmo::app {

namespace {

// Checks format and size from the header; the reader is left ready to decode.
Result<ImageSize> readHeader(QImageReader& reader, int maxSide) {
    // The bytes themselves name the format, so the test below sees what will be decoded.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png") return fail("not a JPEG or PNG picture");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return fail("picture without a size");
    // Each side is tested alone: 8193x10 is refused, while 8192x8192 passes and takes 256 MiB as
    // RGBA.
    if (size.width() > maxSide || size.height() > maxSide)
        return fail("picture too large: " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
    return ImageSize{size.width(), size.height()};
}

}  // namespace

Result<ImageSize> QtImageDecoder::probe(const std::string& bytes) const {
    if (bytes.empty()) return fail("empty picture");
    // Wraps the caller's bytes without copying them; they must outlive the reader, which ends with
    // this call.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readHeader(reader, kMaxSide);
}

Result<DecodedImage> QtImageDecoder::decode(const std::string& bytes) const {
    if (bytes.empty()) return fail("empty picture");
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    auto header = readHeader(reader, kMaxSide);
    if (!header.ok()) return fail(header.error());

    QImage image;
    if (!reader.read(&image)) return fail("picture not decodable: " + reader.errorString().toStdString());
    image = image.convertToFormat(QImage::Format_RGBA8888);

    DecodedImage out;
    out.width = image.width();
    out.height = image.height();
    const auto row = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(out.height));
    // Copied row by row, so the output has no gaps whatever the image's stride: at 3 pixels wide a
    // row takes 12 bytes and row 2 starts at byte 24.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(y), image.constScanLine(y), row);
    return out;
}

}  // namespace tolmo::app
