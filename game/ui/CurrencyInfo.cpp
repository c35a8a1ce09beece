/*
 * Runs the coin counter with two numbers: _amount, where the count is heading, and _textAmount,
 * what is shown. Fetch and Adjust set the first from the saved total or within its limit, then
 * UpdateText moves the second there, at once or through a routine over several frames.
 */
#include "game/ui/CurrencyInfo.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace Clutchbound::Gameplay {

namespace {

// Sums of two ints held to the int range, so that a huge gain or spend
// clamps instead of wrapping round.
int ClampedSum(long long a, long long b) {
    // The sum is made in long long, where two int values cannot overflow.
    return static_cast<int>(
        std::clamp(a + b, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

} // namespace

void CurrencyInfo::Awake() {
    CoinCounter::Register(*this, *this);
}

void CurrencyInfo::OnDestroy() {
    CoinCounter::Unregister(*this);
}

void CurrencyInfo::Fetch(bool updateImmediately) {
    _amount = Fetched();
    UpdateText(updateImmediately);
}

void CurrencyInfo::Adjust(int amount, bool updateImmediately) {
    if (amount == 0)
        return;
    const int fetched = Fetched();
    // Spend takes a positive amount. Negating INT_MIN does not fit an int, so that one value is
    // passed as INT_MAX.
    if (amount > 0)
        Gain(amount, fetched);
    else
        Spend(-static_cast<long long>(amount) > INT_MAX ? INT_MAX : -amount, fetched);
    UpdateText(updateImmediately);
}

// From 10 with a saved total of 12, a gain of 5 gives 12, not 15.
void CurrencyInfo::Gain(int amount, int fetchedAmount) {
    _amount = std::min(ClampedSum(_amount, amount), fetchedAmount);
}

// The saved total is the floor here: from 12 with 10 saved, a spend of 5 gives 10, not 7.
void CurrencyInfo::Spend(int amount, int fetchedAmount) {
    _amount = std::max(ClampedSum(_amount, -static_cast<long long>(amount)), fetchedAmount);
}

void CurrencyInfo::UpdateText(bool immediately) {
    // Two counts at once would both write _textAmount. The new one carries on from the number now
    // shown.
    if (_currencyUpdateRoutine.IsRunning())
        StopRoutine(_currencyUpdateRoutine);
    if (immediately) {
        _textAmount = _amount;
        Show(_amount);
        return;
    }
    _currencyUpdateRoutine = StartRoutine(SmoothUpdateText());
}

engine::Routine CurrencyInfo::SmoothUpdateText() {
    // 1.
    const long long currencyChange = static_cast<long long>(_amount) - _textAmount;
    // No change counts as not increasing; the step is then 0 and the end test passes on the first
    // round.
    const bool isIncreasing = currencyChange > 0;
    Show(_textAmount);
    co_await engine::NextFrame{};
    // A duration of 0 or less would divide by nothing: such a count lands at once.
    const float duration = smoothUpdateDuration > 0 ? smoothUpdateDuration : 0;
    while (true) {
        // 2.
        float step = duration > 0 ? engine::Time::DeltaTime() * static_cast<float>(currencyChange) / duration
                                  : static_cast<float>(currencyChange);
        // Rounding away from zero keeps small counts moving: 10 coins over 0.5 s with 0.02 s
        // frames give a step of 0.4, raised to 1, so the count ends after 10 steps.
        step = isIncreasing ? std::ceil(step) : std::floor(step);
        // Held within reach of the int range before converting: the end test
        // below stops the count at _amount whatever the step.
        step = std::clamp(step, -4.0e9f, 4.0e9f);
        _textAmount = ClampedSum(_textAmount, static_cast<long long>(step));
        // 3.
        const bool done = isIncreasing ? _textAmount >= _amount : _textAmount <= _amount;
        if (done) {
            _textAmount = _amount;
            Show(_amount);
            _currencyUpdateRoutine = {};
            co_return;
        }
        Show(_textAmount);
        co_await engine::NextFrame{};
    }
}

int CurrencyInfo::Fetched() {
    if (FetchAmount)
        return FetchAmount();
    if (!_toldUnbound) {
        _toldUnbound = true;
        engine::Log::Warning("The coin counter has no coin total to fetch: it keeps what it shows");
    }
    // With the present amount as the limit, neither Gain nor Spend can move the counter while it
    // is unbound.
    return _amount;
}

void CurrencyInfo::Show(int amount) {
    if (amountText)
        amountText->SetText(std::to_string(amount));
}

// Without an icon, a main camera or a RectTransform, the counter's own position serves as the
// target.
engine::Vector3 CurrencyInfo::IconWorldPosition() const {
    engine::Camera* camera = engine::Camera::Main();
    if (!_icon || !camera)
        return GetTransform().Position();
    auto* rect = _icon->GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect)
        return GetTransform().Position();
    const engine::Vector2 screen = rect->ScreenRect().Center();
    engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    world.z = 0;
    return world;
}

} // namespace Clutchbound::Gameplay
