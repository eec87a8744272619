/*
 * The text is trimmed first, and toInt also fails beyond int range, so such values throw as well.
 */
#include "platform/AppErrors.h"

int StrToInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}
