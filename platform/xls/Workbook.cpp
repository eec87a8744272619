/*
 * Holds one BiffWorkbook parsed from the workbook stream of an OLE2 compound file, starting from
 * the built-in empty workbook stream. Loading builds and parses a new BiffWorkbook and swaps it in
 * only on success. It also drops the cached Worksheet wrappers and keeps the added pictures,
 * clearing their picture-store index. Saving serializes the book back into a compound file.
 * Failures go to error_ through setError.
 */
#include "platform/xls/Workbook.h"

#include "platform/xls/BiffWorkbook.h"
#include "platform/xls/CompoundFile.h"
#include "platform/xls/EmptyWorkbook.h"
#include "platform/xls/Worksheet.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace xls {

namespace {

// Larger files are refused rather than read into memory.
constexpr qint64 kMaxWorkbookBytes = 256 * 1024 * 1024;
constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;

bool ReadWhole(const QString &path, qint64 limit, QByteArray *out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > limit) {
        *error = QStringLiteral("%1 is too large").arg(path);
        return false;
    }
    *out = file.readAll();
    // A short read counts as failure rather than yielding a truncated file.
    if (out->size() != file.size()) {
        *error = QStringLiteral("Cannot read %1").arg(path);
        return false;
    }
    return true;
}

}  // namespace

Workbook::Workbook() : book_(std::make_unique<BiffWorkbook>())
{
    QString ignored;
    book_->Parse(EmptyWorkbookStream(), &ignored);
}

Workbook::~Workbook() = default;

// Returns false so callers can fail with a single return setError(...).
bool Workbook::setError(const QString &text)
{
    error_ = text;
    return false;
}

bool Workbook::load(const QString &path)
{
    QByteArray file;
    if (!ReadWhole(path, kMaxWorkbookBytes, &file, &error_))
        return false;
    return loadFromMemory(file);
}

bool Workbook::loadFromMemory(const QByteArray &file)
{
    QString error;
    const Bytes bytes(file.begin(), file.end());
    const auto stream = CompoundFile::ReadWorkbookStream(bytes, &error);
    auto book = std::make_unique<BiffWorkbook>();
    // The new book is parsed on its own and assigned only after both steps succeed, so on failure
    // book_ and sheets_ still hold the previous workbook.
    if (!stream || !book->Parse(*stream, &error))
        return setError(error);
    book_ = std::move(book);
    // Cached Worksheet objects belong to the old book; clearing them leaves any earlier Worksheet
    // pointers dangling.
    sheets_.clear();
    for (Picture &p : pictures_)
        p.bstoreIndex = 0;  // the new book's picture store does not hold it yet
    error_.clear();
    return true;
}

int Workbook::sheetCount() const
{
    return book_->SheetCount();
}

Worksheet *Workbook::getSheet(int index)
{
    if (!book_->IsWorksheet(index)) {
        setError(QStringLiteral("No worksheet %1").arg(index));
        return nullptr;
    }
    // The cache grows lazily to the current sheet count; a slot stays empty until its sheet is
    // first asked for.
    if (sheets_.size() < static_cast<size_t>(sheetCount()))
        sheets_.resize(static_cast<size_t>(sheetCount()));
    if (!sheets_[index])
        sheets_[index] = std::make_unique<Worksheet>(this, index);
    return sheets_[index].get();
}

int Workbook::addPicture(const QString &path)
{
    QByteArray data;
    if (!ReadWhole(path, kMaxPictureBytes, &data, &error_))
        return -1;
    QBuffer buffer(&data);
    // The reader is bound to the jpeg format, so other image types give no size and are refused
    // below.
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    if (!reader.canRead() || size.isEmpty()) {
        setError(QStringLiteral("%1 is not a JPEG picture").arg(path));
        return -1;
    }
    Picture picture;
    picture.jpeg.assign(data.begin(), data.end());
    picture.widthPx = size.width();
    picture.heightPx = size.height();
    pictures_.push_back(std::move(picture));
    return static_cast<int>(pictures_.size() - 1);
}

QByteArray Workbook::saveToMemory() const
{
    const Bytes file = CompoundFile::WriteWorkbookFile(book_->Serialize());
    return QByteArray(reinterpret_cast<const char *>(file.data()), static_cast<qsizetype>(file.size()));
}

bool Workbook::save(const QString &path)
{
    const QByteArray bytes = saveToMemory();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file; only commit replaces path, so a short write or failed
    // commit leaves the old file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return setError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    error_.clear();
    return true;
}

}  // namespace xls
