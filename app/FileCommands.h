#pragma once

#include <QStringList>

class TF1;

// Puts a freshly opened scan and what its marking file supplied (LoadedDzm)
// into the window: header grid, gain, zone gains, dielectric constant, depth
// scale and flip (the last ones only when the file carried no scan), units,
// colour scheme number, the carried scan; then the marker table, every trace
// re-based on its last sample, a render and MarkingModified cleared.
// Leaves LoadedDzm's load state 0 and Grid1's tag 0.
void ApplyLoadedFile(TF1 &form);

// Opens files as the open command, the command line and a drop do. One file:
// here (asking about a new window while a scan is shown). Several: the
// window moves to the screen's top-left corner, the first file opens here
// (or in a new instance while a scan is shown) and each further one in a new
// instance, 25 pixels lower and 50 further right than the one before, with a
// pause of one second after each start. Relative names count from the
// working folder; every file goes on by its absolute name.
void OpenFiles(TF1 &form, const QStringList &files);
