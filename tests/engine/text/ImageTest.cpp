/*
 * Encodes small PNG and JPEG files in memory with libpng and libjpeg, then checks what Image makes
 * of them. A PngFixture passes through encodePng to Image::decode, and the pixels that come back
 * are compared with premultiplied RGBA written out by hand. The claiming helpers patch the size in
 * a finished file, so that its header and its picture data disagree. Bad input must give no image
 * and exactly one log line naming the source.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/Image.h"
#include "tests/support/LogCapture.h"

using engine::Image;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Filled by position, so the order of the fields matters. Trailing fields may be left out, as in
// pngClaiming, which stops after the row.
struct PngFixture {
    const char* name;
    // The depth counts bits per sample, not per pixel, and the width counts pixels. The row must
    // hold all the bytes they imply: one 16-bit RGBA pixel takes 8, two 1-bit greys fit in 1.
    int colorType, depth, width;
    Bytes row;           // the single row as stored
    Bytes palette;       // RGB triples
    Bytes transparency;  // tRNS: palette alphas, or one grey / RGB value of 16-bit samples
    bool interlaced = false;
    Bytes expected;  // premultiplied RGBA
};

// libpng hands over the file piece by piece; the io pointer is the vector given to
// png_set_write_fn.
void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Writes the one stored row `height` times. Gives an empty result, with a test failure recorded,
// when libpng reports an error.
Bytes encodePng(const PngFixture& f, int height = 1) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this has to be set up before the calls that
    // may fail.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng failed to write " << f.name;
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_IHDR(png, info, f.width, height, f.depth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    // Takes whole triples only: six bytes give two colours, and one or two left over at the end
    // are ignored.
    for (std::size_t i = 0; i + 2 < f.palette.size(); i += 3)
        colors.push_back({f.palette[i], f.palette[i + 1], f.palette[i + 2]});
    if (!colors.empty()) png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    png_color_16 value{};
    if (!f.transparency.empty()) {
        // The transparency chunk differs by colour type: a palette has one alpha per entry, while
        // grey and RGB name a single value that counts as transparent.
        if (f.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, f.transparency.data(), static_cast<int>(f.transparency.size()), nullptr);
        } else {
            // libpng reads gray for grey pictures and red, green and blue for RGB, so the first
            // byte goes to both places.
            value.gray = value.red = f.transparency[0];
            if (f.transparency.size() == 3) value.green = f.transparency[1], value.blue = f.transparency[2];
            png_set_tRNS(png, info, nullptr, 0, &value);
        }
    }
    png_write_info(png, info);
    Bytes row = f.row;
    // Every row pointer leads to the same copy of the row. The copy is there because libpng wants
    // non-const pointers and the fixture is const.
    std::vector<png_bytep> rows(height, row.data());
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Fills the whole picture with one colour, which survives lossy compression almost unchanged.
// `color` must hold exactly `components` bytes, or the rows would have the wrong length.
Bytes encodeJpeg(int width, int height, int components, const Bytes& color) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, or the
    // defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), color.begin(), color.end());
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    // libjpeg allocates the buffer itself and settles its address and size only in
    // jpeg_finish_compress. The bytes are copied out here, and the buffer is left for the caller
    // to free.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// The checksum PNG uses, over the half-open range from `from` to `to`.
std::uint32_t crc32(const Bytes& bytes, std::size_t from, std::size_t to) {
    std::uint32_t crc = 0xffffffff;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= bytes[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Overwrites `size` bytes in place, highest first: 0x0102 with size 2 shifts by 8, then by 0, and
// stores 1, 2. The bytes must already exist.
void putBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int size = 4) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
}

// A valid PNG whose header, CRC included, claims the given size.
Bytes pngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = encodePng({"rgb", PNG_COLOR_TYPE_RGB, 8, 1, {1, 2, 3}});
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height; its CRC covers type and data.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    // Covers 4 bytes of type and 13 of data, 12 to 28, and so must follow both size changes. With
    // a stale checksum the file could be refused as corrupt instead of too large.
    putBigEndian(png, 29, crc32(png, 12, 29));
    return png;
}

// A valid JPEG whose frame header claims the given size.
Bytes jpegClaiming(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = encodeJpeg(8, 8, 3, {10, 20, 30});
    // Starts behind the two-byte start marker; the bound keeps i + 8, the last byte patched below,
    // inside the file.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
            // After the two marker bytes come a two-byte length and one byte of precision, then
            // height before width. JPEG has no checksum to renew.
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

}  // namespace

TEST(ImageDecoding, EveryPngColourTypeBecomesPremultipliedRgba) {
    // Samples narrower than a byte are packed from the high bits: 0x80 is a white pixel then a
    // black one, and 0x10 picks palette entry 1, then entry 0. Premultiplied values are colour *
    // alpha / 255: 200 at alpha 128 gives 100, and grey 100 at alpha 51 gives 20.
    const std::vector<PngFixture> fixtures = {
        {"rgba",
         PNG_COLOR_TYPE_RGBA,
         8,
         2,
         {200, 100, 50, 128, 9, 8, 7, 0},
         {},
         {},
         false,
         {100, 50, 25, 128, 0, 0, 0, 0}},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, 1, {10, 20, 30}, {}, {}, false, {10, 20, 30, 255}},
        {"rgb interlaced", PNG_COLOR_TYPE_RGB, 8, 1, {10, 20, 30}, {}, {}, true, {10, 20, 30, 255}},
        {"rgb with a transparent colour",
         PNG_COLOR_TYPE_RGB,
         8,
         2,
         {10, 20, 30, 40, 50, 60},
         {},
         {40, 50, 60},
         false,
         {10, 20, 30, 255, 0, 0, 0, 0}},
        {"rgba 16-bit",
         PNG_COLOR_TYPE_RGBA,
         16,
         1,
         {0xc8, 0x11, 0x64, 0x22, 0x32, 0x33, 0xff, 0xff},
         {},
         {},
         false,
         {200, 100, 50, 255}},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, 1, {77}, {}, {}, false, {77, 77, 77, 255}},
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, 2, {0x80}, {}, {}, false, {255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey with a transparent value",
         PNG_COLOR_TYPE_GRAY,
         8,
         2,
         {5, 6},
         {},
         {6},
         false,
         {5, 5, 5, 255, 0, 0, 0, 0}},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 1, {100, 51}, {}, {}, false, {20, 20, 20, 51}},
        {"palette with alpha",
         PNG_COLOR_TYPE_PALETTE,
         8,
         2,
         {0, 1},
         {255, 0, 0, 0, 0, 255},
         {255, 128},
         false,
         {255, 0, 0, 255, 0, 0, 128, 128}},
        {"palette 4-bit",
         PNG_COLOR_TYPE_PALETTE,
         4,
         2,
         {0x10},
         {1, 2, 3, 4, 5, 6},
         {},
         false,
         {4, 5, 6, 255, 1, 2, 3, 255}},
    };
    for (const PngFixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        Bytes bytes = encodePng(fixture, 2);
        std::optional<Image> image = Image::decode(bytes, fixture.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, fixture.width);
        EXPECT_EQ(image->height, 2);
        Bytes expected = fixture.expected;
        expected.insert(expected.end(), fixture.expected.begin(), fixture.expected.end());
        EXPECT_EQ(image->pixels, expected);
    }
}

TEST(ImageDecoding, JpegColourAndGreyDecodeOpaque) {
    struct Case {
        int components;
        Bytes color, expected;
    };
    for (const Case& c : {Case{3, {200, 40, 90}, {200, 40, 90}}, Case{1, {120}, {120, 120, 120}}}) {
        SCOPED_TRACE(c.components);
        std::optional<Image> image = Image::decode(encodeJpeg(16, 8, c.components, c.color), "fixture.jpg");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 16);
        EXPECT_EQ(image->height, 8);
        for (std::size_t i = 0; i < image->pixels.size(); i += 4) {
            // JPEG stores rounded, transformed values, so colours may be slightly off; alpha is
            // not in the file and must be exactly 255.
            for (int k = 0; k < 3; ++k) ASSERT_NEAR(image->pixels[i + k], c.expected[k], 3) << "pixel " << i / 4;
            ASSERT_EQ(image->pixels[i + 3], 255);
        }
    }
}

TEST(ImageDecoding, SavedPngLoadsBackWithTheSamePremultipliedPixels) {
    Image image;
    image.width = 3;
    image.height = 1;
    image.pixels = {100, 50, 25, 128, 0, 0, 0, 0, 10, 200, 30, 255};
    auto path = (std::filesystem::temp_directory_path() / "windleharbor-saved.png").string();
    ASSERT_TRUE(image.savePng(path));
    std::optional<Image> loaded = Image::load(path);
    // Removed before the checks, so a failed one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->width, 3);
    // Un-premultiplying on the way out and premultiplying on the way in may differ by rounding only.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) EXPECT_NEAR(loaded->pixels[i], image.pixels[i], 1) << i;
}

TEST(ImageDecoding, BrokenPicturesGiveNothingAndOneLogLine) {
    Bytes png = encodePng({"rgb", PNG_COLOR_TYPE_RGB, 8, 4, Bytes(12, 90)}, 4);
    Bytes jpeg = encodeJpeg(32, 32, 3, {1, 2, 3});
    Bytes corruptPng = png;
    // Flipping all bits guarantees that the byte really changes.
    corruptPng[png.size() / 2] ^= 0xff;
    // jpegClaiming takes 16-bit sizes, so kMaxImageSide + 1 must fit in 16 bits, or it would wrap
    // to a small, valid height.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"png signature only", Bytes(png.begin(), png.begin() + 8)},
        {"truncated png", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"corrupt png", corruptPng},
        {"truncated jpeg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"jpeg signature only", Bytes(jpeg.begin(), jpeg.begin() + 3)},
        {"png claiming 100000 square", pngClaiming(100000, 100000)},
        {"png one pixel too wide", pngClaiming(engine::kMaxImageSide + 1, 1)},
        {"jpeg claiming 60000 square", jpegClaiming(60000, 60000)},
        {"jpeg one pixel too tall", jpegClaiming(1, engine::kMaxImageSide + 1)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A new capture for each case, so one picture's log line can't count for the next.
        testing_support::LogCapture log;
        EXPECT_FALSE(Image::decode(bytes, name));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(name), 1);
    }
    testing_support::LogCapture log;
    EXPECT_FALSE(Image::load("/nonexistent/picture.png"));
    EXPECT_EQ(log.count("/nonexistent/picture.png"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

// The limit is inclusive: this is the partner of the cases one pixel beyond it.
TEST(ImageDecoding, LargestAllowedSideStillDecodes) {
    Bytes png = encodePng({"wide", PNG_COLOR_TYPE_GRAY, 8, engine::kMaxImageSide, Bytes(engine::kMaxImageSide, 3)});
    std::optional<Image> image = Image::decode(png, "wide");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, engine::kMaxImageSide);
}
