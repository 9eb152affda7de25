// tk_layout.h: reads layout files (assets/layout/<name>.json, an array of node descriptions) and builds
// trees of layout nodes from descriptions, whether they come from a file or from code.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace rt { class Node; }

namespace tw {

class TkNode;

struct TkLayout {
    static constexpr float APPLE_DIGIT_LIFT = 1.0f;

    // The node descriptions of a layout file; an error report and an empty array when unreadable.
    static nlohmann::json load_nodes(const std::string& layout_name);
    // Builds each description under parent, in order.
    static void build(rt::Node* parent, const nlohmann::json& nodes);
    // Builds one description under parent and returns the new node (null for a non-object).
    static TkNode* build_node(rt::Node* parent, const nlohmann::json& desc);
    // Stretches a background picture sideways to the view's aspect (design aspect 1.3); a backdrop
    // with a button (an overlay's blocker) also takes presses anywhere in the view. Call it again on
    // every resize.
    static void fit_background(TkNode* node);
    // The z rule: description z to an absolute z-order.
    static int z_order(double z);
    // The sibling-unique form of a name ("Title", "Title2", ...).
    static std::string unique_name(rt::Node* parent, const std::string& name);
};

}  // namespace tw
