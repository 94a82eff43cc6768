#include "services/engine/action/action_manager.h"

#include <algorithm>
#include <memory>

#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"

namespace engine {

ActionManager::~ActionManager() {
    std::vector<TargetEntry*> entries;
    entries.swap(targets_);
    index_.clear();
    for (TargetEntry* entry : entries) delete entry;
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
    // An action runs in one place at a time: run on another node, it moves there.
    Node* runningOn = action->getTarget() ? action->getOriginalTarget() : nullptr;
    if (runningOn && runningOn != target) {
        if (TargetEntry* other = findEntry(runningOn)) {
            for (Slot& slot : other->actions) {
                if (!slot.removed && slot.action.get() == action) stopSlot(slot);
            }
        }
    }
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        entry = new TargetEntry();
        entry->target = target;
        entry->paused = paused;
        targets_.push_back(entry);
        index_[target] = entry;
    }
    // A kept action that is still running here is restarted rather than run twice.
    for (Slot& slot : entry->actions) {
        if (!slot.removed && slot.action.get() == action) stopSlot(slot);
    }
    action->startWithTarget(target);
    entry->actions.push_back(Slot{keep, inPass_ ? pass_ : 0, false});
}

void ActionManager::stopSlot(Slot& slot) {
    if (slot.removed) return;
    slot.removed = true;
    needsCompaction_ = true;
    RefPtr<Action> action = slot.action;
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (TargetEntry* entry : targets_) {
        for (Slot& slot : entry->actions) {
            if (!slot.removed && slot.action.get() == action) {
                stopSlot(slot);
                if (!inPass_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) stopSlot(entry->actions[i]);
    if (!inPass_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry || tag == Action::kInvalidTag) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        Slot& slot = entry->actions[i];
        if (!slot.removed && slot.action->getTag() == tag) {
            stopSlot(slot);
            break;
        }
    }
    if (!inPass_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry || tag == Action::kInvalidTag) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (!entry->actions[i].removed && entry->actions[i].action->getTag() == tag)
            stopSlot(entry->actions[i]);
    }
    if (!inPass_) compact();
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
    size_t count = 0;
    for (const TargetEntry* entry : targets_) count += getNumberOfRunningActionsInTarget(entry->target.get());
    return count;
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
        TargetEntry* entry = targets_[t];
        if (entry->paused) continue;
        RefPtr<Node> keepTarget = entry->target;
        for (size_t i = 0; i < entry->actions.size() && !entry->paused; ++i) {
            if (entry->actions[i].removed || entry->actions[i].addedInPass == pass_) continue;
            RefPtr<Action> action = entry->actions[i].action;
            action->step(dt);
            Slot& slot = entry->actions[i];
            if (!slot.removed && slot.action.get() == action.get() && action->isDone()) stopSlot(slot);
        }
    }
    inPass_ = false;
    std::vector<RefPtr<Node>> cleanups;
    cleanups.swap(pendingCleanups_);
    for (RefPtr<Node>& node : cleanups) cleanupAfterPass(node.get());
    if (needsCompaction_) compact();
}

void ActionManager::compact() {
    needsCompaction_ = false;
    // Dropping an action or an entry may free actions and nodes whose destructors call back in here, so
    // nothing is released until the tables are consistent again.
    std::vector<RefPtr<Action>> dropped;
    std::vector<std::unique_ptr<TargetEntry>> emptied;
    for (TargetEntry* entry : targets_) {
        auto& list = entry->actions;
        for (Slot& slot : list) {
            if (slot.removed) dropped.push_back(std::move(slot.action));
        }
        list.erase(std::remove_if(list.begin(), list.end(), [](const Slot& s) { return s.removed; }),
                   list.end());
        if (list.empty()) emptied.emplace_back(entry);
    }
    if (emptied.empty()) return;
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [](const TargetEntry* e) { return e->actions.empty(); }),
                   targets_.end());
    for (const auto& entry : emptied) index_.erase(entry->target.get());
}

}  // namespace engine
