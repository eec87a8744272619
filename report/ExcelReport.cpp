/*
 * Fills the report workbook: FillWorkbook loads the file, takes its first sheet, writes the cells
 * through WriteReportBlock, places the picture and saves in place. SaveExcelReport and
 * SaveExcelReportBlock differ only in the base row and in whether the header labels are written.
 * Each failing step maps to its own ExcelReportResult.
 */
#include "report/ExcelReport.h"

#include "platform/Dialogs.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/Worksheet.h"

#include <exception>

namespace {

// The captions sit 13 rows below the base row, under the header rows that start at the base row.
constexpr int kCaptionRowOffset = 13;
constexpr int kPictureColumn = 5;  // F

int FillWorkbook(TF1 &form, const QString &workbookPath, const QString &picturePath, int baseRow,
                 bool withLabels)
{
    try {
        xls::Workbook book;
        if (!book.load(workbookPath)) {
            Dialogs::Current().ShowMessage(book.errorMessage());
            return kExcelReportNotLoaded;
        }
        xls::Worksheet *sheet = book.getSheet(0);
        if (!sheet)
            return kExcelReportNoSheet;
        if (!WriteReportBlock(*sheet, GatherReportTexts(form), baseRow, withLabels))
            return kExcelReportFailed;
        // A negative index means the picture could not be added; the cells are still saved without
        // it.
        const int picture = book.addPicture(picturePath);
        if (picture >= 0)
            sheet->setPicture(baseRow, kPictureColumn, picture);
        return book.save(workbookPath) ? kExcelReportDone : kExcelReportNotSaved;
    } catch (const std::exception &) {
        return kExcelReportFailed;
    }
}

}  // namespace

bool WriteReportBlock(xls::Worksheet &sheet, const ReportTexts &texts, int baseRow, bool withLabels)
{
    // A negative base row is refused before any cell is written.
    if (baseRow < 0)
        return false;
    bool ok = true;
    for (size_t r = 0; r < texts.header.size(); ++r) {
        const int row = baseRow + static_cast<int>(r);
        if (withLabels)
            ok = sheet.writeStr(row, 0, texts.header[r].label) && ok;
        ok = sheet.writeStr(row, 1, texts.header[r].value) && ok;
    }
    int row = baseRow + kCaptionRowOffset;
    for (int c = 0; c < 4; ++c)
        ok = sheet.writeStr(row, c, texts.captions[c]) && ok;
    for (const auto &marker : texts.markers) {
        ++row;
        for (int c = 0; c < 4; ++c)
            ok = sheet.writeStr(row, c, marker[c]) && ok;
    }
    for (int s = 0; s < 3; ++s) {
        ++row;
        ok = sheet.writeStr(row, 0, StatisticsNames()[s]) && ok;
        for (int c = 0; c < 3; ++c)
            ok = sheet.writeStr(row, c + 1, texts.statistics[s][c]) && ok;
    }
    return ok;
}

int SaveExcelReport(TF1 &form, const QString &workbookPath, const QString &picturePath)
{
    return FillWorkbook(form, workbookPath, picturePath, 0, false);
}

int SaveExcelReportBlock(TF1 &form, const QString &workbookPath, const QString &picturePath, int baseRow)
{
    return FillWorkbook(form, workbookPath, picturePath, baseRow, true);
}
