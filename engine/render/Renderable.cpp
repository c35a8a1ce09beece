/*
 * Keeps the process-wide list of sorting layers and the registry of live renderables that the
 * renderer walks each frame. A layer's id is its index in the name list. Each renderable adds
 * itself on construction and removes itself on destruction, remembering its slot so that no search
 * is needed.
 */
#include "engine/render/Renderable.h"

#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default", "Nest", "ActiveNest"};
    return names;
}
std::vector<Renderable*>& Registry() {
    static std::vector<Renderable*> all;
    return all;
}
// Only counts up, so an index is not given out again after its renderable is destroyed.
uint64_t g_nextCreation = 0;
} // namespace

int SortingLayer::Register(const std::string& name) {
    auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end())
        return static_cast<int>(it - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
}

int SortingLayer::NameToID(const std::string& name) {
    auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

std::string SortingLayer::IDToName(int id) {
    return IsValid(id) ? LayerNames()[static_cast<std::size_t>(id)] : std::string();
}

int SortingLayer::GetLayerValueFromID(int id) {
    // Layers are only ever appended, so the id is the rank.
    return IsValid(id) ? id : 0;
}

bool SortingLayer::IsValid(int id) {
    return id >= 0 && id < static_cast<int>(LayerNames().size());
}

std::vector<std::string> SortingLayer::Names() {
    return LayerNames();
}

Renderable::Renderable() : _creationIndex(g_nextCreation++) {
    auto& all = Registry();
    _registryIndex = all.size();
    all.push_back(this);
}

Renderable::~Renderable() {
    // The last entry moves into the freed slot, so nothing else shifts: destroying A in A, B, C
    // leaves C, B. The moved entry's stored index must follow it, or its own removal would hit the
    // wrong slot. If this is the last entry, it overwrites itself before the pop.
    auto& all = Registry();
    Renderable* last = all.back();
    all[_registryIndex] = last;
    last->_registryIndex = _registryIndex;
    all.pop_back();
}

Affine2 Renderable::LocalToWorld() const {
    const Transform& t = GetTransform();
    Vector3 scale = t.LossyScale();
    return Affine2::TRS(t.Position(), t.Rotation(), {scale.x, scale.y});
}

const std::vector<Renderable*>& Renderable::All() {
    return Registry();
}

} // namespace engine
