/*
 * Reads files whole and writes test files into a per-test temporary folder. Every write goes
 * through Write, which checks with EXPECT that the file opened and that all bytes were written.
 */
#include "tests/support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TestDir::TestDir()
{
    // A folder that could not be made only records a failure; the test continues.
    EXPECT_TRUE(dir_.isValid());
}

QString TestDir::Path(const QString &name) const
{
    return dir_.filePath(name);
}

QString TestDir::Write(const QString &name, const std::vector<uint8_t> &bytes) const
{
    const QString path = Path(name);
    QFile file(path);
    // Truncate makes a rewrite replace the whole of an older file.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
    return path;
}

QString TestDir::WriteScan(const QString &name, const DztSynth::Params &params) const
{
    return Write(name, DztSynth::Generate(params));
}
