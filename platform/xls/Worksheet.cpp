/*
 * Each Worksheet forwards to its Workbook's BiffWorkbook with its sheet index, reaching the
 * private members as a friend. Every failure is stored through the Workbook's setError, so the
 * error text is read from the book.
 */
#include "platform/xls/Worksheet.h"

#include "platform/xls/BiffWorkbook.h"
#include "platform/xls/Workbook.h"

namespace xls {

bool Worksheet::writeStr(int row, int col, const QString &text)
{
    QString error;
    if (!book_->book_->WriteText(index_, row, col, text, &error))
        return book_->setError(error);
    return true;
}

bool Worksheet::setPicture(int row, int col, int pictureId)
{
    // Ids are indexes into pictures_ from addPicture; out-of-range ids fail before indexing.
    if (pictureId < 0 || static_cast<size_t>(pictureId) >= book_->pictures_.size())
        return book_->setError(QStringLiteral("No picture %1").arg(pictureId));
    QString error;
    if (!book_->book_->PlacePicture(index_, row, col, book_->pictures_[pictureId], &error))
        return book_->setError(error);
    return true;
}

}  // namespace xls
