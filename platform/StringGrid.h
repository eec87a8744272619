#pragma once

#include "platform/ControlState.h"

#include <QTableWidget>

#include <vector>

// A grid of text cells addressed as (column, row), row 0 and column 0 being
// fixed (grey, not selectable) when FixedRows/FixedCols say so. Empty cells
// hold the empty text. Rows may be gathered into collapsible groups: the head
// row's column 0 shows "-" or "+", and a click on it contracts or expands the
// rows below it.
class StringGrid : public QTableWidget, public ControlState {
    Q_OBJECT
public:
    StringGrid(int colCount, int rowCount, int fixedCols, int fixedRows, QWidget *parent);

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString &text);

    int RowCount() const { return rowCount(); }
    void SetRowCount(int rows);
    int ColCount() const { return columnCount(); }
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }

    void SetColWidth(int col, int width) { setColumnWidth(col, width); }
    // Width inside the border and the vertical scroll bar, valid before the
    // grid was first laid out.
    int ClientWidth() const;
    int ColWidth(int col) const { return columnWidth(col); }
    void SetDefaultRowHeight(int height);
    void SetRowHeight(int row, int height) { setRowHeight(row, height); }
    void HideColumn(int col) { setColumnHidden(col, true); }
    bool IsColumnHidden(int col) const { return isColumnHidden(col); }

    // Rows (never fixed ones) selected as whole rows, ascending.
    std::vector<int> SelectedRows() const;
    void SetShowSelection(bool show);

    // The Delete key removes the current normal row.
    bool DeleteKeyRemovesRow = false;

    // Column sizing with the mouse: dragging a column's right border within
    // the fixed rows sizes that column; the pointer shows where it can.
    void SetColSizing(bool on);
    bool ColSizing() const { return colSizing_; }

    // Removes count rows starting at row.
    void RemoveRows(int row, int count);

    // Sorts the normal rows by one column. Cells that both read as numbers
    // compare as numbers, others as text; rows whose cell is blank keep their
    // order and go last in either direction. The sort is stable.
    void SortByColumn(int col, bool ascending);

    // Collapsible groups: head is the first row of a group of span rows.
    void AddNode(int head, int span);
    void ExpandAll();
    void ExpandNode(int head);
    void ContractNode(int head);
    bool IsNodeExpanded(int head) const;
    // Sum of the heights of the rows shown.
    int ShownRowHeights() const;

signals:
    void ExpandedNode(int head);
    void ContractedNode(int head);
    void KeyDown(int &key, Qt::KeyboardModifiers shift);
    void DblClickCell(int col, int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Node {
        int head;
        int span;
        bool expanded;
    };
    Node *FindNode(int head);
    void StyleFixedCell(int col, int row);
    void SetNodeExpanded(Node &node, bool expanded);
    void OnCellClicked(int row, int col);
    // The shown column whose right border is at the viewport point, within
    // the fixed rows; -1 for none.
    int SizingColumnAt(QPoint at) const;

    int fixedCols_;
    int fixedRows_;
    int defaultRowHeight_ = 21;
    std::vector<Node> nodes_;
    bool colSizing_ = false;
    struct Sizing {
        int col = -1;
        int startX = 0;
        int startWidth = 0;
    } sizing_;
};
