/*
 * Reads the frame from GL into memory and then writes it as an RGB PNG through libpng. Each
 * failure comes back as a sentence, and an empty string means the file was written and closed.
 */
#include "host/window/Screenshot.h"

#include <GLES2/gl2.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {

std::string writeScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return "the window has no pixels";
    // The cast comes first, so the product is computed in size_t and not in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return "cannot read the frame back";

    // Opened after the read-back, so a failed read leaves an existing file alone.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "cannot write " + path + ": " + std::strerror(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports its errors by jumping back to this setjmp. A null info is tested first, since
    // png may then be null as well.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return "cannot encode " + path;
    }
    png_init_io(png, file);
    // The window is opaque, so its alpha says nothing.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Drops the fourth byte of each pixel as the rows are written.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    // GL's rows run bottom up.
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, pixels.data() + static_cast<size_t>(row) * width * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may be written only now, so a full disk can show up here.
    return std::fclose(file) == 0 ? std::string() : "cannot write " + path;
}

}  // namespace host
