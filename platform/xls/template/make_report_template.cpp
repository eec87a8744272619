// Writes the report template: a .xls workbook whose first sheet holds, in
// column A of rows 1 to 12, the labels of the header information rows in
// their order. The reports fill column B beside them.
#include "platform/xls/CompoundFile.h"
#include "platform/xls/EmptyWorkbook.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/Worksheet.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_report_template OUT.xls\n");
        return 2;
    }
    const QStringList labels = {
        QStringLiteral("Header"),     QStringLiteral("파일명"),         QStringLiteral("계측일시"),
        QStringLiteral("채널 수"),     QStringLiteral("가로방향"),       QStringLiteral("Samps/Sec"),
        QStringLiteral("Scans/Unit(cm)"), QStringLiteral("Units/Mark(cm)"), QStringLiteral("세로방향"),
        QStringLiteral("Samps/Scan"), QStringLiteral("Bits/Sample"),    QStringLiteral("Dielectric"),
    };
    // Column A fits the longest label, column B the values (file names, dates).
    const xls::Bytes file = xls::CompoundFile::WriteWorkbookFile(xls::EmptyWorkbookStream({16 * 256, 32 * 256}));
    xls::Workbook book;
    xls::Worksheet *sheet = nullptr;
    bool ok = book.loadFromMemory(QByteArray(reinterpret_cast<const char *>(file.data()),
                                             static_cast<qsizetype>(file.size()))) &&
              (sheet = book.getSheet(0)) != nullptr;
    for (int row = 0; ok && row < labels.size(); ++row)
        ok = sheet->writeStr(row, 0, labels[row]);
    if (!ok || !book.save(app.arguments().at(1))) {
        std::fprintf(stderr, "make_report_template: %s\n", qPrintable(book.errorMessage()));
        return 1;
    }
    return 0;
}
