#pragma once
// An off-screen picture to draw nodes into. Between begin() and end() everything visited lands in its texture, seen
// as the screen would show it at the texture's size in points; its sprite shows the result. Anchored at its centre.
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
public:
    // A texture of width x height points; `pixelsPerPoint` above 1 gives a sharper picture of the same size.
    static RenderTexture* create(int width, int height, float pixelsPerPoint = 1);
    // A texture of the design size, as sharp as the window shows it (for pictures of whole scenes).
    static RenderTexture* createForWindow();
    // A picture of the node as it would be drawn now, at the design size (scenes and layers).
    static RenderTexture* snapshotOf(Node* node);
    bool initWith(int width, int height, float pixelsPerPoint);
    ~RenderTexture() override;

    // Draws into the texture until end(); begin() keeps what is there, beginWithClear() starts from one colour.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return drawing_; }
    // Fills the texture with one colour, outside begin()/end() as well as inside.
    void clear(float r, float g, float b, float a);
    // Visits the node into the texture as if the texture were its parent (begin and end included when not
    // drawing already).
    void renderNode(Node* node);
    // Replaces the content by the node's picture, on a transparent ground.
    void capture(Node* node);

    Sprite* sprite() const { return sprite_; }
    Texture* texture() const { return texture_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    // Premultiplied RGBA of a rectangle in pixels, bottom row first as GL gives it.
    std::vector<std::uint8_t> readPixels(int x, int y, int width, int height);
    std::vector<std::uint8_t> readPixels() { return readPixels(0, 0, pixelWidth_, pixelHeight_); }
    // The whole content as a picture, top row first.
    Image toImage();

    // After a lost context the framebuffer is made again around the restored texture; the content is empty.
    static void restoreAll();
    static int liveRenderTextures();

private:
    void makeFramebuffer();
    void bind();
    void unbind();

    Ref<Texture> texture_;
    Ref<Sprite> sprite_;
    GLuint framebuffer_ = 0;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool drawing_ = false;
    // The binding and viewport to go back to when reading or clearing outside begin()/end().
    GLint savedFramebuffer_ = 0;
    GLint savedViewport_[4] = {};
};

}  // namespace engine
