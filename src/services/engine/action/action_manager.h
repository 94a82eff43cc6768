#pragma once
// Runs the actions of every node. Targets are visited in the order their first action arrived, and each
// target's actions in the order they were run. The manager keeps a reference to every target with
// actions and to every action while it runs, so an action may stop itself, stop others, or remove and
// free its node from inside its own step.
//
// Cost: stopping actions costs the actions stopped (and their target's others), whatever else runs. A
// target left without actions stays in the visiting order as a tombstone; tombstones are swept out once
// they outnumber the live targets, between passes, so the sweep is paid for by the removals.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "services/engine/action/action.h"

namespace engine {

class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; a paused target keeps it waiting until resumed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Cleans `node` up (Node::cleanup) once the current action pass ends, or at once outside a pass,
    // unless it has a parent again by then. Lets an action remove its own node without cutting short
    // the rest of the step it is part of.
    void cleanupAfterPass(Node* node);

    // One frame of the action pass with the scaled dt.
    void update(float dt);

  private:
    struct Slot {
        RefPtr<Action> action;
        uint64_t addedInPass = 0;
        bool removed = false;
    };
    struct TargetEntry {
        RefPtr<Node> target;
        std::vector<Slot> actions;
        bool paused = false;
        bool retired = false;  // a tombstone in targets_: no target, no actions
        bool untidy = false;   // has removed slots and is listed in untidy_
    };

    TargetEntry* findEntry(const Node* target) const;
    void stopSlot(TargetEntry& entry, Slot& slot);
    // Removes the entry's stopped slots at once outside a pass; inside one that waits for its end.
    void tidyUnlessInPass(TargetEntry& entry);
    // Drops the entry's stopped slots and retires it when none are left.
    void tidy(TargetEntry& entry);
    void tidyAll();
    void sweepIfWorthIt();

    std::vector<std::unique_ptr<TargetEntry>> targets_;  // visiting order, tombstones included
    size_t retiredTargets_ = 0;
    std::unordered_map<const Node*, TargetEntry*> index_;
    // Where each running action runs: an action runs in one place at a time.
    std::unordered_map<const Action*, TargetEntry*> runningIn_;
    std::vector<TargetEntry*> untidy_;
    std::vector<RefPtr<Node>> pendingCleanups_;
    uint64_t pass_ = 0;
    bool inPass_ = false;
};

}  // namespace engine
