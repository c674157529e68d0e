// How tiles move: the flight into a box and back, the shuffle's paths and the bomb's blasts, each in the styles
// the settings choose, and the tap sounds that go with them.
#include "engine/actions/Actions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "screens/quiz/LayerQuiz.h"
#include "screens/quiz/LayerQuizParts.h"

using namespace engine;
using namespace quiz::screen;

namespace {

// The scales a flying tile grows to on its way into a box (style 8 grows by a factor of its own scale instead).
constexpr float kFlightGrowth3 = 3.0f, kFlightGrowth4 = 4.0f;

}  // namespace

// Throws one particle burst at the tile's place and makes the tile itself vanish, in the style
// blastStyle_ picks. The tile stays in the scene: it ends at opacity 0, blown up to scale 2 in
// style 1 and shrunk to 0 in the others, so whoever shows it again must restore its scale and
// opacity.
void LayerQuiz::animateBombEffect(Sprite* tile, float d) {
    const std::vector<Node*> children = tile->children();
    for (Node* child : children) child->runAction(fadeTo(d, 0));
    // Styles 1 and 2 size their particles from the window's smaller side: with a side of 640, a
    // start size of 0.16 gives 102.4. The smoke of the last branch uses fixed sizes.
    const float m = static_cast<float>(smallerSide_);
    Texture* fire = TextureCache::shared().addImage(imagePath("fire"));
    ParticleSystem* particles = nullptr;
    if (blastStyle_ == 1) {
        reorderChild(tile, 0);
        tile->stopAllActions();
        tile->runAction(together(scaleTo(d, 2.0f), fadeTo(d, 0), rotateBy(d, 360)));
        particles = ParticleSun::create(20);
        particles->setSpeed(10);
        particles->setSpeedVar(5);
        particles->setStartSize(0.16f * m);
        particles->setStartSizeVar(0.16f * m);
        particles->setEndSize(0.03f * m);
        particles->setEndSizeVar(0.03f * m);
        particles->setStartColor({0.196f, 0.196f, 0.196f, 0.502f});
        particles->setStartColorVar({0, 0, 0, 0.039f});
        particles->setEndColor({0, 0, 0, 0});
    } else if (blastStyle_ == 2) {
        // Here and in the smoke style the tile is gone after half the time, so the particles play
        // their second half alone. Style 1 uses the whole time for both.
        tile->stopAllActions();
        tile->runAction(together(scaleTo(d / 2, 0), fadeTo(d / 2, 0)));
        particles = ParticleExplosion::create(20);
        particles->setSpeed(300);
        particles->setSpeedVar(100);
        particles->setStartSize(0.06f * m);
        particles->setStartSizeVar(0.06f * m);
        particles->setEndSize(0.03f * m);
        particles->setEndSizeVar(0.03f * m);
        // The sparks take the tile's own colour. Tile colours run from 0 to 255 and particle
        // colours from 0 to 1, hence the division. The end colour keeps the same red, green and
        // blue with alpha 0, so the sparks fade out without changing hue.
        const Color3B col = tile->color();
        particles->setStartColor({col.r / 255.f, col.g / 255.f, col.b / 255.f, 1.0f});
        particles->setStartColorVar({0, 0, 0, 0.039f});
        particles->setEndColor({col.r / 255.f, col.g / 255.f, col.b / 255.f, 0});
    } else {
        tile->runAction(together(scaleTo(d / 2, 0), fadeTo(d / 2, 0)));
        particles = ParticleSmoke::create(5);
        particles->setSpeed(5);
        particles->setSpeedVar(20);
        particles->setStartSize(150);
        particles->setStartSizeVar(50);
        particles->setEndSize(50);
        particles->setEndSizeVar(20);
        particles->setStartColor({0.196f, 0.196f, 0.196f, 0.392f});
        particles->setStartColorVar({0, 0, 0, 0.039f});
        particles->setEndColor({0, 0, 0, 0});
    }
    // These settings come after the branches because each branch creates its own system. The
    // texture is set only if the picture loaded; otherwise the system keeps the look it was
    // created with.
    particles->setDuration(d);
    if (fire) particles->setTexture(fire);
    particles->setPosition(tile->position());
    // No pointer to the system is kept, so it has to remove itself once its last particle is gone.
    particles->setAutoRemoveOnFinish(true);
    addChild(particles);
}

// Sends one tile to its new place along the path shuffleStyle_ selects. Most styles run for t;
// styles 6 and 8 run for the configured shuffle duration d instead. The current scale is taken as
// the resting one that the pulses return to, so the tile should be at its normal size when this is
// called.
void LayerQuiz::shuffleTile(Sprite* tile, Vec2 to, float t, float spin, float pulse) {
    const float d = config_->shuffleDuration;
    const float s = tile->scale();
    const auto r = [] { return static_cast<float>(quiz::drawFigure()); };
    // Both control points lie at half the window's height with a random x, so tiles with the same
    // start and end still take different curves.
    auto bezier = [&](float time) {
        return bezierTo(time, {window_.width * r(), window_.height / 2}, {window_.width * r(), window_.height / 2}, to);
    };
    // Swells the tile to pulse times its scale, holds it and brings it back. The three times
    // should add up to the length of the path they go with: 0.4t + 0.1t + 0.4t ends slightly
    // before t, leaving the tile at normal size as it lands.
    auto grow = [&](float a, float b, float c) { return sequence(scaleTo(a, pulse * s), delay(b), scaleTo(c, s)); };
    tile->stopAllActions();
    switch (shuffleStyle_) {
        // Like the default, but the tile also dims to a random opacity below the full 255 and
        // comes back to 255 along with the pulse.
        case 1:
            tile->runAction(together(bezier(t), rotateBy(t, 2 * spin), grow(0.4f * t, 0.1f * t, 0.4f * t),
                                     sequence(fadeTo(0.4f * t, static_cast<std::uint8_t>(r() * 180)), delay(0.1f * t),
                                              fadeTo(0.4f * t, 255))));
            break;
        // Turns on the spot for 0.4t and then flies for 0.6t. The pulse of 0.25t + 0.1t + 0.25t
        // fills exactly that second part.
        case 2:
            tile->runAction(sequence(rotateBy(0.4f * t, spin), together(bezier(0.6f * t), rotateBy(0.6f * t, 2 * spin),
                                                                        grow(0.25f * t, 0.1f * t, 0.25f * t))));
            break;
        case 3: tile->runAction(together(bezier(t), grow(0.4f * t, 0.1f * t, 0.4f * t))); break;
        case 4:
        // Shares the code of style 4 and differs only in the first step: the tiles gather on the
        // shuffle button, then spread out to their places. Without a button it plays as style 4.
        // The three steps take 0.9t, so the rotation runs on a little after the tile has arrived.
        case 5: {
            FiniteAction* first = scaleTo(0.3f * t, pulse * s);
            if (shuffleStyle_ == 5 && shuffle_)
                first = together(scaleTo(0.3f * t, pulse * s), moveTo(0.3f * t, shuffle_->position()));
            tile->runAction(
                together(rotateBy(t, 2 * spin),
                         sequence(first, delay(0.3f * t), together(moveTo(0.3f * t, to), scaleTo(0.3f * t, s)))));
            break;
        }
        // Fades out, jumps while invisible and fades in. The random wait staggers the tiles, and
        // the two fades share what is left, so all end together: with d = 1 and a draw of 0.5 the
        // wait is 0.25 and each fade 0.375, which adds up to 1.
        case 6: {
            const float wait = r() * 0.5f * d, half = (d - wait) / 2;
            tile->runAction(sequence(delay(wait), fadeTo(half, 0), place(to), fadeTo(half, 255)));
            break;
        }
        // Goes to a random point in the lower half of the window, rests there for 0.4t and then
        // moves on to its place.
        case 7:
            tile->runAction(together(rotateBy(t, 2 * spin),
                                     sequence(moveTo(0.3f * t, {window_.width * r(), window_.height / 2 * r()}),
                                              delay(0.4f * t), moveTo(0.3f * t, to))));
            break;
        // The jump comes between the two turns, so the tile leaves its old place in the middle of
        // a visible spin.
        case 8: tile->runAction(sequence(rotateBy(d / 2, spin), place(to), rotateBy(d / 2, spin))); break;
        // Draws its own spin here instead of using the one passed in, and moves in a straight
        // line.
        case 9:
            tile->runAction(together(moveTo(t, to), rotateBy(t, spinSign()), grow(0.4f * t, 0.2f * t, 0.4f * t)));
            break;
        default: tile->runAction(together(bezier(t), rotateBy(t, 2 * spin), grow(0.4f * t, 0.1f * t, 0.4f * t))); break;
    }
}

void LayerQuiz::playSoundEffectLetters1() {
    playSound(config_->touchSound1);
}

void LayerQuiz::playSoundEffectLetters2() {
    playSound(config_->touchSound2);
}

void LayerQuiz::playSoundEffectAnswer1() {
    playSetting("QUIZ_ANSWER_TOUCH_SOUND1_FILENAME", "letters_touch.mp3");
}

void LayerQuiz::playSoundEffectAnswer2() {
    playSound(config_->answerSound2);
}

// A tile's flight into its box and back.
void LayerQuiz::animateLetterBox(int tileIndex, int boxIndex, bool back) {
    const QuizSettings& c = *config_;
    Sprite* tile = tiles_[static_cast<std::size_t>(tileIndex)];
    Label* tileLabel = tileLabels_[static_cast<std::size_t>(tileIndex)];
    Sprite* box = boxes_[static_cast<std::size_t>(boxIndex)];
    Label* boxLabel = boxLabels_[static_cast<std::size_t>(boxIndex)];
    const float d = c.touchDuration * timeScale_;
    // Keeps the length of this flight, already scaled by timeScale_, for code that has to wait for
    // it.
    lastTapDuration_ = d;
    const int style = flightStyle_;
    playSoundEffectLetters1();
    reorderChild(tile, 0);
    const float spin = spinSign();
    // Colours, scales and positions are read before anything below changes them. They are the
    // values the closing callbacks restore, so both nodes should be at their resting size when a
    // flight starts.
    const Color3B boxColour = box->color(), tileColour = c.tileColour, tileText = c.tileTextColour;
    const Color3B boxText = boxLabel->color();
    const float tileScale = tile->scale(), boxScale = box->scale();
    // The board tells which slot the tile holds. The tile's index won't do, because the slot is
    // stored separately from it.
    const Vec2 slot = slots_[static_cast<std::size_t>(board_.tiles()[static_cast<std::size_t>(tileIndex)].slot)];
    const Vec2 boxAt = box->position();
    // Steers only the box's letter, which turns along with the tile in these styles. The tile's
    // own rotation is written out in each case of the switches below.
    const bool spinning = style == 0 || style == 3 || style == 4 || style == 8 || style == 9 || style == 2;

    const bool second = !(back ? c.answerSound2 : c.touchSound2).empty();
    // The second sound is timed to the style: at once for styles 6 and up, late in the flight for
    // 2 to 4, halfway for the rest. With d = 0.4, style 3 sounds at 0.34 and style 5 at 0.2.
    const float secondAt = style >= 6 ? 0 : (style >= 2 && style <= 4) ? 0.85f * d : d / 2;
    if (second) {
        // Runs on the layer, so the stopAllActions calls on the tile and labels below don't cancel
        // it.
        runAction(sequence(delay(secondAt), call([this, back] {
                               if (back)
                                   playSoundEffectAnswer2();
                               else
                                   playSoundEffectLetters2();
                           })));
    }

    // Ends whatever still runs from an earlier flight, including its closing callback, which would
    // otherwise reset the nodes in the middle of this one.
    tile->stopAllActions();
    tileLabel->stopAllActions();
    boxLabel->stopAllActions();
    // The pop lasts 0.3d + 0.2d. Started at d/2 it ends with the flight; in style 2 it waits until
    // 0.75d, when the tile begins to fade out over the box, and ends at 1.25d.
    const float boxWait = style == 2 ? 0.75f * d : d / 2;
    auto boxPop = [&] { return sequence(scaleTo(0.3f * d, 1.5f * boxScale), scaleTo(0.2f * d, boxScale)); };

    if (!back) {
        // The box gets its letter at once but hidden, at scale 0 and upright, so the actions below
        // can reveal it from a known state even if an earlier spin was cut short.
        boxLabel->setString(tileLabel->string());
        boxLabel->setOpacity(0);
        boxLabel->setScale(0);
        boxLabel->setRotation(0);
        // The tile's move towards the box, ending invisible on its slot.
        FiniteAction* move = nullptr;
        switch (style) {
            case 1: move = together(fadeTo(d, 0), tintTo(d, boxColour)); break;
            case 2:
                // The tile stays opaque for three quarters of the curve and fades out in the last
                // one, as it nears the box.
                move = together(
                    bezierTo(d, {window_.width * static_cast<float>(quiz::drawFigure()), window_.height / 2},
                             {window_.width * static_cast<float>(quiz::drawFigure()), window_.height / 2}, boxAt),
                    rotateBy(d, spin), tintTo(d, boxColour),
                    sequence(fadeTo(0.25f * d, 255), delay(0.5f * d), fadeTo(0.25f * d, 0)));
                break;
            case 3:
                // Grows on the way to the centre, then shrinks back, fades and takes the box's
                // colour on the way to the box.
                move = together(rotateBy(d, spin),
                                sequence(together(scaleTo(d / 2, kFlightGrowth3), moveTo(d / 2, centre_)),
                                         together(moveTo(d / 2, boxAt), fadeTo(d / 2, 0), scaleTo(d / 2, tileScale),
                                                  tintTo(d / 2, boxColour))));
                break;
            case 4:
                move = together(rotateBy(d, spin),
                                sequence(together(scaleTo(d / 2, kFlightGrowth3), moveTo(d / 2, boxAt)),
                                         together(fadeTo(d / 2, 0), scaleTo(d / 2, tileScale))),
                                tintTo(d, boxColour));
                break;
            case 5:
                move =
                    together(sequence(moveTo(d / 2, boxAt), together(fadeTo(d / 2, 0), scaleTo(d / 2, kFlightGrowth4))),
                             tintTo(d, boxColour));
                break;
            // In styles 6 to 9 the tile doesn't travel: it dissolves on its own slot while the
            // letter appears in the box.
            case 6:
                move = together(fadeTo(d / 2, 128), fadeTo(d, 0), scaleTo(d, kFlightGrowth4), tintTo(d, boxColour));
                break;
            case 7: move = together(fadeTo(d / 2, 128), fadeTo(d, 0), scaleTo(d, 0), tintTo(d, boxColour)); break;
            case 8:
                move = together(rotateBy(d, spin), scaleTo(d, 4 * tileScale), fadeTo(d, 0), tintTo(d, boxColour));
                break;
            case 9:
                move =
                    together(rotateBy(d, spin),
                             sequence(fadeTo(d / 2, 128), together(fadeTo(d / 2, 0), scaleTo(d / 2, kFlightGrowth4))),
                             tintTo(d, boxColour));
                break;
            default:
                // Half transparent by the time it reaches the box, the tile then swells and fades
                // out there.
                move =
                    together(rotateBy(d, spin), fadeTo(d / 2, 128),
                             sequence(moveTo(d / 2, boxAt), together(fadeTo(d / 2, 0), scaleTo(d / 2, kFlightGrowth4))),
                             tintTo(d, boxColour));
                break;
        }
        // The tile isn't removed; it waits invisible on its slot with its own scale, angle and
        // colour back. The values are captured by copy because the locals are gone when this runs.
        tile->runAction(sequence(move, call([tile, slot, tileScale, tileColour] {
                                     tile->setOpacity(0);
                                     tile->setPosition(slot);
                                     tile->setScale(tileScale);
                                     tile->setRotation(0);
                                     tile->setColor(tileColour);
                                 })));
        // The letter tints towards the box's text colour as it fades, then gets its own colour
        // back while invisible, ready for the next time it is shown.
        tileLabel->runAction(sequence(delay(d / 2), together(fadeTo(d / 2, 0), tintTo(d / 2, boxText)),
                                      call([tileLabel, tileText] { tileLabel->setColor(tileText); })));
        FiniteAction* appear = nullptr;
        if (style == 1) {
            appear = together(fadeTo(d, 255), scaleTo(d / 2, 1));
        } else if (style == 6 || style == 7 || style == 9) {
            appear = together(fadeTo(0.6f * d, 255), sequence(scaleTo(0.6f * d, 1.2f), scaleTo(0.4f * d, 1)));
        } else {
            // Waits until the tile has come close, then pops up in the remaining half: 0.5d + 0.3d
            // + 0.2d = d.
            appear = sequence(delay(d / 2),
                              together(fadeTo(0.3f * d, 255), sequence(scaleTo(0.3f * d, 1.2f), scaleTo(0.2f * d, 1))));
        }
        if (spinning) appear = together(appear, rotateBy(d, spin));
        // The angle is set back to 0 so that the spin leaves no remainder on the letter.
        boxLabel->runAction(sequence(appear, call([boxLabel] { boxLabel->setRotation(0); })));
        if (style == 1)
            box->runAction(fadeTo(d, 255));
        else
            box->runAction(sequence(delay(boxWait), boxPop()));
        return;
    }

    // Back: the mirror, from the box to the slot: the tile starts where and as its move to the box ended, in the
    // box's colour, and plays the move backwards while taking its own colour and fading in.
    tile->setPosition(boxAt);
    tile->setColor(boxColour);
    tile->setOpacity(0);
    tile->setRotation(0);
    FiniteAction* home = nullptr;
    // The part shared by all return styles: the tint back to the tile's own colour over the whole
    // flight, with the spin where the style has one. Because the tint ends on the right colour,
    // the closing callback doesn't set it.
    auto colourAndSpin = [&](bool spins) -> FiniteAction* {
        if (spins) return together(tintTo(d, tileColour), rotateBy(d, spin));
        return tintTo(d, tileColour);
    };
    switch (style) {
        case 1:  // fades in on its slot
            tile->setPosition(slot);
            home = together(fadeTo(d, 255), colourAndSpin(false));
            break;
        case 2:
            home =
                together(bezierTo(d, {window_.width * static_cast<float>(quiz::drawFigure()), window_.height / 2},
                                  {window_.width * static_cast<float>(quiz::drawFigure()), window_.height / 2}, slot),
                         colourAndSpin(true), fadeTo(0.25f * d, 255));
            break;
        case 3:
            home =
                together(colourAndSpin(true),
                         sequence(together(moveTo(d / 2, centre_), fadeTo(d / 2, 255), scaleTo(d / 2, kFlightGrowth3)),
                                  together(moveTo(d / 2, slot), scaleTo(d / 2, tileScale))));
            break;
        case 4:
            home = together(colourAndSpin(true), sequence(together(fadeTo(d / 2, 255), scaleTo(d / 2, kFlightGrowth3)),
                                                          together(moveTo(d / 2, slot), scaleTo(d / 2, tileScale))));
            break;
        case 5:
            // Starts as large as the forward move ended and shrinks over the box before leaving
            // for the slot. tileScale was read earlier, so overwriting the scale here loses
            // nothing.
            tile->setScale(kFlightGrowth4);
            home = together(colourAndSpin(false),
                            sequence(together(fadeTo(d / 2, 255), scaleTo(d / 2, tileScale)), moveTo(d / 2, slot)));
            break;
        case 6:
            tile->setPosition(slot);
            tile->setScale(kFlightGrowth4);
            home = together(colourAndSpin(false), fadeTo(d, 255), scaleTo(d, tileScale));
            break;
        // The forward move shrank the tile to nothing on its slot, so it grows from 0 there.
        case 7:
            tile->setPosition(slot);
            tile->setScale(0);
            home = together(colourAndSpin(false), fadeTo(d, 255), scaleTo(d, tileScale));
            break;
        case 8:
            tile->setPosition(slot);
            tile->setScale(4 * tileScale);
            home = together(colourAndSpin(true), fadeTo(d, 255), scaleTo(d, tileScale));
            break;
        case 9:
            tile->setPosition(slot);
            tile->setScale(kFlightGrowth4);
            home = together(colourAndSpin(true),
                            sequence(together(fadeTo(d / 2, 128), scaleTo(d / 2, tileScale)), fadeTo(d / 2, 255)));
            break;
        // Reaches half opacity while shrinking over the box and full opacity only on the way to
        // the slot.
        default:
            tile->setScale(kFlightGrowth4);
            home = together(colourAndSpin(true), sequence(together(fadeTo(d / 2, 128), scaleTo(d / 2, tileScale)),
                                                          together(moveTo(d / 2, slot), fadeTo(d / 2, 255))));
            break;
    }
    // Pins the exact resting state, whatever the style left behind, so the next flight reads a
    // correct scale.
    tile->runAction(sequence(home, call([tile, slot, tileScale] {
                                 tile->setPosition(slot);
                                 tile->setRotation(0);
                                 tile->setScale(tileScale);
                                 tile->setOpacity(255);
                             })));
    // The letter starts in the box's text colour, matching the tile under it, and both reach their
    // own colours together after d.
    tileLabel->setOpacity(0);
    tileLabel->setColor(boxText);
    tileLabel->runAction(together(fadeTo(d, 255), tintTo(d, tileText)));
    FiniteAction* vanish = together(fadeTo(d, 0), scaleTo(d, 0));
    if (spinning) vanish = together(vanish, rotateBy(d, spin));
    // The label goes back to scale 1 and upright but stays at opacity 0, and its text becomes a
    // space. The next flight into this box makes it visible again.
    boxLabel->runAction(sequence(vanish, call([boxLabel] {
                                     boxLabel->setScale(1);
                                     boxLabel->setRotation(0);
                                     boxLabel->setString(" ");
                                 })));
    // In styles 2 and 3 the box pops later, after boxWait; in the others it pops as the tile
    // leaves. Style 1 is a plain fade and has no pop.
    if (style == 2 || style == 3)
        box->runAction(sequence(delay(boxWait), boxPop()));
    else if (style != 1)
        box->runAction(boxPop());
}
