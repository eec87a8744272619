/*
 * Derives the batch export names: a time-stamped folder beside the first listed file, each listed
 * file's JPG picture name, and the base rows of workbook blocks on a fixed step.
 */
#include "report/BatchPaths.h"

#include "report/ExportPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kBlockStep = 50;
constexpr int kBlockRowsWithoutMarkers = 17;

}  // namespace

QString BatchFolderPath(const QString &firstFile, const QString &prefix, const QDateTime &now)
{
    return QDir(QFileInfo(firstFile).absolutePath())
        .filePath(prefix + now.toString(QStringLiteral("yyMMddHHmmss")));
}

QString BatchPictureName(const QString &listedPath)
{
    return ProposedExportPath(QFileInfo(listedPath).fileName(), QStringLiteral(".JPG"));
}

int NextBlockRow(int baseRow, int markerCount)
{
    const int rows = kBlockRowsWithoutMarkers + std::max(markerCount, 0);
    // Rounds the block's rows up to whole steps: 40 markers give 57 rows, (57 + 49) / 50 = 2
    // steps, so a block at row 0 is followed by one at row 100.
    const int steps = (rows + kBlockStep - 1) / kBlockStep;
    return baseRow + steps * kBlockStep;
}
