#pragma once

#include "platform/xls/BiffBytes.h"
#include "platform/xls/CellTable.h"
#include "platform/xls/SharedStrings.h"
#include "platform/xls/SheetDrawing.h"

#include <QString>

namespace xls {

// A BIFF8 workbook stream held as records: the globals substream, then one
// substream per sheet in stream order. Worksheets are split into the records
// before their cell table, the cell table itself and the records after it.
// Everything the edits do not touch is written back as it was read.
class BiffWorkbook {
public:
    // Parses a workbook stream; false with an error text for anything that
    // is not an unencrypted BIFF8 workbook or is damaged.
    bool Parse(const Bytes &stream, QString *error);
    // The workbook stream, with the sheet offsets in the BOUNDSHEET records
    // and the string table index recomputed.
    Bytes Serialize() const;

    // Sheets in the workbook's order (BOUNDSHEET order).
    int SheetCount() const { return static_cast<int>(sheetOrder_.size()); }
    bool IsWorksheet(int sheet) const;

    // Replaces the cell at (row, col) of a worksheet by a text cell.
    bool WriteText(int sheet, int row, int col, const QString &text, QString *error);
    // Anchors a picture with its top-left corner at (row, col), at its own size.
    bool PlacePicture(int sheet, int row, int col, Picture &picture, QString *error);

private:
    struct Substream {
        bool worksheet = false;
        std::vector<Record> before;  // a worksheet's records up to its cell table; all records otherwise
        CellTable cells;
        std::vector<Record> after;
    };

    bool ParseGlobals(QString *error);
    bool SplitWorksheet(std::vector<Record> records, Substream *out, QString *error);
    uint16_t CellXf(const Substream &s, uint16_t row, uint16_t col) const;
    bool IsCellXf(uint16_t xf) const { return xf < cellXf_.size() && cellXf_[xf]; }
    void GrowDimensions(Substream &s, uint16_t row, uint16_t col) const;
    int ColumnWidthPx(const Substream &s, uint16_t col) const;
    int RowHeightPx(const Substream &s, uint16_t row) const;
    uint16_t DefaultRowTwips(const Substream &s) const;
    const Record *FindTop(const std::vector<Record> &records, uint16_t sid) const;

    std::vector<Record> globals_;  // the SST and EXTSST are replaced by one empty SST record
    SharedStrings strings_;
    std::vector<bool> cellXf_;    // per XF index: usable by cells (not a style XF)
    std::vector<Substream> subs_;
    std::vector<int64_t> subOffsets_;  // where each substream began in the loaded stream
    std::vector<size_t> sheetOrder_;   // BOUNDSHEET order -> index in subs_
};

}  // namespace xls
