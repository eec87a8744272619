#pragma once

#include <QDateTime>
#include <QString>

// Names used by the batch exports over the file list.

// The batch folder: the folder of firstFile, then prefix, then the local
// time as "yyMMddHHmmss" (JPG_250131143005 for a batch started on 31 January
// 2025 at 14:30:05 with the prefix "JPG_").
QString BatchFolderPath(const QString &firstFile, const QString &prefix, const QDateTime &now);

// The picture name of a listed scan or marking file: its file name without
// folder, its extension replaced by ".JPG" (appended when it has none), so
// A.DZT and A.DZM both give A.JPG.
QString BatchPictureName(const QString &listedPath);

// The rows of the batch workbook's blocks step by 50; a block of 17 rows plus
// one per marker that would reach the next step's first row takes as many
// steps as it needs, so no block overwrites another. Returns the base row of
// the block after one at baseRow with markerCount markers.
int NextBlockRow(int baseRow, int markerCount);
