#pragma once

#include <QString>

namespace xls {

class Workbook;

// One worksheet of a Workbook. Rows and columns count from 0 (row 0 is the
// sheet's row 1, column 0 is column A); rows 0-65535, columns 0-255.
class Worksheet {
public:
    Worksheet(Workbook *book, int index) : book_(book), index_(index) {}

    // Makes (row, col) a text cell holding text (up to 32767 characters),
    // replacing any text, number, formula or blank cell there. The cell keeps
    // the format of the cell it replaces; a new cell takes the row's or the
    // column's format, else the default one.
    bool writeStr(int row, int col, const QString &text);

    // Places a picture added by Workbook::addPicture with its top-left corner
    // at the top-left corner of (row, col), at its own pixel size; it moves
    // and sizes with the cells.
    bool setPicture(int row, int col, int pictureId);

private:
    Workbook *book_;
    int index_;
};

}  // namespace xls
