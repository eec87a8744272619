#include "platform/core/AnsiCodePage.h"
#include "platform/core/ProfileFile.h"
#include "tests/support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<uint8_t> Bytes(const std::string &s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace

TEST(ProfileFile, ReadsWithDefaultsAndCaseInsensitiveNames)
{
    TestDir dir;
    const QString path = dir.Write("QVX.cfg", Bytes("; comment\r\n[Scope]\r\nscope_pos = 2 \r\nEmpty=\r\n"
                                                    "[MARKER]\r\nFNAME=" + AnsiCodePage::FromUtf8("굴림") + "\r\n"));
    using ProfileFile::ReadString;
    EXPECT_EQ(ReadString(path, "SCOPE", "SCOPE_POS", "0"), "2");
    EXPECT_EQ(ReadString(path, "scope", "EMPTY", "x"), "");
    EXPECT_EQ(ReadString(path, "SCOPE", "MISSING", "dflt"), "dflt");
    EXPECT_EQ(ReadString(path, "NOSECTION", "SCOPE_POS", "7"), "7");
    EXPECT_EQ(ReadString(path, "MARKER", "FNAME", ""), QString::fromUtf8("굴림"));
    EXPECT_EQ(ReadString(dir.Path("none.cfg"), "SCOPE", "SCOPE_POS", "0"), "0");
    // A key of another section is not found.
    EXPECT_EQ(ReadString(path, "MARKER", "SCOPE_POS", "none"), "none");
}

TEST(ProfileFile, WritesKeyByKeyAndKeepsForeignLines)
{
    TestDir dir;
    const QString path = dir.Write("QVX.cfg", Bytes("; keep me\r\n[SCOPE]\r\nSCOPE_POS=0\r\nOther=1\r\n\r\n"
                                                    "[FOREIGN]\r\nx=y\r\n"));
    ASSERT_TRUE(ProfileFile::WriteString(path, "scope", "scope_pos", "1"));
    ASSERT_TRUE(ProfileFile::WriteString(path, "SCOPE", "NEWKEY", ""));
    ASSERT_TRUE(ProfileFile::WriteString(path, "JPG", "JpgFileNameOn", "1"));
    EXPECT_EQ(ReadAll(path), QByteArray("; keep me\r\n[SCOPE]\r\nscope_pos=1\r\nOther=1\r\nNEWKEY=\r\n\r\n"
                                        "[FOREIGN]\r\nx=y\r\n[JPG]\r\nJpgFileNameOn=1\r\n"));

    const QString fresh = dir.Path("new.cfg");
    ASSERT_TRUE(ProfileFile::WriteString(fresh, "MARKER", "FNAME", QString::fromUtf8("굴림")));
    EXPECT_EQ(ReadAll(fresh), QByteArray("[MARKER]\r\nFNAME=") +
                                  QByteArray::fromStdString(AnsiCodePage::FromUtf8("굴림")) + "\r\n");
    EXPECT_FALSE(ProfileFile::WriteString(dir.Path("no/such/dir/x.cfg"), "A", "B", "C"));
}

TEST(ProfileFile, LongValuesAreCutOnRead)
{
    TestDir dir;
    const QString path = dir.Path("QVX.cfg");
    const QString gap(300, QLatin1Char('7'));
    ASSERT_TRUE(ProfileFile::WriteString(path, "TOPRULER", "GAP", gap));
    EXPECT_TRUE(ReadAll(path).contains(gap.toLatin1()));
    EXPECT_EQ(ProfileFile::ReadString(path, "TOPRULER", "GAP", "10"), gap.left(255));
}

TEST(ProfileFile, LenientIntegers)
{
    const struct {
        const char *text;
        int value;
    } cases[] = {{"12", 12},     {"  -3", -3}, {"+4x", 4},  {"abc", 0},        {"", 0},
                 {"7.9", 7},     {"- 5", 0},   {"0012", 12}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const auto &c : cases)
        EXPECT_EQ(ProfileFile::ParseInt(QString::fromLatin1(c.text)), c.value) << c.text;
}
