#pragma once
// A pooled floating text for a number or a word at a world position, with
// a short animation chosen by Effect ("MoveUpAndFadeOut" or
// "ScaleUpAndFadeIn" triggers of its animator).
#include "core/PooledObject.h"
#include "engine/base/Vector.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"

#include <optional>
#include <string>

namespace Brindlecap::BCEffects {

class ValueIndicator : public BCObjectPooler::PooledObject {
public:
    static constexpr const char* kPoolName = "Brindlecap::BCEffects::ValueIndicator";

    enum class Effect : int { None = 0, MoveUpAndFadeOut = 1, ScaleUpAndFadeIn = 2 };

    void SetParts(engine::TextMesh* text, engine::Animator* animator);

    void Set(const std::string& text, engine::Vector3 position, float size,
             std::optional<engine::Color> color, Effect effect, float speed);

    void OnGetFromPool() override {}
    void OnAddToPool() override {}
    void AddToPool() override;
    const char* PoolName() const override { return kPoolName; }

private:
    engine::Ref<engine::TextMesh> valueText;
    engine::Ref<engine::Animator> animator;
};

} // namespace Brindlecap::BCEffects
