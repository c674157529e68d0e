/*
 * Builds the screen of one level from the settings and the level table, and turns touches into
 * moves on a FlowBoard. init works out pack and level from the menu's selection; loadLevel then
 * lays out the sprites and has buildBoard make one per board cell. A position in cells_ doubles as
 * the board's index, which syncCells and cellAt rely on. The flow methods change board_ first and
 * then copy its look onto the sprites, so the rules stay in the board. Its onCheck callback leads
 * to checkLevel, and a complete board to flowTransitionOut, which sets finished_ and so closes the
 * cells to touches. Popups answer later, through answerPopup.
 */
#include "games/puzzle/flow/LayerFlow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "engine/scene/transitions/CrossFadeTransition.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/NodeGeometry.h"
#include "framework/utils/ZUBUtils.h"

using namespace engine;

namespace {

constexpr float kLeaveDuration = 0.5f;
constexpr const char* kFont = "Thonburi-Bold";
// The board pops in after the veil starts; touches come on when the band settles, 2 s into the level.
constexpr float kCellDelay = 1.2f, kCellDelaySpread = 0.6f, kCellGrow = 1.6f;
// Band and title wait 0.8 s, fade in at the centre for 1.2 s, then take 1.6 s to reach full
// opacity and their resting place at the top. Touches come on at 0.8 + 1.2 = 2 s, when that last
// move begins.
constexpr float kBandWait = 0.8f, kBandHalf = 1.2f, kBandSettle = 1.6f;
constexpr std::uint8_t kBandHalfOpacity = 192;
// The least share of the window's height that a centred board may have.
constexpr float kCentredBoardShare = 0.6f;
constexpr float kTitleGap = 4;
// On a board of 25 cells a tick sets off 2.5 sparkles on average, and five ticks a second make
// that about 12.
constexpr float kSparkleInterval = 0.2f, kSparkleChance = 0.1f;
constexpr int kTipReminderInterval = 240;
constexpr Color3B kPressedTint{180, 180, 180};
constexpr Color3B kFacebookBlue{59, 89, 151};
// Box children: the segments toward the cells before and after, the glow, then on dots the circle and letter.
constexpr int kIncoming = 0, kOutgoing = 1, kGlow = 2;

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// Falls back to the bare file name after logging, so a caller still has a name to load instead of
// an empty path.
std::string picturePath(const std::string& name) {
    const std::string file = ZUBUtils::fileImgExt(name);
    auto path = ZUBUtils::getFilePath(file);
    if (!path) logWarning("flow: the picture {} is missing", file);
    return path.value_or(file);
}

// The number after a key's "ITEM" prefix, 0 when there is none.
int numberIn(std::string_view text) {
    // from_chars leaves value at 0 when no number comes first or it does not fit an int, and stops
    // at the first other character: "12_5" gives 12.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "ITEM2_7" becomes "2_7"; a key without the prefix comes back whole. The result is a view into
// the caller's text, which has to outlive it.
std::string_view withoutItem(std::string_view key) {
    return key.substr(0, 4) == "ITEM" ? key.substr(4) : key;
}

// Null past the last child. The lower end is not checked, so k must be 0 or more.
Node* child(Node* node, int k) {
    const auto& children = node->children();
    return k < static_cast<int>(children.size()) ? children[k] : nullptr;
}

}  // namespace

Scene* LayerFlow::scene() {
    Scene* scene = Scene::create();
    // When no layer could be made the scene is returned empty, not null.
    if (LayerFlow* layer = create()) scene->addChild(layer);
    return scene;
}

LayerFlow* LayerFlow::create() {
    return make<LayerFlow>();
}

LayerFlow::LayerFlow()
    : LevelScreen({.prefix = "FLOW_",
                   .backKeyWithTouches = false,
                   .nextLevelEntry = LevelStyle::NextLevelEntry::CrossFade,
                   .nextLevelVideo = LevelStyle::NextLevelVideo::First}) {}

bool LayerFlow::init() {
    if (!initFrame()) return false;
    // The pack is the first item's number; the level counts through the pack's pages.
    const auto& tree = settings().getCurrentItemTree();
    // "ITEM3" gives pack 3. Without a selection the pack is 0, which the table does not have, so
    // every cell reads as 0.
    pack_ = tree.empty() ? 0 : numberIn(withoutItem(tree[0]));
    // Counted wide: a page or a page size far past the table gives no level rather than one it wraps round to.
    long long level = 0;
    // A key has an index alone or a page and an index. "ITEM7" is index 7 on page 1; "ITEM2_7"
    // with 20 levels to a page is (2 - 1) * 20 + 7 = level 27.
    if (tree.size() >= 2) {
        const std::string_view key = withoutItem(tree[1]);
        const std::size_t split = key.find('_');
        const int page = split == std::string_view::npos ? 1 : numberIn(key.substr(0, split));
        const int index = numberIn(split == std::string_view::npos ? key : key.substr(split + 1));
        const int perPage = settings().integerForKey(tree[0] + "_PAGES_LEVELS_COUNT", 0);
        level = (static_cast<long long>(page) - 1) * perPage + index;
    }
    // The range is tested on the wide number, so the cast to int cannot cut anything off. Outside
    // 1 to 100 the level becomes 0, while the warning below still names the number that was worked
    // out.
    level_ = level >= 1 && level <= flow::kLevelsPerPack ? static_cast<int>(level) : 0;
    if (pack_ < 1 || pack_ > flow::kPacks || level_ == 0)
        logWarning("flow: no level {} in pack {}; the board stays empty", level, pack_);

    // The order counts. The background is added first so that the rest draws over it, initFlags
    // empties the board before loadLevel fills it, and fitTitle needs both the restart button from
    // loadLevel and the counter from loadCoinsMenu.
    preloadSounds();
    loadBackground();
    animateBackground();
    loadInfo();
    initFlags();
    loadLevel();
    loadCoinsMenu();
    initButtons();
    fitTitle();
    // The level's own band holds the way home; the sharing strip is its share button.
    for (MenuItemSprite* hidden : {backButton(), shopButton(), postButton()}) {
        if (!hidden) continue;
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    if (postButton()) postButton()->setOpacity(0);
    showMenu();
    return true;
}

ChromeStyle LayerFlow::chromeStyle() const {
    ChromeStyle style = LevelScreen::chromeStyle();
    style.shareTextsFromRoot = true;
    return style;
}

void LayerFlow::preloadSounds() {
    const ZUBSettings& s = settings();
    auto* audio = SharedZUBAudioManager();
    for (const auto& [key, def] : {std::pair{"FLOW_SHUFFLE_SOUND_FILENAME", "shuffle.mp3"},
                                   {"FLOW_BOMB_SOUND_FILENAME", "bomb.mp3"},
                                   {"FLOW_SOLVE_SOUND_FILENAME", "bomb.mp3"},
                                   {"FLOW_ANSWER_SOLVED_SOUND_FILENAME", "levelcompleted.mp3"},
                                   {"FLOW_ANSWER_WRONG_SOUND_FILENAME", "wronganswer.mp3"},
                                   {"FLOW_ANSWER_SOLVED_REWARD_SOUND_FILENAME", "pickup_coin.mp3"},
                                   {"ITEMS_STEPS_IMAGE_TOUCH1_SOUND_FILENAME", ""},
                                   {"ITEMS_STEPS_IMAGE_TOUCH2_SOUND_FILENAME", ""}}) {
        // A setting replaces the file name given here, and a key whose name comes out empty is
        // skipped.
        const std::string name = s.valueForKey(key, def);
        if (!name.empty()) audio->preloadEffect(name.c_str());
    }
    const int complements = s.integerForKey("FLOW_ANSWER_SOLVED_COMPLEMENT_SOUNDS_COUNT", 0);
    if (complements > 0) {
        // One of the numbered sounds is drawn: with a count of 4 the remainder is 0 to 3 and k is
        // 1 to 4. The test above keeps the divisor from being 0.
        const int k = 1 + static_cast<int>(Random::shared().next() % static_cast<unsigned>(complements));
        const std::string name = s.valueForKey(fmt::format("FLOW_ANSWER_SOLVED_COMPLEMENT_SOUND{}_FILENAME", k));
        if (!name.empty()) audio->preloadEffect(name.c_str());
    }
}

// Makes a plain coloured rectangle by stretching a small picture: one 2 wide, asked to be 640
// wide, gets scale 320. The content size stays that of the picture, so the drawn size has to be
// read from boundingBox.
Sprite* LayerFlow::pixel(Color3B colour, float width, float height) {
    Sprite* sprite = Sprite::create("pixel.png");
    const Size size = sprite->contentSize();
    if (size.width > 0 && size.height > 0)
        sprite->setScaleX(width / size.width), sprite->setScaleY(height / size.height);
    sprite->setColor(colour);
    return sprite;
}

Sprite* LayerFlow::image(const std::string& key, const char* def) {
    return Sprite::create(picturePath(settings().valueForKey(key, def)));
}

void LayerFlow::loadBackground() {
    const ZUBSettings& s = settings();
    const Vec2 centre(window_.width / 2, window_.height / 2);
    // A quarter larger than the window each way: a window 640 wide gets a rectangle 800 wide,
    // which reaches 80 past either side once centred.
    Sprite* background = pixel(s.colorForKey("FLOW_BACKGROUND_COLOR", s.colorForKey("APP_BACKGROUND_COLOR")),
                               1.25f * window_.width, 1.25f * window_.height);
    if (s.boolForKey("FLOW_BACKGROUND_COLOR_ANIMATION_ACTIVE", false)) {
        const float d = s.floatForKey("FLOW_BACKGROUND_COLOR_ANIMATION_DURATION", 10);
        std::vector<FiniteAction*> tints;
        // Tints are numbered from 1 without gaps. With 1 and 3 set but not 2, the loop ends after
        // the first.
        for (int k = 1; s.isValueExists(fmt::format("FLOW_BACKGROUND_COLOR_TINT{}", k)); ++k)
            tints.push_back(tintTo(d, s.colorForKey(fmt::format("FLOW_BACKGROUND_COLOR_TINT{}", k))));
        // An empty sequence must not be repeated forever, so no tints means no action.
        if (!tints.empty()) background->runAction(repeatForever(sequence(tints)));
    }
    const std::string picture = s.valueForKey("FLOW_BACKGROUND_IMAGE_FILENAME");
    if (!picture.empty()) {
        // The picture takes the place of the coloured rectangle, which is then never added to the
        // layer, so the tints do not show either.
        background = Sprite::create(picturePath(picture));
        const Size size = background->contentSize();
        if (size.width > 0 && size.height > 0)
            background->setScaleX(window_.width / size.width), background->setScaleY(window_.height / size.height);
    }
    background->setPosition(centre);
    addChild(background);
    if (!s.boolForKey("FLOW_BACKGROUND_IMAGE_ANIMATION_ACTIVE", false)) return;
    const bool still = s.boolForKey("FLOW_BACKGROUND_IMAGE_ANIMATION_ACTIVE_PLAY_ONLY", false);
    const float fade = s.floatForKey("FLOW_BACKGROUND_IMAGE_ANIMATION_FADE_SPEED", 0);
    for (int k = 1;; ++k) {
        const std::string name = s.valueForKey(fmt::format("FLOW_BACKGROUND_IMAGE_ANIMATION_{}_FILENAME", k));
        // The first empty name ends the list, so these numbers must have no gaps either.
        if (name.empty()) break;
        Sprite* layer = Sprite::create(picturePath(name));
        layer->setPosition(background->position());
        // The scale factors are copied, not the size: a layer covers the same area as the
        // background only if its picture has the same dimensions.
        layer->setScaleX(background->scaleX());
        layer->setScaleY(background->scaleY());
        layer->setOpacity(100);
        addChild(layer);
        if (still) continue;
        // Each layer gets its own pace, from fade up to 1.3 times fade, and starts up or down by
        // an even chance. With a fade of 2 s one way takes 2 to 2.6 s, so the layers drift out of
        // step.
        const float d = fade * (1 + 0.3f * Random::shared().unit());
        const bool down = Random::shared().unit() < 0.5f;
        layer->runAction(
            repeatForever(down ? sequence(fadeTo(d, 0), fadeTo(d, 255)) : sequence(fadeTo(d, 255), fadeTo(d, 0))));
    }
}

void LayerFlow::showMenu() {
    // Touches come with the title band, not with the menu.
    fadeInChrome(1.0f);
}

// tipEnabled_, nextPressed_ and cells_ are left alone. They rely on their initial values, which
// holds because a restart makes a new LayerFlow; calling this on a finished level would not bring
// tips back.
void LayerFlow::initFlags() {
    levelComplete_ = finished_ = stripShown_ = false;
    board_.reset();
}

void LayerFlow::loadLevel() {
    const float w = window_.width, h = window_.height;
    const Vec2 centre(w / 2, h / 2);
    schedule(
        "flow.tipReminder", [](float) {}, kTipReminderInterval);

    // Added early, so the veil and the board come to lie over it. showNextLevelButton2 brings it
    // to the front when the level is done.
    next_ = image("FLOW_BUTTON_NEXT_LEVEL_IMAGE_FILENAME", "next_level");
    next_->setPosition(centre);
    next_->setVisible(false);
    next_->setOpacity(0);
    next_->setScale(0);
    addChild(next_);

    veil_ = pixel(Color3B::black(), w, h);
    veil_->setPosition(centre);
    veil_->setOpacity(0);
    // Darkens from 1.2 s to 4.4 s, up to 230 of 255. The veil goes in before the cells, so it dims
    // the background and not the board.
    veil_->runAction(sequence(delay(1.2f), fadeTo(3.2f, 230)));
    addChild(veil_);

    // The band and the sharing strip are measured first: the board keeps clear of them above and as much below.
    title_ = Label::create(fmt::format("FLOW {}", level_), kFont, 34 * ZUBUtils::getScaleFactor());
    home_ = image("FLOW_BUTTON_HOME_FILENAME", "btnhome");
    tip_ = image("FLOW_BUTTON_TIP_FILENAME", "btntip");
    restart_ = image("FLOW_BUTTON_RESTART_FILENAME", "btnrestart");
    facebook_ = image("FLOW_FACEBOOK_BUTTON2_FILENAME", "facebook_button2");
    // Kept within 80% of the window: at a window width of 640, a picture 1024 wide is scaled by
    // 512 / 1024 = 0.5.
    if (facebook_->contentSize().width > 0.8f * w) facebook_->setScale(0.8f * w / facebook_->contentSize().width);
    // The band is as tall as the title, or as the tallest of its buttons when they are taller.
    float bandHeight = std::max(1.0f, title_->contentSize().height);
    for (Sprite* button : {home_, tip_, restart_}) bandHeight = std::max(bandHeight, button->boundingBox().size.height);
    // Measured through boundingBox, after the scaling above, so that a shrunken button gets a
    // lower strip. The floor of 1 keeps the bar from having no height.
    const float stripHeight = std::max(1.0f, 1.2f * facebook_->boundingBox().size.height);

    // Has to come after the measuring, whose sum it needs, and before the cover is added, which is
    // to lie over the cells.
    buildBoard(bandHeight + stripHeight);

    cover_ = pixel(Color3B::black(), w, h);
    cover_->setPosition(centre);
    // Opaque for 0.8 + 1.2 = 2 s, then clear at 3.6 s. The cells begin to grow underneath it.
    // Afterwards the cover stays in the layer at opacity 0.
    cover_->runAction(sequence(delay(0.8f), delay(1.2f), fadeTo(1.6f, 0), call([] {})));
    addChild(cover_);

    title_->setPosition(centre);
    title_->setOpacity(0);
    band_ = pixel(getThemeColor(pack_, true), w, bandHeight);
    band_->setPosition(centre);
    band_->setOpacity(0);
    // The band goes in before the title, which would otherwise be hidden behind it.
    addChild(band_);
    addChild(title_);

    stripLayer_ = Layer::create();
    stripLayer_->setVisible(false);
    strip_ = pixel(kFacebookBlue, w, stripHeight);
    stripLayer_->addChild(strip_);
    stripLayer_->addChild(facebook_);
    addChild(stripLayer_);
    stripRest_ = Vec2(w / 2, h - bandHeight - stripHeight / 2);
    strip_->setPosition(stripRest_);
    facebook_->setPosition(stripRest_);
    // The strip keeps its resting place inside the layer, and the whole layer is pushed up by two
    // strip heights. Sliding the layer back to 0 brings the strip to stripRest_, so its place on
    // screen is the sum of both positions.
    stripLayer_->setPosition(0, 2 * stripHeight);

    // The band's buttons side by side from the left edge, above everything else.
    float x = 0;
    for (Sprite* button : {home_, tip_, restart_}) {
        // Drawn widths are added up from the left: three buttons 80 wide get their centres at 40,
        // 120 and 200.
        const float width = button->boundingBox().size.width;
        button->setPosition(x + width / 2, h - bandHeight / 2);
        x += width;
        addChild(button);
    }

    const Vec2 bandRest(w / 2, h - bandHeight / 2);
    for (Node* node : {static_cast<Node*>(band_), static_cast<Node*>(title_)}) {
        node->runAction(sequence(delay(kBandWait), fadeTo(kBandHalf, kBandHalfOpacity),
                                 together(fadeTo(kBandSettle, 255), moveTo(kBandSettle, bandRest))));
    }
    runAction(sequence(delay(kBandWait + kBandHalf), call([this] { enableTouches(); })));
}

void LayerFlow::fitTitle() {
    // The title sits between the band's buttons and the coin counter, smaller when a narrow window has no room.
    const float w = window_.width;
    // Without a coin counter the title may reach to the window's edge.
    float right = w;
    if (coins() && coins()->button())
        right = std::min(right, framework::geometry::worldRect(*coins()->button()).minX());
    const float left = restart_->position().x + restart_->boundingBox().size.width / 2;
    // Half is the free space on the tighter side of the centre, since the title stays centred. In
    // a window 640 wide, with buttons ending at 200 and the counter starting at 500, it is
    // min(120, 180) - 4 = 116; a title 290 wide then shrinks to 232 / 290 = 0.8. With no space at
    // all the title keeps its size.
    const float half = std::min(w / 2 - left, right - w / 2) - kTitleGap;
    const float width = title_->contentSize().width;
    if (half > 0 && width > 2 * half) title_->setScale(2 * half / width);
}

void LayerFlow::buildBoard(float reserved) {
    loadFlowGame();
    // The way into checkLevel: the touch handlers do not call it themselves. The callback holds
    // this, which is fine while board_ is a member and goes with the layer.
    board_.onCheck = [this] { checkLevel(); };
    // Made before the early returns below, because touchesEnded hides the pointer without a null
    // check, on an empty board too.
    pointer_ = image("FLOW_POINTER_SPRITE_FILENAME", "77-pointer");
    pointer_->setOpacity(50);
    pointer_->setVisible(false);
    addChild(pointer_);
    const int rows = board_.rows(), columns = board_.columns();
    // A level outside the table has no cells, and nothing to measure them by.
    if (rows <= 0 || columns <= 0) return;

    const ZUBSettings& s = settings();
    const std::string box = picturePath(s.valueForKey("FLOW_BOX_SPRITE_FILENAME", "77-box"));
    const std::string line = picturePath(s.valueForKey("FLOW_LINE_SPRITE_FILENAME", "77-line"));
    const std::string glow = picturePath(s.valueForKey("FLOW_GLOW_SPRITE_FILENAME", "77-glow"));
    const std::string circle = picturePath(s.valueForKey("FLOW_CIRCLE_SPRITE_FILENAME", "77-circle"));
    // This sprite serves only to measure the picture. The size must be above zero, as it divides
    // in the scale below.
    const Size boxSize = Sprite::create(box)->contentSize();
    if (boxSize.width <= 0 || boxSize.height <= 0) {
        logWarning("flow: the cell picture {} has no size; the board stays empty", box);
        return;
    }
    const float w = window_.width, h = window_.height;
    // As wide as the window at most, centred and clear of the band and strip above (and as much below); where
    // that leaves too little, as in a wide window, it fills the space below the strip instead.
    const float width = columns * boxSize.width, height = rows * boxSize.height;
    // With a window 1000 high and 150 reserved, 700 remain, above the limit of 600, so the board
    // is centred. With 250 reserved only 500 would remain; the board then gets the 750 below the
    // strip.
    const bool centred = h - 2 * reserved >= kCentredBoardShare * h;
    const float room = centred ? h - 2 * reserved : h - reserved;
    // The tightest limit wins, and 1 keeps cells from being enlarged. A 5 by 5 board of cells 100
    // wide measures 500; in a window 400 wide with 700 of room the scale is min(1, 0.8, 1.4) =
    // 0.8.
    const float scale = std::min({1.0f, w / width, room / height});
    cellScale_ = scale;
    // Centres the board in the whole height or in the room below the strip. A board 400 high
    // starts at (1000 - 400) / 2 = 300 in the first case above and at (750 - 400) / 2 = 175 in the
    // second.
    const float x0 = (w - scale * width) / 2, y0 = ((centred ? h : room) - scale * height) / 2;
    // Bottom row first, left to right. Cells must be added to cells_ in the board's index order,
    // or syncCells would paint the wrong ones.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Sprite* cell = Sprite::create(box);
            // Set at full size for now, so that boundingBox gives the spacing; the cell is shrunk
            // to 0 once it is placed.
            cell->setScale(scale);
            const Size scaled = cell->boundingBox().size;
            cell->setPosition(x0 + scaled.width * (c + 0.5f), y0 + scaled.height * (r + 0.5f));
            // In the cell's own unscaled coordinates: the children grow and turn with the cell.
            const Vec2 middle(boxSize.width / 2, boxSize.height / 2);
            // The order of adding makes the child numbers: segments 0 and 1, glow 2. The ring and
            // letter have to come after them, since only dots have those, and the first three
            // numbers must hold for every cell.
            for (int k = 0; k < 2; ++k) {
                Sprite* segment = Sprite::create(line);
                segment->setPosition(middle);
                segment->setVisible(false);
                cell->addChild(segment);
            }
            Sprite* shine = Sprite::create(glow);
            shine->setPosition(middle);
            shine->setOpacity(100);
            shine->setVisible(false);
            cell->addChild(shine);
            // Row 0 of the record is its header, so the bottom row on screen, r = 0, is record row
            // 1.
            const int dot = board_.at(board_.indexOf(r + 1, c));
            if (dot > 0) {
                const Color3B colour = getFlowColor(dot);
                Sprite* ring = Sprite::create(circle);
                ring->setPosition(middle);
                ring->setColor(colour);
                cell->addChild(ring);
                dots_.push_back(ring);
                Label* letter = Label::create(getFlowLetter(dot), kFont, 40);
                letter->setPosition(middle);
                // The letter is set off from the ring by its mean brightness. A ring of (200, 40,
                // 30) has mean 90, and 255 - 90 = 165 gives white; (250, 240, 20) has mean 170,
                // and 85 gives black.
                const int grey = (colour.r + colour.g + colour.b) / 3;
                letter->setColor(255 - grey > 128 ? Color3B::white() : Color3B::black());
                cell->addChild(letter);
                letters_.push_back(letter);
            }
            // Growth starts at a random moment from 1.2 to 1.8 s and takes 1.6 s, so the last cell
            // is done by 3.4 s.
            cell->setScale(0);
            cell->runAction(
                sequence(delay(kCellDelay + kCellDelaySpread * Random::shared().unit()), scaleTo(kCellGrow, scale)));
            cells_.push_back(cell);
            addChild(cell);
        }
    }
}

Color3B LayerFlow::getFlowColor(int colour) const {
    return settings().colorForKey(fmt::format("FLOW_CIRCLE{}_COLOR", colour), Color3B::white());
}

std::string LayerFlow::getFlowLetter(int colour) {
    if (colour <= 9) return std::to_string(colour);
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Colour 10 is A and 15 is F. Colours up to 9 have returned already, so the subtraction cannot
    // go below 0; past Z, from 36 on, the text is empty.
    const std::size_t k = static_cast<std::size_t>(colour - 10);
    return k < kLetters.size() ? std::string(1, kLetters[k]) : std::string();
}

Color3B LayerFlow::getThemeColor(int pack, bool dark) const {
    return settings().colorForKey(
        dark ? fmt::format("FLOW_THEME{}_DARK_COLOR", pack) : fmt::format("FLOW_THEME{}_LIGHT_COLOR", pack),
        Color3B::white());
}

void LayerFlow::play(const std::string& key, const char* def) {
    const std::string name = settings().valueForKey(key, def);
    if (!name.empty()) SharedZUBAudioManager()->playSoundEffect(name.c_str());
}

// Goes over the whole board instead of tracking changes, so it can be called after any operation
// and repeated without harm. It needs a board with a look for each entry of cells_.
void LayerFlow::syncCells() {
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        const flow::CellLook& look = board_.look(i);
        Node* cell = cells_[i];
        auto show = [&](int k, bool shown, float angle, int colour) {
            Node* part = child(cell, k);
            if (!part) return;
            // A hidden part keeps its last angle and colour; both are set anew when it is next
            // shown.
            part->setVisible(shown);
            if (!shown) return;
            part->setRotation(angle);
            part->setColor(getFlowColor(colour));
        };
        show(kIncoming, look.incoming, look.incomingAngle, look.incomingColour);
        show(kOutgoing, look.outgoing, look.outgoingAngle, look.outgoingColour);
        show(kGlow, look.glow, 0, look.glowColour);
    }
}

int LayerFlow::cellAt(Vec2 point) const {
    // Where two sprites both hold the point, the lower index wins.
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
        if (ZUBUtils::isPointOnSprite(point, cells_[i])) return i;
    return -1;
}

int LayerFlow::loadLevelCell(int row, int column) const {
    return flow::levelCell(pack_, level_, row, column);
}

void LayerFlow::loadFlowGame() {
    board_.load(pack_, level_);
}

// This and the next few methods pair a board operation with a redraw. Calling board_ directly
// instead leaves the sprites showing the old state until the next syncCells.
void LayerFlow::flowRemoveTail(int index, int colour, bool inclusive) {
    board_.removeTail(index, colour, inclusive);
    syncCells();
}

void LayerFlow::flowRemovePathForColor(int colour) {
    board_.removePathForColor(colour);
    syncCells();
}

void LayerFlow::flowAddCurGlow() {
    board_.addCurGlow();
    syncCells();
}

void LayerFlow::flowRemoveCurGlow() {
    board_.removeCurGlow();
    syncCells();
}

void LayerFlow::flowShowtipFromRow(int row, int column) {
    board_.showTipFromRow(row, column);
    syncCells();
}

void LayerFlow::flowStartFrom(int index, bool sound) {
    board_.startFrom(index);
    if (sound) play("FLOW_TOUCH_SOUND_FILENAME", "switch.mp3");
    syncCells();
}

void LayerFlow::flowMoveTo(int index, bool sound) {
    const flow::FlowBoard::Move move = board_.moveTo(index);
    if (move == flow::FlowBoard::Move::Joined && sound) play("FLOW_CONNECT_SOUND_FILENAME", "select.mp3");
    // A drag reports many points, and those the board ignores cost no redraw.
    if (move != flow::FlowBoard::Move::Ignored) syncCells();
}

void LayerFlow::checkLevel() {
    // Once finished_ is set, another call from the board must not start the ending or report the
    // level again.
    if (finished_ || !board_.isComplete()) return;
    levelComplete_ = true;
    // Draws the last move before the ending starts.
    syncCells();
    flowTransitionOut();
    play("FLOW_LEVEL_COMPLETED_SOUND_FILENAME", "achievement.mp3");
    setIsLevelComplete();
}

bool LayerFlow::flowShowTip(bool draw) {
    // With draw false this just asks whether a tip exists and leaves the board as it is, so that
    // showTipPopup can find out before offering one for coins.
    if (!draw) return board_.tipColour() != 0;
    const bool drawn = board_.showTip();
    syncCells();
    return drawn;
}

void LayerFlow::showTip() {
    if (flowShowTip(true)) play("FLOW_CONNECT_SOUND_FILENAME", "select.mp3");
}

int LayerFlow::tipPrice() const {
    // A price below nothing would pay the player for a tip.
    return std::max(0, settings().integerForKey("FLOW_TIP_PRICE", 200));
}

void LayerFlow::showTipPopup() {
    // Tips end with the level: flowTransitionOut clears this flag.
    if (!tipEnabled_) return;
    const ZUBSettings& s = settings();
    if (flowShowTip(false)) {
        disableTouches();
        pendingPrice_ = tipPrice();
        ZUBPopUp::showPopupWithCoins(kPopupTip, this, s.colorForKey("FLOW_TIP_POPUP_COLOR", {255, 240, 0}),
                                     s.valueForKey("FLOW_TIP_POPUP_TITLE", "Use Tip"),
                                     s.valueForKey("FLOW_TIP_POPUP_TEXT", "Do you want to\nUse Tip?"),
                                     ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre, pendingPrice_, 1, {0, 0});
        return;
    }
    ZUBPopUp::showPopup(kPopupNoTip, this, s.colorForKey("FLOW_TIP_POPUP_COLOR", {133, 133, 133}),
                        s.valueForKey("FLOW_TIP_UNAVAILABLE_POPUP_TITLE", "Use Tip"),
                        s.valueForKey("FLOW_UNAVAILABLE_POPUP_TEXT", "Sorry.. there is\nno available tip\nright now!"),
                        ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre);
}

void LayerFlow::showHomePopup() {
    const ZUBSettings& s = settings();
    disableTouches();
    ZUBPopUp::showPopup(kPopupHome, this, s.colorForKey("FLOW_BACK_POPUP_COLOR", {133, 133, 133}),
                        s.valueForKey("FLOW_BACK_LEVEL_POPUP_TITLE", "Exit Level"),
                        s.valueForKey("FLOW_BACK_LEVEL_POPUP_TEXT", "Do you want to\nexit the level?"),
                        ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre);
}

void LayerFlow::showRestartPopup() {
    const ZUBSettings& s = settings();
    disableTouches();
    ZUBPopUp::showPopup(kPopupRestart, this, s.colorForKey("FLOW_RESTART_LEVEL_POPUP_COLOR", {133, 133, 133}),
                        s.valueForKey("FLOW_RESTART_LEVEL_POPUP_TITLE", "Restart Level"),
                        s.valueForKey("FLOW_RESTART_LEVEL_POPUP_TEXT", "Do you want to\nRestart Level?"),
                        ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre);
}

void LayerFlow::answerPopup(int popupId, int button) {
    // Any other button leaves the level as it is; the three actions below need OK.
    if (button != ZUBPopUp::kButtonOK) return;
    if (popupId == kPopupTip) {
        // The price is read again at the moment of the answer. Payment comes first, and the tip is
        // drawn only if it went through.
        pendingPrice_ = tipPrice();
        if (payPendingPrice()) showTip();
    } else if (popupId == kPopupRestart) {
        disableTouches();
        beforeLeaveLayer();
        // Restarting builds a whole new layer, whose init reads the menu's selection again and so
        // arrives at the same level, with flags, board and sprites fresh.
        Director::shared().replaceScene(CrossFadeTransition::create(kLeaveDuration, LayerFlow::scene()));
    } else if (popupId == kPopupHome) {
        disableTouches();
        beforeLeaveLayer();
        // The sender is unused in btnBackCallBack, so null will do.
        btnBackCallBack(nullptr);
    }
}

void LayerFlow::btnBackCallBack(MenuItem*) {
    ZUBUserData::sharedZUBUserData()->flush();
    disableTouches();
    // If the menu cannot be opened the player stays here, and without this the screen would no
    // longer react to touches.
    if (!goToMenu(1)) enableTouches();
}

void LayerFlow::keyBackClicked() {
    play("FLOW_COLLIDE_SOUND_FILENAME", "collide.mp3");
    showHomePopup();
}

// The strip and the band's buttons are tested before finished_, so they answer during play and
// after it. The cells come last and are reached only while the level is still open.
void LayerFlow::touchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Vec2 point = touches.front()->location();
    began_ = point;
    if (stripShown_) {
        // Adding the moving layer's position lets the touch area follow the strip while it slides
        // in.
        const Vec2 at = stripLayer_->position() + strip_->position();
        const Size size = strip_->boundingBox().size;
        if (std::abs(point.x - at.x) <= size.width / 2 && std::abs(point.y - at.y) <= size.height / 2)
            btnFacebookPost(nullptr);
    }
    if (ZUBUtils::isPointOnSprite(point, tip_)) {
        play("FLOW_COLLIDE_SOUND_FILENAME", "collide.mp3");
        showTipPopup();
        return;
    }
    if (ZUBUtils::isPointOnSprite(point, home_)) {
        play("FLOW_COLLIDE_SOUND_FILENAME", "collide.mp3");
        showHomePopup();
    }
    if (ZUBUtils::isPointOnSprite(point, restart_)) {
        play("FLOW_COLLIDE_SOUND_FILENAME", "collide.mp3");
        showRestartPopup();
        return;
    }
    // From here on a finished level takes touches for the next-level button alone.
    if (finished_) {
        if (next_->isVisible() && ZUBUtils::isPointOnSprite(point, next_)) {
            next_->setColor(kPressedTint);
            // Marks the press; the change of level waits for touchesEnded, so a finger that slides
            // off the button before lifting cancels it.
            nextPressed_ = true;
            play("FLOW_NEXT_LEVEL_SOUND_FILENAME", "switch.mp3");
        }
        return;
    }
    // Cleared before the search for a cell: a touch beside the board leaves the colour at 0, and
    // touchesMoved then ignores the drag.
    board_.currentColour = 0;
    const int cell = cellAt(point);
    if (cell < 0) return;
    flowStartFrom(cell);
    pointer_->setVisible(true);
    // Setting the same z order again moves the pointer to the front of its equals; it was added
    // before the cells and would otherwise lie behind them.
    reorderChild(pointer_, pointer_->zOrder());
    pointer_->setPosition(point);
    // Has to follow flowStartFrom, as the colour was cleared above.
    pointer_->setColor(getFlowColor(board_.currentColour));
}

void LayerFlow::touchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Vec2 point = touches.front()->location();
    moved_ = point;
    const int colour = board_.currentColour;
    if (colour == 0) return;
    if (pointer_->isVisible()) {
        reorderChild(pointer_, pointer_->zOrder());
        pointer_->setPosition(point);
    }
    flowHeartsEffect(colour)->setPosition(point);
    // One move in eight on average also gets the large sparkle.
    if (Random::shared().unit() < 1.0f / 8) flowHeartsEffect2(colour)->setPosition(point);
    // Only the reported point is looked up, so a fast drag can skip cells and hand the board one
    // that does not touch the last.
    const int cell = cellAt(point);
    if (cell >= 0) flowMoveTo(cell);
}

void LayerFlow::touchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Vec2 point = touches.front()->location();
    ended_ = point;
    pointer_->setVisible(false);
    // The press is cleared wherever the finger lifts, so the tint cannot stick; the next level
    // needs the release on the button too.
    if (nextPressed_) {
        next_->setColor(Color3B::white());
        nextPressed_ = false;
        if (finished_ && ZUBUtils::isPointOnSprite(point, next_)) {
            stopAllActions();
            play("FLOW_COLLIDE_SOUND_FILENAME", "collide.mp3");
            btnGotoNextLevel(nullptr);
            return;
        }
    }
    // The board hears of a release only while the level is being played.
    if (finished_) return;
    play("FLOW_NEXT_LEVEL_SOUND_FILENAME", "switch.mp3");
    board_.touchEnded();
    syncCells();
}

ParticleSystem* LayerFlow::sparkle(int colour, int count, float startSize, float startVar, float endSize,
                                   float endVar) {
    const float w = window_.width;
    ParticleSystem* fire = ParticleFire::create(count);
    // With no speed the particles stay where they appear, up to a tenth of the window's width from
    // the centre on either axis; what shows is their change of size and the fade to transparent.
    fire->setSpeed(0);
    fire->setSpeedVar(0);
    fire->setDuration(2);
    fire->setPosVar({0.1f * w, 0.1f * w});
    const Color3B c = getFlowColor(colour);
    // Colour bytes become shares of 1: 255 gives 1 and 51 gives 0.2.
    fire->setStartColor({c.r / 255.f, c.g / 255.f, c.b / 255.f, 1});
    fire->setStartColorVar({0, 0, 0, 0});
    fire->setEndColor({0, 0, 0, 0});
    fire->setEndColorVar({0, 0, 0, 0});
    fire->setStartSize(startSize);
    fire->setStartSizeVar(startVar);
    fire->setEndSize(endSize);
    fire->setEndSizeVar(endVar);
    fire->setTexture(
        TextureCache::shared().addImage(picturePath(settings().valueForKey("FLOW_EMITTER_TEXTURE_FILENAME", "star"))));
    // A drag makes a new system for each move, and they would pile up in the layer if they did not
    // remove themselves. The returned pointer is therefore for placing the effect at once, not for
    // keeping.
    fire->setAutoRemoveOnFinish(true);
    addChild(fire);
    return fire;
}

ParticleSystem* LayerFlow::flowHeartsEffect(int colour) {
    const float w = window_.width;
    // In a window 640 wide three particles start at about 6 and grow to about 64, with a wide
    // spread.
    return sparkle(colour, 3, 0.01f * w, 0.03f * w, 0.1f * w, 0.2f * w);
}

ParticleSystem* LayerFlow::flowHeartsEffect2(int colour) {
    const float w = window_.width;
    // A single particle that starts at nothing and swells to 0.85 of the window's width, 544 of
    // 640, give or take half the width.
    return sparkle(colour, 1, 0, 0, 0.85f * w, 0.5f * w);
}

void LayerFlow::flowTransitionOut() {
    tipEnabled_ = false;
    tip_->runAction(fadeTo(1, 100));
    showFacebookButton();
    showNextLevelButton2();
    finished_ = true;
    // The strip and the next-level button still need touches; finished_ is what keeps the cells
    // out.
    enableTouches();
    // Around the board's own scale, also for a cell that has not finished growing in.
    const float s = cellScale_;
    for (Sprite* cell : cells_) {
        const float turn = Random::shared().unit() < 0.5f ? 5 : -5;
        // The level can be solved while a cell is still growing in, and that action would fight
        // the new one over the scale.
        cell->stopAllActions();
        cell->setScale(s);
        // A random wait of up to 1 s keeps the cells from swaying in step.
        cell->runAction(sequence(
            delay(Random::shared().unit()), call([cell, s, turn] {
                // Runs after this method has returned, so s and turn are captured by value. Each
                // cycle turns by 5 degrees and back, which ends at the starting angle, while the
                // scale swings between 1.1 and 0.9 of s.
                cell->runAction(repeatForever(sequence(together(rotateBy(1.5f, turn), scaleTo(1.5f, 1.1f * s)),
                                                       together(rotateBy(1.5f, -turn), scaleTo(1.5f, 0.9f * s)))));
            })));
    }
    animateLevelFinished();
}

void LayerFlow::showFacebookButton() {
    reorderChild(stripLayer_, stripLayer_->zOrder());
    play("FLOW_BUTTONS_MOVE_SOUND_FILENAME", "swipe4.mp3");
    stripLayer_->setVisible(true);
    stripLayer_->runAction(moveTo(0.5f, {0, 0}));
    // rotateTo goes to fixed angles, so the turn back to 0 leaves the button straight for the
    // pause. One round takes 4 * 0.3 + 0.125 + 1 = 2.325 s.
    facebook_->runAction(repeatForever(
        sequence(repeat(sequence(rotateTo(0.15f, 2), rotateTo(0.15f, -2)), 4), rotateTo(0.125f, 0), delay(1))));
    // Set at once and not at the end of the slide, so the strip can be touched while it is still
    // moving.
    stripShown_ = true;
}

void LayerFlow::showNextLevelButton2() {
    reorderChild(next_, next_->zOrder());
    next_->setVisible(true);
    next_->setOpacity(0);
    next_->setScale(0);
    // The endless wobble is started by a callback after the first second, once the button has its
    // full size.
    next_->runAction(sequence(
        together(fadeTo(1, 255), scaleTo(1, 1)), call([this] {
            next_->runAction(repeatForever(sequence(repeat(sequence(rotateTo(0.26f, 1), rotateTo(0.26f, -1)), 4),
                                                    rotateTo(0.13f, 0), delay(0.8f))));
        })));
}

void LayerFlow::animateLevelFinished() {
    schedule(
        "flow.finished",
        [this](float) {
            for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
                if (Random::shared().unit() >= kSparkleChance) continue;
                // The sign of a board entry is dropped, which leaves the colour number that
                // getFlowColor needs.
                const int colour = std::abs(board_.at(i));
                flowHeartsEffect2(colour)->setPosition(cells_[i]->position());
            }
            // The sparkles just added lie on top, so the button is brought forward again on every
            // tick, and open popups after it, so that they stay above the button.
            reorderChild(next_, next_->zOrder());
            ZUBPopUp::putactiveSessionsOnTop();
        },
        kSparkleInterval);
}
