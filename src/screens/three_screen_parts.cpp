// three_screen_parts.cpp: backdrops, texts and caption fitting of the three-number screens.
#include "screens/three_screen_parts.h"

#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_layout.h"
#include "core/toolkit/tk_node.h"
#include "core/toolkit/tk_screen.h"
#include "services/services.h"

namespace tw::three {

void fit_backdrops(TkScreen& screen) {
    TkLayout::fit_background(screen.node("SpriteBackground"));
    TkLayout::fit_background(screen.node("PanelUp"));
}

void set_texts(TkScreen& screen, const std::vector<std::pair<const char*, const char*>>& texts) {
    for (const auto& [name, key] : texts) screen.set_text(name, text_or_key(key));
}

void fit_in_world_box(TkScreen& screen, const std::string& name, const rt::Rect& box) {
    TkNode* n = screen.node(name);
    BmLabel* l = n ? n->find_label() : nullptr;
    if (!l || !l->parent() || !screen.world) return;
    // The box in the coordinates of the label's parent, where the label's own position is its origin.
    rt::Node* owner = l->parent();
    rt::Vec2 a = owner->to_local(screen.world->to_global(box.position()));
    rt::Vec2 b = owner->to_local(screen.world->to_global({box.right(), box.bottom()}));
    l->fit_to_box({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}, l->position, 0.0f);
}

void go(const char* screen) {
    if (Screens* s = svc::screens()) s->go_to(screen);
}

}  // namespace tw::three
