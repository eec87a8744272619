/*
 * The tests check ProfileFile's reading and writing of sectioned key=value profile files. Section
 * and key names match without regard to case. A missing file, section or key yields the caller's
 * default. Values are written in the ANSI code page with CR LF. A write replaces a key in place,
 * adds a new key at the end of its section, or adds a new section at the end of the file, and
 * leaves every other line's bytes and line ends as they were.
 */
#include "platform/core/AnsiCodePage.h"
#include "platform/core/ProfileFile.h"
#include "tests/support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// An unopenable file gives empty bytes, so a comparison then fails instead of the test crashing.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies the string's bytes unchanged, so Latin-1 or invalid UTF-8 test content reaches the file
// as written.
std::vector<uint8_t> Bytes(const std::string &s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace

TEST(ProfileFile, ReadsWithDefaultsAndCaseInsensitiveNames)
{
    TestDir dir;
    // The spaces around "=" and after "2" check that key and value are trimmed on read; FNAME is
    // stored in the ANSI code page, not UTF-8.
    const QString path = dir.Write("QVX.cfg", Bytes("; comment\r\n[Scope]\r\nscope_pos = 2 \r\nEmpty=\r\n"
                                                    "[MARKER]\r\nFNAME=" + AnsiCodePage::FromUtf8("굴림") + "\r\n"));
    using ProfileFile::ReadString;
    EXPECT_EQ(ReadString(path, "SCOPE", "SCOPE_POS", "0"), "2");
    // A key that is present with an empty value yields "", not the default "x".
    EXPECT_EQ(ReadString(path, "scope", "EMPTY", "x"), "");
    EXPECT_EQ(ReadString(path, "SCOPE", "MISSING", "dflt"), "dflt");
    EXPECT_EQ(ReadString(path, "NOSECTION", "SCOPE_POS", "7"), "7");
    EXPECT_EQ(ReadString(path, "MARKER", "FNAME", ""), QString::fromUtf8("굴림"));
    // A file that does not exist reads as the default, like a missing key.
    EXPECT_EQ(ReadString(dir.Path("none.cfg"), "SCOPE", "SCOPE_POS", "0"), "0");
    // A key of another section is not found.
    EXPECT_EQ(ReadString(path, "MARKER", "SCOPE_POS", "none"), "none");
}

TEST(ProfileFile, WritesKeyByKeyAndKeepsForeignLines)
{
    TestDir dir;
    const QString path = dir.Write("QVX.cfg", Bytes("; keep me\r\n[SCOPE]\r\nSCOPE_POS=0\r\nOther=1\r\n\r\n"
                                                    "[FOREIGN]\r\nx=y\r\n"));
    // The replaced line takes the caller's spelling "scope_pos", while the "[SCOPE]" header keeps
    // its own.
    ASSERT_TRUE(ProfileFile::WriteString(path, "scope", "scope_pos", "1"));
    // The new key goes after the section's last key, before the blank line that separates it from
    // [FOREIGN].
    ASSERT_TRUE(ProfileFile::WriteString(path, "SCOPE", "NEWKEY", ""));
    // A section not in the file is appended at the end, header first.
    ASSERT_TRUE(ProfileFile::WriteString(path, "JPG", "JpgFileNameOn", "1"));
    EXPECT_EQ(ReadAll(path), QByteArray("; keep me\r\n[SCOPE]\r\nscope_pos=1\r\nOther=1\r\nNEWKEY=\r\n\r\n"
                                        "[FOREIGN]\r\nx=y\r\n[JPG]\r\nJpgFileNameOn=1\r\n"));

    const QString fresh = dir.Path("new.cfg");
    // A file that does not exist yet is created holding only the written section and key.
    ASSERT_TRUE(ProfileFile::WriteString(fresh, "MARKER", "FNAME", QString::fromUtf8("굴림")));
    EXPECT_EQ(ReadAll(fresh), QByteArray("[MARKER]\r\nFNAME=") +
                                  QByteArray::fromStdString(AnsiCodePage::FromUtf8("굴림")) + "\r\n");
    // When the file cannot be created, WriteString returns false.
    EXPECT_FALSE(ProfileFile::WriteString(dir.Path("no/such/dir/x.cfg"), "A", "B", "C"));
}

// Lines of other programs keep their bytes and line ends whatever their
// encoding; only the line the program writes is CP949 with CR LF.
TEST(ProfileFile, ForeignLinesKeepTheirBytesAndLineEnds)
{
    const std::string utf8Korean = "\xEC\x84\xA4\xEC\xA0\x95";  // "설정" in UTF-8
    const std::string latin1 = "caf\xE9";
    const std::string invalid = "\x80\xFF\xC8";
    const struct {
        const char *what;
        std::string before;
        const char *section, *key, *value;
        std::string after;
    } cases[] = {
        {"key replaced in an LF file",
         "; " + utf8Korean + "\n[SCOPE]\nname=" + latin1 + "\nSCOPE_POS=0\nbad=" + invalid + "\n",
         "SCOPE", "SCOPE_POS", "1",
         "; " + utf8Korean + "\n[SCOPE]\nname=" + latin1 + "\nSCOPE_POS=1\r\nbad=" + invalid + "\n"},
        {"key added after the section's foreign lines",
         "[MARKER]\nnote=" + utf8Korean + "\n\n[X]\nv=" + invalid + "\n",
         "MARKER", "SIZE", "3",
         "[MARKER]\nnote=" + utf8Korean + "\nSIZE=3\r\n\n[X]\nv=" + invalid + "\n"},
        {"section added after a last line without line end",
         "[X]\nv=" + latin1,
         "JPG", "JpgFileNameOn", "1",
         "[X]\nv=" + latin1 + "\r\n[JPG]\r\nJpgFileNameOn=1\r\n"},
        {"key added to a section that ends the file without line end",
         "[JPG]\r\nother=" + invalid,
         "JPG", "JpgFileNameOn", "0",
         "[JPG]\r\nother=" + invalid + "\r\nJpgFileNameOn=0\r\n"},
        {"Korean value written in CP949 among UTF-8 lines",
         "[MARKER]\nFNAME=x\nkeep=" + utf8Korean + "\n",
         "MARKER", "FNAME", "\xEA\xB5\xB4\xEB\xA6\xBC",  // "굴림"
         "[MARKER]\nFNAME=" + AnsiCodePage::FromUtf8("\xEA\xB5\xB4\xEB\xA6\xBC") + "\r\nkeep=" + utf8Korean + "\n"},
        {"lone CR bytes and CR LF lines kept",
         "a=1\rb\r\n[S]\r\nk=old\r\n",
         "S", "k", "new",
         "a=1\rb\r\n[S]\r\nk=new\r\n"},
    };
    for (const auto &c : cases) {
        TestDir dir;
        const QString path = dir.Write("QVX.cfg", Bytes(c.before));
        // In every case the written line alone gets CR LF. A last line without a line end first
        // receives CR LF, so the appended text starts on its own line.
        ASSERT_TRUE(ProfileFile::WriteString(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                             QString::fromUtf8(c.value)))
            << c.what;
        EXPECT_EQ(ReadAll(path), QByteArray::fromStdString(c.after)) << c.what;
        // Reading back returns the UTF-8 value, so the CP949 bytes round-trip.
        EXPECT_EQ(ProfileFile::ReadString(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key), "none"),
                  QString::fromUtf8(c.value))
            << c.what;
    }
}

TEST(ProfileFile, LongValuesAreCutOnRead)
{
    TestDir dir;
    const QString path = dir.Path("QVX.cfg");
    const QString gap(300, QLatin1Char('7'));
    ASSERT_TRUE(ProfileFile::WriteString(path, "TOPRULER", "GAP", gap));
    EXPECT_TRUE(ReadAll(path).contains(gap.toLatin1()));
    // All 300 digits are on disk, but a read returns only the first 255 characters.
    EXPECT_EQ(ProfileFile::ReadString(path, "TOPRULER", "GAP", "10"), gap.left(255));
}

TEST(ProfileFile, LenientIntegers)
{
    const struct {
        const char *text;
        int value;
    } cases[] = {{"12", 12},     {"  -3", -3}, {"+4x", 4},  {"abc", 0},        {"", 0},
                 {"7.9", 7},     {"- 5", 0},   {"0012", 12}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    // Leading spaces and one sign are taken, then digits up to the first other character. "- 5"
    // gives 0 because a space follows the sign, and out-of-range values clamp to INT_MAX or
    // INT_MIN.
    for (const auto &c : cases)
        EXPECT_EQ(ProfileFile::ParseInt(QString::fromLatin1(c.text)), c.value) << c.text;
}
