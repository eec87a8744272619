#pragma once

#include <QString>

#include <cstdint>

class TF1;

// The header information grid GridH: twelve rows in three collapsible groups
// (rows 0-3, 4-7, 8-11); column 1 the labels, column 2 the values. Rows 1-11
// of column 2 are also what a marking file stores as its header strings.

// Builds the rows, labels and groups, sizes GridH's and Grid1's columns and
// expands every group (height 262).
void SetupHeaderGrid(TF1 &form);

// Fills column 2 from the shown scan's header and sets the dielectric
// button; nothing unless a scan is loaded.
void FillHeaderGrid(TF1 &form);

// Empties the view before a scan is read: samples released, image cleared to
// white without layers, rulers and scope repainted, gain button "1",
// dielectric button "0". GridH and the file name stay.
void ResetView(TF1 &form);

// GridH's height for the rows it shows: their heights plus 10.
void FitHeaderGridHeight(TF1 &form);

// The creation time of a packed header date, moved nine hours earlier, as
// "YYYY-MM-DD HH:NN:SS"; empty for a year before 1990 or a field out of its
// calendar range.
QString CreationText(uint32_t packed);
