#pragma once
// Finds a descendant by a path of child names ("Body/Hand"); an empty path
// is root itself. Authored effects and animations name their targets so.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <string_view>

namespace engine {

inline Transform* FindByPath(Transform& root, std::string_view path) {
    Transform* t = &root;
    while (t && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        Transform* next = nullptr;
        for (Transform* child : t->Children())
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        t = next;
    }
    return t;
}

} // namespace engine
