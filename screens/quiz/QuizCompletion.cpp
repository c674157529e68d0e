// A solved level: the board's tint, the reward and its flying coins, the popup and the way on.
#include "engine/actions/Actions.h"
#include "framework/data/ZUBUserData.h"
#include "framework/utils/Pattern.h"
#include "screens/quiz/LayerQuiz.h"
#include "screens/quiz/LayerQuizParts.h"

using namespace engine;
using namespace quiz::screen;
using framework::fillPattern;

namespace {

// A picture's flying coin turns this many degrees a second.
constexpr float kCoinTurn = 40;

}  // namespace

// With 500 coins before and a reward of 47, the balance is 547 and 40 are in flight, so the figure
// starts at 507 and climbs to 547.
void LayerQuiz::showCountedCoins() {
    // The whole reward is in the balance already; the figure counts up as the coins arrive.
    if (coins_ && coins_->label())
        coins_->label()->setString(ZUBUtils::amountWithFormat(ZUBCoins::getCoinsAmount() - stillToArrive_));
}

void LayerQuiz::playSoundEffectCoinEarned() {
    playSetting("QUIZ_ANSWER_SOLVED_REWARD_SOUND_FILENAME", "pickup_coin.mp3");
}

// The index picks the numbered sound setting; a count of 0 or less means there is no such sound.
void LayerQuiz::playSoundEffectComplement() {
    if (complementCount_ <= 0) return;
    playSetting(fillPattern("QUIZ_ANSWER_SOLVED_COMPLEMENT_SOUND%d_FILENAME", complementIndex_).c_str(), "");
}

// Runs at the end of each coin's flight and changes only the figure shown, not the balance. The
// floor of 0 keeps the figure from rising above the balance.
void LayerQuiz::provideRewardCoin() {
    stillToArrive_ = std::max(0, stillToArrive_ - reward_.perSprite);
    showCountedCoins();
    if (coins_) coins_->resetPosition();
}

void LayerQuiz::animateLevelComplete() {
    const QuizSettings& c = *config_;
    const ZUBSettings& s = settings();
    const float d = c.solvedDuration;
    playSetting("QUIZ_ANSWER_SOLVED_SOUND_FILENAME", "levelcompleted.mp3");
    if (strip_) {
        // An action still running on the strip could go on changing it alongside the new tint.
        strip_->stopAllActions();
        strip_->runAction(tintTo(d, c.solvedColour));
    }
    toolsOff(true);
    // Sprites and board tiles are matched by index, so both lists must be in the same order. Tiles
    // whose letters sit in boxes are left as they are.
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        if (board_.tiles()[i].box == quiz::Board::kNone) tiles_[i]->runAction(fadeTo(d, c.disabledTileOpacity));
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i]->runAction(tintTo(d, c.solvedBoxColour));
        boxLabels_[i]->runAction(tintTo(d, c.solvedBoxTextColour));
    }

    // A repeated solve reads its own pair of limits. All four default to 0, so without settings
    // there is no reward and no coin flies.
    const bool again = progress_.solvedBefore();
    const int min = s.integerForKey(again ? "QUIZ_ANSWER_SOLVED_AGAIN_REWARD_MIN" : "QUIZ_ANSWER_SOLVED_REWARD_MIN", 0);
    const int max = s.integerForKey(again ? "QUIZ_ANSWER_SOLVED_AGAIN_REWARD_MAX" : "QUIZ_ANSWER_SOLVED_REWARD_MAX", 0);
    reward_ = quiz::Reward::split(quiz::Reward::draw(min, max, quiz::drawFigure()));

    std::string answerText;
    for (std::size_t i = 0; i < answer_.lines.size(); ++i) answerText += (i ? "\n" : "") + answer_.lines[i];
    if (!answer_.explanation.empty()) answerText += "\n" + answer_.explanation + "\n";
    std::string tail(answer_.lines.size(), '\n');

    const bool last = !progress_.hasNext();
    auto text = [&](const char* level, const char* theme, const char* def) {
        // The last level takes the theme's text, then the level's, then the built-in one; other
        // levels skip the first.
        const std::string value = s.valueForKey(level, def);
        return last ? s.valueForKey(theme, value) : value;
    };
    Color3B colour = s.colorForKey("QUIZ_ANSWER_SOLVED_MESSAGE_BACKGROUND_COLOR", {57, 128, 222});
    if (last) colour = s.colorForKey("QUIZ_THEME_SOLVED_MESSAGE_BACKGROUND_COLOR", colour);
    const std::string title =
        text("QUIZ_ANSWER_SOLVED_MESSAGE_TITLE", "QUIZ_THEME_SOLVED_MESSAGE_TITLE", "Level Completed:");
    std::string body =
        text("QUIZ_ANSWER_SOLVED_MESSAGE_BODY", "QUIZ_THEME_SOLVED_MESSAGE_BODY", "The correct answer is:\n@ANSWER@");
    const std::string footer = text("QUIZ_ANSWER_SOLVED_MESSAGE_FOOTER", "QUIZ_THEME_SOLVED_MESSAGE_FOOTER", "");
    // Done after the choice of text, so the placeholder works in both the level's and the theme's
    // body. Title and footer are not searched for it.
    body = ZUBUtils::replaceString(body, "@ANSWER@", answerText);

    // The reward is credited whole and saved with the completion marks at once, so that leaving while the coins
    // still fly loses nothing and pays nothing twice; the flying coins only count the figure up.
    stillToArrive_ = reward_.amount - reward_.atOnce;
    // Must come before showCountedCoins, which subtracts the coins in flight from a balance that
    // already holds them.
    if (reward_.amount > 0) ZUBCoins::provideCoinsNoFlush(reward_.amount);
    ZUBUserData::sharedZUBUserData()->flush();
    showCountedCoins();

    ZUBPopUp* popup =
        ZUBPopUp::showPopupWithCoins(kPopupLevelComplete, this, colour, title, body + "\n" + footer + tail,
                                     ZUBPopUp::kButtonsNone, ZUBPopUp::kAlignCentre, reward_.amount, 1, {0, 0});
    ZUBPopUp::removeActiveSession();

    if (reward_.sprites > 0 && popup && coins_) {
        // The start is refined as far as the popup allows: the centre, then the frame's origin,
        // then the middle of its coin picture.
        Vec2 start = centre_;
        if (Sprite* frame = popup->getPopupFrame()) {
            const Size size = frame->boundingBox().size;
            start = frame->convertToWorldSpace({0, 0});
            if (Sprite* coin = popup->getCoinSprite())
                start = coin->convertToWorldSpace({coin->contentSize().width / 2, coin->contentSize().height / 2});
            (void)size;
        }
        start = convertToNodeSpace(start);
        const float e = d / static_cast<float>(reward_.sprites);
        const Vec2 counter = coins_->position();
        const Vec2 end = counter;
        // Later coins leave first: with 20 coins and e = 0.025, coin 20 waits 2 × 0.025 = 0.05
        // seconds and coin 1 waits 21 × 0.025 = 0.525.
        for (int j = 1; j <= reward_.sprites; ++j) {
            Sprite* coin = Sprite::create(imagePath(s.valueForKey("COINS_ICON_BIG_FILENAME", "coin_big")));
            coin->setTag(kFlyingCoinTag);
            coin->setPosition(start);
            // The coin grows while fully transparent and is made visible only when its wait is
            // over, so the waiting coins don't show as a pile at the start point.
            coin->setOpacity(0);
            coin->setScale(0);
            addChild(coin);
            // A separate endless action, so the coin keeps turning through all the steps of the
            // sequence below.
            coin->runAction(repeatForever(rotateBy(1.0f, kCoinTurn)));
            coin->runAction(sequence(scaleTo(0.2f, 1.0f), delay(static_cast<float>(reward_.sprites + 2 - j) * e),
                                     fadeTo(0, 255), call([this] {
                                         // These two run at take-off; the counter moves only after
                                         // the flight and the final fade.
                                         updatePopupRewardLabel();
                                         playSoundEffectCoinEarned();
                                     }),
                                     together(bezierTo(d, {0.15f * window_.width, 0.5f * window_.height},
                                                       {0.25f * window_.width, 0.75f * window_.height}, end),
                                              scaleTo(d, 0)),
                                     fadeTo(0.2f, 0), call([this] { provideRewardCoin(); })));
        }
    }

    // This wait doesn't depend on the coins: at d = 0.5 without a complement the buttons come
    // after 0.5 seconds, while the last of 20 coins is counted after about 0.2 + 0.525 + 0.5 + 0.2
    // = 1.425.
    runAction(sequence(delay(d + (complementCount_ > 0 ? complementDelay_ : 0)), call([this] {
                           playSoundEffectComplement();
                           showLevelCompleteButtons();
                       }),
                       delay(1.0f), call([] { ZUBUserData::sharedZUBUserData()->flush(); })));
    // runAction returns at once, so touches are back before the buttons appear and while coins
    // still fly.
    enableTouches();
}
