/*
 * Loads a BIFF8 workbook stream as records, lets callers put text cells and pictures on its
 * worksheets, and writes the stream back. Parse cuts the stream into top-level BOF..EOF substreams
 * and splits each worksheet around its cell table. ParseGlobals then matches BOUNDSHEET offsets to
 * substreams and moves the shared strings into strings_, leaving one placeholder SST record in
 * globals_. WriteText and PlacePicture edit the split parts. Serialize rebuilds the SST and EXTSST
 * at the placeholder, writes the substreams in stream order and patches each BOUNDSHEET offset
 * with the new position of its sheet's BOF.
 */
#include "platform/xls/BiffWorkbook.h"

#include <algorithm>
#include <cmath>

namespace xls {

namespace {

// The BOF version field of BIFF8, and the BOF substream types of the workbook globals and of a
// worksheet.
constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kGlobalsType = 0x0005;
constexpr uint16_t kWorksheetType = 0x0010;
// Highest column and row index of a BIFF8 sheet, which has 256 columns and 65536 rows.
constexpr int kMaxColumn = 255;
constexpr int kMaxRow = 65535;
// Bounds the BOF depth, so a stream of ever deeper BOFs stops with an error.
constexpr int kMaxNesting = 16;

// Records that belong to a worksheet's cell table: ROW, DBCELL, cell records and the records that
// follow a formula.
bool IsCellTableRecord(uint16_t s)
{
    return s == sid::kRow || s == sid::kDbCell || CellTable::IsCellRecord(s) || CellTable::IsFollowRecord(s);
}

// Records that come after a sheet's drawing objects.
bool IsAfterObjects(uint16_t s)
{
    // Used only when a sheet has no cell records, to place the empty table before the first of
    // these.
    return s == sid::kNote || s == sid::kSxView || s == sid::kDcon || s == sid::kWindow2 || s == sid::kHfPicture ||
           s == sid::kEof;
}

// The 4-byte header, record id then payload length, goes before the payload; the length is taken
// as 16 bits.
void AppendRecord(Bytes &out, const Record &r)
{
    Append16(out, r.sid);
    Append16(out, static_cast<uint16_t>(r.data.size()));
    AppendBytes(out, r.data);
}

}  // namespace

bool BiffWorkbook::Parse(const Bytes &stream, QString *error)
{
    // Split the stream into substreams by BOF/EOF nesting; embedded charts
    // nest a whole BOF..EOF inside a worksheet.
    std::vector<std::vector<Record>> parts;
    // depth counts open BOFs; at depth 0, a record other than BOF ends the scan.
    int depth = 0;
    size_t pos = 0;
    while (pos + 4 <= stream.size()) {
        const uint16_t s = Get16(stream.data() + pos);
        const size_t len = Get16(stream.data() + pos + 2);
        if (depth == 0 && s != sid::kBof)
            break;  // zero padding or bytes after the last sheet
        // pos + 4 <= size holds here, so the subtraction cannot wrap.
        if (len > stream.size() - pos - 4) {
            *error = QStringLiteral("Workbook stream is truncated");
            return false;
        }
        // Each top-level BOF opens a new part; records of nested substreams stay in the part of
        // the sheet that holds them.
        if (depth == 0)
            parts.emplace_back();
        // streamOffset keeps the record's position, so ParseGlobals can match BOUNDSHEET offsets
        // to parts.
        parts.back().push_back(Record{s, Bytes(stream.begin() + pos + 4, stream.begin() + pos + 4 + len),
                                      static_cast<int64_t>(pos)});
        pos += 4 + len;
        if (s == sid::kBof && ++depth > kMaxNesting) {
            *error = QStringLiteral("Workbook stream nests too deeply");
            return false;
        }
        if (s == sid::kEof)
            --depth;
    }
    // A scan that ends with depth above zero ran out of bytes inside a substream.
    if (parts.empty() || depth != 0) {
        *error = parts.empty() ? QStringLiteral("Not an Excel 97-2003 workbook")
                               : QStringLiteral("Workbook stream is truncated");
        return false;
    }
    // The BOF payload holds the version at 0 and the substream type at 2; the first substream must
    // be the BIFF8 globals.
    const Bytes &bof = parts[0][0].data;
    if (bof.size() < 4 || Get16(bof.data()) != kBiff8 || Get16(bof.data() + 2) != kGlobalsType) {
        *error = QStringLiteral("Not an Excel 97-2003 (BIFF8) workbook");
        return false;
    }
    globals_ = std::move(parts[0]);
    subs_.clear();
    subOffsets_.clear();
    // Parts after the globals become substreams in stream order; subOffsets_[k] holds the BOF
    // offset of subs_[k].
    for (size_t i = 1; i < parts.size(); ++i) {
        Substream sub;
        const Bytes &b = parts[i][0].data;
        subOffsets_.push_back(parts[i][0].streamOffset);
        // Only BIFF8 worksheets are split; any other substream, such as a chart, keeps all its
        // records in before.
        sub.worksheet = b.size() >= 4 && Get16(b.data()) == kBiff8 && Get16(b.data() + 2) == kWorksheetType;
        if (sub.worksheet) {
            if (!SplitWorksheet(std::move(parts[i]), &sub, error))
                return false;
        } else {
            sub.before = std::move(parts[i]);
        }
        subs_.push_back(std::move(sub));
    }
    // ParseGlobals runs only after subOffsets_ is filled, since BOUNDSHEET matching needs it.
    return ParseGlobals(error);
}

bool BiffWorkbook::ParseGlobals(QString *error)
{
    std::vector<Record> kept;
    std::vector<const Bytes *> sstParts;
    bool sawSst = false;
    // Records are moved into kept one by one; the SST and its CONTINUE records are skipped
    // instead, so the pointers in sstParts still reach live data in globals_ until the final
    // assignment.
    for (size_t i = 0; i < globals_.size(); ++i) {
        Record &r = globals_[i];
        switch (r.sid) {
        case sid::kFilePass:
            *error = QStringLiteral("Encrypted workbooks are not supported");
            return false;
        case sid::kXf:
            // One entry per XF record, short ones included, so indices into cellXf_ stay equal to
            // XF indices.
            cellXf_.push_back(r.data.size() >= 6 && !(Get16(r.data.data() + 4) & 0x0004));  // 4: fStyle
            break;
        case sid::kBoundSheet: {
            // A short record gets -1, which matches no substream offset.
            const int64_t at = r.data.size() >= 8 ? Get32(r.data.data()) : -1;  // 0: offset of the sheet's BOF
            auto it = std::find(subOffsets_.begin(), subOffsets_.end(), at);
            if (it == subOffsets_.end()) {
                *error = QStringLiteral("A sheet of the workbook cannot be found");
                return false;
            }
            // BOUNDSHEET records are met in the same order here and in Serialize, so the n-th one
            // maps through sheetOrder_[n].
            sheetOrder_.push_back(static_cast<size_t>(it - subOffsets_.begin()));
            break;
        }
        case sid::kSst:
            if (sawSst) {
                *error = QStringLiteral("Workbook has two string tables");
                return false;
            }
            sawSst = true;
            sstParts.push_back(&r.data);
            for (; i + 1 < globals_.size() && globals_[i + 1].sid == sid::kContinue; ++i)
                sstParts.push_back(&globals_[i + 1].data);
            // The placeholder marks where Serialize writes the rebuilt SST and EXTSST.
            kept.push_back(Record{sid::kSst, {}, -1});
            continue;
        // EXTSST is dropped; Serialize writes a new one from the rebuilt SST.
        case sid::kExtSst:
            continue;
        default:
            break;
        }
        kept.push_back(std::move(r));
    }
    // Must run before globals_ is replaced, as sstParts points into it.
    if (sawSst && !strings_.Parse(sstParts, error))
        return false;
    // Without an SST, the placeholder goes before the last record, the globals' EOF, so Serialize
    // writes an SST there from strings_.
    if (!sawSst)
        kept.insert(kept.end() - 1, Record{sid::kSst, {}, -1});
    globals_ = std::move(kept);
    if (sheetOrder_.empty()) {
        *error = QStringLiteral("Workbook has no sheet");
        return false;
    }
    return true;
}

bool BiffWorkbook::SplitWorksheet(std::vector<Record> records, Substream *out, QString *error)
{
    // Depth of each record: 1 for the sheet's own records.
    std::vector<int> depth(records.size());
    // d rises at a BOF before its depth is stored and falls after an EOF, so the sheet's own BOF
    // and EOF get 1 and records of an embedded chart get 2 or more.
    int d = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].sid == sid::kBof)
            ++d;
        depth[i] = d;
        if (records[i].sid == sid::kEof)
            --d;
    }
    auto top = [&](size_t i, auto pred) { return depth[i] == 1 && pred(records[i].sid); };
    // start is the first depth-1 cell table record after the BOF; records.size() means none has
    // been found yet.
    size_t start = records.size();
    for (size_t i = 1; i < records.size() && start == records.size(); ++i) {
        if (top(i, IsCellTableRecord))
            start = i;
    }
    // The fallback stops at the first DIMENSIONS, drawing, object or later record; the sheet's own
    // EOF is one of these, so start is found.
    if (start == records.size()) {
        // No cells: the table would begin after DIMENSIONS, or before the drawing.
        for (size_t i = 1; i < records.size() && start == records.size(); ++i) {
            if (top(i, [](uint16_t s) { return s == sid::kDimensions; }))
                start = i + 1;
            else if (top(i, [](uint16_t s) { return s == sid::kMsoDrawing || s == sid::kObj || IsAfterObjects(s); }))
                start = i;
        }
    }
    // end runs over the unbroken run of cell table records that begins at start.
    size_t end = start;
    while (end < records.size() && top(end, IsCellTableRecord))
        ++end;
    // Depth-1 cell table records after a gap would be lost by the split, so the sheet is refused.
    for (size_t i = end; i < records.size(); ++i) {
        if (top(i, IsCellTableRecord)) {
            *error = QStringLiteral("Worksheet cell table is scattered");
            return false;
        }
    }
    // CellTable gets a copy of the table's records; the others are moved into before and after.
    if (!out->cells.Parse(std::vector<Record>(records.begin() + start, records.begin() + end), error))
        return false;
    // INDEX holds absolute offsets that any edit makes stale: it is dropped.
    for (size_t i = 0; i < start; ++i) {
        if (!(depth[i] == 1 && records[i].sid == sid::kIndex))
            out->before.push_back(std::move(records[i]));
    }
    out->after.assign(std::make_move_iterator(records.begin() + end), std::make_move_iterator(records.end()));
    return true;
}

Bytes BiffWorkbook::Serialize() const
{
    Bytes out;
    std::vector<std::pair<size_t, size_t>> sheetOffsetFields;  // position in out, index in subs_
    size_t nextSheet = 0;
    for (const Record &r : globals_) {
        // at is where the first SST record starts; WriteExtSst gets it along with the records and
        // their starts.
        if (r.sid == sid::kSst) {
            std::vector<SharedStrings::Start> starts;
            const std::vector<Record> sst = strings_.Write(&starts);
            const size_t at = out.size();
            for (const Record &s : sst)
                AppendRecord(out, s);
            AppendRecord(out, strings_.WriteExtSst(sst, starts, at));
            continue;
        }
        // out.size() + 4 skips the record header to the payload, whose first 4 bytes are the
        // sheet's BOF offset; it is filled once the substreams are placed.
        if (r.sid == sid::kBoundSheet)
            sheetOffsetFields.emplace_back(out.size() + 4, sheetOrder_[nextSheet++]);
        AppendRecord(out, r);
    }
    std::vector<size_t> offsets;
    // Substreams go out in their loaded order, each as before, cell table, after.
    for (const Substream &s : subs_) {
        offsets.push_back(out.size());
        for (const Record &r : s.before)
            AppendRecord(out, r);
        for (const Record &r : s.cells.Emit())
            AppendRecord(out, r);
        for (const Record &r : s.after)
            AppendRecord(out, r);
    }
    for (const auto &[field, sub] : sheetOffsetFields)
        Put32(out.data() + field, static_cast<uint32_t>(offsets[sub]));
    return out;
}

bool BiffWorkbook::IsWorksheet(int sheet) const
{
    // sheet is a BOUNDSHEET position, mapped through sheetOrder_ to its substream.
    return sheet >= 0 && sheet < SheetCount() && subs_[sheetOrder_[sheet]].worksheet;
}

const Record *BiffWorkbook::FindTop(const std::vector<Record> &records, uint16_t s) const
{
    // Returns the first record with the id in the list given, or null.
    auto it = std::find_if(records.begin(), records.end(), [s](const Record &r) { return r.sid == s; });
    return it == records.end() ? nullptr : &*it;
}

// Chooses the XF for a new cell: the row's own format, else the first COLINFO covering the column
// that has a cell XF, else XF 15, else the first cell XF, else 0; style XFs are passed over at
// each step.
uint16_t BiffWorkbook::CellXf(const Substream &s, uint16_t row, uint16_t col) const
{
    if (auto info = s.cells.Row(row); info && info->xf && IsCellXf(*info->xf))
        return *info->xf;
    for (const Record &r : s.before) {
        if (r.sid == sid::kColInfo && r.data.size() >= 10 && Get16(r.data.data()) <= col &&
            col <= Get16(r.data.data() + 2) && IsCellXf(Get16(r.data.data() + 6)))  // 0/2: columns, 6: XF
            return Get16(r.data.data() + 6);
    }
    if (IsCellXf(15))
        return 15;
    auto first = std::find(cellXf_.begin(), cellXf_.end(), true);
    return first == cellXf_.end() ? 0 : static_cast<uint16_t>(first - cellXf_.begin());
}

// Widens the first DIMENSIONS record in before to take in the cell, with last row and column
// stored one past the end. An empty range becomes the cell alone: a write at row 5, column 2 gives
// rows [5,6), columns [2,3). Rows [1,10) and a write at row 20 give [1,21). Without a DIMENSIONS
// record nothing changes.
void BiffWorkbook::GrowDimensions(Substream &s, uint16_t row, uint16_t col) const
{
    for (Record &r : s.before) {
        if (r.sid != sid::kDimensions || r.data.size() < 12)
            continue;
        uint8_t *d = r.data.data();
        const uint32_t firstRow = Get32(d), lastRow = Get32(d + 4);       // 0, 4: rows [first, last + 1)
        const uint16_t firstCol = Get16(d + 8), lastCol = Get16(d + 10);  // 8, 10: columns [first, last + 1)
        const bool empty = lastRow <= firstRow || lastCol <= firstCol;
        Put32(d, empty ? row : std::min<uint32_t>(firstRow, row));
        Put32(d + 4, empty ? row + 1u : std::max<uint32_t>(lastRow, row + 1u));
        Put16(d + 8, empty ? col : std::min(firstCol, col));
        Put16(d + 10, empty ? static_cast<uint16_t>(col + 1) : std::max(lastCol, static_cast<uint16_t>(col + 1)));
        return;
    }
}

bool BiffWorkbook::WriteText(int sheet, int row, int col, const QString &text, QString *error)
{
    if (!IsWorksheet(sheet)) {
        *error = QStringLiteral("No such worksheet");
        return false;
    }
    if (row < 0 || row > kMaxRow || col < 0 || col > kMaxColumn) {
        *error = QStringLiteral("Cell lies outside the sheet");
        return false;
    }
    if (text.size() > 32767) {
        *error = QStringLiteral("Text is longer than a cell holds");
        return false;
    }
    Substream &s = subs_[sheetOrder_[sheet]];
    const auto r = static_cast<uint16_t>(row), c = static_cast<uint16_t>(col);
    // Remove refuses the anchor of a shared or array formula, and then the sheet is left
    // unchanged.
    CellTable::Removed removed;
    if (!s.cells.Remove(r, c, &removed, error))
        return false;
    // references falls by one for the LABELSST cell taken out and rises by one for the new cell;
    // the guard keeps it from going below zero.
    if (removed.sharedString && strings_.references > 0)
        --strings_.references;
    Record cell{sid::kLabelSst, {}, -1};
    Append16(cell.data, r);
    Append16(cell.data, c);
    // LABELSST payload: row, column, XF, then the 32-bit string index; an overwritten cell keeps
    // its own XF.
    Append16(cell.data, removed.found ? removed.xf : CellXf(s, r, c));
    Append32(cell.data, strings_.Intern(text));
    ++strings_.references;
    s.cells.Insert(std::move(cell));
    // A ROW record is added or widened only where the sheet already has ROW records.
    if (s.cells.HasRowRecords())
        s.cells.CoverColumn(r, c, DefaultRowTwips(s));
    GrowDimensions(s, r, c);
    return true;
}

int BiffWorkbook::ColumnWidthPx(const Substream &s, uint16_t col) const
{
    // Widths are in 1/256 of the width of the digit "0" of the default font,
    // which is 7 pixels for the usual 10-point fonts.
    for (const Record &r : s.before) {
        if (r.sid == sid::kColInfo && r.data.size() >= 10 && Get16(r.data.data()) <= col &&
            col <= Get16(r.data.data() + 2)) {
            if (Get16(r.data.data() + 8) & 0x0001)  // 8: flags, hidden
                return 0;
            // Example: a width of 2560 is 10 characters, 70 pixels. A hidden COLINFO gives 0
            // whatever its width.
            return static_cast<int>(std::lround(Get16(r.data.data() + 4) * 7.0 / 256.0));  // 4: width
        }
    }
    if (const Record *r = FindTop(s.before, sid::kStandardWidth); r && r->data.size() >= 2)
        return static_cast<int>(std::lround(Get16(r->data.data()) * 7.0 / 256.0));
    int chars = 8;
    if (const Record *r = FindTop(s.before, sid::kDefColWidth); r && r->data.size() >= 2)
        chars = Get16(r->data.data());
    // Example: the default of 8 characters gives 56 + 5 = 61, rounded up to 64 pixels.
    return (chars * 7 + 5 + 7) / 8 * 8;  // padding, then whole multiples of 8 pixels
}

uint16_t BiffWorkbook::DefaultRowTwips(const Substream &s) const
{
    if (const Record *r = FindTop(s.before, sid::kDefaultRowHeight); r && r->data.size() >= 4)
        return Get16(r->data.data() + 2) & 0x7FFF;  // 2: height in twips
    // Without DEFAULTROWHEIGHT, 255 twips, which is 17 pixels at 15 twips a pixel.
    return 255;
}

int BiffWorkbook::RowHeightPx(const Substream &s, uint16_t row) const
{
    // A ROW record decides alone; the default-hidden flag counts only for rows without one.
    if (auto info = s.cells.Row(row))
        return info->hidden ? 0 : static_cast<int>(std::lround(info->heightTwips / 15.0));
    if (const Record *r = FindTop(s.before, sid::kDefaultRowHeight); r && r->data.size() >= 4 &&
                                                                    (Get16(r->data.data()) & 0x0002))
        return 0;  // rows hidden by default
    return static_cast<int>(std::lround(DefaultRowTwips(s) / 15.0));
}

bool BiffWorkbook::PlacePicture(int sheet, int row, int col, Picture &picture, QString *error)
{
    if (!IsWorksheet(sheet)) {
        *error = QStringLiteral("No such worksheet");
        return false;
    }
    if (row < 0 || row > kMaxRow || col < 0 || col > kMaxColumn) {
        *error = QStringLiteral("Cell lies outside the sheet");
        return false;
    }
    Substream &s = subs_[sheetOrder_[sheet]];
    ClientAnchor a;
    a.col1 = static_cast<uint16_t>(col);
    a.row1 = static_cast<uint16_t>(row);
    // Walk right (down) from the corner cell, taking whole columns (rows)
    // while the picture is at least as wide (high) as them.
    int rest = picture.widthPx;
    int c = col;
    // Zero-width columns are always taken whole. The walk stops at the last column even if width
    // remains, and dx2 is then clamped to 1023.
    for (; c < kMaxColumn && rest >= ColumnWidthPx(s, static_cast<uint16_t>(c)); ++c)
        rest -= ColumnWidthPx(s, static_cast<uint16_t>(c));
    const int width = ColumnWidthPx(s, static_cast<uint16_t>(c));
    a.col2 = static_cast<uint16_t>(c);
    a.dx2 = static_cast<uint16_t>(width > 0 ? std::min(1023, rest * 1024 / width) : 0);
    rest = picture.heightPx;
    int r = row;
    // Rows work the same in 1/256 of the row's height: 40 pixels over 17-pixel rows leave 6 in the
    // third row, so dy2 = 6 * 256 / 17 = 90.
    for (; r < kMaxRow && rest >= RowHeightPx(s, static_cast<uint16_t>(r)); ++r)
        rest -= RowHeightPx(s, static_cast<uint16_t>(r));
    const int height = RowHeightPx(s, static_cast<uint16_t>(r));
    a.row2 = static_cast<uint16_t>(r);
    a.dy2 = static_cast<uint16_t>(height > 0 ? std::min(255, rest * 256 / height) : 0);
    // After a successful Parse, globals_ holds one SST placeholder; InsertPicture gets its index
    // together with the sheet's after records.
    const size_t sstAt = static_cast<size_t>(
        std::find_if(globals_.begin(), globals_.end(), [](const Record &x) { return x.sid == sid::kSst; }) -
        globals_.begin());
    return InsertPicture(globals_, sstAt, s.after, picture, a, error);
}

}  // namespace xls
