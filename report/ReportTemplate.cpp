/*
 * Locates the report template in the program folder and copies it over a target file.
 */
#include "report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ReportTemplatePath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("f000.dll"));
}

bool CopyReportTemplate(const QString &templatePath, const QString &target)
{
    if (!QFileInfo(templatePath).isFile())
        return false;
    // QFile::copy does not overwrite, so an existing target is removed first.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(templatePath, target);
}
