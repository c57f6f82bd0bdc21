/*
 * Keeps each Group's effective alpha and flags by combining its own fields with its parent node's
 * result, recomputing all nodes once any field differs.
 */
#include "engine/ui/group_chain.h"

#include "engine/ui/group.h"

namespace engine {

int GroupChain::add(const Group& group, int parent) {
    nodes_.push_back({&group, parent});
    fresh_ = true;
    return static_cast<int>(nodes_.size()) - 1;
}

bool GroupChain::refresh() {
    bool changed = fresh_;
    fresh_ = false;
    for (Node& n : nodes_)
        if (n.ownAlpha != n.group->alpha || n.ownBlocks != n.group->blocksRaycasts ||
            n.ownInteractable != n.group->interactable) {
            changed = true;
            break;
        }
    if (!changed) return false;
    // Parents sit before children, so one forward pass suffices: 0.5 under a parent at 0.5 gives
    // 0.25.
    for (Node& n : nodes_) {
        n.ownAlpha = n.group->alpha;
        n.ownBlocks = n.group->blocksRaycasts;
        n.ownInteractable = n.group->interactable;
        n.alpha = alpha(n.parent) * n.ownAlpha;
        n.raycastable = raycastable(n.parent) && n.ownBlocks;
        n.interactable = interactable(n.parent) && n.ownInteractable;
    }
    return true;
}

} // namespace engine
