#pragma once
// Sorts the screen's aspect (width / height) into four classes and reports
// the authored value of the class through ratioChangeEvent: when it starts
// and whenever the pixel size changes (tested after the frame's updates).
// The bounds are strict: exactly 0.6 is normal, 0.545 long, 0.4 longest.
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Brindlecap::BCScreenManager {

struct ScreenRatio {
    static constexpr float Wide = 0.6f;
    static constexpr float Normal = 0.545f;
    static constexpr float Long = 0.4f;
};

class ValueByScreenRatio : public engine::Component {
public:
    // The values of the four classes, widest first.
    void SetValues(float wide, float normal, float longer, float longest) {
        wideValue = wide;
        normalValue = normal;
        longValue = longer;
        longestValue = longest;
    }
    engine::Event<float>& RatioChangeEvent() { return ratioChangeEvent; }

    // The value of the class of a width / height ratio.
    float ValueFor(float ratio) const;
    float Ratio() const { return ratio; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Check(bool always);

    float wideValue = 0;
    float normalValue = 0;
    float longValue = 0;
    float longestValue = 0;
    engine::Event<float> ratioChangeEvent;
    int width = 0;
    int height = 0;
    float ratio = 0;
};

} // namespace Brindlecap::BCScreenManager
