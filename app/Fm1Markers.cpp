// The marker-list menu, the table's Delete key, the marking and delete mode
// switches and the overlay colour selectors.
#include "app/Fm1.h"

#include "view/MarkerOperations.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"

namespace {

// Sorts Grid1 on column col, then rebuilds the marker table and redraws the marker layer, so that
// both follow the new row order.
void SortMarkers(TF1 &form, int col, bool ascending)
{
    form.Grid1->SortByColumn(col, ascending);
    RebuildMarkerTable(form);
    UpdateMarkerLayer(form);
}

}  // namespace

// Deletes the block from the first to the last selected marker row.
void TF1::N7Click(QObject *)
{
    const std::vector<int> selected = Grid1->SelectedRows();
    const int end = MarkerListEnd(*Grid1);
    // Marker rows start at 1, so a first of 0 means that no marker row has been seen yet.
    int first = 0, last = 0;
    for (int row : selected) {
        // Rows before 1 and from MarkerListEnd on hold no markers and are skipped.
        if (row < 1 || row >= end)
            continue;
        if (first == 0)
            first = row;
        last = row;
    }
    // The whole span is deleted, including unselected rows between the first and the last: with
    // rows 2 and 5 selected, it deletes 4 rows starting at row 2.
    DeleteMarkerRows(*this, first, first > 0 ? last - first + 1 : 1);
}

void TF1::N9Click(QObject *)
{
    // MarkerListEnd is one past the last marker row, so last is both the final row and the count
    // of rows from row 1.
    const int last = MarkerListEnd(*Grid1) - 1;
    if (last < 1)
        return;
    DeleteMarkerRows(*this, 1, last);
    // The grid then gets a fixed row count of 40.
    Grid1->SetRowCount(40);
}

// Column 1 ascending or descending; N3 and N4 do the same on column 3.
void TF1::N1Click(QObject *) { SortMarkers(*this, 1, true); }
void TF1::N2Click(QObject *) { SortMarkers(*this, 1, false); }
void TF1::N3Click(QObject *) { SortMarkers(*this, 3, true); }
void TF1::N4Click(QObject *) { SortMarkers(*this, 3, false); }

void TF1::Grid1KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    // The Delete key does what the menu item N7 does and deletes the selected block.
    if (Key == Qt::Key_Delete)
        N7Click(N7);
}

void TF1::N8Click(QObject *)
{
    if (!ScanLoadedOrSay())
        return;
    // The menu check is toggled and copied into the checkbox, and the checkbox handler then runs
    // to turn delete mode off.
    N8->SetChecked(!N8->Checked());
    cbMarking->SetChecked(N8->Checked());
    cbMarkingClick(cbMarking);
}

void TF1::cbMarkingClick(QObject *)
{
    N8->SetChecked(cbMarking->Checked());
    // Marking and delete mode are kept exclusive: turning marking on clears delete mode.
    if (pmDelMarkMode->Checked() && cbMarking->Checked())
        pmDelMarkMode->SetChecked(false);
}

void TF1::pmDelMarkModeClick(QObject *)
{
    pmDelMarkMode->SetChecked(!pmDelMarkMode->Checked());
    if (!pmDelMarkMode->Checked())
        return;
    // Turning delete mode on clears marking in both the menu and the checkbox; turning it off
    // leaves marking as it was.
    N8->SetChecked(false);
    if (cbMarking->Checked()) {
        cbMarking->SetChecked(false);
        cbMarkingClick(cbMarking);
    }
}

void TF1::csMarkColDropDownClose(QObject *)
{
    // The button face takes the chosen colour, and the overlay is redrawn with it.
    csMarkCol->SetFaceColor(csMarkCol->SelectedColor());
    UpdateMarkerLayer(*this);
}

void TF1::csNumColDropDownClose(QObject *)
{
    csNumCol->SetFaceColor(csNumCol->SelectedColor());
    UpdateMarkerLayer(*this);
}
