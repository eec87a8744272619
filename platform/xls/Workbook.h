#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace xls {

class BiffWorkbook;
class Worksheet;
struct Picture;

// A binary Excel 97-2003 workbook (.xls: BIFF8 records in an OLE2 compound
// file), edited in memory: text cells are written and JPEG pictures placed;
// everything else in a loaded workbook (fonts, formats, column widths, other
// cells and sheets) is kept when it is saved. Only the workbook stream of the
// file is kept: summary information streams are not written back.
//
// Every operation reports failure by its result; errorMessage() then tells
// why. Nothing here throws for bad input.
class Workbook {
public:
    // A new book with one empty worksheet.
    Workbook();
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Reads a workbook file. On failure the book keeps what it held before.
    bool load(const QString &path);
    bool loadFromMemory(const QByteArray &file);
    // Why the last failed operation failed.
    QString errorMessage() const { return error_; }

    int sheetCount() const;
    // The worksheet at a 0-based index in the workbook's sheet order, owned
    // by the book and valid until the next load; nullptr when there is no
    // such sheet or it is not a worksheet (a chart sheet, say).
    Worksheet *getSheet(int index);

    // Adds a JPEG file to the book; returns its id for Worksheet::setPicture,
    // or -1 when the file cannot be read or is not a JPEG picture.
    int addPicture(const QString &path);

    // Writes the book to path through a temporary file beside it, so a
    // failed save leaves an existing file as it was.
    bool save(const QString &path);
    QByteArray saveToMemory() const;

private:
    friend class Worksheet;
    bool setError(const QString &text);

    std::unique_ptr<BiffWorkbook> book_;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::vector<Picture> pictures_;
    QString error_;
};

}  // namespace xls
