#pragma once

#include "report/ReportTexts.h"

#include <QByteArray>
#include <QString>

class TF1;

// The CSV report: CP949 text, CR LF after every line, fields joined by a bare
// comma and written as they stand (no quotes, no escaping). Lines: one per
// shown header row (label,value), an empty line, the marker table's captions,
// one line per marker, then the average, maximum and minimum lines.
QByteArray CsvReportBytes(const ReportTexts &texts);

// Writes the report of the shown scan to path through a temporary file, so
// a failed write leaves an earlier file of that name as it was. Returns 1
// when the file was written, -1 when it cannot be created, 0 when writing or
// committing it failed. Shows nothing.
int SaveCsvReport(TF1 &form, const QString &path);
