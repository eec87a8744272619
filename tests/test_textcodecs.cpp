#include "platform/core/AnsiCodePage.h"
#include "scan/NumberFormat.h"

#include <gtest/gtest.h>

TEST(AnsiCodePage, KoreanRoundTripAndReplacements)
{
    const std::string korean = "계측 DZT 파일";
    const std::string ansi = AnsiCodePage::FromUtf8(korean);
    EXPECT_EQ(ansi.substr(0, 4), "\xB0\xE8\xC3\xF8");  // 계측 in CP949
    EXPECT_EQ(AnsiCodePage::ToUtf8(ansi), korean);
    EXPECT_EQ(AnsiCodePage::FromUtf8("a\xE2\x82\xAC" "b"), "a\xA2\xE6" "b");  // the euro sign exists in CP949
    EXPECT_EQ(AnsiCodePage::FromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b");     // an emoji does not
    EXPECT_EQ(AnsiCodePage::FromUtf8("a\xFF" "b"), "a?b");                 // broken UTF-8
    EXPECT_EQ(AnsiCodePage::ToUtf8("a\xB0"), "a\xEF\xBF\xBD");             // lone lead byte
}

TEST(AnsiCodePage, TruncationKeepsCharactersWhole)
{
    const std::string ansi = AnsiCodePage::FromUtf8("가나다");  // six bytes
    EXPECT_EQ(AnsiCodePage::TruncateAnsi(ansi, 5), ansi.substr(0, 4));
    EXPECT_EQ(AnsiCodePage::TruncateAnsi(ansi, 6), ansi);
    EXPECT_EQ(AnsiCodePage::TruncateAnsi("abc", 2), "ab");
}

TEST(NumberFormat, GeneralNumberForm)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {{1.0, "1"},          {0.5, "0.5"},          {-2.25, "-2.25"},   {0, "0"},
                 {0.1, "0.1"},        {1.0 / 3, "0.333333333333333"}, {123456.789, "123456.789"},
                 {1e-5, "1E-5"},      {0.000012, "1.2E-5"},   {0.0001, "0.0001"}, {1.5e-7, "1.5E-7"},
                 {1e15, "1E15"},      {123456789012345.0, "123456789012345"}, {2.5e20, "2.5E20"},
                 {0.1 + 0.2, "0.3"}};
    for (const auto &c : cases)
        EXPECT_EQ(NumberFormat::FloatToStr(c.value).toStdString(), c.text) << c.value;
}

TEST(NumberFormat, MasksAndParsing)
{
    EXPECT_EQ(NumberFormat::FormatFloat("0.000", 1.23456), "1.235");
    EXPECT_EQ(NumberFormat::FormatFloat("0.0", 12.0), "12.0");
    EXPECT_EQ(NumberFormat::FormatFloat("0", 12.6), "13");
    EXPECT_EQ(NumberFormat::FormatFloat("0.0", -0.01), "0.0");
    EXPECT_EQ(NumberFormat::FormatFloat("0.0000", 0.5), "0.5000");
    // More than 18 digits before the point: the general form, as FloatToStr
    // writes it, instead of hundreds of digits on a button or a ruler.
    const struct {
        const char *mask;
        double value;
        const char *text;
    } large[] = {{"0.0", 1e17, "100000000000000000.0"},
                 {"0.0", 1e18, "1E18"},
                 {"0.000", -2.5e20, "-2.5E20"},
                 {"0.0", 1e300, "1E300"},
                 {"0", 1.7976931348623157e308, "1.79769313486232E308"}};
    for (const auto &c : large)
        EXPECT_EQ(NumberFormat::FormatFloat(c.mask, c.value).toStdString(), c.text) << c.value;
    EXPECT_EQ(NumberFormat::ParseFloat(" 6.5 ").value_or(-1), 6.5);
    EXPECT_FALSE(NumberFormat::ParseFloat("abc").has_value());
    EXPECT_FALSE(NumberFormat::ParseFloat("").has_value());
    EXPECT_FALSE(NumberFormat::ParseFloat("inf").has_value());
}

// Texts that must read back within a range (the ends of an axis): the value's
// own rounded text where it reads back inside, otherwise the nearest text of
// the same form on the inside.
TEST(NumberFormat, TextWithinARange)
{
    const double line = 301 / 24.0;  // 12.541666666666666: its 15-digit text lies past it
    const struct {
        int decimals;
        double value, lo, hi;
        const char *text;
    } cases[] = {
        {3, line, 0, line, "12.541"},                         // rounds down to the millimetre inside
        {3, 6.5, 0, line, "6.500"},                           // inside: as FormatFixed writes it
        {3, 0.1234, 0.1234, 1, "0.124"},                      // a start that is no whole millimetre
        {3, 0.12345, 0.12341, 0.12349, "0.12345"},            // no millimetre inside: the general form
        {-1, line, 0, line, "12.5416666666666"},              // rounds down in the 15th digit
        {-1, 0.1 + 0.2, 0, 1, "0.3"},                         // inside: as FloatToStr writes it
        {-1, line - 12.5416666666667, 0, line, "0"},          // a hair below the start is kept at it
        {-1, 1.0 / 3, 0, 1.0 / 3, "0.333333333333333"},       // already reads back inside
        {-1, 2.0 / 3, 0, 2.0 / 3, "0.666666666666666"},       // its rounded text lies past: one digit down
        {-1, 13, 0, line, "12.5416666666666"},                // beyond the range: kept at its end
    };
    for (const auto &c : cases) {
        const QString text = NumberFormat::TextWithin(c.decimals, c.value, c.lo, c.hi);
        EXPECT_EQ(text.toStdString(), c.text) << c.value << " within " << c.lo << ".." << c.hi;
        const auto back = NumberFormat::ParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        EXPECT_GE(*back, c.lo) << text.toStdString();
        EXPECT_LE(*back, c.hi) << text.toStdString();
    }
}
