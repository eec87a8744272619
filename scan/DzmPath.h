#pragma once

#include <QString>

#include <optional>

// File-name rules of scan/marking file pairs. Paths are full Unicode and of
// any length; "/" and "\" both separate folders.
namespace DzmPath {

// The marking-file name a save writes to: a path ending in ".DZM" (any case)
// stays; otherwise a three-letter extension (a full stop fourth from the end)
// is replaced by ".DZM", and anything else gets ".DZM" appended.
QString MarkingPathFor(const QString &path);

// The file the save command writes for a chosen name: its extension (from
// the last full stop after the last folder separator) replaced by ".DZM", or
// ".DZM" appended when the name has none; "b.markers" and "b.dzm" both give
// "b.DZM", the name the opener pairs with "b.DZT".
QString SaveTargetFor(const QString &path);

struct ScanPair {
    QString dzt;
    QString dzm;
};

// The pair of a scan or marking file: for a ".DZT" path (any case) the path
// itself and the path with ".DZM"; for ".DZM" the path itself and the path
// with ".DZT". nullopt for any other extension (or none).
std::optional<ScanPair> ScanPairOf(const QString &path);

// The name the program keeps for a file, wherever the name came from (the
// command line, a drop, a dialog, a handed-over "A" line): absolute against
// the working folder, without "." and ".." steps or doubled separators, in
// the platform's native separators. Empty stays empty.
QString AbsoluteName(const QString &path);

// Whether two names denote the same scan: their absolute names (as above,
// either separator accepted) are equal, where a ".DZT" and a ".DZM" name of
// one base (the extensions in any case) count as equal, a scan and its
// marking file being one scan. The rest of a name is compared as the file
// system compares it: in any case on Windows, case for case elsewhere. An
// empty name denotes no scan. No file needs to exist, and links are not
// followed.
bool SameScan(const QString &a, const QString &b);

}  // namespace DzmPath
