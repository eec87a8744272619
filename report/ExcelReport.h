#pragma once

#include "report/ReportTexts.h"

#include <QString>

class TF1;

namespace xls {
class Worksheet;
}

// The Excel reports share one block layout on the first sheet, rows counted
// from the block's base row b (0 for the single report):
//   b .. b+11     column A the header labels (block only; the single report
//                 keeps the template's labels), column B the values
//   b + 13        the marker table's captions in A-D
//   b + 14 ..     one row per marker, A-D
//   then          "평균", "최대", "최소" rows with the statistics in B-D
//   F at row b    the picture's top-left corner, at its own pixel size
// Every cell is a text cell; empty texts are written as empty texts.

// Writes the block's cells (not the picture). The header rows are written
// all twelve whatever the grid's groups show, so values stay beside their
// labels. Returns false when a cell lies beyond the sheet.
bool WriteReportBlock(xls::Worksheet &sheet, const ReportTexts &texts, int baseRow, bool withLabels);

// Results of the workbook writers.
enum ExcelReportResult {
    kExcelReportDone = 1,
    kExcelReportNotLoaded = -1,  // the workbook could not be read (its error text was shown)
    kExcelReportNoSheet = -2,    // the workbook has no first worksheet
    kExcelReportNotSaved = -3,   // the filled workbook could not be written
    kExcelReportFailed = -9,     // anything else went wrong while the book was worked on
};

// Loads the workbook at workbookPath, fills its first sheet with the report
// of the shown scan (values only, beside the template's labels), places the
// JPEG picture at F1 and saves the workbook in place. A picture that cannot
// be read is left out; the report is still written.
int SaveExcelReport(TF1 &form, const QString &workbookPath, const QString &picturePath);

// The same as one block at baseRow, labels included, for a workbook that
// gathers the reports of several scans; each call loads, fills and saves.
int SaveExcelReportBlock(TF1 &form, const QString &workbookPath, const QString &picturePath, int baseRow);
