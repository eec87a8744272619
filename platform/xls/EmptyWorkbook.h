#pragma once

#include "platform/xls/BiffBytes.h"

namespace xls {

// The workbook stream of a new book: one empty worksheet "Sheet1", Arial
// 10 pt, the built-in Normal style and cell format 15. columnWidths gives the
// widths of the first columns in 1/256 of a character (0 keeps the default).
Bytes EmptyWorkbookStream(const std::vector<uint16_t> &columnWidths = {});

}  // namespace xls
