#pragma once

#include <QString>

// The report template "f000.dll" in the program folder.
QString ReportTemplatePath(const QString &programDir);

// Replaces target by a copy of the report template; false when the template
// is missing or cannot be copied (an existing target is then left alone).
bool CopyReportTemplate(const QString &templatePath, const QString &target);
