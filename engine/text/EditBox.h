#pragma once
// A one-line text field: a label over a background picture or colour, with a placeholder shown while it is empty.
// A tap opens it; while open it takes typed text from the host, and return closes it and reports the text.
// Anchored at its centre.
#include <functional>
#include <optional>
#include <string>

#include "engine/input/InputDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace engine {

class EditBox : public Node, public TouchClaimer {
public:
    // What the host's keyboard should offer; the text itself is taken as it comes.
    enum class InputMode { Any, Email, Numeric, Phone, Url, Decimal, SingleLine };
    enum class ReturnType { Default, Done, Send, Search, Go };
    // A password box shows a dot for every character.
    enum class InputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, AllCaps };

    using Callback = std::function<void(EditBox*)>;

    // A missing picture leaves the box without a background (and one log line from the texture cache).
    static EditBox* create(Size size, const std::string& background = {});
    static EditBox* create(Size size, Color4B background);
    bool init() override;
    ~EditBox() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& text);
    void setFont(const std::string& font, float size);
    void setFontColor(Color3B color);
    void setPlaceholderColor(Color3B color);
    // In characters; 0 is no limit. Longer text is cut.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int characters);
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode inputMode() const { return inputMode_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType returnType() const { return returnType_; }
    void setInputFlag(InputFlag flag);
    InputFlag inputFlag() const { return inputFlag_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Opened: typed text goes here. Began runs on opening, changed after text arrives, returned when return
    // closes the box. Any of them may remove the box.
    void setOnBegan(Callback callback) { onBegan_ = std::move(callback); }
    void setOnChanged(Callback callback) { onChanged_ = std::move(callback); }
    void setOnReturn(Callback callback) { onReturn_ = std::move(callback); }

    // Opening one box closes any other that is open. Closing reports nothing.
    void open();
    void close();
    bool isOpen() const;

    // The label that shows the text or the placeholder.
    Label* label() const { return label_; }

    bool touchBegan(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void onEnter() override;
    void onExit() override;
    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const glm::mat4& transform) override;

    // Space between the box's sides and its text.
    static constexpr float kTextInset = 6;

private:
    bool contains(Vec2 worldPoint) const;
    bool take(std::string_view typed);
    void showText();

    std::string text_, placeholder_;
    Color3B fontColor_ = Color3B::white(), placeholderColor_{166, 166, 166};
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::Any;
    ReturnType returnType_ = ReturnType::Default;
    InputFlag inputFlag_ = InputFlag::None;
    bool enabled_ = true, pressed_ = false;
    Ref<Node> background_;
    std::optional<Color4B> fill_;
    Ref<Label> label_;
    Callback onBegan_, onChanged_, onReturn_;
};

}  // namespace engine
