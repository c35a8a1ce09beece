#pragma once
// A UI text that cycles through phrases, each shown for duration seconds of
// game time between a fixed prefix and postfix ("Loading.", "Loading..").
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace Brindlecap::BCHelpers::Component::UI {

class TextLoop : public engine::Component {
public:
    void SetText(engine::Text* target) { text = target; }
    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }
    void SetPrefix(std::string p) { prefix = std::move(p); }
    void SetPostfix(std::string p) { postfix = std::move(p); }
    void SetTexts(std::vector<std::string> phrases) { texts = std::move(phrases); }
    int Index() const { return _index; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Show();

    engine::Ref<engine::Text> text;
    float duration = 1;
    std::string prefix;
    std::string postfix;
    std::vector<std::string> texts;
    int _index = 0;
    float _elapsedTime = 0;
};

} // namespace Brindlecap::BCHelpers::Component::UI
