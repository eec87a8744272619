#pragma once

#include "platform/xls/BiffBytes.h"

#include <QString>

namespace xls {

// A JPEG picture added to a book. bstoreIndex is its 1-based entry in the
// book's picture store once a sheet shows it (0 before).
struct Picture {
    Bytes jpeg;
    int widthPx = 0;
    int heightPx = 0;
    uint32_t bstoreIndex = 0;
};

// Where a picture sits: its top-left and bottom-right cells with offsets in
// 1/1024 of the column's width and 1/256 of the row's height.
struct ClientAnchor {
    uint16_t col1 = 0, dx1 = 0, row1 = 0, dy1 = 0;
    uint16_t col2 = 0, dx2 = 0, row2 = 0, dy2 = 0;
};

// Adds a picture shape to a worksheet: the book-wide drawing group in the
// globals (MSODRAWINGGROUP, with the picture store) and the sheet's own
// drawing (MSODRAWING records, then an OBJ record) are created or extended,
// keeping drawing ids, shape ids and counters consistent. sheetAfter holds the
// sheet's records that follow its cell table; sstAt is the position in the
// globals before which a new drawing group goes. Fails with an error text
// for drawing layouts this code does not edit.
bool InsertPicture(std::vector<Record> &globals, size_t sstAt, std::vector<Record> &sheetAfter,
                   Picture &picture, const ClientAnchor &anchor, QString *error);

}  // namespace xls
