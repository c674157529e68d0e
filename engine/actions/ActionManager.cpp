#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
struct Entry {
    Node* target;
    bool paused;
    bool dead = false;
    // A removed action leaves a null slot until the next update sweeps, so that the loop's indices hold and a
    // scene of many nodes is torn down in linear time.
    std::vector<Ref<Action>> actions;
};
}  // namespace

// Entries are kept by value, in order of arrival, so that a frame walks them in one run of memory however often
// scenes come and go. Code that may call out (an action's step) holds an index, never a pointer: an action run
// from a callback appends an entry and may move them all.
struct ActionManager::Impl {
    std::vector<Entry> entries;
    std::unordered_map<const Node*, std::size_t> byTarget;
    bool updating = false, swept = true;

    Entry* find(const Node* target) {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : &entries[it->second];
    }

    void forget(Entry& entry) {
        entry.dead = true;
        byTarget.erase(entry.target);
        swept = false;
    }

    void sweep() {
        if (swept) return;
        std::erase_if(entries, [](const Entry& e) { return e.dead; });
        byTarget.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::erase(entries[i].actions, nullptr);
            byTarget.emplace(entries[i].target, i);
        }
        swept = true;
    }
};

ActionManager* ActionManager::create() {
    return make<ActionManager>();
}

ActionManager::~ActionManager() {
    delete impl_;
}

ActionManager::Impl& ActionManager::impl() const {
    if (!impl_) const_cast<ActionManager*>(this)->impl_ = new Impl();
    return *impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->target()) {
        logWarning("an action that is running already can't be run again");
        return;
    }
    Impl& m = impl();
    Entry* entry = m.find(target);
    if (!entry) {
        m.byTarget.emplace(target, m.entries.size());
        entry = &m.entries.emplace_back(Entry{.target = target, .paused = paused});
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl& m = impl();
    Entry* entry = m.find(action->target());
    if (!entry) return;
    auto found = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (found == entry->actions.end()) return;
    Ref<Action> removed = std::move(*found);
    m.swept = false;
    removed->stop();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* entry = impl().find(target);
    if (!entry) return;
    for (const Ref<Action>& action : entry->actions) {
        if (action && action->tag() == tag) {
            removeAction(action.get());
            return;
        }
    }
}

void ActionManager::removeAllActions(const Node* target) {
    Impl& m = impl();
    Entry* entry = m.find(target);
    if (!entry) return;
    // Taken out first: stopping or freeing an action may come back here for other nodes.
    std::vector<Ref<Action>> removed;
    removed.swap(entry->actions);
    m.forget(*entry);
    for (Ref<Action>& action : removed)
        if (action) action->stop();
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    Entry* entry = impl().find(target);
    if (!entry) return nullptr;
    for (const Ref<Action>& action : entry->actions)
        if (action && action->tag() == tag) return action.get();
    return nullptr;
}

int ActionManager::runningActionCount(const Node* target) const {
    Entry* entry = impl().find(target);
    if (!entry) return 0;
    return static_cast<int>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](const Ref<Action>& a) { return a != nullptr; }));
}

void ActionManager::pause(const Node* target) {
    if (Entry* entry = impl().find(target)) entry->paused = true;
}

void ActionManager::resume(const Node* target) {
    if (Entry* entry = impl().find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    Impl& m = impl();
    if (m.updating) {
        logWarning("an action manager can't be ticked from its own actions");
        return;
    }
    Ref<ActionManager> keep(this);
    m.updating = true;
    m.sweep();
    const std::size_t entryCount = m.entries.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        if (m.entries[e].dead || m.entries[e].paused) continue;
        // Held so that a callback that removes the node leaves it alive to the end of its step.
        Ref<Node> node(m.entries[e].target);
        const std::size_t actionCount = m.entries[e].actions.size();
        for (std::size_t i = 0; i < actionCount && !m.entries[e].dead && !m.entries[e].paused; ++i) {
            Ref<Action> action = m.entries[e].actions[i];
            if (!action) continue;
            action->step(dt);
            // The step may have removed the action, all of the node's actions, or the node, and added entries.
            Entry& entry = m.entries[e];
            if (entry.dead || entry.actions[i] != action) continue;
            if (action->isDone()) {
                entry.actions[i].reset();
                m.swept = false;
                action->stop();
            }
        }
        Entry& entry = m.entries[e];
        if (!entry.dead && std::all_of(entry.actions.begin(), entry.actions.end(),
                                       [](const Ref<Action>& a) { return a == nullptr; })) {
            m.forget(entry);
        }
        // Releasing the node may free it; its destructor comes back here, which marks but never erases.
        node.reset();
    }
    m.updating = false;
    m.sweep();
}

}  // namespace engine
