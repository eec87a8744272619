#pragma once

#include "scan/DzmContent.h"
#include "scan/DzmState.h"

#include <QString>

// The binary marking file (versions "DZM,2.0" and "DZM,2.2"), the only form
// the program writes. Little-endian, no padding; n zones, m markers, h header
// texts, T traces of S samples:
//   0  char[33] signature "DZM,2.2", zero-padded
//   33 int32 shift count          37 float64 accumulated shift
//   45 int32 flip state           49 float64 dielectric constant
//   57 float64 global gain        65 int32 colour scheme
//   69 int32 distance unit        73 int32 depth unit (2.0: 2 means 3)
//   77 int32 n                    81 float64 base gain
//   89 n x {float64 handle offset, gain, raw gain, boundary}
//   Z = 89 + 32n: int32 m, then m x {float64 distance, depth} in metres
//   H = Z + 4 + 16m: int32 h, then h x char[80] CP949 text, <= 79 bytes, zero-filled
//   B = H + 4 + 80h: int32 24, int32 traceCount, samplesPerTrace,
//       traceWindowStart, traceWindowEnd, timeZeroSample, endSample,
//       sampleWindowStart, sampleWindowEnd (B + 4 .. B + 35),
//       12 x float64 minSample .. fullDepthEnd (B + 36), float64 dielectric,
//       gain (B + 132), int32 shiftCount (B + 148), float64 shiftedY (B + 152)
//   B + 160: version 2.2 only, the 1040-byte DztHeader record
//   D: T x S float64 processed samples, trace by trace; the file ends here.
namespace DzmBinaryFile {

// Results of WriteDzmBinary.
constexpr int kWritten = 1;
constexpr int kWriteFailed = 0;    // nothing replaced: a control text that is no number,
                                   // counts beyond the format, content the reader would
                                   // refuse (see WriteDzmBinary), or a failed write
constexpr int kCannotCreate = -1;  // the temporary file beside the target could not be made

// Results of ReadDzmBinary.
constexpr int kRead = 1;
constexpr int kNotOpened = 0;  // cannot open, or not a version 2.0/2.2 signature (*message set)
constexpr int kDamaged = -1;   // truncated, or against a rule of DzmFileValuesSound
                               // (counts beyond the format, a value that is not finite,
                               // markers or axes beyond kMarkerLimitM, a gain or scan
                               // constant whose text does not read back, samples the
                               // open could not re-base); no message

constexpr int kMaxHeaderTexts = kDzmMaxHeaderTexts;
constexpr int kHeaderTextBytes = 80;  // per text record; 79 bytes of text at most

// Writes version 2.2 to DzmPath::MarkingPathFor(path). The file is written to
// a temporary file beside the target and renamed over it only when every byte
// is written, so any failure leaves an existing file as it was. Content that
// the readers would refuse (DzmFileValuesSound, the rules both readers apply)
// is not written: the result is kWriteFailed before any file is made, so a
// save reported as done always opens again.
// writtenPath (optional) receives the path actually written.
//
// Window wrapper (SaveDzm): fill DzmContent from btnLRConv.Tag,
// btnURATE.Hint, btnGain.Caption, PaintScopeTop.Tag, lblDistUnit.Tag,
// lblDepthUnit.Tag, MainZoneGain, Grid1 columns 4/5 of rows 1.., GridH
// column 2 of rows 1.. and MainScan; return this result. The save command
// shows "자료 저장 완료!" on 1 and "마킹 자료 저장 실패!" otherwise.
int WriteDzmBinary(const QString &path, const DzmContent &content, QString *writtenPath = nullptr);

// Reads a binary marking file. markers is cleared first. On kRead, out holds
// the reader defaults (DzmState::ResetForRead) overlaid with the file's
// settings, zones, header texts and a new staged scan, loadState 101, and
// markers holds the file's markers (listed). On any other result nothing of
// out is touched (loadState stays as the caller set it) and markers stays
// empty; message (optional) receives the text to show, or is emptied when
// nothing is to be shown.
//
// Window wrapper (LoadDzmBinary): call with LoadedDzm; a non-empty message is
// shown in a message box captioned "WARNNING" with OK only. On kRead, empty
// every cell of Grid1 from row 1, set its row count to cells.size() + 2,
// write cells[i] into columns 4 and 5 of row i + 1, and set Grid1.Tag to 1.
// Return the result.
int ReadDzmBinary(const QString &path, DzmState &out, DzmMarkerList &markers, QString *message = nullptr);

}  // namespace DzmBinaryFile
