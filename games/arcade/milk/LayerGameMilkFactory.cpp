/*
 * Runs a belt game in which products roll from right to left under a cow's two teats, and a tapped
 * teat must let its drop land in a product before the glass at the left checks it. loadInfo fills
 * set_, then loadBackground builds the sprites once, and later code moves, hides and shows these
 * same sprites. Their tags hold the state: drops are falling or resting, products on or off the
 * belt, progress marks waiting or idle. checkGame reads tags and positions to lose drops, wrap the
 * belt, judge, spawn and fill products. beltSpeed_ is the time of one belt step, so a smaller
 * value is faster, and a change shows only once the moves are restarted. A loss passes through
 * gameFailed to an offer or a tip, and CallBackZUBPopup then resets the objects.
 */
#include "games/arcade/milk/LayerGameMilkFactory.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"
#include "games/arcade/common/NodeBox.h"

using namespace engine;
using arcade::boxHeight;
using arcade::boxWidth;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// Upper limits for counts read from the settings, since one sprite is created up front for each
// product and smash.
constexpr int kMostProducts = 100, kMostSmashes = 50;
// A belt step of no length of time would run without end.
constexpr float kShortestStep = 0.01f;
constexpr float kScoreLabelIn = 1.5f;
constexpr std::uint8_t kTipShade = 180;
const Color3B kTipTitle(100, 0, 0);
const Color3B kTipOkTint(170, 255, 170);
const Color3B kUnfilledTint(255, 120, 120);
const char* const kTipFont = "Thonburi-Bold";

// These edges are in the coordinates of the node's parent, so compare them only between direct
// children of the layer. The teats sit inside the cow and are measured with the ZUBUtils
// world-space calls instead.
float top(const Node* node) {
    return node->boundingBox().maxY();
}
float bottom(const Node* node) {
    return node->boundingBox().minY();
}
float leftEdge(const Node* node) {
    return node->boundingBox().minX();
}
float rightEdge(const Node* node) {
    return node->boundingBox().maxX();
}
// Gives progress mark i, from 0 to 2, of a food product. It relies on buildProducts adding the
// three marks before any other child. A wrong product has no children, so check the count before
// calling this for one.
Sprite* mark(Sprite* product, int i) {
    return static_cast<Sprite*>(product->children()[static_cast<std::size_t>(i)]);
}

}  // namespace

LayerGameMilkFactory* LayerGameMilkFactory::create() {
    return make<LayerGameMilkFactory>();
}

Scene* LayerGameMilkFactory::scene() {
    return sceneWith(create());
}

std::string LayerGameMilkFactory::picture(const char* name, const char* fallback) const {
    return gamePicture(name, fallback);
}

void LayerGameMilkFactory::loadInfo() {
    LayerGameBasicClass::loadInfo();
    const ZUBSettings& s = settings();
    const auto f = [&](const char* name, float def) { return s.floatForKey(key(name), def); };
    const auto i = [&](const char* name, int def) { return s.integerForKey(key(name), def); };
    set_.trackY = f("TRACK_Y_POSITION_PERCENT", 0.14f);
    set_.trackSpeed = f("TRACK_SPEED", 0.08f);
    // Speeds here are seconds per belt step. With the defaults and a window 1000 wide, the belt
    // moves 80 units in 0.88 s, about 91 units a second.
    set_.initialSpeed = std::max(f("INITIAL_SPEED", 0.88f), kShortestStep);
    set_.speedUp = f("SPEED_UP", 0.95f);
    // Despite its name this is a lower bound: speedUp never lets the step time fall below it.
    set_.speedMax = std::max(f("SPEED_MAX", 0.05f), kShortestStep);
    set_.speedUpInterval = std::max(f("SPEED_UP_INTERVAL", 2), kShortestStep);
    set_.cowScale = f("COW_SCALE", 0.7f);
    set_.blinkDelay = f("COW_BLINK_DELAY", 12);
    set_.blinkDuration = f("COW_BLINK_DURATION", 0.1f);
    set_.headDelay = f("COW_MOVE_HEAD_DELAY", 20);
    set_.headAngle = f("COW_MOVE_HEAD_ANGLE", 7);
    set_.headSpeed = f("COW_MOVE_HEAD_SPEED", 1);
    set_.headMove = f("COW_MOVE_HEAD_MOVE_PERCENT", 0.01f);
    set_.nipTouch = f("COW_NIP_SCALE_TOUCH", 1.2f);
    // These keys are read twice, each read with its own default and use.
    set_.nipEmpty = f("COW_NIP_SCALE_TO", 0.5f);
    set_.nipRefill = f("COW_NIP_SCALE_TO", 0.9f);
    set_.nipEmptyTime = f("COW_NIP_SCALE_TO_DURATION", 0.3f);
    set_.nipRefillTime = f("COW_NIP_SCALE_TO_DURATION", 4.8f);
    set_.nipColour1 = s.colorForKey("COW_NIP_SCALE_TO_COLOR1", Color3B(255, 100, 100));
    set_.nipColour2 = s.colorForKey("COW_NIP_SCALE_TO_COLOR2", Color3B(255, 200, 200));
    set_.nipColour3 = s.colorForKey("COW_NIP_SCALE_TO_COLOR3", Color3B(180, 255, 180));
    set_.dropScale = s.floatForKey("COW_MILK_DROP_DURATION", 0.75f);
    set_.dropFall = s.floatForKey("COW_MILK_DROP_DURATION", 2);
    set_.tapBlink = s.floatForKey(ZUBSettings::platformKey("TAP_NIP_BLINK_DELAY"), 0.3f);
    // The clamp also turns a negative count into 0, so the loops in buildProducts simply do
    // nothing.
    set_.foodCount = std::clamp(i("FOOD_PRODUCTS_COUNT", 17), 0, kMostProducts);
    set_.wrongCount = std::clamp(i("WRONG_PRODUCTS_COUNT", 2), 0, kMostProducts);
    set_.wrongRate = f("WRONG_PRODUCTS_RATE", 0.12f);
    set_.wrongFrom = i("WRONG_PRODUCTS_FROM_SCORE", 5);
    set_.tallFrom = i("WRONG_PRODUCTS_FROM_SCORE", 3);
    set_.productY = f("FOOD_PRODUCT_POSITION_Y_PERCENT", 0.12f);
    set_.spacingMax = f("PRODUCT_SPACING_MAX_WIDTH", 0.25f);
    set_.progressY = f("PRODUCT_PROGRESS_POSITION_Y_PERCENT", -1);
    set_.progressOpacity = f("PRODUCT_PROGRESS_OPACITY", 0.75f);
    set_.dropHintFade = f("PRODUCT_DROP_HINT_FADEOUT_DURATION", 8.5f);
    set_.dropForgive = f("DROP_FOOD_COLLISION_FORGIVENESS", -0.05f);
    set_.nipForgive = f("NIP_TOUCH_FORGIVENESS", 0.35f);
    set_.landing = f("DURATION_DROP_COLLISION", 0.3f);
    set_.landedScale = f("DROP_COLLISION_SCALE_TO", 1.5f);
    set_.bounceScale = f("PRODUCT_COLLISION_SCALE_TO", 1.15f);
    set_.bounceTime = f("PRODUCT_COLLISION_SCALE_TO_DURATION", 0.1f);
    set_.smashCount = std::clamp(i("DROP_SMASHES_COUNT", 6), 0, kMostSmashes);
    set_.smashTime = f("DROP_SMASH_SCALE_DURATION", 0.4f);
    set_.smashStart = f("DROP_SMASH_SIZE_START", 0.8f);
    set_.smashEnd = f("DROP_SMASH_SIZE_END", 1);
    // Clamped because it is later cast to an 8-bit opacity, and a float outside that range has no
    // defined result in such a cast.
    set_.shade = std::clamp(f("BLACK_SCREEN_DEFAULT_OPACITY", 160), 0.0f, 255.0f);
    set_.offersDelay = f("SHOW_GAME_OFFERS_AFTER_DELAY", 0.4f);
    set_.tipsEnabled = s.boolForKey(key("TIPS_ENABLED"), true);
    set_.tipEnter = f("TIP_ENTER_DURATION", 1);
    set_.tipTitleSize = f("TIP_FONT_TITLE_SIZE", 40);
    set_.tipTextSize = f("TIP_FONT_TEXT_SIZE", 22);
    beltSpeed_ = set_.initialSpeed;
    // The step is a share of the window's width, so window_ must hold its size before this line.
    // loadBackground starts the belt with both values.
    beltStep_ = set_.trackSpeed * window_.width;
    loadTips();
}

// Fills tips_ for the current language, or for EN if that language has no first tip. tips_ can
// still be empty afterwards, and the code that shows tips checks for that.
void LayerGameMilkFactory::loadTips() {
    const ZUBSettings& s = settings();
    const auto read = [&] {
        tips_.clear();
        for (int k = 1; k <= kMostTips; ++k) {
            const std::string tip = s.valueForKey("QVN_" + language_ + "_TIP" + std::to_string(k));
            // The first empty entry ends the list: with tips 1, 2 and 4 set, only 1 and 2 are
            // loaded.
            if (tip.empty()) break;
            logInfo("tip {}:\n---------\n{}", k, tip);
            tips_.push_back(tip);
        }
    };
    language_ = ZUBUtils::getCurrentLanguage();
    read();
    if (tips_.empty()) {
        logInfo("language {} is not supported", language_);
        // language_ itself is changed, so the addon below and the title in buildTipsWindow come
        // from the same language as the tips.
        language_ = "EN";
        read();
    }
    tipAddon_ = s.valueForKey("QVN_" + language_ + "_TIP_ADDON");
}

// The scenery

void LayerGameMilkFactory::loadBackground() {
    LayerGameBasicClass::loadBackground();
    const float w = window_.width, h = window_.height, s = backgroundScale_, b = bannerHeight();

    const std::string track = picture("TRACK_IMAGE_FILENAME", "track");
    const float trackY = b + set_.trackY * h;
    logInfo("bannerheight {:.2f}", b);
    logInfo("track_y_position_percent {:.2f}", set_.trackY);
    logInfo("track y {:.2f}", trackY);
    // Two segments lie end to end and checkGame moves each behind the other in turn. When one has
    // just left the window, the other alone covers it, so a segment must be at least as wide as
    // the window to leave no gap.
    for (int i = 0; i < 2; ++i) {
        Sprite* segment = Sprite::create(track);
        segment->setScale(s);
        segment->setPosition(w / 2 + static_cast<float>(i) * boxWidth(segment), trackY);
        addChild(segment);
        belt_.push_back(segment);
    }
    // products_ is still empty here, so this starts only the two segments.
    startTrackAnimation();

    // Never shown: its top edge is the height above which isTall calls a product tall. It must
    // exist before buildProducts, because isTall answers false without it.
    meterLine_ = Sprite::create(picture("METER_IMAGE_FILENAME", "meter"));
    meterLine_->setScale(s);
    meterLine_->setPosition(w / 2, bottom(belt_[0]) + boxHeight(meterLine_) / 2);
    meterLine_->setVisible(false);
    addChild(meterLine_);

    buildCow(s);

    // One drop for each teat, paired by index: drops_[i] belongs to teats_[i]. The tap marks below
    // are paired in the same way.
    for (int i = 0; i < 2; ++i) {
        Sprite* drop = Sprite::create(picture("COW_MILK_DROP_IMAGE_FILENAME", "milkdrop"));
        drop->setScale(0);
        drop->setOpacity(0);
        drop->setTag(kResting);
        addChild(drop);
        drops_.push_back(drop);
    }
    for (int i = 0; i < 2; ++i) {
        Sprite* tap = Sprite::create(picture("COW_NIP_TAP_IMAGE_FILENAME", "tap"));
        tap->setScale(s);
        tap->setVisible(false);
        addChild(tap);
        tapMarks_.push_back(tap);
    }

    // Needs belt_ for the products' height and meterLine_ for isTall, so it comes after both.
    buildProducts(s);

    glass_ = Sprite::create(picture("TRACK_GLASS_IMAGE_FILENAME", "trackglass"));
    glass_->setScale(s);
    glass_->setPosition(boxWidth(glass_) / 2, bottom(belt_[0]) + boxHeight(glass_) / 2);
    // The stamps are children of the glass, so their place is in its unscaled size and they take
    // on its scale.
    const Vec2 glassCentre(glass_->contentSize().width / 2, glass_->contentSize().height / 2);
    stampOk_ = Sprite::create(picture("TRACK_GLASS_STAMP_OK_IMAGE_FILENAME", "stamp_ok"));
    stampFail_ = Sprite::create(picture("TRACK_GLASS_STAMP_FAIL_IMAGE_FILENAME", "stamp_fail"));
    for (Sprite* stamp : {stampOk_, stampFail_}) {
        stamp->setPosition(glassCentre);
        stamp->setOpacity(0);
        glass_->addChild(stamp);
    }
    addChild(glass_);
    // The cow's lower edge rests on the glass's upper edge, so the glass has to be placed first.
    cow_->setPosition(w / 2, top(glass_) + boxHeight(cow_) / 2);

    const int smashImages = set_.smashCount;
    const std::string smashPattern = settings().valueForKey(key("DROP_SMASHES_IMAGE_FILENAME_TEMPLATE"), "dropsmash%d");
    for (int k = 1; k <= smashImages; ++k) {
        Sprite* smash = Sprite::create(filePath(ZUBUtils::fileImgExt(numbered(smashPattern, k))));
        smash->setScale(s);
        smash->setVisible(false);
        addChild(smash);
        smashes_.push_back(smash);
    }

    Sprite* shade = Sprite::create(filePath("pixel.png"));
    shade->setColor(Color3B::black());
    shade->setScaleX(w);
    shade->setScaleY(h);
    shade->setPosition(w / 2, h / 2);
    addChild(shade);
    Sprite* hint = Sprite::create(picture("GETREADY1_IMAGE_FILENAME", ""));
    hint->setScale(0.95f * s);
    Sprite* blink = Sprite::create(picture("GETREADY2_IMAGE_FILENAME", ""));
    blink->setPosition(hint->contentSize().width / 2, hint->contentSize().height / 2);
    hint->addChild(blink);
    addChild(hint);
    hint_.attach(hint, blink, shade);
    const ZUBSettings& st = settings();
    hint_.setTiming({.slide = st.floatForKey(key("HINT_DURATION"), 0.5f),
                     .easeRate = st.floatForKey(key("HINT_EASE_FRATE"), 2),
                     .hideAfter = st.floatForKey(key("GETREADY_HIDE_AFTER_DURATION"), 0),
                     .blink = st.floatForKey(key("GETREADY2_BLINK_DURATION"), 5),
                     .shade = static_cast<std::uint8_t>(set_.shade)});

    buildTipsWindow();
}

void LayerGameMilkFactory::buildCow(float s) {
    cow_ = Sprite::create(picture("COW_BACKGROUND_IMAGE_FILENAME", "cowbk"));
    cow_->setScale(s * set_.cowScale);
    const Size cow = cow_->contentSize();
    Sprite* belly = Sprite::create(picture("COW_BELLY_IMAGE_FILENAME", "cowbelly"));
    belly->setPosition(0.55f * cow.width, 0.4f * cow.height);
    const Size bellySize = belly->contentSize();
    const std::string nip = picture("COW_NIP_IMAGE_FILENAME", "cownip");
    // The right-hand teat comes first. Products arrive from the right and so meet teats_[0] before
    // teats_[1], and checkGame counts on this order when it spawns and judges.
    for (float x : {0.73f, 0.27f}) {
        Sprite* teat = Sprite::create(nip);
        teat->setPosition(x * bellySize.width, 0.25f * bellySize.height);
        belly->addChild(teat);
        teats_.push_back(teat);
    }
    cow_->addChild(belly);
    Sprite* body = Sprite::create(picture("COW_BODY_IMAGE_FILENAME", "cowbody"));
    body->setPosition(0.5f * cow.width, 0.5f * cow.height);
    cow_->addChild(body);
    Sprite* head = Sprite::create(picture("COW_HEAD1_IMAGE_FILENAME", "cowhead1"));
    const Vec2 headPlace(0.11f * cow.width, 1.18f * cow.height);
    head->setPosition(headPlace);
    Sprite* closed = Sprite::create(picture("COW_HEAD1_IMAGE_FILENAME", "cowhead2"));
    closed->setPosition(head->contentSize().width / 2, head->contentSize().height / 2);
    closed->setVisible(false);
    // With the defaults the overlay shows for 0.1 s after each 12 s pause.
    closed->runAction(repeatForever(sequence(delay(set_.blinkDelay), show(), delay(set_.blinkDuration), hide())));
    head->addChild(closed);
    const float S = set_.headSpeed, A = set_.headAngle, m = set_.headMove * cow.height;
    // The relative moves add up to (2m, -m/4), not zero. With a cow 400 high, m is 4 and the head
    // ends 8 to the right and 1 down. The closing moveTo takes it back to headPlace, so repeated
    // rounds do not make it drift.
    head->runAction(repeatForever(sequence(
        delay(set_.headDelay), together(rotateTo(S, A), moveBy(S, Vec2(m, -m / 2))),
        together(rotateTo(S, -A), moveBy(S, Vec2(m, -m / 2))), together(rotateTo(S, A), moveBy(S, Vec2(0, m / 2))),
        together(rotateTo(S, -A), moveBy(S, Vec2(0, m / 4))), together(rotateTo(S, 0), moveTo(S, headPlace)))));
    cow_->addChild(head);
    addChild(cow_);
}

// Gives the centre height that puts the product's lower edge on a common line, whatever its size.
// With the belt's bottom at 100, a belt 50 high and productY 0.12, that edge is at 106.
float LayerGameMilkFactory::productLineY(const Sprite* product) const {
    return bottom(belt_[0]) + set_.productY * boxHeight(belt_[0]) + boxHeight(product) / 2;
}

// The left edge lands exactly on the window's right edge plus extra, so the product starts just
// out of sight.
void LayerGameMilkFactory::placeOnProductLine(Sprite* product, float extra) {
    product->setPosition(window_.width + boxWidth(product) / 2 + extra, productLineY(product));
}

// Compares the upper edges as they are now, so the product must already stand on the product line
// and be at its normal scale. A tall product needs two drops, any other food product one.
bool LayerGameMilkFactory::isTall(const Sprite* product) const {
    return meterLine_ && top(product) > top(meterLine_);
}

// Food products go into products_ first and wrong ones after them, so indexes below foodCount_ are
// food; checkGame and addFoodProduct rely on that. The children of a food product also have a
// fixed order: marks at 0 to 2, drop hints at 3 and 4.
void LayerGameMilkFactory::buildProducts(float s) {
    const ZUBSettings& st = settings();
    const std::string food = st.valueForKey(key("FOOD_PRODUCT_IMAGE_FILENAME_TEMPLATE"), "prod%d");
    const std::string wrong = st.valueForKey(key("WRONG_PRODUCT_IMAGE_FILENAME_TEMPLATE"), "qrod%d");
    const std::string progress = st.valueForKey(key("PROGRESS_IMAGE_FILENAME_TEMPLATE"), "progress%d");
    const std::string marker = picture("FOOD_PRODUCT_DROP_IMAGE_FILENAME", "product_drop");
    const auto opacity = static_cast<std::uint8_t>(std::clamp(255 * set_.progressOpacity, 0.0f, 255.0f));
    const auto make = [&](const std::string& pattern, int k) {
        Sprite* product = Sprite::create(filePath(ZUBUtils::fileImgExt(numbered(pattern, k))));
        product->setScale(s);
        product->setTag(kOffBelt);
        addChild(product);
        // The place is set at once because isTall, called below for food, needs the final height.
        placeOnProductLine(product, 0);
        products_.push_back(product);
        return product;
    };
    for (int k = 1; k <= set_.foodCount; ++k) {
        Sprite* product = make(food, k);
        const Size size = product->contentSize();
        for (int n = 1; n <= 3; ++n) {
            Sprite* progressMark = Sprite::create(filePath(ZUBUtils::fileImgExt(numbered(progress, n))));
            progressMark->setTag(kIdleMark);
            progressMark->setVisible(false);
            const Size markSize = progressMark->contentSize();
            progressMark->setPosition(size.width / 2, markSize.height * set_.progressY);
            progressMark->setOpacity(opacity);
            // A mark wider than its product is shrunk to fit, never enlarged: a mark 120 wide on a
            // product 80 wide gets scale 0.67.
            if (markSize.width > size.width && markSize.width > 0) progressMark->setScale(size.width / markSize.width);
            product->addChild(progressMark);
        }
        const bool tall = isTall(product);
        for (int n = 0; n < 2; ++n) {
            Sprite* drop = Sprite::create(marker);
            const Size markerSize = drop->contentSize();
            const float y = size.height + markerSize.height;
            if (tall)
                drop->setPosition(size.width / 2 + (n == 0 ? -1.f : 1.f) * markerSize.width / 2, y);
            else
                drop->setPosition(size.width / 2, y);
            // Visibility records whether this product uses the hint: a tall one uses both, another
            // only the first. addFoodProduct reads it each time the product is sent out, so hints
            // are faded but not hidden after this.
            drop->setVisible(tall || n == 0);
            product->addChild(drop);
        }
    }
    foodCount_ = set_.foodCount;
    for (int k = 1; k <= set_.wrongCount; ++k) wrongProducts_.push_back(make(wrong, k));
    // Without food addFoodProduct returns at once, so no wrong products appear either.
    if (foodCount_ == 0) logWarning("milk: no food products are set");
}

void LayerGameMilkFactory::buildTipsWindow() {
    const float w = window_.width, h = window_.height;
    tipShade_ = Sprite::create(filePath("pixel.png"));
    tipShade_->setColor(Color3B::black());
    tipShade_->setScaleX(w);
    tipShade_->setScaleY(h);
    tipShade_->setPosition(w / 2, h / 2);
    tipShade_->setOpacity(static_cast<std::uint8_t>(set_.shade));
    tipPanel_ = Sprite::create(picture("TIP_BACKGROUND_FILENAME", "tip_background"));
    const Size panel = tipPanel_->contentSize();
    // The panel takes nine tenths of the window's width. A picture without width keeps scale 1,
    // which avoids a division by zero.
    tipPanel_->setScale(panel.width > 0 ? 0.9f * w / panel.width : 1);
    tipPanel_->setPosition(w / 2, h / 2);
    addChild(tipShade_);
    addChild(tipPanel_);
    reorderChild(tipShade_, 0);
    reorderChild(tipPanel_, 0);

    // The sizes are the large picture set's: on a small window the panel is drawn half as large, so is the text.
    const float ratio = (w > 0 ? h / w : 1) * (ZUBUtils::isHD() ? 1.0f : 0.5f);
    const std::string title = settings().valueForKey("QVN_" + language_ + "_TIP_TITLE");
    // Sizes are in the panel's own units and are scaled with it. For a window of 640 by 960 in HD,
    // ratio is 1.5 and a title size of 40 becomes 60.
    Label* titleLabel = Label::create(title, kTipFont, ratio * set_.tipTitleSize,
                                      Size(0.9f * panel.width, 0.2f * panel.height), TextAlign::Centre);
    titleLabel->setPosition(panel.width / 2, 0.9f * panel.height);
    titleLabel->setColor(kTipTitle);
    tipPanel_->addChild(titleLabel);
    tipLabel_ = Label::create(tips_.empty() ? std::string() : tips_.front(), kTipFont, ratio * set_.tipTextSize,
                              Size(0.9f * panel.width, 0.74f * panel.height), TextAlign::Centre);
    tipLabel_->setPosition(panel.width / 2, 0.4f * panel.height);
    tipLabel_->setColor(Color3B::black());
    tipPanel_->addChild(tipLabel_);

    const std::string ok =
        filePath(ZUBUtils::fileImgExt(settings().valueForKey("APP_POPUP_BUTTON_OK_FILENAME", "buttonOK")));
    tipOk_ = ZUBButton::create(ok, ok, [this](MenuItem* sender) { callBackButtonTipOK(sender); });
    tipOk_->setColor(kTipOkTint);
    if (tipOk_->children().size() > 1) tipOk_->children()[1]->setOpacity(200);
    tipOk_->setPosition(panel.width / 2, 0);
    // Stays disabled until showGameTips slides the panel in.
    tipOk_->setEnabled(false);
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(tipOk_);
    tipPanel_->addChild(menu);
    tipShade_->setVisible(false);
    tipPanel_->setVisible(false);
}

void LayerGameMilkFactory::updateScoreLabel() {
    LayerGameBasicClass::updateScoreLabel();
    // The place depends on the label's own width and height, so it is worked out after the base
    // class has run.
    if (scoreLabel_)
        scoreLabel_->setPosition(window_.width / 2 - boxWidth(scoreLabel_) / 2,
                                 window_.height - 1.25f * boxHeight(scoreLabel_));
}

// The belt

void LayerGameMilkFactory::startTrackAnimation() {
    // Each move keeps the step and time it was started with. Segments are not stopped here, so
    // call stopTrackAnimation first whenever they are already moving, or the moves would add up.
    for (Sprite* segment : belt_) segment->runAction(repeatForever(moveBy(beltSpeed_, Vec2(-beltStep_, 0))));
    resumeFoodProducts();
}

// Replaces only the action tagged kMoveTag, so a bounce or tint on a product goes on. Products on
// the belt get the same step and time as the segments and therefore stay in place on it.
void LayerGameMilkFactory::resumeFoodProducts() {
    for (Sprite* product : products_) {
        product->stopActionByTag(kMoveTag);
        if (product->tag() == kOnBelt)
            product->runAction(repeatForever(moveBy(beltSpeed_, Vec2(-beltStep_, 0))))->setTag(kMoveTag);
    }
}

void LayerGameMilkFactory::stopFoodProducts() {
    for (Sprite* product : products_) product->stopActionByTag(kMoveTag);
}

void LayerGameMilkFactory::stopTrackAnimation() {
    // Segments run nothing but their move, so all their actions can go, while products lose only
    // theirs.
    for (Sprite* segment : belt_) segment->stopAllActions();
    stopFoodProducts();
}

// A game

void LayerGameMilkFactory::playButton(MenuItem* sender) {
    LayerGameBasicClass::playButton(sender);
    startGame();
}

void LayerGameMilkFactory::startGame() {
    startWithHint();
}

// Returns belt, products, marks and stamps to their starting state, for the next game and for the
// belt that runs behind the menu. It does not touch the score.
void LayerGameMilkFactory::resetGameObjects() {
    beltSpeed_ = set_.initialSpeed;
    tipsShown_ = false;
    judgedProducts_.clear();
    // A drop still in the air keeps moving, but checkGame looks only at falling drops and so
    // ignores it.
    for (Sprite* drop : drops_) drop->setTag(kResting);
    for (Sprite* smash : smashes_) {
        smash->stopAllActions();
        smash->setVisible(false);
    }
    for (Sprite* product : products_) {
        product->stopAllActions();
        product->setTag(kOffBelt);
        // A bounce may have been cut short above, leaving the product at another scale.
        product->setScale(backgroundScale_);
        placeOnProductLine(product, 0);
    }
    // The segments must stop before they start again, and the restart is what brings in the
    // initial speed.
    stopTrackAnimation();
    startTrackAnimation();
    for (Sprite* tap : tapMarks_) {
        tap->stopAllActions();
        tap->setVisible(false);
    }
    for (Sprite* stamp : {stampOk_, stampFail_}) {
        if (!stamp) continue;
        stamp->stopAllActions();
        stamp->setOpacity(0);
    }
}

void LayerGameMilkFactory::hideHintAndStartPlay() {
    // Only the tap that finds the hint still showing may start play; later calls do nothing.
    if (!hint_.isShown()) return;
    LayerGameBasicClass::hideHintAndStartPlay();
    // The tap marks flash at the teats in turn until the first tap.
    const float u = set_.tapBlink;
    for (std::size_t i = 0; i < tapMarks_.size() && i < teats_.size(); ++i) {
        Sprite* tap = tapMarks_[i];
        tap->stopAllActions();
        // The teats are nested in the cow while the tap marks belong to the layer, hence the world
        // position.
        tap->setPosition(ZUBUtils::nodeWorldSpacePosition(teats_[i]));
        if (i == 0)
            tap->runAction(
                repeatForever(sequence(show(), delay(u), hide(), delay(u), hide(), delay(u), hide(), delay(4 * u))));
        else
            tap->runAction(
                repeatForever(sequence(hide(), delay(4 * u), show(), delay(u), hide(), delay(u), hide(), delay(u))));
    }
}

void LayerGameMilkFactory::playGame() {
    if (hint_.hint()) hint_.hint()->setVisible(false);
    if (scoreLabel_) scoreLabel_->runAction(fadeTo(kScoreLabelIn, 255));
    startGameActions();
    // Removes an earlier timer, as two running at once would speed the belt up twice per interval.
    stopActionByTag(kSpeedUpTag);
    // The call comes before the delay, so the first speed-up is tried at once and the next after a
    // full interval.
    runAction(repeatForever(sequence(call([this] { speedUp(); }), delay(set_.speedUpInterval))))->setTag(kSpeedUpTag);
}

void LayerGameMilkFactory::speedUp() {
    if (!playing_ || failed_) return;
    // With the defaults the step time goes 0.88, 0.836, 0.794 and so on, reaching the floor of
    // 0.05 at the 56th speed-up.
    beltSpeed_ = std::max(beltSpeed_ * set_.speedUp, set_.speedMax);
    logInfo("speedUp: speed {:.2f}", beltSpeed_);
    // Running moves hold the old time, so they are stopped and started afresh with the new one.
    stopTrackAnimation();
    startTrackAnimation();
}

// Touches

void LayerGameMilkFactory::touchesBegan(const std::vector<Touch*>& touches) {
    LayerGameBasicClass::touchesBegan(touches);
    if (!playing_ || failed_ || touches.empty()) return;
    // The tap that closes the hint is used up by it and releases no milk.
    if (hint_.isShown()) {
        hideHintAndStartPlay();
        return;
    }
    const Vec2 at = touches.front()->location();
    for (std::size_t i = 0; i < teats_.size(); ++i) {
        if (!ZUBUtils::isPointOnSpriteWorldSpace(at, teats_[i], 0.5f)) continue;
        // Scale 1 means the teat is full. tapTeat takes the scale away from 1 and its refill sets
        // it back to exactly 1, which makes this equality test work. A tap in between only plays
        // the refusal sound.
        if (teats_[i]->scale() == 1) {
            tapTeat(i);
            return;
        }
        playSoundEffectNipIsNotAvailable();
    }
}

// Empties teat i, starts its refill and lets drop i fall. The caller must have checked that the
// teat is full.
void LayerGameMilkFactory::tapTeat(std::size_t i) {
    Sprite* teat = teats_[i];
    Sprite* drop = drops_[i];
    // Times are counted in belt steps, so they shorten as the belt gets faster: at 0.88 emptying
    // takes 0.26 s and refilling 4.2 s. With the defaults a drop forms and falls in 2.3 steps and
    // the teat needs 5.1, so one drop per teat is enough.
    const float d1 = set_.nipEmptyTime * beltSpeed_, d2 = set_.nipRefillTime * beltSpeed_;
    for (Sprite* tap : tapMarks_) {
        tap->stopAllActions();
        tap->setVisible(false);
    }
    teat->stopAllActions();
    teat->setScale(set_.nipTouch);
    teat->runAction(sequence(together(scaleTo(d1, set_.nipEmpty), tintTo(d1, set_.nipColour1)),
                             together(scaleTo(d2, set_.nipRefill), tintTo(d2, set_.nipColour2)), call([this, teat] {
                                 playSoundEffectNipReady();
                                 // The refill ends at nipRefill, 0.9 by default; this sets the
                                 // exact 1 that touchesBegan waits for.
                                 teat->setScale(1);
                                 teat->setColor(set_.nipColour3);
                             }),
                             tintTo(d1, Color3B::white())));
    playSoundEffectGameTap();
    playSoundEffectDrop();

    const float s = backgroundScale_;
    const Rect box = ZUBUtils::nodeWorldSpaceRect(teat);
    const float dropHeight = drop->contentSize().height;
    reorderChild(drop, 0);
    drop->setVisible(true);
    drop->stopAllActions();
    drop->setScale(0);
    drop->setOpacity(0);
    drop->setPosition(box.midX(), box.minY());
    // The drop swells at the teat and then falls to a point below the window. The fall itself has
    // no outcome: checkGame watches it and ends it on a product or below the belt.
    drop->runAction(sequence(together(scaleTo(d1, set_.dropScale * s), fadeTo(d1, 255),
                                      moveBy(d1, Vec2(0, -0.5f * dropHeight * s * set_.dropScale))),
                             moveTo(set_.dropFall * beltSpeed_, Vec2(box.midX(), -dropHeight * s))));
    drop->setTag(kFalling);
}

// The check

bool LayerGameMilkFactory::judged(const Sprite* product) const {
    return std::find(judgedProducts_.begin(), judgedProducts_.end(), product) != judgedProducts_.end();
}

// Does nothing if the product is not in the list.
void LayerGameMilkFactory::forget(const Sprite* product) {
    judgedProducts_.erase(std::remove(judgedProducts_.begin(), judgedProducts_.end(), product), judgedProducts_.end());
}

// Ends the game and leaves a random smash picture where the drop was. The drop is set to resting,
// so that it is not reported lost again.
void LayerGameMilkFactory::lostDrop(Sprite* drop) {
    if (!failed_) gameFailed();
    drop->stopAllActions();
    drop->setTag(kResting);
    if (!smashes_.empty()) {
        // The result is lowered by one to serve as an index from zero.
        const auto pick = static_cast<std::size_t>(randomNumber(static_cast<int>(smashes_.size())) - 1);
        Sprite* smash = smashes_[pick];
        const float s = backgroundScale_;
        reorderChild(smash, 0);
        smash->stopAllActions();
        smash->setVisible(true);
        smash->setPosition(drop->position());
        smash->setScale(s * set_.smashStart);
        smash->runAction(scaleTo(set_.smashTime, s * set_.smashEnd));
    }
    drop->setVisible(false);
}

void LayerGameMilkFactory::checkGame() {
    // After a loss nothing more is checked, but outside a game the method goes on, which keeps the
    // belt and its products rolling behind the menu.
    if (playing_ && failed_) return;
    if (belt_.empty()) return;
    // 1. A drop that has fallen through the belt is lost.
    for (Sprite* drop : drops_)
        if (drop->tag() == kFalling && top(drop) < bottom(belt_[0])) {
            lostDrop(drop);
            return;
        }
    // 2. The belt's segments take turns.
    for (std::size_t i = 0; i < belt_.size(); ++i) {
        Sprite* segment = belt_[i];
        Sprite* other = belt_[(i + 1) % belt_.size()];
        if (segment == other || rightEdge(segment) >= 0) continue;
        stopTrackAnimation();
        // The place is taken from the other segment's present right edge, not from a fixed number,
        // so however far this one has overshot, no gap opens between them.
        segment->setPosition(rightEdge(other) + boxWidth(segment) / 2, segment->position().y);
        startTrackAnimation();
        break;
    }
    // 3. Products that have left the window.
    for (Sprite* product : products_)
        if (product->tag() == kOnBelt && rightEdge(product) < 0) {
            product->stopActionByTag(kMoveTag);
            product->setTag(kOffBelt);
            // Without this the product would count as judged on its next trip and could pass the
            // glass unchecked.
            forget(product);
        }
    const bool live = playing_ && !failed_;
    // 4. The stamps at the glass, and a new product once the last one has passed the first teat.
    if (!hint_.isShown()) {
        bool maySpawn = true;
        const float teatLeft = teats_.empty() ? 0 : ZUBUtils::nodeWorldSpaceRect(teats_[0]).minX();
        // One product whose centre is still to the right of the first teat's left edge is enough
        // to hold back the next.
        for (Sprite* product : products_)
            if (product->tag() == kOnBelt && product->position().x > teatLeft) maySpawn = false;
        if (live && glass_ && teats_.size() > 1) {
            const float teat2Left = ZUBUtils::nodeWorldSpaceRect(teats_[1]).minX();
            for (int k = 0; k < foodCount_; ++k) {
                Sprite* product = products_[static_cast<std::size_t>(k)];
                if (product->tag() != kOnBelt || judged(product)) continue;
                // Judging waits until four fifths of the product's width lies left of the glass's
                // right edge and the whole product has passed the second teat. With that glass
                // edge at 200 and a product 100 wide, its left edge must be below 120.
                if (leftEdge(product) + 0.8f * boxWidth(product) >= rightEdge(glass_) ||
                    rightEdge(product) >= teat2Left)
                    continue;
                // Noted before the verdict, so each product is judged once per trip.
                judgedProducts_.push_back(product);
                // The third mark is the sign of a full product. It becomes visible only once the
                // landing delay is over.
                if (!mark(product, 2)->isVisible()) {
                    const float half = set_.offersDelay;
                    product->runAction(
                        together(sequence(tintTo(half, kUnfilledTint), tintTo(half, Color3B::white())),
                                 sequence(scaleTo(half, 1.1f * backgroundScale_), scaleTo(half, backgroundScale_))));
                    // This stops the belt moves but no other product actions, so the tint and
                    // swell started above still play.
                    gameFailed();
                    stampOk_->runAction(fadeTo(0.3f * beltSpeed_, 0));
                    stampFail_->runAction(repeatForever(sequence(fadeTo(0.5f, 255), fadeTo(0.5f, 50))));
                    return;
                }
                stampFail_->runAction(fadeTo(0.3f * beltSpeed_, 0));
                stampOk_->runAction(sequence(fadeTo(0.5f * beltSpeed_, 255), fadeTo(beltSpeed_, 0)));
            }
        }
        if (maySpawn) addFoodProduct();
    }
    // 5. A drop that lands on a product fills it one stage.
    if (!live || drops_.size() < 2) return;
    const float d = set_.landing;
    for (Sprite* product : products_) {
        if (product->tag() != kOnBelt) continue;
        Sprite* drop = nullptr;
        if (drops_[0]->tag() == kFalling &&
            ZUBUtils::isSpriteOverlapSpriteWithGap(drops_[0], product, set_.dropForgive))
            drop = drops_[0];
        else if (drops_[1]->tag() == kFalling &&
                 ZUBUtils::isSpriteOverlapSpriteWithGap(drops_[1], product, set_.nipForgive))
            drop = drops_[1];
        // A drop counts only when fully grown and opaque, so one still forming at the teat cannot
        // fill a product passing close by.
        if (!drop || drop->scale() < set_.dropScale * backgroundScale_ || drop->opacity() != 255) continue;
        // Wrong products have no marks: milk passes through them.
        if (product->children().size() < 3) continue;
        Sprite* c1 = mark(product, 0);
        Sprite* c2 = mark(product, 1);
        Sprite* c3 = mark(product, 2);
        if (c1->tag() == kWaitingMark) {
            c1->runAction(sequence(delay(d), hide()));
            c1->setTag(kIdleMark);
            // A tall product goes from the first mark to the second and then the third. Any other
            // skips the second and is full after one drop.
            Sprite* next = isTall(product) ? c2 : c3;
            next->runAction(sequence(delay(d), show()));
            next->setTag(kWaitingMark);
        } else if (c2->tag() == kWaitingMark) {
            // The second drop may land before the first one's delayed hide and show have run, so
            // both marks are set at once here.
            c1->setVisible(false);
            c2->setVisible(true);
            c2->runAction(sequence(delay(d), hide()));
            c2->setTag(kIdleMark);
            c3->runAction(sequence(delay(d), show()));
            c3->setTag(kWaitingMark);
        } else {
            // A full product catches nothing more. The drop falls on, and step 1 then treats it as
            // lost, which ends the game.
            continue;
        }
        // Set before the animation, so the next check does not count the same drop again.
        drop->setTag(kResting);
        drop->stopAllActions();
        // The drop sinks to the product's centre height, then the score rises, then it fades out
        // while growing. The product's bounce below waits for the same delay.
        drop->runAction(sequence(together(moveTo(d, Vec2(drop->position().x, product->position().y)), fadeTo(d, 100)),
                                 call([this] { increaseScore(); }),
                                 together(fadeTo(d, 0), scaleBy(d, set_.landedScale))));
        product->runAction(sequence(delay(d), scaleTo(set_.bounceTime, set_.bounceScale * backgroundScale_),
                                    scaleTo(set_.bounceTime, backgroundScale_)));
        return;
    }
}

// Sends one free product in from the right, normally food taken in random order. Outside a game it
// is sent without marks or hints.
void LayerGameMilkFactory::addFoodProduct() {
    const int F = foodCount_;
    if (F == 0) return;
    std::vector<int> order(static_cast<std::size_t>(F));
    std::iota(order.begin(), order.end(), 0);
    Random& random = Random::shared();
    for (int pass = 0; pass < 4; ++pass)
        for (int i = 0; i < F; ++i) {
            // Gives an index from 0 to F - 1: with 17 products a remainder of 999 gives 16.98, cut
            // to 16. The min guards the upper end.
            const int j = std::min(F - 1, static_cast<int>(static_cast<float>(random.next() % 1000) / 1000 * F));
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
        }
    const bool live = playing_ && !failed_;
    Sprite* picked = nullptr;
    for (int index : order) {
        Sprite* product = products_[static_cast<std::size_t>(index)];
        if (product->tag() == kOnBelt) continue;
        // With the default of 3, tall products come only once the score is 4 or more. Outside a
        // game any height may appear.
        if (playing_ && score_ <= set_.tallFrom && isTall(product)) continue;
        picked = product;
        break;
    }
    // Wrong products follow the score alone: after a game that reached it they roll through the menu too.
    if (!wrongProducts_.empty() && score_ >= set_.wrongFrom && random.unit() < set_.wrongRate) {
        const auto n = static_cast<std::size_t>(randomNumber(static_cast<int>(wrongProducts_.size())) - 1);
        // If the chosen wrong product is already on the belt, the food product picked above is
        // kept.
        if (wrongProducts_[n]->tag() != kOnBelt) {
            picked = wrongProducts_[n];
            playSoundEffectWrongProduct();
        }
    }
    if (!picked) {
        for (int index : order) logInfo("index[{}] {}", index, products_[static_cast<std::size_t>(index)]->tag());
        logInfo("failure");
        return;
    }
    picked->stopAllActions();
    picked->setScale(backgroundScale_);
    // The random gap shrinks as the belt speeds up. In a window 1000 wide, a draw of 0.5 gives 110
    // at step time 0.88 and about 6 at 0.05.
    placeOnProductLine(picked, window_.width * set_.spacingMax * random.unit() * beltSpeed_);
    picked->setTag(kOnBelt);
    // The tag lets resumeFoodProducts find and replace this move at every speed change or belt
    // wrap.
    picked->runAction(repeatForever(moveBy(beltSpeed_, Vec2(-beltStep_, 0))))->setTag(kMoveTag);
    for (std::size_t i = 0; i < picked->children().size(); ++i) {
        Node* child = picked->children()[i];
        child->stopAllActions();
        if (i < 3) {
            // In play the first mark shows and waits for a drop. Outside a game no mark shows or
            // waits.
            child->setVisible(live && i == 0);
            child->setTag(live && i == 0 ? kWaitingMark : kIdleMark);
        } else if (child->isVisible()) {
            if (live) {
                child->setScale(1);
                child->setOpacity(255);
                child->runAction(together(fadeTo(set_.dropHintFade * beltSpeed_, 0), scaleTo(set_.dropHintFade, 0)));
            } else {
                // Made transparent and not hidden, because visibility still has to tell which
                // hints this product uses in the next game.
                child->setOpacity(0);
            }
        }
    }
}

// The loss and the tips

void LayerGameMilkFactory::gameFailed() {
    // When beginLoss refuses, the whole method is skipped, so losses_, sounds and popups are not
    // repeated.
    if (!beginLoss()) return;
    ++losses_;
    LayerGameBasicClass::gameFailed();
    stopTrackAnimation();
    stopActionByTag(kSpeedUpTag);
    playSoundEffectGameFailureCrash();
    disableTouches();
    shakeScreen();
    showSplashScreen();
    // The short delay leaves the crash visible before the offer or the tip covers it.
    runAction(sequence(delay(set_.offersDelay), call([this] {
                           if (offer_.offered(score_))
                               showGameFailedOffers();
                           else
                               showGameFailedTips();
                       })));
}

void LayerGameMilkFactory::showGameFailedTips() {
    ZUBUtils::setIsGamePlayOn(false);
    // Without tips to show the game ends as the others do, with the game-over popup.
    if (!set_.tipsEnabled || tips_.empty()) {
        showGameFailedOffers();
        return;
    }
    showGameTips();
}

// Joins tip and addon and puts the score in place of the first %d. With score 7, "Hurry" and "You
// got %d, not 100%%" become "Hurry You got 7, not 100%".
std::string LayerGameMilkFactory::tipText(const std::string& tip, const std::string& addon, int score) {
    std::string text = tip + " " + addon;
    if (score == 0) return text;
    const auto at = text.find("%d");
    if (at == std::string::npos) return text;
    std::string before = text.substr(0, at), after = text.substr(at + 2);
    // The text before the number is a format: a doubled percent sign stands for one.
    for (std::size_t p = before.find("%%"); p != std::string::npos; p = before.find("%%", p + 1)) before.erase(p, 1);
    // The search goes on behind the percent sign that was kept, so four in a row become two, not
    // one.
    for (std::size_t p = after.find("%%"); p != std::string::npos; p = after.find("%%", p + 1)) after.erase(p, 1);
    return before + std::to_string(score) + after;
}

void LayerGameMilkFactory::showGameTips() {
    // tipsShown_ keeps the window from opening again until resetGameObjects clears it.
    if (tipsShown_ || !set_.tipsEnabled || tips_.empty() || !tipPanel_) return;
    tipsShown_ = true;
    disableTouches();
    const float w = window_.width, h = window_.height;
    reorderChild(tipShade_, 0);
    reorderChild(tipPanel_, 0);
    tipShade_->stopAllActions();
    tipShade_->setVisible(true);
    tipShade_->setOpacity(0);
    tipShade_->runAction(fadeTo(set_.tipEnter, kTipShade));
    tipPanel_->stopAllActions();
    tipPanel_->setVisible(true);
    tipOk_->setEnabled(true);
    // Starts out of sight: a panel 400 high in a window 960 high has its centre at 1200 and its
    // lower edge at 1000.
    tipPanel_->setPosition(w / 2, h + 0.6f * boxHeight(tipPanel_));
    tipPanel_->runAction(easeIn(moveTo(set_.tipEnter, Vec2(w / 2, h / 2)), 2));
    // The draw is below the number of tips, and the min keeps it at the last one: five tips and a
    // remainder of 999 give 4.995, so index 4. tips_ must not be empty, which was checked above.
    const auto pick = static_cast<std::size_t>(
        std::min(static_cast<float>(tips_.size()) - 1,
                 static_cast<float>(tips_.size()) * static_cast<float>(Random::shared().next() % 1000) / 1000));
    tipLabel_->setString(tipText(tips_[pick], tipAddon_, score_));
}

void LayerGameMilkFactory::callBackButtonTipOK(MenuItem*) {
    const float w = window_.width, h = window_.height;
    // Disabled first, so a second press during the slide out has no effect.
    tipOk_->setEnabled(false);
    tipPanel_->stopAllActions();
    tipPanel_->runAction(sequence(easeOut(moveTo(set_.tipEnter, Vec2(w / 2, h + 0.6f * boxHeight(tipPanel_))), 2),
                                  call([this] { tipPanel_->setVisible(false); })));
    tipShade_->stopAllActions();
    tipShade_->runAction(fadeTo(set_.tipEnter, 0));
    enableTouches();
    // When the game cannot be continued, this takes the same path as closing the game-over popup,
    // so the reset happens in one place.
    if (!continuePossible()) CallBackZUBPopup(kPopupGameOver, ZUBPopUp::kButtonOK);
}

void LayerGameMilkFactory::CallBackZUBPopup(int popupId, int button) {
    LayerGameBasicClass::CallBackZUBPopup(popupId, button);
    // Only a closed continue offer or any answer to the game-over popup ends the game. Other
    // popups and buttons are left to the base class.
    const bool ended =
        (popupId == kPopupContinueOffer && button == ZUBPopUp::kButtonClose) || popupId == kPopupGameOver;
    if (!ended) return;
    // Must come before the reset, which clears tipsShown_. After a tip has been shown for this
    // loss the flag is still set here and stops a second one.
    showGameTips();
    resetGameObjects();
}

void LayerGameMilkFactory::disableTouches() {
    LayerGameBasicClass::disableTouches();
    if (topMenu_) topMenu_->setEnabled(false);
}

void LayerGameMilkFactory::enableTouches() {
    LayerGameBasicClass::enableTouches();
    // The top menu stays off while a popup is still open, even though touches on the layer are
    // back.
    if (topMenu_ && ZUBPopUp::activeSessions() == 0) topMenu_->setEnabled(true);
}
