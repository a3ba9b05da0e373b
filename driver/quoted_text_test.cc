/*
 * Compares the quoting with literal expected texts: first the treatment of each kind of byte and
 * the mark, then the cut between 40 and 41 bytes.
 */
#include "driver/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Quoted, ShowsPrintableTextAsItIsAndEveryOtherByteEscaped) {
  const struct {
    // A std::string rather than a C string, so that a row can carry a zero byte; it needs the
    // explicit length 3, as "a\0b" alone would end after the a.
    std::string text;
    bool shortened;
    const char* shown;
  } cases[] = {
      {"", false, "\"\""},
      {"1.5e3", false, "\"1.5e3\""},
      {"a b", false, "\"a b\""},
      {" ~", false, "\" ~\""},
      {"say \"x\" \\ y", false, "\"say \\\"x\\\" \\\\ y\""},
      {"\x7f", false, "\"\\x7f\""},
      {"\x1f\t\n\r", false, "\"\\x1f\\x09\\x0a\\x0d\""},
      {std::string("a\0b", 3), false, "\"a\\x00b\""},
      {"\x80\xc3\xa9\xff", false, "\"\\x80\\xc3\\xa9\\xff\""},
      {"12345", true, "\"12345\"..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quoted(c.text, c.shortened), c.shown) << c.shown;
  }
}

TEST(QuotedStart, ShowsFortyBytesWholeAndMarksLongerTextCut) {
  const std::string forty = "0123456789012345678901234567890123456789";
  EXPECT_EQ(quoted_start(forty), "\"" + forty + "\"");
  EXPECT_EQ(quoted_start(forty + "x"), "\"" + forty + "\"...");
  EXPECT_EQ(quoted_start(""), "\"\"");
}

}  // namespace
