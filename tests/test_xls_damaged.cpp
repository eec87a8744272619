// Damaged and foreign files given to Workbook::load: each is refused with an
// error text, or, when it still reads as a workbook, edits and saves cleanly.

#include "platform/xls/CompoundFile.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/Worksheet.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XlsTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace xlstest;
using xls::Bytes;

namespace {

// A valid workbook worth damaging: two sheets, long strings over several
// records, a picture, in a regular stream (and a small one for the mini stream).
Bytes RichWorkbook(const TestDir &dir)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString jpeg = dir.Path(QStringLiteral("p.jpg"));
    EXPECT_TRUE(image.save(jpeg, "JPEG"));
    xls::Workbook book;
    EXPECT_TRUE(book.loadFromMemory(ToQByteArray(xls::CompoundFile::WriteWorkbookFile(FixtureStream(
        {{QStringLiteral("A"), {Number(0, 0, 16, 1), MulRk(1, 0, {1, 2, 3}), Formula(2, 0, 2)}},
         {QStringLiteral("B"), {LabelSst(0, 0, 15, 0)}}},
        {QStringLiteral("s")})))));
    xls::Worksheet *sheet = book.getSheet(0);
    // Enough text for more sectors than the header's FAT slots can address.
    for (int i = 0; i < 300; ++i)
        sheet->writeStr(i, 3, QString(300, QChar(0xAC00 + i)));
    sheet->setPicture(3, 1, book.addPicture(jpeg));
    const QByteArray saved = book.saveToMemory();
    return Bytes(saved.begin(), saved.end());
}

// Returns true when the load fails. It also checks that the error text is empty exactly when the
// load succeeded, so every refusal must carry a message and a success must leave none.
bool LoadRefused(const Bytes &file)
{
    xls::Workbook book;
    const bool loaded = book.loadFromMemory(ToQByteArray(file));
    EXPECT_EQ(loaded, book.errorMessage().isEmpty());
    return !loaded;
}

// Loads a file; when it loads, edits it and checks that the result loads again.
void LoadEditSave(const Bytes &file)
{
    // A refusal is acceptable here if it has an error text. An accepted file gets an overwrite at
    // B2 and a new cell in row 300, and the saved bytes must load again, so damage tolerated on
    // load can never turn into a file the reader itself rejects.
    xls::Workbook book;
    if (!book.loadFromMemory(ToQByteArray(file))) {
        EXPECT_FALSE(book.errorMessage().isEmpty());
        return;
    }
    if (xls::Worksheet *sheet = book.getSheet(0)) {
        sheet->writeStr(1, 1, QStringLiteral("덮어쓰기"));
        sheet->writeStr(300, 2, QStringLiteral("new"));
    }
    xls::Workbook again;
    EXPECT_TRUE(again.loadFromMemory(book.saveToMemory())) << again.errorMessage().toStdString();
}

// Writes v at byte offset at through xls::Put32; callers keep at + 4 within the buffer.
void Patch32(Bytes &b, size_t at, uint32_t v)
{
    xls::Put32(b.data() + at, v);
}

TEST(XlsDamaged, ForeignAndTruncatedFilesAreRefused)
{
    TestDir dir;
    const Bytes good = RichWorkbook(dir);
    // The undamaged file must load, or every refusal below would prove nothing.
    ASSERT_FALSE(LoadRefused(good));
    const std::vector<std::pair<const char *, Bytes>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D}},
        {"zip (an .xlsx)", {'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0}},
        {"header only", Bytes(good.begin(), good.begin() + 512)},
        {"one sector", Bytes(good.begin(), good.begin() + 1024)},
        {"half", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"last byte missing", Bytes(good.begin(), good.end() - 1)},
    };
    // Covers foreign signatures and prefixes of the good file, from the bare 512-byte header up to
    // all but its last byte.
    for (const auto &[what, bytes] : cases)
        EXPECT_TRUE(LoadRefused(bytes)) << what;
    // A failed load leaves the book as it was.
    xls::Workbook book;
    // A book holding two loaded sheets must keep both and stay writable after a later load fails.
    ASSERT_TRUE(book.loadFromMemory(ToQByteArray(good)));
    EXPECT_FALSE(book.loadFromMemory(QByteArray("garbage")));
    EXPECT_EQ(book.sheetCount(), 2);
    EXPECT_TRUE(book.getSheet(0)->writeStr(0, 0, QStringLiteral("x")));
}

TEST(XlsDamaged, BrokenCompoundFileStructuresAreRefused)
{
    TestDir dir;
    const Bytes good = RichWorkbook(dir);
    // Our writer's layout: stream sectors 0..n-1, directory n, FAT n+1.
    const uint32_t dirSector = xls::Get32(good.data() + 0x30);
    const size_t fat = (size_t(dirSector) + 2) * 512;
    const size_t dir0 = (size_t(dirSector) + 1) * 512;
    const Bytes mini = MiniStreamFile(FixtureStream({{QStringLiteral("S"), {Number(0, 0, 15, 1)}}}, {}));
    const std::vector<std::pair<const char *, std::function<void(Bytes &)>>> cases = {
        {"stream chain loops to itself", [&](Bytes &b) { Patch32(b, fat, 0); }},
        {"stream chain leaves the FAT", [&](Bytes &b) { Patch32(b, fat, 0x7FFFFFF0); }},
        {"directory outside the file", [](Bytes &b) { Patch32(b, 0x30, 0x00FFFFFF); }},
        {"FAT sector count huge", [](Bytes &b) { Patch32(b, 0x2C, 0xFFFFFFFF); }},
        {"FAT sector outside the file", [](Bytes &b) { Patch32(b, 0x4C, 0x00FFFFFF); }},
        {"DIFAT chain loops", [](Bytes &b) {
             // 240 FAT sectors exceed the 109 header slots plus the 127 listed by one DIFAT
             // sector, so the reader has to follow the DIFAT chain.
             Patch32(b, 0x2C, 240);  // more FAT sectors than the header and one DIFAT sector hold
             Patch32(b, 0x44, 0);    // DIFAT at sector 0, whose last slot points back to it
             Patch32(b, 0x48, 5);
             // Byte 512 + 508 is the last four bytes of sector 0, the DIFAT's next-sector link;
             // pointing it back at sector 0 closes the loop.
             Patch32(b, 512 + 508, 0);
         }},
        {"stream longer than its chain", [&](Bytes &b) { Patch32(b, dir0 + 128 + 0x78, 0x7FFFFFFF); }},
        {"directory tree loops", [&](Bytes &b) { Patch32(b, dir0 + 128 + 0x44, 1); }},
        {"no workbook stream", [&](Bytes &b) { b[dir0 + 128] = 'X'; }},
        {"sub-storage (macros)", [&](Bytes &b) { b[dir0 + 128 + 0x42] = 1; }},
        {"bad byte order", [](Bytes &b) { b[0x1C] = 0; }},
    };
    // Each case damages its own copy of the good file, so the cases never stack.
    for (const auto &[what, damage] : cases) {
        Bytes b = good;
        damage(b);
        EXPECT_TRUE(LoadRefused(b)) << what;
    }
    const std::vector<std::pair<const char *, std::function<void(Bytes &)>>> miniCases = {
        {"mini chain loops", [](Bytes &b) { Patch32(b, 512 * 3, 0); }},
        {"mini sector outside the mini stream", [](Bytes &b) { Patch32(b, 512 * 3, 60); }},
        {"mini FAT outside the file", [](Bytes &b) { Patch32(b, 0x3C, 0x00FFFFFF); }},
        {"root data shorter than claimed", [](Bytes &b) { Patch32(b, 512 * 2 + 0x78, 0x10000000); }},
    };
    // The mini-stream file must load intact first. Its offsets follow MiniStreamFile's layout, not
    // the writer's layout read above.
    ASSERT_FALSE(LoadRefused(mini));
    for (const auto &[what, damage] : miniCases) {
        Bytes b = mini;
        damage(b);
        EXPECT_TRUE(LoadRefused(b)) << what;
    }
}

TEST(XlsDamaged, BrokenWorkbookStreamsAreRefused)
{
    const FixtureSheet sheet{QStringLiteral("S"), {Number(0, 0, 15, 1)}};
    const Bytes good = FixtureStream({sheet}, {QStringLiteral("a")});
    // Walks the records: each has a 2-byte id, a 2-byte body length and then the body. A record of
    // length 8 at 0 puts the next one at 12. A missing id fails the test and returns 0, so the
    // damage lands on the first record instead of outside the buffer.
    auto find = [&](const Bytes &s, uint16_t sid) {
        for (size_t pos = 0; pos + 4 <= s.size(); pos += 4 + xls::Get16(s.data() + pos + 2)) {
            if (xls::Get16(s.data() + pos) == sid)
                return pos;
        }
        ADD_FAILURE() << "no record " << sid;
        return size_t(0);
    };
    const std::vector<std::pair<const char *, std::function<void(Bytes &)>>> cases = {
        {"BIFF5 workbook", [](Bytes &b) { xls::Put16(b.data() + 4, 0x0500); }},
        {"encrypted", [&](Bytes &b) { xls::Put16(b.data() + find(b, xls::sid::kCodePage), xls::sid::kFilePass); }},
        {"sheet offset points nowhere", [&](Bytes &b) { Patch32(b, find(b, xls::sid::kBoundSheet) + 4, 7); }},
        {"string count beyond the table", [&](Bytes &b) { Patch32(b, find(b, xls::sid::kSst) + 8, 0xFFFFFFFF); }},
        {"string longer than the table", [&](Bytes &b) { xls::Put16(b.data() + find(b, xls::sid::kSst) + 12, 9000); }},
        {"record runs past the end", [&](Bytes &b) { xls::Put16(b.data() + find(b, xls::sid::kNumber) + 2, 60000); }},
        {"cell record too short", [&](Bytes &b) {
             // The NUMBER record gets the LABELSST id and a 4-byte length, and the 10 bytes after
             // that body are erased. Row, column and XF remain, but the string index is cut short.
             const size_t at = find(b, xls::sid::kNumber);
             xls::Put16(b.data() + at, xls::sid::kLabelSst);
             xls::Put16(b.data() + at + 2, 4);
             b.erase(b.begin() + at + 8, b.begin() + at + 18);
             // Repoints the sheet at the record after the first EOF. The + 4 skips that EOF's
             // header, whose body is empty.
             Patch32(b, find(b, xls::sid::kBoundSheet) + 4, static_cast<uint32_t>(find(b, xls::sid::kEof) + 4));
         }},
        {"sheet without its end", [](Bytes &b) { b.resize(b.size() - 4); }},
        {"no sheet", [&](Bytes &b) { xls::Put16(b.data() + find(b, xls::sid::kBoundSheet), 0x0123); }},
    };
    // Each case is wrapped in a compound file only after damage, so the record stream is the only
    // broken layer.
    ASSERT_FALSE(LoadRefused(xls::CompoundFile::WriteWorkbookFile(good)));
    for (const auto &[what, damage] : cases) {
        Bytes b = good;
        damage(b);
        EXPECT_TRUE(LoadRefused(xls::CompoundFile::WriteWorkbookFile(b))) << what;
    }
}

TEST(XlsDamaged, TruncatedAndRandomlyMutatedWorkbooksNeverCrash)
{
    TestDir dir;
    const Bytes good = RichWorkbook(dir);
    const Bytes mini = MiniStreamFile(FixtureStream({{QStringLiteral("S"), {MulBlank(0, 0, 4)}}}, {QStringLiteral("x")}));
    // Cuts the file every 97 bytes, so prefixes end at many different points inside the header,
    // directory, FAT and record data.
    for (size_t cut = 0; cut < good.size(); cut += 97)
        LoadEditSave(Bytes(good.begin(), good.begin() + cut));
    // A fixed seed makes every mutation repeat on each run, so a failing round can be reproduced.
    std::mt19937 random(20261212);
    for (const Bytes *original : {&good, &mini}) {
        for (int round = 0; round < 1000; ++round) {
            Bytes b = *original;
            // Each round overwrites 1 to 8 randomly chosen bytes with random values, 1000 rounds
            // for each of the two files.
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < changes; ++i)
                b[random() % b.size()] = static_cast<uint8_t>(random());
            LoadEditSave(b);
        }
    }
}

}  // namespace
