/*
 * Checks small helpers for numbers, text, lists, enums, vectors, transforms, images and a
 * serialisable map, mostly against worked results. Tests that draw random numbers or create scene
 * objects run on a shared fixture that owns a headless runner; the purely arithmetic ones go
 * without. The enum helpers read a table of values specialised for each enum, which has to be
 * defined before the tests that use it. Where random order matters, the generator is reset to a
 * known state and its draws are replayed.
 */
#include "core/ArrayExtensions.h"
#include "core/BoolExtensions.h"
#include "core/EnumHelper.h"
#include "core/ImageExtensions.h"
#include "core/IntegerExtensions.h"
#include "core/ListExtensions.h"
#include "core/Math.h"
#include "core/SerializedDictionary.h"
#include "core/StringExtensions.h"
#include "core/TransformExtensions.h"
#include "core/VectorExtensions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace Brindlecap::BCHelpers;
using namespace Brindlecap::BCHelpers::Extensions;
using Brindlecap::BCHelpers::Methods::EnumHelper;
using Brindlecap::BCHelpers::Methods::Math;

namespace {
enum class Side { Left = 1, Right = -1 };
enum class Speed : uint8_t { Fast = 2, Slow = 0, Medium = 1 };
} // namespace

// A specialisation has to stand in a namespace that encloses the template, so the anonymous
// namespace is closed before it and opened again afterwards.
template <> struct Brindlecap::BCHelpers::Methods::EnumValues<Side> {
    // Listed in another order than GetValues returns, so the test sees the sorting and not just a
    // copy of the table.
    static constexpr std::array values{Side::Right, Side::Left};
};
template <> struct Brindlecap::BCHelpers::Methods::EnumValues<Speed> {
    static constexpr std::array values{Speed::Fast, Speed::Slow, Speed::Medium};
};

namespace {

// The sign follows C++ remainders, which take the sign of the dividend. For 12 and -18 the pairs
// run (12, -18), (-18, 12), (12, -6), (-6, 0), giving -6, while -12 and 18 end at 6. INT_MIN with
// -1 is listed because that remainder overflows in C++ if computed directly.
TEST(MathHelpers, GcdFollowsTruncatedEuclid) {
    struct Case {
        int a, b, gcd;
    } cases[] = {
        {12, 18, 6},  {18, 12, 6},   {7, 0, 7},      {0, 5, 5},  {0, 0, 0},
        {-12, 18, 6}, {12, -18, -6}, {-12, -18, -6}, {17, 5, 1}, {INT_MIN, -1, -1},
    };
    for (auto c : cases)
        EXPECT_EQ(Math::GCD(c.a, c.b), c.gcd) << c.a << ", " << c.b;
}

TEST(MathHelpers, CalculateGcdFoldsTheListInOrder) {
    // The empty list is a case of its own: a fold that started from 1 would turn every result into
    // 1.
    EXPECT_EQ(ListExtensions::CalculateGCD({}), 1);
    EXPECT_EQ(ListExtensions::CalculateGCD({9}), 9);
    EXPECT_EQ(ListExtensions::CalculateGCD({12, 18, 30}), 6);
    // The zero leaves the running value unchanged: 4 and 0 give 4, then 4 and 6 give 2.
    EXPECT_EQ(ListExtensions::CalculateGCD({4, 0, 6}), 2);
}

TEST(NumberExtensions, BoolsAndIntsConvert) {
    EXPECT_EQ(BoolExtensions::ToInt(true), 1);
    EXPECT_EQ(BoolExtensions::ToInt(false), 0);
    EXPECT_TRUE(IntegerExtensions::ToBool(-3));
    EXPECT_FALSE(IntegerExtensions::ToBool(0));
}

// Negatives, values below 1000 and values from a billion up are printed in full. Thousands keep
// two decimals below 10000, one below 100000 and none above; millions keep none, and trailing
// zeros are dropped. Halves round up, so 1235 gives 1.24k. The unit is picked before rounding, so
// 999500 becomes 1000k and not 1m. The row for 1005 needs care: 1.005 stored in binary lies just
// below the half and would print as 1.00.
TEST(NumberExtensions, ToMinimalStringShortensCounters) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {-5, "-5"},
        {-123456, "-123456"},
        {1000, "1k"},
        {1234, "1.23k"},
        {1235, "1.24k"},
        {1005, "1.01k"},
        {1200, "1.2k"},
        {9999, "10k"},
        {10000, "10k"},
        {12345, "12.3k"},
        {12350, "12.4k"},
        {99999, "100k"},
        {123456, "123k"},
        {999499, "999k"},
        {999500, "1000k"},
        {1000000, "1m"},
        {1234567, "1m"},
        {1500000, "2m"},
        {2500000, "3m"},
        {999999999, "1000m"},
        {1000000000, "1000000000"},
        {INT_MAX, "2147483647"},
    };
    for (auto c : cases)
        EXPECT_EQ(IntegerExtensions::ToMinimalString(c.value), c.text) << c.value;
}

// A space goes before each capital except at the start or where one is already there. Digits and
// underscores count as ordinary characters before it, so "2Boss" is split, and runs of capitals
// are split letter by letter.
TEST(TextExtensions, AddSpacesToCamelCaseSplitsCapitalsInsideWords) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"MinionHealth", "Minion Health"},
        {"HP", "H P"},
        {"upgradeRefreshRate", "upgrade Refresh Rate"},
        {"Wave 2Boss", "Wave 2 Boss"},
        {"A B", "A B"},
        {"_Tail", "_ Tail"},
        {"", ""},
        {"lower", "lower"},
    };
    for (auto c : cases)
        EXPECT_EQ(StringExtensions::AddSpacesToCamelCase(c.in), c.out) << c.in;
}

// gtest builds the fixture anew for each test, so every test gets its own runner made with the
// same argument.
struct Seeded : ::testing::Test {
    HeadlessRunner run{7};
};

TEST_F(Seeded, PickRandomCoversEveryIndexAndHonoursTheCondition) {
    std::vector<int> list{10, 20, 30, 40};
    std::set<int> seen, even;
    // With 400 draws over four values the chance of missing one is about 0.75 to the power 400, so
    // a missing value points to the range and not to luck.
    for (int i = 0; i < 400; ++i) {
        seen.insert(ListExtensions::PickRandom(list));
        even.insert(ListExtensions::PickRandom(list, [](int v) { return v % 20 == 0; }));
    }
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40}));
    EXPECT_EQ(even, (std::set<int>{20, 40}));

    // An empty list and a condition that nothing meets are told apart by exception type, and
    // callers may depend on which one they catch.
    EXPECT_THROW(ListExtensions::PickRandom(std::vector<int>{}), std::out_of_range);
    EXPECT_THROW(ListExtensions::PickRandom(list, [](int v) { return v > 100; }), std::invalid_argument);
}

TEST_F(Seeded, ShuffleKeepsTheElementsAndFollowsTheSeed) {
    std::vector<int> base(20);
    for (int i = 0; i < 20; ++i)
        base[static_cast<std::size_t>(i)] = i;
    Random::InitState(3);
    auto a = base;
    ListExtensions::Shuffle(a);
    Random::InitState(3);
    auto b = base;
    ListExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    // Holds for this seed; a shuffle may in principle return the original order, so another seed
    // could need another check.
    EXPECT_NE(a, base);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), base.begin()));

    std::vector<int> none;
    ListExtensions::Shuffle(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(Seeded, ShuffleSwapsEachIndexInTurnWithOneDrawOverTheWholeList) {
    // Not Fisher-Yates: index i swaps with any index, i included, one draw per
    // index from the first on. The same seed must deal the same order.
    const std::vector<int> base{0, 1, 2, 3, 4, 5, 6, 7};
    const int count = static_cast<int>(base.size());
    Random::InitState(11);
    std::vector<std::size_t> draws;
    // Draws one number more than there are elements. The extra one is what the generator must give
    // next if Shuffle takes exactly eight.
    for (int i = 0; i <= count; ++i)
        draws.push_back(static_cast<std::size_t>(Random::Range(0, count)));
    std::vector<int> expected = base;
    for (std::size_t i = 0; i < expected.size(); ++i)
        std::swap(expected[i], expected[draws[i]]);

    Random::InitState(11);
    std::vector<int> shuffled = base;
    ListExtensions::Shuffle(shuffled);
    EXPECT_EQ(shuffled, expected);
    EXPECT_EQ(static_cast<std::size_t>(Random::Range(0, count)), draws.back()) << "one draw per element";
}

TEST(ListHelpers, RemoveAllTakesEveryCopyAndKeepsTheOrder) {
    std::vector<std::string> list{"a", "x", "b", "x", "c", "x"};
    ListExtensions::RemoveAll(list, std::string("x"));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
    ListExtensions::RemoveAll(list, std::string("missing"));
    EXPECT_EQ(list.size(), 3u);
}

TEST(ListHelpers, FillWithSetsEveryElement) {
    std::array<int, 4> array{1, 2, 3, 4};
    ArrayExtensions::FillWith(array, 9);
    EXPECT_EQ(array, (std::array<int, 4>{9, 9, 9, 9}));
    std::vector<float> vector(3, 1.0f);
    ArrayExtensions::FillWith(vector, 0.5f);
    EXPECT_EQ(vector, (std::vector<float>{0.5f, 0.5f, 0.5f}));
}

// Order goes by the underlying value read as unsigned, so Side::Right at -1 becomes the largest
// possible value and sorts after Left at 1.
TEST_F(Seeded, EnumValuesAreOrderedByUnsignedUnderlyingValue) {
    EXPECT_EQ(EnumHelper::GetValues<Side>(), (std::vector<Side>{Side::Left, Side::Right}));
    EXPECT_EQ(EnumHelper::GetValues<Speed>(), (std::vector<Speed>{Speed::Slow, Speed::Medium, Speed::Fast}));
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(EnumHelper::PickRandom<Speed>([](Speed s) { return s != Speed::Medium; }), Speed::Medium);
}

TEST_F(Seeded, VectorRangesPickAndTestInclusively) {
    std::set<int> without, with;
    for (int i = 0; i < 300; ++i) {
        // The flag decides whether the upper end belongs to the range: without it 2 to 5 yields 2,
        // 3 and 4, with it 5 as well.
        without.insert(VectorExtensions::PickRandom(Vector2Int(2, 5), false));
        with.insert(VectorExtensions::PickRandom(Vector2Int(2, 5), true));
    }
    EXPECT_EQ(without, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(with, (std::set<int>{2, 3, 4, 5}));

    // The bounds are given in reverse, so the check must order them first; both ends count as
    // inside.
    EXPECT_TRUE(VectorExtensions::IsInRange(Vector2Int(5, 2), 2));
    EXPECT_TRUE(VectorExtensions::IsInRange(Vector2Int(5, 2), 5));
    EXPECT_FALSE(VectorExtensions::IsInRange(Vector2Int(5, 2), 6));
    EXPECT_TRUE(VectorExtensions::IsInRange(Vector2(-1, 1), 0.5f));
    EXPECT_FALSE(VectorExtensions::IsInRange(Vector2(-1, 1), 1.5f));
}

TEST(VectorHelpers, ProjectCloneMinAndLerp) {
    EXPECT_EQ(VectorExtensions::ToXZ(Vector3(1, 2, 3)), Vector2(1, 3));
    EXPECT_EQ(VectorExtensions::ToXY(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(VectorExtensions::Min(Vector2(4, -2)), -2.0f);
    EXPECT_EQ(VectorExtensions::Min(Vector2Int(3, 8)), 3);
    EXPECT_EQ(VectorExtensions::Clone(Vector3(1, 2, 3), {}, 7.0f), Vector3(1, 7, 3));
    // An empty argument keeps the component but 0 is a real value, so z becomes 0 here. Treating 0
    // as "not given" would break this.
    EXPECT_EQ(VectorExtensions::Clone(Vector3(1, 2, 3), {}, {}, 0.0f), Vector3(1, 2, 0));
    EXPECT_EQ(VectorExtensions::Clone(Vector2(1, 2), 5.0f), Vector2(5, 2));
    EXPECT_EQ(VectorExtensions::Lerp(Vector2(10, 20), 0.25f), 12.5f);
    // The factor is clamped to 0 to 1, so 2 stops at the upper value and -1, below, at the lower
    // one.
    EXPECT_EQ(VectorExtensions::Lerp(Vector2(10, 20), 2.0f), 20.0f);
    EXPECT_EQ(VectorExtensions::Lerp(Vector2(10, 20), -1.0f), 10.0f);
    EXPECT_EQ(VectorExtensions::Lerp(Vector2Int(0, 4), 0.5f), 2.0f);
}

TEST_F(Seeded, ResetLocalClearsPositionAndRotationButKeepsScale) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({5, 5, 0});
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    Transform& t = child->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(45);
    t.SetLocalScale({2, 2, 1});
    TransformExtensions::ResetLocal(t);
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(t.LocalRotation(), 0.0f);
    EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 1));
    // With a zero local position the child lands on its parent, which shows that the reset works
    // on local and not world values.
    EXPECT_EQ(t.Position(), Vector3(5, 5, 0));
}

TEST(SerializedMap, ListsRoundTripAndReadBackPairsOnly) {
    SerializedDictionary<std::string, int> map;
    map["a"] = 1;
    map["b"] = 2;
    map.OnBeforeSerialize();
    ASSERT_EQ(map.keyData.size(), 2u);
    ASSERT_EQ(map.valueData.size(), 2u);
    // Pairs the two lists by index through the map itself, so the test does not depend on the
    // order in which keys are written.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(map.at(map.keyData[i]), map.valueData[i]);

    SerializedDictionary<std::string, int> read;
    read["stale"] = 9;
    read.keyData = {"x", "y", "z"};
    read.valueData = {10, 20};
    // Reading clears old entries and then pairs up to the shorter list: "z" has no value and is
    // dropped, and "stale" is gone.
    read.OnAfterDeserialize();
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at("x"), 10);
    EXPECT_EQ(read.at("y"), 20);
    EXPECT_EQ(read.count("stale"), 0u);

    read.keyData = {"k", "k"};
    read.valueData = {1, 2, 3};
    read.OnAfterDeserialize();
    EXPECT_EQ(read.size(), 1u);
    // With a repeated key the later value wins. The third value has no key and is ignored.
    EXPECT_EQ(read.at("k"), 2);
}

} // namespace

namespace {

using UIHelpers = Seeded;

TEST_F(UIHelpers, InsetSettersMoveOneEdgeEach) {
    RectTransform* rect = CreateUIObject("panel", nullptr);
    // Anchors stretched over the parent make the offsets distances from its edges. Insets from the
    // right and top point inwards, so they appear as negative values in OffsetMax.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});

    TransformExtensions::SetLeft(*rect, 10);
    TransformExtensions::SetRight(*rect, 20);
    EXPECT_EQ(rect->OffsetMin(), Vector2(10, 0));
    EXPECT_EQ(rect->OffsetMax(), Vector2(-20, 0));

    // Takes the top first and the bottom second: 30 becomes -30 in OffsetMax and 40 goes to
    // OffsetMin, while left and right stay.
    TransformExtensions::SetVertical(*rect, 30, 40);
    EXPECT_EQ(rect->OffsetMin(), Vector2(10, 40));
    EXPECT_EQ(rect->OffsetMax(), Vector2(-20, -30));

    TransformExtensions::SetTop(*rect, 5);
    TransformExtensions::SetBottom(*rect, 6);
    EXPECT_EQ(rect->OffsetMin(), Vector2(10, 6));
    EXPECT_EQ(rect->OffsetMax(), Vector2(-20, -5));
}

TEST_F(UIHelpers, SetSizeDeltaKeepsTheDimensionLeftOut) {
    RectTransform* rect = CreateUIObject("box", nullptr);
    rect->SetSizeDelta({100, 200});
    TransformExtensions::SetSizeDelta(*rect, {}, 50.0f);
    EXPECT_EQ(rect->SizeDelta(), Vector2(100, 50));
    // Leaving the height out altogether acts like passing it empty, so the 50 set before remains.
    TransformExtensions::SetSizeDelta(*rect, 70.0f);
    EXPECT_EQ(rect->SizeDelta(), Vector2(70, 50));
}

TEST_F(UIHelpers, SetAlphaKeepsTheColour) {
    Image* image = CreateUIObject("icon", nullptr)->GetGameObject().AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    ImageExtensions::SetAlpha(*image, 0.25f);
    EXPECT_EQ(image->Color(), Color(0.2f, 0.4f, 0.6f, 0.25f));
}

} // namespace
