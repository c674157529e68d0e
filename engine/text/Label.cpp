#include "engine/text/Label.h"

#include "engine/text/TextRasterizer.h"

namespace engine {

namespace {
int gRenders = 0;

// Keeps one texture per label, updated in place so that sprites and quads that point at it stay valid.
void showImage(Ref<Texture>& texture, const Image& image) {
    if (image.empty()) {
        texture = nullptr;
    } else if (texture && texture->pixelWidth() == image.width && texture->pixelHeight() == image.height) {
        texture->update(image);
    } else {
        texture = Texture::fromImage(image);
    }
}
}  // namespace

int Label::renderCount() {
    return gRenders;
}

Label* Label::create(const std::string& text, const std::string& font, float size, Size dimensions, TextAlign align,
                     TextVerticalAlign verticalAlign) {
    Label* label = make<Label>();
    label->text_ = text;
    label->style_.font = font;
    label->style_.size = size;
    label->style_.box = dimensions;
    label->style_.align = align;
    label->style_.verticalAlign = verticalAlign;
    label->render();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFont(const std::string& font, float size) {
    if (font == style_.font && size == style_.size) return;
    style_.font = font;
    style_.size = size;
    render();
}

void Label::setDimensions(Size box) {
    if (box == style_.box) return;
    style_.box = box;
    render();
}

void Label::setHorizontalAlignment(TextAlign align) {
    if (align == style_.align) return;
    style_.align = align;
    render();
}

void Label::setVerticalAlignment(TextVerticalAlign align) {
    if (align == style_.verticalAlign) return;
    style_.verticalAlign = align;
    render();
}

void Label::enableStroke(Color3B color, float width) {
    const Color4B stroke(color, 255);
    if (width == style_.strokeWidth && stroke == style_.strokeColor) return;
    style_.strokeWidth = width;
    style_.strokeColor = stroke;
    render();
}

void Label::disableStroke() {
    if (style_.strokeWidth <= 0) return;
    style_.strokeWidth = 0;
    render();
}

void Label::render() {
    ++gRenders;
    // The fill is drawn white so that the label's colour tints it; with an outline, the outline is drawn on its own
    // (a clear fill over it) at the same place, so both pictures line up.
    TextStyle fill = style_;
    fill.color = {255, 255, 255, 255};
    fill.strokeColor = {0, 0, 0, 0};
    RenderedText text = TextRasterizer::render(text_, fill);
    if (style_.strokeWidth > 0) {
        TextStyle outline = style_;
        outline.color = {0, 0, 0, 0};
        showImage(outline_, TextRasterizer::render(text_, outline).image);
    } else {
        outline_ = nullptr;
    }

    Ref<Texture> texture = this->texture();
    showImage(texture, text.image);
    setTexture(texture);
    setContentSize({text.width, text.height});
}

void Label::draw(Renderer& renderer, const glm::mat4& transform) {
    if (outline_ && texture()) {
        // The fill's quad with the tint taken out: the outline shows its own colour at the label's opacity.
        Quad quad = localQuad();
        const std::uint8_t opacity = displayedOpacity();
        for (Vertex& v : quad.corners) {
            glm::vec4 p = transform * glm::vec4(v.x, v.y, v.z, 1);
            v = makeVertex(p.x, p.y, p.z, Color3B::white(), opacity, v.u, v.v);
        }
        renderer.drawQuad(outline_->id(), quad, blendFunc());
    }
    Sprite::draw(renderer, transform);
}

bool Label::describe(Description& description) const {
    if (text_.empty()) return false;
    description.text = text_;
    return true;
}

}  // namespace engine
