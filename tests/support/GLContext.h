#pragma once
// A GL ES 2 context without a display: EGL's surfaceless platform with a pbuffer, current on this thread.
namespace testing_support {

class GLContext {
public:
    GLContext(int width = 640, int height = 960);
    ~GLContext();
    bool ok() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool ok_ = false;
    int width_, height_;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace testing_support
