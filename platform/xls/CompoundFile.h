#pragma once

#include "platform/xls/BiffBytes.h"

#include <QString>

#include <optional>

// The OLE2 compound file (Microsoft's "Compound File Binary" format) that
// wraps the workbook stream of a binary .xls file.
namespace xls::CompoundFile {

// Reads the "Workbook" stream (older files: "Book") from the root storage of
// a compound file held in memory, from the regular sectors or from the mini
// stream. Every sector number, chain, count and size is checked against the
// file; cycles in the sector tables are detected. Files with sub-storages
// (macros, embedded objects) are refused, since saving would drop them.
// On failure returns nothing and sets *error.
std::optional<Bytes> ReadWorkbookStream(const Bytes &file, QString *error);

// Writes a version 3 compound file (512-byte sectors) whose root storage
// holds one "Workbook" stream with the given contents. Streams under 4096
// bytes are padded with zero bytes to 4096 so that no mini stream is needed.
Bytes WriteWorkbookFile(const Bytes &stream);

}  // namespace xls::CompoundFile
