/*
 * Runs actions inside actions by turning the composite's progress into a progress for its parts. A
 * part goes through startWithTarget(), update() up to 1, then stop(), and a composite stopped
 * midway passes the stop on to the parts still running. Code in a part may stop the composite
 * during a call, which clears target_; that is why target_ is tested again after such calls and
 * why the base stop() comes last. RepeatForever has no progress of its own and counts seconds
 * instead.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Parts of 1 s and 2 s give 2 s together and 3 s in a row. Nulls are skipped here as in keep(), so
// the duration matches the parts kept.
float totalDuration(const std::vector<FiniteAction*>& parts, bool together) {
    float total = 0;
    for (FiniteAction* part : parts)
        if (part) total = together ? std::max(total, part->duration()) : total + part->duration();
    return total;
}

// A run that lasts a tiny fraction of a frame would otherwise be played thousands or billions of times in one
// step. Past this many whole runs in a step the rest are skipped: what shows is the same, the frame stays short.
constexpr unsigned kMaxRunsPerStep = 64;

std::vector<Ref<FiniteAction>> keep(const std::vector<FiniteAction*>& parts) {
    std::vector<Ref<FiniteAction>> kept;
    for (FiniteAction* part : parts)
        if (part) kept.emplace_back(part);
    return kept;
}
}  // namespace

FiniteAction* Delay::clone() const {
    return make<Delay>(duration_);
}

// Sequence

Sequence::Sequence(const std::vector<FiniteAction*>& parts)
    : IntervalAction(totalDuration(parts, false)), parts_(keep(parts)) {}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// With parts of 1 s and 2 s, progress 0.5 is 1.5 s: the first part is brought to 1 and stopped,
// then the second starts and gets 0.25. current_ only moves forward here, so a progress that falls
// back under an ease does not reopen finished parts.
void Sequence::update(float progress) {
    const float now = progress * duration_;
    float partStart = 0;
    for (std::size_t i = 0; i < current_; ++i) partStart += parts_[i]->duration();
    while (target_ && current_ < parts_.size()) {
        FiniteAction* part = parts_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        const float length = part->duration();
        // At progress 1 the times are not compared, so rounding in the sums cannot leave the last
        // part unfinished.
        if (progress < 1 && now < partStart + length) {
            part->update(length > 0 ? (now - partStart) / length : 1);
            return;
        }
        part->update(1);
        if (!target_) return;  // stopped by the part's own callback; stop() has ended the part
        part->stop();
        partStart += length;
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    // Parts before current_ were stopped when they ended, and one not yet started has nothing to
    // stop.
    if (target_ && currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

FiniteAction* Sequence::clone() const {
    std::vector<FiniteAction*> parts;
    // Parts hold running state, such as start values, so the copy gets its own instead of sharing
    // them.
    for (const auto& part : parts_) parts.push_back(part->clone());
    return make<Sequence>(std::move(parts));
}

FiniteAction* Sequence::reverse() const {
    std::vector<FiniteAction*> parts;
    // Both the order and the parts are turned round: right then up becomes down then left.
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) parts.push_back((*it)->reverse());
    return make<Sequence>(std::move(parts));
}

// Spawn

Spawn::Spawn(const std::vector<FiniteAction*>& parts)
    : IntervalAction(totalDuration(parts, true)), parts_(keep(parts)) {}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    for (auto& part : parts_) {
        part->startWithTarget(target);
        if (!target_) return;
    }
}

// Parts of 1 s and 2 s at progress 0.75, which is 1.5 s: the first gets 1 and is stopped, the
// second gets 0.75.
void Spawn::update(float progress) {
    const float now = progress * duration_;
    for (std::size_t i = 0; i < parts_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteAction* part = parts_[i].get();
        const float length = part->duration();
        const bool ends = progress >= 1 || now >= length;
        part->update(ends ? 1 : now / length);
        if (!target_) return;
        if (ends) {
            // Marked before stopping, so a Spawn::stop() that arrives during the part's stop()
            // passes it over.
            finished_[i] = true;
            part->stop();
        }
    }
}

void Spawn::stop() {
    if (target_) {
        for (std::size_t i = 0; i < parts_.size(); ++i)
            if (!finished_[i]) parts_[i]->stop();
    }
    IntervalAction::stop();
}

FiniteAction* Spawn::clone() const {
    std::vector<FiniteAction*> parts;
    for (const auto& part : parts_) parts.push_back(part->clone());
    return make<Spawn>(std::move(parts));
}

FiniteAction* Spawn::reverse() const {
    std::vector<FiniteAction*> parts;
    for (const auto& part : parts_) parts.push_back(part->reverse());
    return make<Spawn>(std::move(parts));
}

// Repeat

Repeat::Repeat(FiniteAction* part, unsigned times)
    : IntervalAction(part ? part->duration() * static_cast<float>(times) : 0), part_(part), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    done_ = 0;
    if (part_ && times_ > 0) part_->startWithTarget(target);
}

// A part of no length makes the total duration 0, so time cannot tell when the repeat is over; the
// count of finished runs does.
bool Repeat::isDone() const {
    if (!part_ || part_->duration() > 0) return IntervalAction::isDone();
    return done_ >= times_;
}

// Starting the part again makes it read the node afresh, so a MoveBy goes on from where the last
// run ended. After the last run it is not restarted, and done_ equal to times_ tells stop() that
// nothing is running.
bool Repeat::finishRun() {
    part_->update(1);
    if (!target_) return false;
    part_->stop();
    ++done_;
    if (done_ < times_) part_->startWithTarget(target_);
    return target_ != nullptr;
}

void Repeat::step(float dt) {
    if (!part_ || part_->duration() > 0) return IntervalAction::step(dt);
    if (done_ < times_) finishRun();
}

// With times_ 4, progress 0.6 is 2.4 runs: two are finished and the third is put at 0.4.
void Repeat::update(float progress) {
    if (!part_ || !target_) return;
    const float runs = progress >= 1 ? static_cast<float>(times_) : progress * static_cast<float>(times_);
    // Raised to 0 first, because converting a negative float to unsigned is undefined and an ease
    // can give progress below 0.
    const unsigned whole = std::min(times_, static_cast<unsigned>(std::max(0.f, runs)));
    if (whole > done_ + kMaxRunsPerStep) {
        logWarning("a repeated action of {} s is due {} times in one frame; skipping to its last run",
                   part_->duration(), whole - done_);
        // The run in hand then stands for the last one due: with 1000 due and none done, done_
        // becomes 999 and one finishRun() makes it 1000.
        done_ = whole - 1;
    }
    while (done_ < times_ && runs >= static_cast<float>(done_ + 1))
        if (!finishRun()) return;
    if (done_ < times_) part_->update(runs - static_cast<float>(done_));
}

void Repeat::stop() {
    if (target_ && part_ && done_ < times_) part_->stop();
    IntervalAction::stop();
}

FiniteAction* Repeat::clone() const {
    return make<Repeat>(part_ ? part_->clone() : nullptr, times_);
}

FiniteAction* Repeat::reverse() const {
    return make<Repeat>(part_ ? part_->reverse() : nullptr, times_);
}

// RepeatForever

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    if (part_) part_->startWithTarget(target);
}

bool RepeatForever::finishRun() {
    part_->update(1);
    if (!target_) return false;
    part_->stop();
    part_->startWithTarget(target_);
    return target_ != nullptr;
}

// With a part of 0.5 s, 0.4 s elapsed and a step of 0.7 s, two runs end and the 0.1 s left puts
// the third at 0.2.
void RepeatForever::step(float dt) {
    if (!part_ || !target_) return;
    const double length = part_->duration();
    if (length <= 0) {
        finishRun();
        return;
    }
    elapsed_ += std::max(0.f, dt);
    unsigned runs = 0;
    // The small tolerance ends a run that rounding has left just short of its length, rather than
    // a frame later. The subtraction below can then dip under 0, hence its clamp.
    while (elapsed_ >= length * (1 - 1e-6)) {
        if (++runs > kMaxRunsPerStep) {
            if (!warnedFast_)
                logWarning("an action repeated for ever lasts {} s; it runs at most {} times a frame", length,
                           kMaxRunsPerStep);
            warnedFast_ = true;
            // Drops the whole runs still owed but keeps the place within the current one, so the
            // backlog does not carry into the next frame.
            elapsed_ = std::fmod(elapsed_, length);
            break;
        }
        elapsed_ = std::max(0.0, elapsed_ - length);
        if (!finishRun()) return;
    }
    if (elapsed_ > 0) part_->update(static_cast<float>(elapsed_ / length));
}

void RepeatForever::stop() {
    if (target_ && part_) part_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    return make<RepeatForever>(part_ ? part_->clone() : nullptr);
}

}  // namespace engine
