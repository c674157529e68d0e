/*
 * Decodes PNG and JPEG bytes into premultiplied RGBA and writes such pictures back as PNG.
 * Image::decode() chooses the decoder by signature, lets it fill the pixel buffer of a state
 * struct, moves that buffer into the Image and premultiplies it last. The decoders report success
 * as a bool and leave the reason for a failure in the state's message, which the caller logs.
 * savePng() works on an un-premultiplied copy, so the Image itself stays as it was.
 */
#include "engine/render/Image.h"

#include <jpeglib.h>
// jpeglib.h must come first: jerror.h relies on its types.
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Both decoders report errors by longjmp. Everything they touch lives in a state struct owned by the caller, and
// the functions that call setjmp hold no object with a destructor, so a jump never skips C++ clean-up.

std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha) {
    // Adding 127 before the division rounds to the nearest value: channel 200 at alpha 128 gives
    // (25600 + 127) / 255 = 100. The product is computed as int, so it cannot overflow, and the
    // result never exceeds alpha.
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

void premultiply(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        std::uint8_t a = pixels[i + 3];
        // Opaque pixels would come out unchanged, so they are skipped; for a JPEG that is the
        // whole picture.
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) pixels[i + c] = premultiplied(pixels[i + c], a);
    }
}

// Takes 64-bit sides so that the unsigned sizes of both libraries are compared without narrowing.
// A side of exactly kMaxImageSide passes.
bool sideTooLarge(std::uint64_t width, std::uint64_t height) {
    return width > static_cast<std::uint64_t>(kMaxImageSide) || height > static_cast<std::uint64_t>(kMaxImageSide);
}

// ---- PNG ----

struct PngState {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    std::vector<std::uint8_t> pixels;
    // One pointer into `pixels` for each row, so `pixels` must not be resized once these are set.
    std::vector<png_bytep> rows;
    png_uint_32 width = 0, height = 0;
    char message[256] = {};
};

// libpng requires that an error handler does not return, so this one jumps to the setjmp in
// pngDecode after saving the text, cut to fit the buffer.
void pngError(png_structp png, png_const_charp text) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", text);
    png_longjmp(png, 1);
}

// Warnings (odd colour profiles, bad ancillary chunks) leave a usable picture, so they stay quiet.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to the offset, which could overflow. The offset
    // never passes the end, so the subtraction cannot wrap. png_error does not return, so the copy
    // below runs only when enough bytes remain.
    if (state->bytes.size() - state->offset < length) png_error(png, "the file ends early");
    std::memcpy(out, state->bytes.data() + state->offset, length);
    state->offset += length;
}

// Makes room for the pixels once the header is known, so that the setjmp frame allocates nothing itself.
bool pngPrepare(PngState& state) {
    if (sideTooLarge(state.width, state.height)) {
        std::snprintf(state.message, sizeof state.message, "its size %ux%u is too large", state.width, state.height);
        return false;
    }
    // Widened before the multiplication. With both sides at 8192 the buffer takes 8192 * 4 * 8192
    // = 268435456 bytes.
    std::size_t stride = std::size_t{state.width} * 4;
    state.pixels.assign(stride * state.height, 0);
    state.rows.resize(state.height);
    for (png_uint_32 y = 0; y < state.height; ++y) state.rows[y] = state.pixels.data() + y * stride;
    return true;
}

// Runs libpng in its required order: header, conversions, updated info, rows, end. The png and
// info structs are destroyed on every way out, also after a jump.
bool pngDecode(PngState& state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Reached a second time, with a nonzero result, when pngError jumps. Both structs were created
    // before this point, so their pointers are still valid for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &state, pngRead);
    // libpng refuses larger headers by itself, before it allocates anything.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    state.width = png_get_image_width(png, info);
    state.height = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info);
    int type = png_get_color_type(png, info);

    // Every colour type ends as 8-bit RGBA.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Grey of 1, 2 or 4 bits is spread over the full range: a 1-bit sample of 1 becomes 255.
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Only pictures with neither an alpha channel nor a tRNS chunk need a filler. The tRNS case
    // has already gained its alpha above, and a fifth channel would break the row size.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Lets png_read_image run all the passes of an interlaced file; without it the library expects
    // the caller to do so.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // png_read_image writes rowbytes into each row, while pngPrepare reserves width * 4. Any other
    // size would run past the buffer, so it is turned into an error first.
    if (png_get_rowbytes(png, info) != std::size_t{state.width} * 4) png_error(png, "unexpected pixel layout");
    if (!pngPrepare(state)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_image(png, state.rows.data());
    // Reads on to the end chunk, so a file cut off after its last row is refused as well.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---- JPEG ----

struct JpegState {
    jpeg_error_mgr errors;  // first, so that the error handler finds the state from it
    jpeg_decompress_struct info;
    std::jmp_buf jump;
    std::span<const std::uint8_t> bytes;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> row;  // CMYK rows before conversion
    JDIMENSION width = 0, height = 0;
    bool cmyk = false;
    bool inverted = false;  // Adobe writes CMYK inverted
    char message[JMSG_LENGTH_MAX] = {};
};

// The cast works because `errors` is the first member and info->err points to it. JMSG_LENGTH_MAX
// is the size format_message expects of its buffer.
void jpegError(j_common_ptr info) {
    auto* state = reinterpret_cast<JpegState*>(info->err);
    info->err->format_message(info, state->message);
    std::longjmp(state->jump, 1);
}

// The decoder pads a cut-off file with grey and carries on; we would rather show nothing than half a picture.
void jpegMessage(j_common_ptr info, int level) {
    if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) jpegError(info);
}

// Must run after the header is read and the colour space is known: it needs the size, and `cmyk`
// decides whether a separate row buffer is made.
bool jpegPrepare(JpegState& state, jpeg_decompress_struct& info) {
    if (sideTooLarge(info.image_width, info.image_height)) {
        std::snprintf(state.message, sizeof state.message, "its size %ux%u is too large", info.image_width,
                      info.image_height);
        return false;
    }
    state.width = info.image_width;
    state.height = info.image_height;
    state.pixels.assign(std::size_t{info.image_width} * info.image_height * 4, 0);
    if (state.cmyk) state.row.assign(std::size_t{info.image_width} * 4, 0);
    return true;
}

// Converts one CMYK row to opaque RGBA. The formula wants 255 to mean no ink, which is how
// inverted data is stored already; other data is turned round first. With c = 200 and k = 128
// after that step, red is 200 * 128 / 255 = 100.
void jpegStoreCmykRow(JpegState& state, std::uint8_t* out, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x) {
        const std::uint8_t* p = state.row.data() + x * 4;
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!state.inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[x * 4 + 0] = static_cast<std::uint8_t>(c * k / 255);
        out[x * 4 + 1] = static_cast<std::uint8_t>(m * k / 255);
        out[x * 4 + 2] = static_cast<std::uint8_t>(y * k / 255);
        out[x * 4 + 3] = 255;
    }
}

bool jpegDecode(JpegState& state) {
    jpeg_decompress_struct& info = state.info;
    // Fills in all the default handlers, so our own must be set after it. The default error_exit
    // would end the process.
    info.err = jpeg_std_error(&state.errors);
    state.errors.error_exit = jpegError;
    state.errors.emit_message = jpegMessage;
    if (setjmp(state.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, state.bytes.data(), static_cast<unsigned long>(state.bytes.size()));
    jpeg_read_header(&info, TRUE);
    state.cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    state.inverted = info.saw_Adobe_marker;
    // libjpeg does not convert CMYK to RGB. It does turn YCCK into CMYK, so both kinds are taken
    // as CMYK and converted by jpegStoreCmykRow. Other pictures are decoded straight to RGBA.
    info.out_color_space = state.cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    if (!jpegPrepare(state, info)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        // Worked out before the read, because jpeg_read_scanlines advances output_scanline. No
        // scaling is requested, so the output size equals the image size that the buffer was made
        // for.
        std::uint8_t* out = state.pixels.data() + std::size_t{info.output_scanline} * info.output_width * 4;
        JSAMPROW target = state.cmyk ? state.row.data() : out;
        jpeg_read_scanlines(&info, &target, 1);
        if (state.cmyk) jpegStoreCmykRow(state, out, info.output_width);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// ---- Writing ----

struct PngWriteState {
    std::FILE* file = nullptr;
    // `rows` points into this copy, so it must keep its size and stay alive until pngEncode
    // returns.
    std::vector<std::uint8_t> straight;  // un-premultiplied copy
    std::vector<png_bytep> rows;
    char message[256] = {};
};

void pngWriteError(png_structp png, png_const_charp text) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", text);
    png_longjmp(png, 1);
}

// Expects an open file and one row pointer for each line of the picture. The file stays open on
// success and on failure; closing it is the caller's task.
bool pngEncode(PngWriteState& state, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, pngWriteError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, state.file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, state.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kJpegSignature[] = {0xff, 0xd8, 0xff};

// N comes from the array itself, and the length is tested first so that a shorter input is never
// read past its end.
template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::uint8_t (&signature)[N]) {
    return bytes.size() >= N && std::memcmp(bytes.data(), signature, N) == 0;
}

}  // namespace

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, const std::string& what) {
    if (bytes.empty()) {
        logWarning("picture {} is empty", what);
        return std::nullopt;
    }
    Image image;
    if (startsWith(bytes, kPngSignature)) {
        PngState state;
        state.bytes = bytes;
        if (!pngDecode(state)) {
            logWarning("picture {} is not a readable PNG: {}", what, state.message);
            return std::nullopt;
        }
        image.width = static_cast<int>(state.width);
        image.height = static_cast<int>(state.height);
        image.pixels = std::move(state.pixels);
    } else if (startsWith(bytes, kJpegSignature)) {
        JpegState state;
        state.bytes = bytes;
        if (!jpegDecode(state)) {
            logWarning("picture {} is not a readable JPEG: {}", what, state.message);
            return std::nullopt;
        }
        image.width = static_cast<int>(state.width);
        image.height = static_cast<int>(state.height);
        image.pixels = std::move(state.pixels);
    } else {
        logWarning("picture {} is neither PNG nor JPEG", what);
        return std::nullopt;
    }
    if (image.empty()) {
        logWarning("picture {} has no pixels", what);
        return std::nullopt;
    }
    // Both decoders deliver straight alpha, so this must happen exactly once; a second pass would
    // darken translucent pixels.
    premultiply(image.pixels);
    return image;
}

std::optional<Image> Image::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        logWarning("picture {} cannot be opened", path);
        return std::nullopt;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        logWarning("picture {} cannot be read", path);
        return std::nullopt;
    }
    return decode(bytes, path);
}

bool Image::savePng(const std::string& path) const {
    // The row pointers below are computed from width and height, so a buffer of another size would
    // be read out of bounds.
    if (empty() || pixels.size() != std::size_t(width) * height * 4) {
        logWarning("cannot save {}: the picture is empty", path);
        return false;
    }
    PngWriteState state;
    state.straight = pixels;
    for (std::size_t i = 0; i < state.straight.size(); i += 4) {
        std::uint8_t* p = state.straight.data() + i;
        int a = p[3];
        // The inverse of premultiplied(), also rounded, though not lossless: 200 at alpha 128 was
        // stored as 100 and comes back as (25500 + 64) / 128 = 199. Alpha 0 has lost its colour
        // and must not be divided by, so it becomes black. The limit of 255 catches channels
        // larger than their alpha.
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c)
            p[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a));
    }
    state.rows.resize(height);
    for (int y = 0; y < height; ++y) state.rows[y] = state.straight.data() + std::size_t(y) * width * 4;
    state.file = std::fopen(path.c_str(), "wb");
    if (!state.file) {
        logWarning("cannot save {}: {}", path, std::strerror(errno));
        return false;
    }
    bool written = pngEncode(state, width, height);
    // Buffered data may reach the disk only on closing, so a failure here counts as a failed save.
    // The file is closed whether or not the encoding worked, and a partial file is removed
    // afterwards.
    bool closed = std::fclose(state.file) == 0;
    if (!written || !closed) {
        logWarning("cannot save {}: {}", path, written ? "the file did not close" : state.message);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
