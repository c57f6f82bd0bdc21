// The Groups above a cached list of UI or world elements, as a tree of nodes (each with its
// nearest Group ancestor), so an element's alpha and pointer flags follow the Groups' fields
// from one cheap pass over the Groups instead of a walk over the hierarchy.
#pragma once

#include <vector>

namespace engine {

class Group;

class GroupChain {
public:
    static constexpr int kNone = -1;

    void clear() {
        nodes_.clear();
        fresh_ = true;
    }
    // Adds a Group below node `parent` (kNone: at the top); nodes come parents first.
    int add(const Group& group, int parent);
    // Reads every Group's fields; true when one changed since the last call (or the nodes
    // were just added), and the node values below are then up to date.
    bool refresh();

    // The product of the alphas from the node up, and whether all of them block raycasts and
    // are interactable. kNone: 1, true, true.
    float alpha(int node) const { return node == kNone ? 1.0f : nodes_[node].alpha; }
    bool raycastable(int node) const { return node == kNone || nodes_[node].raycastable; }
    bool interactable(int node) const { return node == kNone || nodes_[node].interactable; }

private:
    struct Node {
        const Group* group;
        int parent;
        // The Group's own fields as last read, then the values through its ancestors.
        float ownAlpha = -1;
        bool ownBlocks = false, ownInteractable = false;
        float alpha = 1;
        bool raycastable = true, interactable = true;
    };
    std::vector<Node> nodes_;
    bool fresh_ = true;
};

} // namespace engine
