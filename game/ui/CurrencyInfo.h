#pragma once
// The on-screen coin counter of the game scene. It does not mirror the saved
// total: the coins of a kill are saved at once, but the counter climbs only
// as the flying coins reach its icon, counting smoothly and never past the
// saved total; a spend makes it jump to the new total at once.
//
//     info->FetchAmount = [] { return saved coins; };
//     info->Fetch(false);         // counts up from 0 to the saved total
//     info->Adjust(1, false);     // a flying coin arrived
//     info->Fetch(true);          // after a spend: jump
//
// It registers itself as the stage's CoinCounter when it wakes, so the
// stage's flying coins aim at its icon and add to it.
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/stage/effects/CoinCounter.h"

#include <functional>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Clutchbound::Gameplay {

class CurrencyInfo final : public engine::Component, public CoinCounter {
public:
    // Yields the true coin total; bound by the game UI before the first use.
    std::function<int()> FetchAmount;

    engine::Image* Icon() const { return _icon; }
    void SetIcon(engine::Image* icon) { _icon = icon; }
    engine::Text* AmountText() const { return amountText; }
    void SetAmountText(engine::Text* text) { amountText = text; }
    // Seconds a smooth count takes.
    float SmoothUpdateDuration() const { return smoothUpdateDuration; }
    void SetSmoothUpdateDuration(float seconds) { smoothUpdateDuration = seconds; }

    // The number shown now, and the number it is heading for.
    int TextAmount() const { return _textAmount; }
    int Amount() const { return _amount; }
    bool IsCounting() const { return _currencyUpdateRoutine.IsRunning(); }

    void Fetch(bool updateImmediately);
    void Adjust(int amount, bool updateImmediately) override;
    void Gain(int amount, int fetchedAmount);
    void Spend(int amount, int fetchedAmount);
    void UpdateText(bool immediately);

    // The icon's centre on screen, carried into the world by the main camera.
    engine::Vector3 IconWorldPosition() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine SmoothUpdateText();
    // FetchAmount(), or _amount (with one warning) while it is unbound.
    int Fetched();
    void Show(int amount);

    engine::Image* _icon = nullptr;
    engine::Text* amountText = nullptr;
    float smoothUpdateDuration = 0.5f;
    int _textAmount = 0;
    int _amount = 0;
    engine::RoutineHandle _currencyUpdateRoutine;
    bool _toldUnbound = false;
};

} // namespace Clutchbound::Gameplay
