// The on-screen coin counter: a smooth count that never passes the saved
// total, jumps on a spend and stands still while the game is paused.
#include "CoinCounterFixture.h"
#include "engine/scene/Time.h"
#include "game/stage/effects/CoinCounter.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using Clutchbound::Gameplay::CoinCounter;

class CurrencyInfoTest : public testsupport::CoinCounterFixture {
protected:
    std::string Shown() const { return text->GetText(); }
};

TEST_F(CurrencyInfoTest, TheCountFromZeroToAThousandTakesAboutHalfASecondAndEndsOnTheTotal) {
    saved = 1000;
    counter->Fetch(false);
    EXPECT_EQ(Shown(), "0"); // the routine shows where it starts, then waits a frame
    std::vector<int> shown;
    while (counter->IsCounting()) {
        run.Step();
        shown.push_back(std::stoi(Shown()));
    }
    // ceil(1/60 * 1000 / 0.5) = 34 a frame: 29 steps to 986, the 30th lands on 1,000.
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown[0], 34);
    EXPECT_EQ(shown[28], 986);
    EXPECT_EQ(shown.back(), 1000);
    EXPECT_EQ(counter->TextAmount(), 1000);
}

TEST_F(CurrencyInfoTest, ArrivingCoinsClimbToTheSavedTotalAndNeverPastIt) {
    saved = 10;
    counter->Fetch(true);
    saved = 15; // a kill worth 5 is saved at once
    for (int coin = 1; coin <= 5; ++coin) {
        counter->Adjust(1, false);
        EXPECT_EQ(counter->Amount(), 10 + coin);
        run.Frames(3);
    }
    CountToEnd();
    EXPECT_EQ(Shown(), "15");

    // A coin arriving when the counter already shows the total adds nothing;
    // its count ends on the next frame.
    counter->Adjust(1, false);
    EXPECT_EQ(counter->Amount(), 15);
    EXPECT_EQ(CountToEnd(), 1);
    EXPECT_EQ(Shown(), "15");

    // A gain larger than what is saved stops at the saved total.
    saved = 17;
    counter->Adjust(5, true);
    EXPECT_EQ(Shown(), "17");
    // A lowering never goes below the saved total either.
    saved = 12;
    counter->Adjust(-20, true);
    EXPECT_EQ(counter->Amount(), 12);
    EXPECT_EQ(Shown(), "12");
}

TEST_F(CurrencyInfoTest, ASpendWhileCoinsFlyJumpsAtOnceAndTheLateCoinsAddNothing) {
    saved = 100;
    counter->Fetch(true);
    saved = 120; // a kill worth 20; the coins are on their way
    counter->Adjust(1, false);
    counter->Adjust(1, false);
    run.Step();
    ASSERT_TRUE(counter->IsCounting());

    saved = 60; // an upgrade for 60
    counter->Fetch(true);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(Shown(), "60");
    for (int coin = 0; coin < 18; ++coin) {
        counter->Adjust(1, false);
        run.Step();
        EXPECT_EQ(Shown(), "60");
    }
    CountToEnd();
    EXPECT_EQ(Shown(), "60");
}

TEST_F(CurrencyInfoTest, TheCountStandsStillWhileTheGameIsPaused) {
    saved = 500;
    counter->Fetch(false);
    run.Frames(5);
    const std::string before = Shown();
    engine::Time::SetTimeScale(0);
    run.Frames(120);
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(counter->IsCounting());
    engine::Time::SetTimeScale(1);
    CountToEnd();
    EXPECT_EQ(Shown(), "500");
}

TEST_F(CurrencyInfoTest, AdjustByZeroLeavesARunningCountAlone) {
    saved = 300;
    counter->Fetch(false);
    run.Frames(3);
    const std::string before = Shown();
    counter->Adjust(0, true);
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(counter->IsCounting());
    CountToEnd();
    EXPECT_EQ(Shown(), "300");
}

TEST_F(CurrencyInfoTest, ACountDownFloorsItsStepsAndTheTextIsThePlainNumber) {
    saved = 40;
    counter->Fetch(true);
    saved = -7;
    counter->Fetch(false);
    run.Step();
    // floor(1/60 * -47 / 0.5) = -2 a frame.
    EXPECT_EQ(Shown(), "38");
    CountToEnd();
    EXPECT_EQ(Shown(), "-7");

    saved = 1234567;
    counter->Fetch(true);
    EXPECT_EQ(Shown(), "1234567");
}

TEST_F(CurrencyInfoTest, ExtremeAmountsClampInsteadOfWrapping) {
    saved = INT_MAX;
    counter->Fetch(true);
    counter->Adjust(INT_MAX, true);
    EXPECT_EQ(counter->Amount(), INT_MAX);
    // A lowering by the most an int can say, counted down across the whole range.
    saved = INT_MIN;
    counter->Adjust(INT_MIN, false);
    EXPECT_EQ(counter->Amount(), 0);
    EXPECT_LT(CountToEnd(), 40);
    EXPECT_EQ(Shown(), "0");
    // No duration: the count lands on the next frame.
    counter->SetSmoothUpdateDuration(0);
    saved = 5;
    counter->Fetch(false);
    EXPECT_EQ(CountToEnd(), 1);
    EXPECT_EQ(Shown(), "5");
}

TEST_F(CurrencyInfoTest, AnUnboundTotalIsReportedOnceAndTheCounterKeepsWhatItShows) {
    saved = 9;
    counter->Fetch(true);
    counter->FetchAmount = nullptr;
    counter->Adjust(3, true);
    counter->Fetch(true);
    EXPECT_EQ(Shown(), "9");
    EXPECT_EQ(log.Count("The coin counter has no coin total to fetch: it keeps what it shows"), 1);
}

TEST_F(CurrencyInfoTest, TheCounterIsTheStagesCoinTargetWhileItLives) {
    EXPECT_EQ(CoinCounter::Find(), counter);
    // The icon's centre, seen through the camera.
    const engine::Vector2 screen = iconRect->ScreenRect().Center();
    const engine::Vector3 expected = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    EXPECT_NEAR(counter->IconWorldPosition().x, expected.x, 1e-4);
    EXPECT_NEAR(counter->IconWorldPosition().y, expected.y, 1e-4);
    EXPECT_GT(counter->IconWorldPosition().y, 4.5f); // at the top of the view
    engine::Destroy(&counter->GetGameObject());
    run.Step();
    EXPECT_EQ(CoinCounter::Find(), nullptr);
}

} // namespace
