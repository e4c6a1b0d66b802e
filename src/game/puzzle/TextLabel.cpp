/*
 * Finds text labels in an object tree and reads or writes their words and colour, whether a
 * ui::Text or a render::TextMesh holds them. On decides what counts as a label, and Below and
 * First walk the tree with it. They hand back a plain Component, which the setters and getters
 * cast to its concrete type again, throwing std::invalid_argument when it is neither.
 */
#include "game/puzzle/TextLabel.h"

#include <stdexcept>

#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace jw::game {

namespace {

// Adds an object's own label before those of its children, so a parent precedes its descendants in
// the list.
void Collect(const GameObject& go, std::vector<Component*>& out) {
    if (Component* label = TextLabel::On(go)) out.push_back(label);
    for (Transform* child : go.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

Component* TextLabel::On(const GameObject& go) {
    // An object carrying both kinds yields only its interface text.
    if (auto* text = go.GetComponent<ui::Text>()) return text;
    if (auto* mesh = go.GetComponent<render::TextMesh>()) return mesh;
    return nullptr;
}

std::vector<Component*> TextLabel::Below(const GameObject& root) {
    std::vector<Component*> out;
    // Starting from the children is what keeps root's own label out.
    for (Transform* child : root.transform().children()) Collect(child->gameObject(), out);
    return out;
}

Component* TextLabel::First(const GameObject& root) {
    if (Component* label = On(root)) return label;
    // Depth-first: a label deep under the first child wins over one directly on the second.
    for (Transform* child : root.transform().children())
        if (Component* label = First(child->gameObject())) return label;
    return nullptr;
}

void TextLabel::SetText(Component& label, std::string text) {
    if (auto* t = dynamic_cast<ui::Text*>(&label)) return t->SetText(std::move(text));
    if (auto* m = dynamic_cast<render::TextMesh*>(&label)) return m->SetText(std::move(text));
    throw std::invalid_argument("'" + label.DebugName() + "' is not a text label");
}

std::string TextLabel::Text(const Component& label) {
    if (auto* t = dynamic_cast<const ui::Text*>(&label)) return t->text();
    if (auto* m = dynamic_cast<const render::TextMesh*>(&label)) return m->text();
    throw std::invalid_argument("'" + label.DebugName() + "' is not a text label");
}

void TextLabel::SetColor(Component& label, const glm::vec4& color) {
    if (auto* t = dynamic_cast<ui::Text*>(&label)) return t->SetColor(color);
    if (auto* m = dynamic_cast<render::TextMesh*>(&label)) return m->SetColor(color);
    throw std::invalid_argument("'" + label.DebugName() + "' is not a text label");
}

glm::vec4 TextLabel::Color(const Component& label) {
    if (auto* t = dynamic_cast<const ui::Text*>(&label)) return t->color();
    if (auto* m = dynamic_cast<const render::TextMesh*>(&label)) return m->color();
    throw std::invalid_argument("'" + label.DebugName() + "' is not a text label");
}

}  // namespace jw::game
