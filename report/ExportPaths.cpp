/*
 * Proposes export file names from a scan path and builds time-stamped temporary picture paths.
 */
#include "report/ExportPaths.h"

#include <QDir>

namespace {

qsizetype LastSeparator(const QString &path)
{
    return std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
                     path.lastIndexOf(QLatin1Char(':'))});
}

}  // namespace

QString ProposedExportPath(const QString &scanPath, const QString &ext)
{
    const qsizetype dot = scanPath.lastIndexOf(QLatin1Char('.'));
    // lastIndexOf gives -1 when absent, so only a dot after the last separator counts: in
    // C:\dir.v2\scan the dot is at 6 and the separator at 9, giving C:\dir.v2\scan.JPG.
    if (dot > LastSeparator(scanPath))
        return scanPath.left(dot) + ext;
    return scanPath + ext;
}

QString TemporaryPicturePath(const QString &folder, const QDateTime &now)
{
    return QDir(folder).filePath(now.toString(QStringLiteral("yyMMddHHmmsszzz")) + QStringLiteral(".JPG"));
}
