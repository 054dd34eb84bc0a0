// The size an SVG document declares, read from its root element, and the limit on it.
#include "ui/SvgSize.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
  const char* what;
  std::string document;
  // Empty when the document declares no usable size.
  std::optional<ui::SvgSize> size;
};

// Lengths follow the CSS ratio of 96 pixels to the inch: 72pt and 25.4mm are both one inch, and
// 2pc is 32. Sides are settled one by one, so a width of 100% takes 300 from the viewBox while the
// height stays 50. Several documents stop after the root's opening tag, so reading must not depend
// on a closing one.
const Case kCases[] = {
    {"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128">)",
     ui::SvgSize{256, 128}},
    {"units", R"(<svg width="1in" height="72pt">)", ui::SvgSize{96, 96}},
    {"millimetres and picas", R"(<svg width="25.4mm" height="2pc">)", ui::SvgSize{96, 32}},
    {"viewBox alone", R"(<svg viewBox="0 0 1080 1920">)", ui::SvgSize{1080, 1920}},
    {"viewBox with commas", R"(<svg viewBox="0,0,30,40">)", ui::SvgSize{30, 40}},
    {"relative width falls back to the viewBox",
     R"(<svg width="100%" height="50" viewBox="0 0 300 200">)", ui::SvgSize{300, 50}},
    {"prolog, comment and document type",
     "<?xml version=\"1.0\"?>\n<!-- <svg width=\"9\" height=\"9\"> -->\n<!DOCTYPE svg>\n"
     "<svg height='30000' width='40000'>",
     ui::SvgSize{40000, 30000}},
    {"prefixed root", R"(<svg:svg width="10" height="20">)", ui::SvgSize{10, 20}},
    {"attributes across lines", "<svg\n  width = \"5\"\n  height=\"6\"\n/>", ui::SvgSize{5, 6}},
    {"no size at all", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)", std::nullopt},
    {"another root element", R"(<html width="100000" height="100000">)", std::nullopt},
    {"zero width", R"(<svg width="0" height="10">)", std::nullopt},
    {"unterminated attribute", R"(<svg width="100000 height="3">)", std::nullopt},
    {"not XML", "\x89PNG\r\n", std::nullopt},
};

}  // namespace

TEST(SvgSize, ReadsTheRootElementsDeclaredSize) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::optional<ui::SvgSize> size = ui::DeclaredSvgSize(c.document);
    // Both must agree before the sizes are compared; when both are empty there is nothing to read.
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (!size) continue;
    EXPECT_DOUBLE_EQ(size->width, c.size->width);
    EXPECT_DOUBLE_EQ(size->height, c.size->height);
  }
}

TEST(SvgSize, ASidePastTheLimitIsAProblem) {
  // The limit itself is still allowed, and an empty string means no problem.
  EXPECT_EQ(ui::SvgSizeProblem(R"(<svg width="8192" height="8192">)"), "");
  EXPECT_EQ(ui::SvgSizeProblem(R"(<svg width="30000" height="20">)"),
            "declares 30000 x 20 pixels, past the limit of 8192 a side");
  // One side past the limit is enough, and a size taken from the viewBox counts like one from
  // width and height.
  EXPECT_EQ(ui::SvgSizeProblem(R"(<svg viewBox="0 0 100 100000">)"),
            "declares 100 x 100000 pixels, past the limit of 8192 a side");
  // Without a declared size there is nothing to hold against the limit, so this is no problem
  // either.
  EXPECT_EQ(ui::SvgSizeProblem("<svg><rect/></svg>"), "");
}
