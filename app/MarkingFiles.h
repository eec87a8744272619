#pragma once

#include <QString>

class TF1;

// The marking file as the main window reads and writes it. The file formats
// themselves live in scan/DzmBinaryFile and scan/DzmTextFile; these wrappers
// gather what the controls show, and put what a file supplied into
// LoadedDzm and the marker table.

// Writes the binary marking file (version 2.2) from the window's controls,
// MainZoneGain and MainScan. 1 written; -1 the file could not be created; 0
// a control text that is not a number or a failed write. The file is written
// through a temporary file, so on any failure an existing marking file stays
// as it was. Changes nothing in the window.
int SaveDzm(TF1 &form, const QString &path);

// Reads a binary marking file into LoadedDzm and Grid1. 1 read (load state
// 101, Grid1 holds the file's markers, its tag 1); 0 not opened or not a
// marking file of version 2.0/2.2 ("파일열기 실패." shown); -1 damaged (no
// message). Grid1 is emptied first; on a failure it stays empty and
// LoadedDzm keeps the load state the caller set.
int LoadDzmBinary(TF1 &form, const QString &path);

// Reads a text marking file (versions up to 1.9) the same way. 1 read (load
// state 1, or 11 with a scan); 0 not accepted (a message shown, except for a
// version above 1.9); -1 damaged (no message).
int LoadDzmText(TF1 &form, const QString &path);
