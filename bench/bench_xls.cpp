// Filling a report workbook: load the template, write a header block and a
// marker table, place a picture, save to memory.

#include "platform/xls/CompoundFile.h"
#include "platform/xls/EmptyWorkbook.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/Worksheet.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds the template once, outside the timed loop, so every iteration loads the same bytes: a
// compound-file workbook from EmptyWorkbookStream, given twelve label rows in column 0, then saved
// to memory.
QByteArray TemplateFile()
{
    xls::Workbook book;
    const xls::Bytes file = xls::CompoundFile::WriteWorkbookFile(xls::EmptyWorkbookStream({16 * 256, 32 * 256}));
    book.loadFromMemory(QByteArray(reinterpret_cast<const char *>(file.data()), static_cast<qsizetype>(file.size())));
    for (int row = 0; row < 12; ++row)
        book.getSheet(0)->writeStr(row, 0, QStringLiteral("라벨 %1").arg(row));
    return book.saveToMemory();
}

void BM_FillReport(benchmark::State &state)
{
    // The benchmark argument, 10 or 1000, as registered below.
    const int markers = static_cast<int>(state.range(0));
    const QByteArray templateFile = TemplateFile();
    QTemporaryDir dir;
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QString jpeg = dir.filePath(QStringLiteral("p.jpg"));
    // The picture file is made once, before timing; without a JPEG writer the run is skipped
    // rather than timed without its picture.
    if (!image.save(jpeg, "JPEG")) {
        state.SkipWithError("JPEG plugin missing");
        return;
    }
    for (auto _ : state) {
        xls::Workbook book;
        book.loadFromMemory(templateFile);
        xls::Worksheet *sheet = book.getSheet(0);
        for (int row = 0; row < 12; ++row)
            sheet->writeStr(row, 1, QStringLiteral("값 %1").arg(row));
        // Writes markers + 4 rows, since i runs from 0 through markers + 3, starting at row 13
        // below the twelve header rows; e.g. Arg 10 fills rows 13 to 26, and cell (i = 2, col = 2)
        // holds "2.5".
        for (int i = 0; i <= markers + 3; ++i) {
            for (int col = 0; col < 4; ++col)
                sheet->writeStr(13 + i, col, QString::number(i * 0.25 + col));
        }
        sheet->setPicture(0, 5, book.addPicture(jpeg));
        // Keeps the saved bytes alive so the save itself counts in the timing.
        benchmark::DoNotOptimize(book.saveToMemory());
    }
}
BENCHMARK(BM_FillReport)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
