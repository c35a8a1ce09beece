// Coins of the player's record and the coin event hub they raise.
#include "game/progress/CurrencyManager.h"

#include "data/UserData.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/scene/GameObject.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Brindlecap::BCLocalDataManager::UserData;
using Clutchbound::Gameplay::CurrencyManager;

// Keeps one coin hub alive and records its events as text. The player records are never handed the
// hub, yet their changes arrive here, so a test need only change a balance and read the list.
class CoinsTest : public ::testing::Test {
protected:
    CoinsTest() {
        hub = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        hub->OnGainCoins.Add([this](int amount) { events.push_back("gain " + std::to_string(amount)); });
        hub->OnSpendCoins.Add([this](int change) { events.push_back("spend " + std::to_string(change)); });
    }
    static UserData WithCoins(int coins) { return UserData::FromFields(1, true, 0, 0, coins, nullptr); }

    engine::HeadlessRunner runner;
    // Not owned: it belongs to its game object and must not be used once that object is destroyed.
    CurrencyManager* hub = nullptr;
    std::vector<std::string> events;
};

TEST_F(CoinsTest, GainingAddsAndAnnouncesOnlyPositiveAmounts) {
    UserData data(1);
    // Listeners read the balance (the counter fetches it): it already holds the gain.
    std::vector<int> balanceSeen;
    // Added after the fixture's own handler, and reads the record during the event, so a gain
    // announced before it was stored would show up as 0 instead of 7.
    hub->OnGainCoins.Add([&](int) { balanceSeen.push_back(data.Coins()); });
    data.GainCoins(0);
    data.GainCoins(-5);
    EXPECT_EQ(data.Coins(), 0);
    EXPECT_TRUE(events.empty());
    data.GainCoins(7);
    data.GainCoins(1);
    EXPECT_EQ(data.Coins(), 8);
    EXPECT_EQ(events, (std::vector<std::string>{"gain 7", "gain 1"}));
    EXPECT_EQ(balanceSeen, (std::vector<int>{7, 8}));
}

TEST_F(CoinsTest, SpendingTakesWhatTheBalanceCoversAndAnnouncesTheChange) {
    UserData data = WithCoins(30);
    std::vector<int> balanceSeen;
    hub->OnSpendCoins.Add([&](int) { balanceSeen.push_back(data.Coins()); });
    // One coin more than the balance is refused whole: nothing is taken and nothing announced.
    // Exactly the balance is accepted and leaves 0.
    EXPECT_FALSE(data.TrySpendCoins(31));
    EXPECT_EQ(data.Coins(), 30);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(data.TrySpendCoins(30));
    EXPECT_EQ(data.Coins(), 0);
    // The event carries the signed change, not the price.
    EXPECT_EQ(events, (std::vector<std::string>{"spend -30"}));
    EXPECT_EQ(balanceSeen, (std::vector<int>{0})) << "the spend is taken before it is announced";
}

TEST_F(CoinsTest, TheBalanceNeverWrapsRound) {
    // A balance read from a file may sit at the top of the range.
    UserData full = WithCoins(INT_MAX - 2);
    // Only 2 of the 5 coins fit below INT_MAX, and the event reports those 2. The next gain adds
    // nothing and so raises no event.
    full.GainCoins(5);
    EXPECT_EQ(full.Coins(), INT_MAX);
    full.GainCoins(1);
    EXPECT_EQ(full.Coins(), INT_MAX);
    EXPECT_EQ(events, (std::vector<std::string>{"gain 2"}));
    // A negative spend adds (the sign is not tested), but not past the top.
    UserData data = WithCoins(10);
    // 10 - (-4) = 14.
    EXPECT_TRUE(data.TrySpendCoins(-4));
    EXPECT_EQ(data.Coins(), 14);
    // Here the result would exceed INT_MAX, so the spend is refused outright, unlike a gain, which
    // is cut to fit. INT_MIN is the extreme case: its negation does not fit in an int.
    EXPECT_FALSE(full.TrySpendCoins(-1));
    EXPECT_FALSE(data.TrySpendCoins(INT_MIN));
    EXPECT_EQ(full.Coins(), INT_MAX);
    EXPECT_EQ(data.Coins(), 14);
}

TEST_F(CoinsTest, HandlersRunInSubscriptionOrder) {
    std::vector<int> order;
    hub->OnGainCoins.Add([&](int) { order.push_back(1); });
    auto second = hub->OnGainCoins.Add([&](int) { order.push_back(2); });
    hub->OnGainCoins.Add([&](int) { order.push_back(3); });
    // Removal goes by the token Add returned and leaves the order of the other handlers as it was.
    hub->OnGainCoins.Remove(second);
    UserData(1).GainCoins(2);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(CoinsTest, WithoutAHubTheCoinsStillChange) {
    // Destroyed at once and not at the end of a frame, so the very next change already finds no
    // hub.
    engine::DestroyImmediate(&hub->GetGameObject());
    UserData data = WithCoins(5);
    data.GainCoins(3);
    EXPECT_TRUE(data.TrySpendCoins(8));
    EXPECT_EQ(data.Coins(), 0);
    EXPECT_TRUE(events.empty());
    // The next scene's hub takes over.
    auto* next = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    int gained = 0;
    next->OnGainCoins.Add([&](int amount) { gained += amount; });
    // The same record reaches the new hub without being told of it, so the hub is looked up when a
    // change happens and not remembered by the record.
    data.GainCoins(4);
    EXPECT_EQ(gained, 4);
}

} // namespace
