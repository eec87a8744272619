/*
 * Turns a QTableWidget into a text grid addressed as (column, row), with grey non-selectable fixed
 * cells, whole-row selection, column sorting, collapsible row groups and mouse column sizing
 * inside the fixed rows. Items are made lazily, so the constructor, SetCell and SetRowCount
 * reapply StyleFixedCell wherever they create an item or a row. Groups live in nodes_, keyed by
 * head row, and toggling one hides or shows its rows and rewrites the marker in the head's column
 * 0. A column drag passes through sizing_ from press, over moves, to release.
 */
#include "platform/StringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <optional>

StringGrid::StringGrid(int colCount, int rowCount, int fixedCols, int fixedRows, QWidget *parent)
    : QTableWidget(rowCount, colCount, parent), ControlState(this), fixedCols_(fixedCols), fixedRows_(fixedRows)
{
    // The fixed rows and columns stand in for the hidden headers, and a minimum section size of 1
    // lets rows and columns be made very small.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    SetDefaultRowHeight(21);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < colCount; ++c)
            StyleFixedCell(c, r);
    connect(this, &QTableWidget::cellClicked, this, &StringGrid::OnCellClicked);
    // Qt reports (row, column); the lambda swaps them into the grid's (column, row) order.
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { emit DblClickCell(col, row); });
}

QString StringGrid::Cell(int col, int row) const
{
    const QTableWidgetItem *it = item(row, col);
    return it ? it->text() : QString();
}

void StringGrid::SetCell(int col, int row, const QString &text)
{
    QTableWidgetItem *it = item(row, col);
    // A new item starts selectable; if the cell is fixed, StyleFixedCell then removes that and
    // greys it.
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, col, it);
        StyleFixedCell(col, row);
    }
    it->setText(text);
}

int StringGrid::ClientWidth() const
{
    int rowsHeight = 0;
    for (int r = 0; r < rowCount(); ++r)
        rowsHeight += isRowHidden(r) ? 0 : rowHeight(r);
    // The bar counts when it is always on, or when the shown rows are taller than the inside
    // height; for example width 300, frame 1, rows 400 high in a grid 200 tall gives 298 minus the
    // bar's hinted width.
    const bool bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                     (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && rowsHeight > height() - 2 * frameWidth());
    return width() - 2 * frameWidth() - (bar ? verticalScrollBar()->sizeHint().width() : 0);
}

void StringGrid::SetRowCount(int rows)
{
    const int old = rowCount();
    setRowCount(rows);
    // Only rows that are new get the default height and fixed styling; shrinking just drops rows.
    for (int r = old; r < rows; ++r) {
        setRowHeight(r, defaultRowHeight_);
        for (int c = 0; c < columnCount(); ++c)
            StyleFixedCell(c, r);
    }
}

void StringGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, height);
}

void StringGrid::StyleFixedCell(int col, int row)
{
    if (col >= fixedCols_ && row >= fixedRows_)
        return;
    QTableWidgetItem *it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    it->setFlags(Qt::ItemIsEnabled);
    it->setBackground(QColor(0xE8, 0xE8, 0xE8));
    if (row < fixedRows_)
        it->setTextAlignment(Qt::AlignCenter);
}

std::vector<int> StringGrid::SelectedRows() const
{
    std::vector<int> rows;
    // selectedRows() lists only rows with every column selected; fixed rows are then dropped.
    for (const QModelIndex &index : selectionModel()->selectedRows())
        if (index.row() >= fixedRows_)
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void StringGrid::SetShowSelection(bool show)
{
    setSelectionMode(show ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
}

void StringGrid::RemoveRows(int row, int count)
{
    // Stops once row reaches the end, so a count that runs past the end removes only the rows that
    // exist.
    for (int i = 0; i < count && row < rowCount(); ++i)
        removeRow(row);
}

void StringGrid::SortByColumn(int col, bool ascending)
{
    const int first = fixedRows_;
    const int rows = rowCount() - first;
    if (rows <= 1)
        return;
    struct Row {
        QString key;
        std::optional<double> number;
        QStringList cells;
    };
    std::vector<Row> filled, blank;
    for (int r = first; r < rowCount(); ++r) {
        Row row;
        for (int c = 0; c < columnCount(); ++c)
            row.cells << Cell(c, r);
        // The key is trimmed; a key that parses as a double also keeps its number, and an empty
        // key sends the row to blank.
        row.key = Cell(col, r).trimmed();
        bool ok = false;
        const double v = row.key.toDouble(&ok);
        if (ok)
            row.number = v;
        (row.key.isEmpty() ? blank : filled).push_back(std::move(row));
    }
    auto less = [](const Row &a, const Row &b) {
        // Two parsed keys compare as numbers, so 9 sorts before 10; a pair in which either key is
        // not a number compares as text, ignoring case.
        if (a.number && b.number)
            return *a.number < *b.number;
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    };
    if (ascending)
        std::stable_sort(filled.begin(), filled.end(), less);
    else
        std::stable_sort(filled.begin(), filled.end(), [&](const Row &a, const Row &b) { return less(b, a); });
    // Blank rows are appended after the sort in either direction, in their original order.
    filled.insert(filled.end(), std::make_move_iterator(blank.begin()), std::make_move_iterator(blank.end()));
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < columnCount(); ++c)
            if (c >= fixedCols_ || !filled[i].cells[c].isEmpty() || item(first + i, c))
                SetCell(c, first + i, filled[i].cells[c]);
}

void StringGrid::AddNode(int head, int span)
{
    nodes_.push_back({head, span, true});
    SetCell(0, head, QStringLiteral("−"));
    if (QTableWidgetItem *it = item(head, 0))
        it->setTextAlignment(Qt::AlignCenter);
}

StringGrid::Node *StringGrid::FindNode(int head)
{
    for (Node &n : nodes_)
        if (n.head == head)
            return &n;
    return nullptr;
}

void StringGrid::SetNodeExpanded(Node &node, bool expanded)
{
    node.expanded = expanded;
    // Rows head+1 through head+span-1 are affected, limited by the row count; for example head 3,
    // span 4 hides rows 4 to 6, so span includes the head.
    for (int r = node.head + 1; r < node.head + node.span && r < rowCount(); ++r)
        setRowHidden(r, !expanded);
    SetCell(0, node.head, expanded ? QStringLiteral("−") : QStringLiteral("+"));
}

void StringGrid::ExpandAll()
{
    for (Node &n : nodes_)
        SetNodeExpanded(n, true);
}

void StringGrid::ExpandNode(int head)
{
    // A signal is emitted only on a change, so expanding an expanded node or an unknown head does
    // nothing.
    if (Node *n = FindNode(head); n && !n->expanded) {
        SetNodeExpanded(*n, true);
        emit ExpandedNode(head);
    }
}

void StringGrid::ContractNode(int head)
{
    if (Node *n = FindNode(head); n && n->expanded) {
        SetNodeExpanded(*n, false);
        emit ContractedNode(head);
    }
}

bool StringGrid::IsNodeExpanded(int head) const
{
    for (const Node &n : nodes_)
        if (n.head == head)
            return n.expanded;
    return false;
}

int StringGrid::ShownRowHeights() const
{
    int sum = 0;
    for (int r = 0; r < rowCount(); ++r)
        if (!isRowHidden(r))
            sum += rowHeight(r);
    return sum;
}

void StringGrid::OnCellClicked(int row, int col)
{
    if (col != 0)
        return;
    if (Node *n = FindNode(row))
        n->expanded ? ContractNode(row) : ExpandNode(row);
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // Slots get key by reference, so a directly connected slot that changes it affects only the
    // Delete check below; the base handler still sees the event's own key.
    emit KeyDown(key, event->modifiers());
    if (key == Qt::Key_Delete && DeleteKeyRemovesRow && currentRow() >= fixedRows_) {
        RemoveRows(currentRow(), 1);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void StringGrid::SetColSizing(bool on)
{
    colSizing_ = on;
    if (on)
        viewport()->setMouseTracking(true);  // the sizing pointer shows without a button held
}

int StringGrid::SizingColumnAt(QPoint at) const
{
    constexpr int kReach = 3;  // pixels either side of the border line
    if (!colSizing_ || fixedRows_ == 0)
        return -1;
    // The sizing band runs from the top of the viewport to the bottom of the last fixed row.
    const int fixedBottom = rowViewportPosition(fixedRows_ - 1) + rowHeight(fixedRows_ - 1);
    if (at.y() < 0 || at.y() >= fixedBottom)
        return -1;
    for (int col = columnCount() - 1; col >= 0; --col) {
        if (isColumnHidden(col))
            continue;
        const int border = columnViewportPosition(col) + columnWidth(col) - 1;
        // The band is 7 pixels wide; for example a border at x 99 is caught from 96 to 102, and
        // scanning from the last column lets the rightmost border win where two lie within reach.
        if (at.x() >= border - kReach && at.x() <= border + kReach)
            return col;
    }
    return -1;
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    const int col = event->button() == Qt::LeftButton ? SizingColumnAt(event->position().toPoint()) : -1;
    if (col < 0) {
        QTableWidget::mousePressEvent(event);
        return;
    }
    // Records the column, the press x and the starting width; the event is not passed on, so the
    // selection does not change.
    sizing_ = {col, event->position().toPoint().x(), columnWidth(col)};
    event->accept();
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (sizing_.col >= 0 && !(event->buttons() & Qt::LeftButton))
        sizing_ = {};  // the release went elsewhere
    if (sizing_.col >= 0) {
        // The width follows the pointer's offset and is at least 1; for example start width 80,
        // pressed at x 200 and now at 170 gives 50.
        setColumnWidth(sizing_.col, std::max(1, sizing_.startWidth + at.x() - sizing_.startX));
        event->accept();
        return;
    }
    if (colSizing_ && event->buttons() == Qt::NoButton) {
        if (SizingColumnAt(at) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
    }
    QTableWidget::mouseMoveEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (sizing_.col >= 0 && event->button() == Qt::LeftButton) {
        sizing_ = {};
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}
