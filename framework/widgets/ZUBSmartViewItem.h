#pragma once
// The screens' reusable content widget. One class, three uses: an item (a picture with an optional caption), a
// page (a container of a given size that lays its children out) and a horizontally scrolling container of pages
// or items that snaps the nearest child to its centre when the finger lifts, with a thin scroll bar and page dots.
// Taps reach the delegate as a path of child indices. In a container with a scroll indicator the indicator is
// child 0, so the items are children 1, 2, …
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

class ZUBYouTubePlayer;

class ZUBSmartViewItemDelegate {
public:
    virtual ~ZUBSmartViewItemDelegate() = default;
    // A tap on the item at this path of child indices; true when handled.
    virtual bool ZUBSmartViewCallBack(const std::vector<int>& /*path*/) { return false; }
    // The same with the tap's place inside the item, (0, 0) bottom left to (1, 1) top right; asked first.
    virtual bool ZUBSmartViewCallBack(const std::vector<int>& /*path*/, engine::Vec2 /*point*/) { return false; }
};

class ZUBSmartViewItem : public engine::Layer {
public:
    // Layout styles: a row, a level-selection grid, one child per view width.
    enum ItemSpacingStyle { kStyleRow = 1, kStyleGrid = 2, kStylePaged = 3 };

    // An item: the picture (the path goes to the engine unchanged) with an optional caption; null when the
    // picture can't be loaded.
    static ZUBSmartViewItem* create(const std::string& image, engine::Color3B color, const std::string& caption,
                                    engine::Color3B captionColor, float fontScale, float strokeSize,
                                    engine::Color3B strokeColor);
    static ZUBSmartViewItem* create(const std::string& image, engine::Color3B color, const std::string& caption,
                                    engine::Color3B captionColor);
    static ZUBSmartViewItem* create(const std::string& image, const std::string& caption, engine::Color3B captionColor);
    static ZUBSmartViewItem* create(const std::string& image, const std::string& caption);
    static ZUBSmartViewItem* create(const std::string& image);
    // A page: a container of this size (the window's by default) that places what is added to it.
    static ZUBSmartViewItem* createPage(engine::Size size);
    static ZUBSmartViewItem* createPage();
    static ZUBSmartViewItem* createView();
    // A video page: the video node for the id, placed like any child; null when the platform has no video view.
    static ZUBYouTubePlayer* createWithVideo(const std::string& url);

    bool init() override;

    // Configuration
    void setStyle(int style);
    int style() const { return style_; }
    void setLevelSelectionItemsPerRow(int n) { itemsPerRow_ = n; }
    void setLevelSelectionMaxRow(int n) { rows_ = n; }
    void setSpacingIntervalPercentage(float fraction);
    void setKeepDirectionSlide(bool keep) { keepDirectionSlide_ = keep; }
    void setIsPageActive(bool active) { pageActive_ = active; }
    bool isPageActive() const { return pageActive_; }
    void setIsChildrenStaticPosition(bool isStatic) { childrenStatic_ = isStatic; }
    void enableScrolling(bool enabled);
    void enableScrollIndicator();
    void enableItemsIndicator();
    void enableScreenFill() { screenFill_ = true; }
    void setIsEnabled(bool enabled);
    void enableTouches();
    void disableTouches();

    // Content and selection
    void addChild(engine::Node* child, int z = 0, int tag = -1) override;
    void sortItems();
    void removeChildAtIndex(int index);
    int itemsCount() const;
    int setSelection(int index);
    int getSelectionIdx() const { return selection_; }
    ZUBSmartViewItem* getSelectedItem(const std::vector<int>& path) const;
    void setSprite(engine::Sprite* sprite);
    engine::Sprite* sprite() const { return sprite_; }
    void setLabelText(const std::string& text, const std::string& font, float size, engine::Color3B color,
                      float strokeSize, engine::Color3B strokeColor);
    void setLabelText(const std::string& text, const std::string& font, float size, float strokeSize);
    void setLabelText(const std::string& text);
    void setLabelColor(engine::Color3B color);
    void setLabelPosition(float fx, float fy);
    engine::Label* label() const { return label_; }
    void setOpacity(std::uint8_t opacity) override;
    // Of colour and opacity only the opacity is the view's: its children keep their own colours.
    void setColor(engine::Color3B) override {}

    // What the video nodes among the direct children do while the screen around them changes.
    enum VideoRefresh {
        kVideoFollow = 0,   // nudged by (0, 0.1) over the duration, so that the platform's view follows
        kVideoRelease = 1,  // the platform's view is let go for good
        kVideoFadeOut = 2,  // faded to 0 over the duration
        kVideoFadeIn = 3,   // faded to 255 over the duration
        kVideoCover = 6,    // something opens over the screen
        kVideoUncover = 7,  // and closes again
    };
    void refresh(float duration, int mode);

    // The owner; told of taps when it implements ZUBSmartViewItemDelegate.
    engine::Node* delegate = nullptr;

    // Touches: the view takes every touch of the screen while its touch handling is on.
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override;

    // For the screens and tests.
    engine::Layer* scrollIndicator() const { return indicator_; }
    engine::Sprite* scrollBar() const { return bar_; }
    const std::vector<engine::Label*>& pageDots() const { return dots_; }
    float contentExtent() const { return extent_; }
    int tapCount() const { return tapCount_; }
    engine::Vec2 relativeTapPoint() const { return relativeTap_; }
    std::string screenName() const override { return "ZUBSmartViewItem"; }

    // The grid's rows and items per row for n children when neither is set.
    struct Grid {
        int rows, perRow;
    };
    static Grid automaticGrid(int children);
    // Captions longer than 20 bytes on one line shrink by the remainder over 20.
    static float captionFontScale(const std::string& caption, float fontScale);

private:
    bool isIndicator(const engine::Node* node) const { return node && node == indicator_; }
    // The first child that is not the indicator, and the last child.
    int firstItemIndex() const { return indicator_ ? 1 : 0; }
    void recalcScroll();
    void flashScrollBar();
    void rearrangeItemsIndicator();
    int screenFillIdx(int index) const;
    void restartTapTimer();
    void checkTap();

    float scaleFactor_ = 1;
    int itemsPerRow_ = 0, rows_ = 0;
    float spacingFraction_ = 0, spacing_ = 0;
    int style_ = kStyleRow;
    engine::Sprite* sprite_ = nullptr;
    engine::Label* label_ = nullptr;
    bool pageActive_ = false;
    float extent_ = 0;
    engine::Vec2 start_, previous_, current_, end_;
    engine::Vec2 relativeTap_;
    engine::Vec2 dragDelta_;
    bool childrenStatic_ = true;
    int tapCount_ = 0;
    engine::Ref<engine::Action> tapTimer_;
    int selection_ = 0;
    bool enabled_ = true;
    bool keepDirectionSlide_ = false, screenFill_ = false, touching_ = false;
    bool scrolling_ = true;
    engine::Sprite* bar_ = nullptr;
    engine::Layer* indicator_ = nullptr;
    bool dotsEnabled_ = false;
    std::vector<engine::Label*> dots_;
};
