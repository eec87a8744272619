#pragma once

#include <QString>

// Hands a finished workbook to the desktop to open. When the desktop cannot
// open it (no program for .xls files), a plain message tells the operator
// where the workbook was saved.
void HandWorkbookToDesktop(const QString &path);
