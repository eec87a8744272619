#pragma once

#include "platform/xls/BiffBytes.h"

#include <QString>

#include <map>
#include <optional>

namespace xls {

// The cell table of one worksheet: ROW records and cell records (with the
// STRING, SHRFMLA, ARRAY and TABLE records that belong to a formula), kept
// sorted by row and column. It is written back in blocks of 32 rows, ROW
// records first, as the file format lays it out; DBCELL records are dropped
// because their offsets go stale with any edit.
class CellTable {
public:
    // Takes the records of the cell table as they stand in the sheet.
    bool Parse(const std::vector<Record> &records, QString *error);
    std::vector<Record> Emit() const;

    // What stood at a place before Remove took it away.
    struct Removed {
        bool found = false;
        uint16_t xf = 0;
        bool sharedString = false;  // a LABELSST cell
    };
    // Removes the cell at (row, col); a MULRK or MULBLANK run covering it is
    // split. Fails for the anchor cell of a shared or array formula.
    bool Remove(uint16_t row, uint16_t col, Removed *removed, QString *error);
    void Insert(Record cell);

    // The ROW record's facts for a row, when it has one.
    struct RowInfo {
        uint16_t heightTwips = 0;
        bool hidden = false;
        std::optional<uint16_t> xf;  // the row's own format, when set
    };
    std::optional<RowInfo> Row(uint16_t row) const;
    bool HasRowRecords() const { return !rows_.empty(); }
    // Widens the row's column range to cover col; adds a ROW record of the
    // given height when the row has none.
    void CoverColumn(uint16_t row, uint16_t col, uint16_t defaultHeightTwips);

    static bool IsCellRecord(uint16_t sid);
    static bool IsFollowRecord(uint16_t sid);

private:
    struct Unit {
        uint16_t row = 0;
        uint16_t first = 0;
        uint16_t last = 0;
        std::vector<Record> records;
    };
    std::map<uint16_t, Record> rows_;
    std::vector<Unit> cells_;
};

}  // namespace xls
