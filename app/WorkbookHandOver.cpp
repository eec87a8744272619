/*
 * Asks the desktop to open a workbook, otherwise shows a message naming its native path.
 */
#include "app/WorkbookHandOver.h"

#include "platform/Dialogs.h"

#include <QDir>

void HandWorkbookToDesktop(const QString &path)
{
    Dialogs &dialogs = Dialogs::Current();
    if (!dialogs.OpenDocument(path))
        dialogs.ShowMessage(QStringLiteral("엑셀파일을 열 수 없습니다.\n\n저장 위치:\n") + QDir::toNativeSeparators(path));
}
