/*
 * Holds one worksheet's cell table for editing: ROW records by row number, and units, each a cell
 * record or a MULRK/MULBLANK run plus the records that follow it, kept sorted by row, then first
 * column. Parse builds both from the records SplitWorksheet cuts out and drops DBCELL. Remove
 * takes out one cell, splitting a run around it, and Insert puts a single cell back in order. Row
 * and CoverColumn read and widen ROW records, and Emit writes everything back in blocks of rows.
 */
#include "platform/xls/CellTable.h"

#include <algorithm>

namespace xls {

namespace {

// Emit groups rows 0-31, 32-63 and so on.
constexpr uint16_t kBlockRows = 32;

// Smallest payload read safely per record: row, column and XF take 6 bytes, so a NUMBER with its
// 8-byte value needs 14. MULRK and MULBLANK take the default and are checked further in Parse.
size_t MinimumLength(uint16_t s)
{
    switch (s) {
    case sid::kLabelSst: return 10;
    case sid::kNumber: return 14;
    case sid::kRk: return 10;
    case sid::kBoolErr: return 8;
    case sid::kFormula: return 20;
    case sid::kLabel: return 9;
    default: return 6;
    }
}

// A single cell record for one cell of a MULRK (RK) or MULBLANK (BLANK) run.
Record SingleFromRun(const Record &run, uint16_t row, uint16_t first, uint16_t col)
{
    // A MULRK entry is 6 bytes, XF then RK value; a MULBLANK entry is the 2-byte XF. The entry
    // after row and column makes an RK or BLANK record. Example: a MULRK from column 2 read at
    // column 4 gives the bytes at 4 + 6 * 2 = 16.
    Record r{run.sid == sid::kMulRk ? sid::kRk : sid::kBlank, {}, -1};
    Append16(r.data, row);
    Append16(r.data, col);
    const size_t unit = run.sid == sid::kMulRk ? 6 : 2;
    const auto at = run.data.begin() + 4 + unit * (col - first);
    r.data.insert(r.data.end(), at, at + unit);
    return r;
}

// The part of a MULRK/MULBLANK run covering columns from..to.
Record SubRun(const Record &run, uint16_t row, uint16_t first, uint16_t from, uint16_t to)
{
    // A one-column part is written as a single RK or BLANK record.
    if (from == to)
        return SingleFromRun(run, row, first, from);
    Record r{run.sid, {}, -1};
    Append16(r.data, row);
    Append16(r.data, from);
    const size_t unit = run.sid == sid::kMulRk ? 6 : 2;
    // Entries from..to, then the part's last column at the end. Example: columns 2..6 with 4
    // removed give parts 2..3 and 5..6.
    r.data.insert(r.data.end(), run.data.begin() + 4 + unit * (from - first),
                  run.data.begin() + 4 + unit * (to - first + 1));
    Append16(r.data, to);
    return r;
}

}  // namespace

bool CellTable::IsCellRecord(uint16_t s)
{
    switch (s) {
    case sid::kLabelSst: case sid::kLabel: case sid::kNumber: case sid::kRk: case sid::kBlank:
    case sid::kBoolErr: case sid::kRString: case sid::kFormula: case sid::kMulRk: case sid::kMulBlank:
        return true;
    default:
        return false;
    }
}

bool CellTable::IsFollowRecord(uint16_t s)
{
    return s == sid::kString || s == sid::kShrFmla || s == sid::kArray || s == sid::kTable;
}

bool CellTable::Parse(const std::vector<Record> &records, QString *error)
{
    for (const Record &r : records) {
        if (r.sid == sid::kDbCell)
            continue;
        if (r.sid == sid::kRow) {
            if (r.data.size() < 16) {
                *error = QStringLiteral("Damaged row record");
                return false;
            }
            // A second ROW record for the same row replaces the first.
            rows_[Get16(r.data.data())] = r;
            continue;
        }
        // Such a record joins the unit read just before it, the formula it follows in stream
        // order.
        if (IsFollowRecord(r.sid)) {
            if (cells_.empty()) {
                *error = QStringLiteral("Formula result without its formula");
                return false;
            }
            cells_.back().records.push_back(r);
            continue;
        }
        if (r.data.size() < MinimumLength(r.sid)) {
            *error = QStringLiteral("Damaged cell record");
            return false;
        }
        Unit u;
        u.row = Get16(r.data.data());    // 0: row
        u.first = Get16(r.data.data() + 2);  // 2: column
        u.last = u.first;
        if (r.sid == sid::kMulRk || r.sid == sid::kMulBlank) {
            const size_t unit = r.sid == sid::kMulRk ? 6 : 2;
            // Row, first column and last column take 6 bytes; the rest is one entry per column.
            // Example: a MULBLANK over columns 3..5 needs a 6-byte body of three 2-byte entries.
            const size_t body = r.data.size() - 6;
            const uint16_t last = Get16(r.data.data() + r.data.size() - 2);  // end: last column
            if (body == 0 || body % unit != 0 || last < u.first || size_t(last - u.first + 1) != body / unit) {
                *error = QStringLiteral("Damaged multiple-cell record");
                return false;
            }
            u.last = last;
        }
        u.records.push_back(r);
        cells_.push_back(std::move(u));
    }
    // Stable, so units with equal row and first column keep stream order; Insert's binary search
    // and Emit rely on this order.
    std::stable_sort(cells_.begin(), cells_.end(), [](const Unit &a, const Unit &b) {
        return a.row != b.row ? a.row < b.row : a.first < b.first;
    });
    return true;
}

bool CellTable::Remove(uint16_t row, uint16_t col, Removed *removed, QString *error)
{
    *removed = Removed{};
    // Finds the unit whose columns take in col; with none, found stays false and the call
    // succeeds.
    auto it = std::find_if(cells_.begin(), cells_.end(),
                           [&](const Unit &u) { return u.row == row && u.first <= col && col <= u.last; });
    if (it == cells_.end())
        return true;
    const Record &cell = it->records.front();
    // A formula can be replaced only when at most a STRING result follows it; the STRING goes with
    // it.
    for (size_t i = 1; i < it->records.size(); ++i) {
        if (it->records[i].sid != sid::kString) {
            *error = QStringLiteral("Cannot overwrite the anchor cell of a shared or array formula");
            return false;
        }
    }
    removed->found = true;
    removed->sharedString = cell.sid == sid::kLabelSst;
    if (cell.sid == sid::kMulRk || cell.sid == sid::kMulBlank) {
        const size_t unit = cell.sid == sid::kMulRk ? 6 : 2;
        // Each entry begins with its XF.
        removed->xf = Get16(cell.data.data() + 4 + unit * (col - it->first));
        // The run is copied because erase destroys the unit that cell refers to.
        const Record run = cell;
        const uint16_t first = it->first, last = it->last;
        it = cells_.erase(it);
        // The right part goes in first and the left before it, so the order by first column holds.
        // Example: run 2..6 with col 4 leaves 2..3 and 5..6; col 2 leaves only 3..6.
        if (col < last)
            it = cells_.insert(it, Unit{row, uint16_t(col + 1), last, {SubRun(run, row, first, col + 1, last)}});
        if (col > first)
            cells_.insert(it, Unit{row, first, uint16_t(col - 1), {SubRun(run, row, first, first, col - 1)}});
        return true;
    }
    removed->xf = Get16(cell.data.data() + 4);  // 4: XF index
    cells_.erase(it);
    return true;
}

void CellTable::Insert(Record cell)
{
    Unit u;
    u.row = Get16(cell.data.data());
    u.first = u.last = Get16(cell.data.data() + 2);
    u.records.push_back(std::move(cell));
    // Keeps cells_ sorted; WriteText removes any cell at the position first, so no unit with the
    // same key remains.
    auto at = std::lower_bound(cells_.begin(), cells_.end(), u, [](const Unit &a, const Unit &b) {
        return a.row != b.row ? a.row < b.row : a.first < b.first;
    });
    cells_.insert(at, std::move(u));
}

std::optional<CellTable::RowInfo> CellTable::Row(uint16_t row) const
{
    auto it = rows_.find(row);
    if (it == rows_.end())
        return std::nullopt;
    const uint8_t *d = it->second.data.data();
    RowInfo info;
    info.heightTwips = Get16(d + 6) & 0x7FFF;  // 6: height in twips
    const uint32_t flags = Get32(d + 12);      // 12: flags
    info.hidden = flags & 0x20;
    if (flags & 0x80)                          // fGhostDirty: the row has its own format
        info.xf = static_cast<uint16_t>((flags >> 16) & 0x0FFF);
    return info;
}

void CellTable::CoverColumn(uint16_t row, uint16_t col, uint16_t defaultHeightTwips)
{
    auto it = rows_.find(row);
    if (it == rows_.end()) {
        // A new ROW record covers just this column: first column, last column + 1, the given
        // height, 4 zero bytes, then the flags.
        Record r{sid::kRow, {}, -1};
        Append16(r.data, row);
        Append16(r.data, col);
        Append16(r.data, static_cast<uint16_t>(col + 1));
        Append16(r.data, defaultHeightTwips);
        Append32(r.data, 0);
        Append32(r.data, 0x000F0100);  // reserved bit set, XF 15 (unused without fGhostDirty)
        rows_[row] = r;
        return;
    }
    uint8_t *d = it->second.data.data();
    // An existing row only has its column range widened; its height and flags stay.
    Put16(d + 2, std::min<uint16_t>(Get16(d + 2), col));                          // 2: first column
    Put16(d + 4, std::max<uint16_t>(Get16(d + 4), static_cast<uint16_t>(col + 1)));  // 4: last column + 1
}

std::vector<Record> CellTable::Emit() const
{
    std::vector<Record> out;
    auto cell = cells_.begin();
    auto row = rows_.begin();
    // Each pass starts at the lowest row still waiting, ROW or cell, and writes that row's 32-row
    // block: ROW records below blockEnd, then cells below it. Example: next row 70 gives blockEnd
    // 96. Blocks with nothing in them are never visited, and no DBCELL is written.
    while (cell != cells_.end() || row != rows_.end()) {
        // An exhausted list counts as row 0xFFFF; 0xFFFF / 32 + 1 = 2048 gives blockEnd 65536, so
        // row 65535 is still written.
        const uint16_t nextRow = std::min<uint32_t>(cell != cells_.end() ? cell->row : 0xFFFF,
                                                    row != rows_.end() ? row->first : 0xFFFF);
        const uint32_t blockEnd = (nextRow / kBlockRows + 1) * kBlockRows;
        for (; row != rows_.end() && row->first < blockEnd; ++row)
            out.push_back(row->second);
        for (; cell != cells_.end() && cell->row < blockEnd; ++cell)
            out.insert(out.end(), cell->records.begin(), cell->records.end());
    }
    return out;
}

}  // namespace xls
