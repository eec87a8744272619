/*
 * Builds spreadsheet records for tests and assembles them into a workbook stream on top of the
 * program's empty workbook. It can wrap a stream in a minimal compound file and check results with
 * an outside reader. FixtureStream keeps the empty workbook's globals and puts in its own sheet
 * list and shared strings. It then repeats the empty workbook's sheet part once per sheet with the
 * given cells, patching each sheet's stream offset. RunProgram runs a child process, and
 * ReadWithXlrd runs a python3 script through xlrd and turns its JSON into an XlrdBook for lookups
 * by sheet, row and column.
 */
#include "tests/support/XlsTestSupport.h"

#include "platform/xls/EmptyWorkbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>

namespace xlstest {

using xls::Append16;
using xls::Append32;
using xls::Bytes;
using xls::Record;

Record Rec(uint16_t sid, const Bytes &data)
{
    return Record{sid, data, -1};
}

// Each value is cut to 16 bits and appended in order; {row, col, xf} makes the six-byte prefix
// that every cell builder here starts with.
Bytes Le16(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        Append16(out, static_cast<uint16_t>(v));
    return out;
}

namespace {

// The double's bit pattern is written as two 32-bit halves, low half first.
void AppendDouble(Bytes &out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Append32(out, static_cast<uint32_t>(bits));
    Append32(out, static_cast<uint32_t>(bits >> 32));
}

// Walks the records, each a 16-bit id and a 16-bit length followed by that many bytes; a trailing
// piece shorter than a header is dropped.
std::vector<Record> SplitRecords(const Bytes &stream)
{
    std::vector<Record> out;
    for (size_t pos = 0; pos + 4 <= stream.size();) {
        const uint16_t sid = xls::Get16(stream.data() + pos);
        const uint16_t len = xls::Get16(stream.data() + pos + 2);
        out.push_back(Rec(sid, Bytes(stream.begin() + pos + 4, stream.begin() + pos + 4 + len)));
        pos += 4 + len;
    }
    return out;
}

// The length field is the payload size cut to 16 bits.
void Emit(Bytes &out, const Record &r)
{
    Append16(out, r.sid);
    Append16(out, static_cast<uint16_t>(r.data.size()));
    xls::AppendBytes(out, r.data);
}

}  // namespace

// The cell prefix, followed by the value as 8 bytes.
Record Number(int row, int col, int xf, double value)
{
    Bytes d = Le16({row, col, xf});
    AppendDouble(d, value);
    return Rec(xls::sid::kNumber, d);
}

Record Rk(int row, int col, int xf, int value)
{
    Bytes d = Le16({row, col, xf});
    // The integer is shifted up two bits and flagged, so 5 becomes 22; only values that fit in 30
    // bits keep their value.
    Append32(d, static_cast<uint32_t>(value) << 2 | 0x2);  // integer RK
    return Rec(xls::sid::kRk, d);
}

Record Blank(int row, int col, int xf)
{
    return Rec(xls::sid::kBlank, Le16({row, col, xf}));
}

Record LabelSst(int row, int col, int xf, int sstIndex)
{
    Bytes d = Le16({row, col, xf});
    Append32(d, static_cast<uint32_t>(sstIndex));
    return Rec(xls::sid::kLabelSst, d);
}

// Each cell gets XF 15 and an integer RK value, and the record ends with the last column; for
// example, firstCol 2 and three values end with 4.
Record MulRk(int row, int firstCol, const std::vector<int> &values)
{
    Bytes d = Le16({row, firstCol});
    for (int v : values) {
        Append16(d, 15);
        Append32(d, static_cast<uint32_t>(v) << 2 | 0x2);
    }
    Append16(d, static_cast<uint16_t>(firstCol + values.size() - 1));
    return Rec(xls::sid::kMulRk, d);
}

// Like MulRk, but each of the count cells from firstCol carries only XF 15.
Record MulBlank(int row, int firstCol, int count)
{
    Bytes d = Le16({row, firstCol});
    for (int i = 0; i < count; ++i)
        Append16(d, 15);
    Append16(d, static_cast<uint16_t>(firstCol + count - 1));
    return Rec(xls::sid::kMulBlank, d);
}

// Cell prefix with XF 15, the cached result, zeroed flags and chn, then the token length and the
// tokens.
Record Formula(int row, int col, double cachedValue)
{
    Bytes d = Le16({row, col, 15});
    AppendDouble(d, cachedValue);
    Append16(d, 0);  // flags
    Append32(d, 0);  // chn
    // Formula "=1+1": ptgInt 1, ptgInt 1, ptgAdd.
    const Bytes rgce = {0x1E, 1, 0, 0x1E, 1, 0, 0x03};
    Append16(d, static_cast<uint16_t>(rgce.size()));
    xls::AppendBytes(d, rgce);
    return Rec(xls::sid::kFormula, d);
}

Bytes FixtureStream(const std::vector<FixtureSheet> &sheets, const QStringList &strings)
{
    // The records up to the first EOF are the workbook globals; the base stream must contain an
    // EOF record.
    const std::vector<Record> base = SplitRecords(xls::EmptyWorkbookStream());
    size_t firstEof = 0;
    while (base[firstEof].sid != xls::sid::kEof)
        ++firstEof;
    Bytes out;
    std::vector<size_t> offsetFields;
    for (size_t i = 0; i < firstEof; ++i) {
        const Record &r = base[i];
        // The base's own sheet list and string tables are dropped, because this stream writes its
        // own below.
        if (r.sid == xls::sid::kBoundSheet || r.sid == xls::sid::kSst || r.sid == xls::sid::kExtSst)
            continue;
        // The extra font and XF go in ahead of each Style record in the globals.
        if (r.sid == xls::sid::kStyle) {
            // Font 6: bold Courier New 12 pt; XF 16 uses it.
            Bytes font = Le16({240, 0, 0x7FFF, 700, 0});
            font.insert(font.end(), {0, 0, 0, 0, 11, 0});
            const char name[] = "Courier New";
            font.insert(font.end(), name, name + 11);
            Emit(out, Rec(xls::sid::kFont, font));
            Bytes xf = Le16({6, 0, 0x0001});
            xf.insert(xf.end(), {0x20, 0, 0, 0x02});
            xf.resize(xf.size() + 8, 0);
            Append16(xf, 0x20C0);
            Emit(out, Rec(xls::sid::kXf, xf));
        }
        Emit(out, r);
    }
    for (const FixtureSheet &s : sheets) {
        Bytes d;
        Append32(d, 0);
        d.insert(d.end(), {0, 0, static_cast<uint8_t>(s.name.size()), 0});
        const QByteArray name = s.name.toLatin1();
        d.insert(d.end(), name.begin(), name.end());
        // The sheet's offset field sits 4 bytes in, past the record header. It is written as 0
        // here and patched once the sheet's position is known.
        offsetFields.push_back(out.size() + 4);
        Emit(out, Rec(xls::sid::kBoundSheet, d));
    }
    Bytes sst;
    // Both counts are the number of strings.
    Append32(sst, static_cast<uint32_t>(strings.size()));
    Append32(sst, static_cast<uint32_t>(strings.size()));
    for (const QString &text : strings) {
        // Each string is written as a 16-bit character count, a 0 flag byte, then its Latin-1
        // bytes.
        Append16(sst, static_cast<uint16_t>(text.size()));
        sst.push_back(0);
        const QByteArray latin = text.toLatin1();
        sst.insert(sst.end(), latin.begin(), latin.end());
    }
    Emit(out, Rec(xls::sid::kSst, sst));
    // The globals close with the base's first EOF.
    Emit(out, base[firstEof]);
    for (size_t n = 0; n < sheets.size(); ++n) {
        // Points the sheet's entry at the start of its part, which is the current stream size.
        xls::Put32(out.data() + offsetFields[n], static_cast<uint32_t>(out.size()));
        // The base's sheet part is copied once per sheet, with the stale Index after its BOF and
        // the sheet's cells right after its Dimensions.
        for (size_t i = firstEof + 1; i < base.size(); ++i) {
            Emit(out, base[i]);
            if (base[i].sid == xls::sid::kBof)
                Emit(out, Rec(xls::sid::kIndex, Bytes(20, 0x55)));  // deliberately stale
            if (base[i].sid == xls::sid::kDimensions) {
                for (const Record &cell : sheets[n].cells)
                    Emit(out, cell);
            }
        }
    }
    return out;
}

QByteArray ToQByteArray(const Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A 512-byte header comes first, then sector n at 512·(n + 1); the workbook lies in 64-byte mini
// sectors inside the container sectors. For a 300-byte stream, miniSectors = (300 + 63) / 64 = 5,
// containerSectors = (320 + 511) / 512 = 1, and the file is 512 · 5 = 2560 bytes.
Bytes MiniStreamFile(const Bytes &stream)
{
    // Sector 0: FAT; 1: directory; 2: mini FAT; 3 on: the mini stream.
    EXPECT_LT(stream.size(), 4096u);
    const uint32_t miniSectors = static_cast<uint32_t>((stream.size() + 63) / 64);
    const uint32_t containerSectors = (miniSectors * 64 + 511) / 512;
    Bytes file(512 * (4 + containerSectors), 0);
    uint8_t *h = file.data();
    const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(h, sig, 8);
    xls::Put16(h + 0x18, 0x3E);
    xls::Put16(h + 0x1A, 3);
    xls::Put16(h + 0x1C, 0xFFFE);
    xls::Put16(h + 0x1E, 9);
    xls::Put16(h + 0x20, 6);
    xls::Put32(h + 0x2C, 1);
    xls::Put32(h + 0x30, 1);
    xls::Put32(h + 0x38, 4096);
    xls::Put32(h + 0x3C, 2);
    xls::Put32(h + 0x40, 1);
    xls::Put32(h + 0x44, 0xFFFFFFFE);
    // Only the first entry of the header's sector list names a sector, sector 0; the rest are
    // filled with 0xFFFFFFFF.
    for (int i = 0; i < 109; ++i)
        xls::Put32(h + 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    auto sector = [&](uint32_t n) { return file.data() + 512 * (n + 1); };
    for (int i = 0; i < 128; ++i)
        xls::Put32(sector(0) + 4 * i, 0xFFFFFFFF);
    xls::Put32(sector(0), 0xFFFFFFFD);
    xls::Put32(sector(0) + 4, 0xFFFFFFFE);
    xls::Put32(sector(0) + 8, 0xFFFFFFFE);
    // The container sectors are chained in sector 0: entry 3 + i points at 4 + i, and the last
    // entry ends the chain, so a single container sector ends it at once.
    for (uint32_t i = 0; i < containerSectors; ++i)
        xls::Put32(sector(0) + 4 * (3 + i), i + 1 < containerSectors ? 4 + i : 0xFFFFFFFE);
    for (int i = 0; i < 128; ++i)
        xls::Put32(sector(2) + 4 * i, 0xFFFFFFFF);
    // The mini sectors are chained 0, 1, … in order, ending at the last one.
    for (uint32_t i = 0; i < miniSectors; ++i)
        xls::Put32(sector(2) + 4 * i, i + 1 < miniSectors ? i + 1 : 0xFFFFFFFE);
    std::memcpy(sector(3), stream.data(), stream.size());
    // Writes one 128-byte directory entry whose name length counts bytes including the terminator;
    // "Workbook", for example, gives 2 · (8 + 1) = 18.
    auto entry = [&](int index, const char16_t *name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
        uint8_t *e = sector(1) + 128 * index;
        int n = 0;
        for (; name[n]; ++n)
            xls::Put16(e + 2 * n, name[n]);
        xls::Put16(e + 0x40, static_cast<uint16_t>(2 * (n + 1)));
        e[0x42] = type;
        xls::Put32(e + 0x44, 0xFFFFFFFF);
        xls::Put32(e + 0x48, 0xFFFFFFFF);
        xls::Put32(e + 0x4C, child);
        xls::Put32(e + 0x74, start);
        xls::Put32(e + 0x78, size);
    };
    // The root entry starts in sector 3 with a size of whole mini sectors, while Workbook starts
    // at mini sector 0 with the exact stream size. The other two of the sector's four entries stay
    // empty.
    entry(0, u"Root Entry", 5, 1, 3, miniSectors * 64);
    entry(1, u"Workbook", 2, 0xFFFFFFFF, 0, static_cast<uint32_t>(stream.size()));
    for (int i = 2; i < 4; ++i)
        entry(i, u"", 0, 0xFFFFFFFF, 0, 0);
    return file;
}

QString TemplatePath()
{
    // QUARVEX_BIN_DIR, which the test main fills in when it is unset, takes precedence; otherwise
    // the bin folder beside the executable's folder is used.
    QString bin = qEnvironmentVariable("QUARVEX_BIN_DIR");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return QDir(bin).filePath(QStringLiteral("f000.dll"));
}

// Output is appended to *output, never replaced. The result is -1 when the program did not start,
// ran past timeoutMs (it is then killed and given 5 s to end) or did not exit normally; otherwise
// it is the exit code.
int RunProgram(const QString &program, const QStringList &args, int timeoutMs, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        output->append(QStringLiteral("%1 could not be started").arg(program));
        return -1;
    }
    const bool finished = process.waitForFinished(timeoutMs);
    output->append(QString::fromUtf8(process.readAll()));
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
        output->append(QStringLiteral("\n%1 timed out").arg(program));
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Cells the reader reported as empty were never stored, so they come back as nullopt, the same as
// a sheet index out of range.
std::optional<XlrdCell> XlrdBook::Cell(int sheet, int row, int col) const
{
    if (sheet < 0 || static_cast<size_t>(sheet) >= cells.size())
        return std::nullopt;
    auto it = cells[sheet].find({row, col});
    if (it == cells[sheet].end())
        return std::nullopt;
    return it->second;
}

std::optional<XlrdBook> ReadWithXlrd(const QString &path)
{
    // Debian installs xlrd for its own python3, whatever else is on PATH.
    static const char script[] = R"(
import sys, json, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {"sheets": [], "xf_font": [x.font_index for x in b.xf_list],
       "fonts": [{"name": f.name, "weight": f.weight, "height": f.height} for f in b.font_list]}
for s in b.sheets():
    cells = []
    for r in range(s.nrows):
        for c in range(s.row_len(r)):
            t = s.cell_type(r, c)
            if t != xlrd.XL_CELL_EMPTY:
                cells.append([r, c, t, str(s.cell_value(r, c)), s.cell_xf_index(r, c)])
    out["sheets"].append({"name": s.name, "cells": cells,
                          "widths": {str(k): v.width for k, v in s.colinfo_map.items()}})
sys.stdout.write(json.dumps(out))
)";
    QString output;
    QProcess process;
    // The script is passed with -c and the workbook path as its first argument. stderr stays
    // separate, so only the JSON on stdout is parsed.
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    const bool ok = process.waitForStarted(10000) && process.waitForFinished(120000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // ADD_FAILURE marks the test failed but lets it go on; the caller gets nullopt.
    if (!ok) {
        ADD_FAILURE() << "xlrd (python3-xlrd, installed by tools/setup.sh) could not read " << path.toStdString()
                      << ": " << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    const QJsonObject json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    XlrdBook book;
    for (const QJsonValue &s : json["sheets"].toArray()) {
        const QJsonObject sheet = s.toObject();
        book.sheetNames << sheet["name"].toString();
        std::map<std::pair<int, int>, XlrdCell> cells;
        for (const QJsonValue &c : sheet["cells"].toArray()) {
            const QJsonArray a = c.toArray();
            // Each cell arrives as a JSON array of [row, col, type, value text, xf index].
            cells[{a[0].toInt(), a[1].toInt()}] = XlrdCell{a[2].toInt(), a[3].toString(), a[4].toInt()};
        }
        book.cells.push_back(std::move(cells));
        std::map<int, int> widths;
        const QJsonObject w = sheet["widths"].toObject();
        for (auto it = w.begin(); it != w.end(); ++it)
            widths[it.key().toInt()] = it.value().toInt();
        book.columnWidths.push_back(std::move(widths));
    }
    for (const QJsonValue &v : json["xf_font"].toArray())
        book.xfFont.push_back(v.toInt());
    for (const QJsonValue &v : json["fonts"].toArray())
        book.fonts.push_back(v.toObject());
    return book;
}

}  // namespace xlstest
