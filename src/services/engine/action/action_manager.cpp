#include "services/engine/action/action_manager.h"

#include <algorithm>
#include <memory>

#include "services/engine/core/log.h"
#include "services/engine/core/tombstones.h"
#include "services/engine/scene/node.h"

namespace engine {

ActionManager::~ActionManager() {
    // Freeing actions and nodes may call back in here: empty the tables before anything goes.
    std::vector<std::unique_ptr<TargetEntry>> entries;
    entries.swap(targets_);
    index_.clear();
    runningIn_.clear();
    untidy_.clear();
}

ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: an action needs both an action and a target");
        return;
    }
    RefPtr<Action> keep(action);
    // An action runs in one place at a time: run again, it restarts; run on another node, it moves
    // there. Its old slot is tidied later, so its target keeps its place in the visiting order.
    auto running = runningIn_.find(action);
    if (running != runningIn_.end()) {
        TargetEntry& from = *running->second;
        // One slot at most; stopping it runs the action's own code, which may add to this list.
        for (Slot& slot : from.actions) {
            if (!slot.removed && slot.action.get() == action) {
                stopSlot(from, slot);
                break;
            }
        }
    }
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        sweepIfWorthIt();
        targets_.push_back(std::make_unique<TargetEntry>());
        entry = targets_.back().get();
        entry->target = target;
        entry->paused = paused;
        index_[target] = entry;
    }
    action->startWithTarget(target);
    entry->actions.push_back(Slot{keep, inPass_ ? pass_ : 0, false});
    runningIn_[action] = entry;
}

void ActionManager::stopSlot(TargetEntry& entry, Slot& slot) {
    if (slot.removed) return;
    slot.removed = true;
    runningIn_.erase(slot.action.get());
    if (!entry.untidy) {
        entry.untidy = true;
        untidy_.push_back(&entry);
    }
    RefPtr<Action> action = slot.action;
    action->stop();
}

void ActionManager::tidyUnlessInPass(TargetEntry& entry) {
    if (!inPass_) tidy(entry);
}

void ActionManager::tidy(TargetEntry& entry) {
    if (!entry.untidy) return;
    entry.untidy = false;
    // Dropping an action or the target may free actions and nodes whose destructors call back in here,
    // so nothing is released until this entry is consistent again.
    std::vector<Slot> dropped;
    dropped.swap(entry.actions);
    for (Slot& slot : dropped) {
        if (!slot.removed) entry.actions.push_back(std::move(slot));
    }
    if (!entry.actions.empty()) return;
    index_.erase(entry.target.get());
    RefPtr<Node> droppedTarget = std::move(entry.target);
    entry.retired = true;
    ++retiredTargets_;
}

void ActionManager::tidyAll() {
    // By index: tidying frees things that may stop more actions, which join the list.
    for (size_t i = 0; i < untidy_.size(); ++i) tidy(*untidy_[i]);
    untidy_.clear();
}

void ActionManager::sweepIfWorthIt() {
    // Entries listed as untidy, or walked by a pass, must stay where they are.
    if (inPass_ || !untidy_.empty()) return;
    sweepTombstones(targets_, retiredTargets_, [](const auto& entry) { return entry->retired; });
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto running = runningIn_.find(action);
    if (running == runningIn_.end()) return;
    TargetEntry& entry = *running->second;
    for (Slot& slot : entry.actions) {
        if (!slot.removed && slot.action.get() == action) {
            stopSlot(entry, slot);
            break;
        }
    }
    tidyUnlessInPass(entry);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) stopSlot(*entry, entry->actions[i]);
    tidyUnlessInPass(*entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry || tag == Action::kInvalidTag) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        Slot& slot = entry->actions[i];
        if (!slot.removed && slot.action->getTag() == tag) {
            stopSlot(*entry, slot);
            break;
        }
    }
    tidyUnlessInPass(*entry);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry || tag == Action::kInvalidTag) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (!entry->actions[i].removed && entry->actions[i].action->getTag() == tag)
            stopSlot(*entry, entry->actions[i]);
    }
    tidyUnlessInPass(*entry);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry || tag == Action::kInvalidTag) return nullptr;
    for (const Slot& slot : entry->actions) {
        if (!slot.removed && slot.action->getTag() == tag) return slot.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry) return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const Slot& s) { return !s.removed; }));
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    TargetEntry* entry = findEntry(target);
    if (!entry) return 0;
    return static_cast<size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [tag](const Slot& s) { return !s.removed && s.action->getTag() == tag; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    return runningIn_.size();
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

void ActionManager::cleanupAfterPass(Node* node) {
    if (!node) return;
    if (inPass_) {
        pendingCleanups_.emplace_back(node);
    } else if (!node->getParent()) {
        node->cleanup();
    }
}

void ActionManager::update(float dt) {
    ++pass_;
    inPass_ = true;
    // Index loops throughout: steps may run new actions (appended, they wait for the next frame) and
    // stop old ones (only flagged until the pass ends).
    for (size_t t = 0; t < targets_.size(); ++t) {
        TargetEntry* entry = targets_[t].get();
        if (entry->retired || entry->paused) continue;
        RefPtr<Node> keepTarget = entry->target;
        for (size_t i = 0; i < entry->actions.size() && !entry->paused; ++i) {
            if (entry->actions[i].removed || entry->actions[i].addedInPass == pass_) continue;
            RefPtr<Action> action = entry->actions[i].action;
            action->step(dt);
            Slot& slot = entry->actions[i];
            if (!slot.removed && slot.action.get() == action.get() && action->isDone())
                stopSlot(*entry, slot);
        }
    }
    inPass_ = false;
    std::vector<RefPtr<Node>> cleanups;
    cleanups.swap(pendingCleanups_);
    for (RefPtr<Node>& node : cleanups) cleanupAfterPass(node.get());
    tidyAll();
    sweepIfWorthIt();
}

}  // namespace engine
