#pragma once

#include <QString>

class TF1;

// Opening a scan with its marking file, and handing a file to a further
// instance of the program. The program shows one scan per process.

// Results of OpenDztDzm and OpenWithChoice.
constexpr int kOpenedWithTextMarking = 2;  // the DZT and a text marking file
constexpr int kOpened = 1;                 // the DZT (with a binary marking file, or none usable)
constexpr int kOpenFailed = -1;            // nothing opened
constexpr int kHandedToNewWindow = -9;     // OpenWithChoice: a new instance took the file

// The program file a new instance runs, in ProgramDir.
QString ProgramFileName();

// Opens the pair of a ".DZT" or ".DZM" path (extension in any case; a
// relative path counts from the working folder) here: empties the marker
// table and the view, switches zone gains off, reads the DZT into MainScan,
// names it in LabelFN (its hint the absolute name, DzmPath::AbsoluteName)
// and the caption, normalises it and sets its time zero, then reads the
// marking file of the same base name if there is one (text form first, then
// binary) into LoadedDzm and Grid1. On a file system that tells case apart,
// a partner whose extension differs only in case is found too. A DZT that
// cannot be read leaves the window empty and naming no file (file-name label
// and its hint, caption and header values as at start). Messages are
// captioned "WARNNING". The caller applies a result above 0 with
// ApplyLoadedFile.
int OpenDztDzm(TF1 &form, const QString &path);

// With a scan shown, asks "새창에서 열까요?": Yes hands the file to a new
// instance 25 pixels below and 50 right of this window (kHandedToNewWindow),
// No opens it here. Without a scan it opens here without asking.
int OpenWithChoice(TF1 &form, const QString &path);

// Starts a new instance of the program with the arguments "A", path, top,
// left; it opens the file with its window at that position. A missing
// program file and a failed start are reported; nothing is returned.
void OpenInNewWindow(TF1 &form, const QString &path, int top, int left);
