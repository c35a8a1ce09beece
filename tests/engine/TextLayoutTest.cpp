#include "engine/ui/Font.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

namespace {

using engine::FontAsset;

TEST(TextLayout, AWordTooWideForTheBoxBreaksBeforeASlashOnly) {
    testsupport::RealAssets assets;
    auto font = FontAsset::Load("DejaVuSans");
    ASSERT_TRUE(font);
    const std::string path = "/home/somebody/.local/share/Brindlecap/Clutchbound/analytics.jsonl";
    const int width = font->LayOut("/home/somebody/.local/share", 24, 0).width + 4;

    const std::string text = "In " + path + " now";
    FontAsset::Layout wrapped = font->LayOut(text, 24, width);
    EXPECT_FALSE(wrapped.overflows);
    std::string joined;
    for (const FontAsset::Line& l : wrapped.lines) {
        std::string line = text.substr(l.start, l.length);
        EXPECT_LE(font->LayOut(line, 24, 0).width, width) << line;
        joined += line + "|";
    }
    // Breaks fall at spaces or before a slash, and nothing is lost.
    EXPECT_NE(joined.find("|/"), std::string::npos) << joined;
    std::erase(joined, '|');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, "In" + path + "now");

    // A long word without a slash is never cut: it overflows, and auto-size shrinks it.
    FontAsset::Layout title = font->LayOut("Clutchboundclutchboundclutchbound", 24, 60);
    EXPECT_EQ(title.lines.size(), 1u);
    EXPECT_TRUE(title.overflows);
}

} // namespace
