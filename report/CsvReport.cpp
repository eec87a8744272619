/*
 * Builds and writes the CSV report: SaveCsvReport gathers the window's texts, CsvReportBytes lays
 * out the lines, and AppendLine converts every field to the ANSI code page before joining the
 * fields with commas.
 */
#include "report/CsvReport.h"

#include "platform/core/AnsiCodePage.h"

#include <QSaveFile>

#include <string>

namespace {

// The code page converter takes UTF-8 bytes, so the text passes through UTF-8 first.
QByteArray Ansi(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string ansi = AnsiCodePage::FromUtf8(std::string_view(utf8.constData(), utf8.size()));
    return QByteArray(ansi.data(), static_cast<qsizetype>(ansi.size()));
}

template <typename Fields>
void AppendLine(QByteArray &out, const Fields &fields)
{
    bool first = true;
    for (const QString &field : fields) {
        if (!first)
            out += ',';
        out += Ansi(field);
        first = false;
    }
    out += "\r\n";
}

}  // namespace

QByteArray CsvReportBytes(const ReportTexts &texts)
{
    QByteArray out;
    for (const ReportTexts::HeaderRow &row : texts.header)
        if (row.shown)
            AppendLine(out, std::array<QString, 2>{row.label, row.value});
    out += "\r\n";
    AppendLine(out, texts.captions);
    for (const auto &marker : texts.markers)
        AppendLine(out, marker);
    // Exactly three statistics lines, each led by its name from StatisticsNames.
    for (int row = 0; row < 3; ++row) {
        const auto &s = texts.statistics[row];
        AppendLine(out, std::array<QString, 4>{StatisticsNames()[row], s[0], s[1], s[2]});
    }
    return out;
}

int SaveCsvReport(TF1 &form, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const QByteArray bytes = CsvReportBytes(GatherReportTexts(form));
    // A short write or a failed commit gives 0; the uncommitted QSaveFile is discarded, so an
    // earlier file at path stays as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return 0;
    return 1;
}
