/*
 * Steps through the phrases: Start shows the one at _index, and LateUpdate adds up frame time and
 * moves on once duration is reached.
 */
#include "core/TextLoop.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"

namespace Brindlecap::BCHelpers::Component::UI {

void TextLoop::Start() {
    if (!text)
        text = GetComponent<engine::Text>();
    if (texts.empty())
        engine::Log::Error("Text loop " + GetGameObject().Name() + " has no texts");
    Show();
}

void TextLoop::LateUpdate() {
    if (texts.empty())
        return;
    _elapsedTime += engine::Time::DeltaTime();
    if (_elapsedTime < duration)
        return;
    // The overshoot is dropped, so a long frame advances one phrase at most; with three phrases,
    // index 2 then wraps to 0.
    _elapsedTime = 0;
    _index = (_index + 1) % static_cast<int>(texts.size());
    Show();
}

void TextLoop::Show() {
    engine::Text* target = text.Get();
    if (!target || texts.empty())
        return;
    target->SetText(prefix + texts[static_cast<std::size_t>(_index)] + postfix);
}

} // namespace Brindlecap::BCHelpers::Component::UI
