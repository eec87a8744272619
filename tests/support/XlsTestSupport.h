#pragma once

// Helpers for the workbook tests: fixture workbooks built record by record,
// and the independent readers (xlrd, LibreOffice) run as programs.

#include "platform/xls/BiffBytes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace xlstest {

xls::Record Rec(uint16_t sid, const xls::Bytes &data);
xls::Bytes Le16(std::initializer_list<int> values);

// Cell records.
xls::Record Number(int row, int col, int xf, double value);
xls::Record Rk(int row, int col, int xf, int value);  // an integer RK
xls::Record Blank(int row, int col, int xf);
xls::Record LabelSst(int row, int col, int xf, int sstIndex);
xls::Record MulRk(int row, int firstCol, const std::vector<int> &values);
xls::Record MulBlank(int row, int firstCol, int count);
xls::Record Formula(int row, int col, double cachedValue);

struct FixtureSheet {
    QString name;
    std::vector<xls::Record> cells;  // placed after DIMENSIONS, in this order
};

// A workbook stream with the given sheets and shared strings (8-bit texts).
// Beside the usual formats it has font 6 (bold "Courier New", 12 pt) used by
// cell format 16. Every sheet gets a stale INDEX record.
xls::Bytes FixtureStream(const std::vector<FixtureSheet> &sheets, const QStringList &strings);
QByteArray ToQByteArray(const xls::Bytes &bytes);

// A compound file whose (small) workbook stream lies in the mini stream, as
// LibreOffice stores small workbooks.
xls::Bytes MiniStreamFile(const xls::Bytes &stream);

// xlrd's view of a workbook file, from Debian's python3-xlrd.
struct XlrdCell {
    int type = 0;  // xlrd cell type: 1 text, 2 number, 6 blank, ...
    QString value;
    int xf = 0;
};
struct XlrdBook {
    QStringList sheetNames;
    std::vector<std::map<std::pair<int, int>, XlrdCell>> cells;  // per sheet, (row, col)
    std::vector<std::map<int, int>> columnWidths;                 // per sheet, column -> width
    std::vector<int> xfFont;                                      // font index per XF
    std::vector<QJsonObject> fonts;                               // name, weight, height
    std::optional<XlrdCell> Cell(int sheet, int row, int col) const;
};
// Fails the current test (and returns nothing) when xlrd is missing or
// cannot read the file.
std::optional<XlrdBook> ReadWithXlrd(const QString &path);

// The report template made by the build: QUARVEX_BIN_DIR/f000.dll, else
// found from the test program's own folder (build/tests -> build/bin).
QString TemplatePath();

// Runs a program to its end with a time limit; returns its exit code (-1 when
// it could not start or timed out) and appends its output to *output.
int RunProgram(const QString &program, const QStringList &args, int timeoutMs, QString *output);

}  // namespace xlstest
