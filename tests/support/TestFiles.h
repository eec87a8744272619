#pragma once

#include "tools/DztSynth.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

// The bytes of a file, or "<missing>" when it cannot be read (so that a
// missing file never equals an empty one).
QByteArray FileBytes(const QString &path);

// A temporary folder for one test, removed with it.
class TestDir {
public:
    TestDir();
    QString Path(const QString &name) const;
    // Writes bytes to a file in the folder and returns its full path.
    QString Write(const QString &name, const std::vector<uint8_t> &bytes) const;
    // Writes a synthetic scan and returns its full path.
    QString WriteScan(const QString &name, const DztSynth::Params &params) const;

private:
    QTemporaryDir dir_;
};
