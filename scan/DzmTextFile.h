#pragma once

#include "scan/DzmContent.h"
#include "scan/DzmState.h"

#include <QString>

// The text marking file of versions up to 1.9, read only. CP949 text; lines
// end at a line feed (a carriage return before it is dropped) and split into
// tokens at commas (runs of commas count as one, a leading comma is skipped).
// Keys compare ignoring case; integers and reals use a full stop and read a
// token that is no decimal number as 0 ("nan", "inf" and "1e999" included).
//   first line        DZM,<version <= 1.9>
//   URATE,<real>      dielectric      GVALUE,<real>    gain
//   CINDEX,<int>      colour scheme   TUNIT,<int>      distance unit
//   LUNIT,<int>       depth unit (2 means 3)
//   ShiftedYFlag,<int> shift count    ShiftedY,<real>  shift
//   LRCONV,<int>      flip state      DZT,<name>       ignored
//   HEADER,<n>        then n whole lines: header texts 1..n (n <= 11; none when n <= 0)
//   ZONEGAIN,<n>      then one line <any>,<int base gain>, then n lines
//                     <int handle>,<gain>,<raw gain>,<boundary> (n <= 20; none when n <= 0)
//   CNT,<m>           then m lines <distance>,<depth> in metres (m < 0: not a marking file)
//   DATA,15           then a scan block: 8 integers (traceCount, samplesPerTrace,
//                     traceWindowStart, traceWindowEnd, timeZeroSample, endSample,
//                     sampleWindowStart, sampleWindowEnd); 8 reals (minSample,
//                     maxSample, distStart, distEnd, fullDistStart, fullDistEnd,
//                     depthStart, depthEnd); timeStart, timeEnd, fullDepthStart,
//                     fullDepthEnd, dielectric, gain, shiftCount (int), shiftedY;
//                     then traceCount x samplesPerTrace lines of one sample each.
// Any other key (and an empty line) is ignored. A last line without a line
// feed is not taken, except where a key announced it.
namespace DzmTextFile {

constexpr int kRead = 1;
constexpr int kNotAccepted = 0;  // cannot open, not a marking file, a negative CNT
                                 // (*message set), or a version above 1.9 (no message)
constexpr int kDamaged = -1;     // missing tokens or lines, or against a rule of
                                 // DzmFileValuesSound, the rules the binary reader and the
                                 // writer apply too (no message)

// Reads a text marking file. markers is cleared first. On kRead, out holds
// the reader defaults (DzmState::ResetForRead) overlaid with the file's
// values and loadState 1, or 11 with a new staged scan when the file carried
// a scan block (without one, out.scan is left as it was). On any other
// result nothing of out is touched and markers stays empty; message
// (optional) receives the text to show, or is emptied when there is none.
//
// Window wrapper (LoadDzmText): call with LoadedDzm; show a non-empty message
// in a message box captioned "WARNNING" with OK only. On kRead, empty every
// cell of Grid1 from row 1; when markers.listed, set its row count to
// cells.size() + 2, write cells[i] into columns 4 and 5 of row i + 1 and set
// Grid1.Tag to 1. Return the result; the opener tries the binary reader when
// it is 0 or less.
int ReadDzmText(const QString &path, DzmState &out, DzmMarkerList &markers, QString *message = nullptr);

}  // namespace DzmTextFile
