#pragma once

#include <QDateTime>
#include <QString>

// The file an export proposes: the scan's path with its extension (from the
// last "." after the last folder separator "\", "/" or ":") replaced by ext,
// or ext appended when the name has none. ext includes its dot.
QString ProposedExportPath(const QString &scanPath, const QString &ext);

// The temporary picture of a single Excel report: folder, then the local
// time as "yyMMddHHmmsszzz", then ".JPG".
QString TemporaryPicturePath(const QString &folder, const QDateTime &now);
