// The pooled floating text: placed, sized, written and animated by Set.
#include "game/ui/ValueIndicator.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;
using Brindlecap::BCEffects::ValueIndicator;

namespace {

// Text, animator and indicator sit on one object, and SetParts tells the indicator which two to
// drive. The runner is a member, so it is ready before the constructor body creates that object.
struct ValueIndicatorTest : ::testing::Test {
    ValueIndicatorTest() {
        GameObject* go = GameObject::Create("Value Indicator");
        text = go->AddComponent<TextMesh>();
        animator = go->AddComponent<Animator>();
        indicator = go->AddComponent<ValueIndicator>();
        indicator->SetParts(text, animator);
    }
    HeadlessRunner runner;
    TextMesh* text = nullptr;
    Animator* animator = nullptr;
    ValueIndicator* indicator = nullptr;
};

// Calls Set three times on the same indicator, as happens to a pooled object. No frame is run in
// between, so the checks see just what Set itself did.
TEST_F(ValueIndicatorTest, SetPlacesWritesAndFiresTheEffectsTrigger) {
    text->SetColor({1, 0, 0, 1});
    indicator->Set("+5", {1, 2, 0}, 0.5f, std::nullopt, ValueIndicator::Effect::MoveUpAndFadeOut, 2);
    EXPECT_EQ(indicator->GetTransform().Position(), Vector3(1, 2, 0));
    EXPECT_EQ(indicator->GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(text->GetText(), "+5");
    EXPECT_EQ(text->Color(), Color(1, 0, 0, 1)); // no colour given: kept
    EXPECT_TRUE(animator->IsTriggerSet("MoveUpAndFadeOut"));
    EXPECT_FALSE(animator->IsTriggerSet("ScaleUpAndFadeIn"));
    EXPECT_EQ(animator->Speed(), 2);

    // Cleared by hand so that the next checks can only see a trigger fired by the next call.
    animator->ResetTrigger("MoveUpAndFadeOut");
    indicator->Set("Miss", {0, 0, 0}, 1, Color{0, 1, 0, 1}, ValueIndicator::Effect::ScaleUpAndFadeIn, 1);
    EXPECT_EQ(text->Color(), Color(0, 1, 0, 1));
    EXPECT_TRUE(animator->IsTriggerSet("ScaleUpAndFadeIn"));
    animator->ResetTrigger("ScaleUpAndFadeIn");
    // With both triggers cleared beforehand, Effect::None must leave both unset; the empty text is
    // accepted like any other.
    indicator->Set("", {0, 0, 0}, 1, std::nullopt, ValueIndicator::Effect::None, 1);
    EXPECT_FALSE(animator->IsTriggerSet("MoveUpAndFadeOut"));
    EXPECT_FALSE(animator->IsTriggerSet("ScaleUpAndFadeIn"));
}

} // namespace
