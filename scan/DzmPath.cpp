#include "scan/DzmPath.h"

#include <algorithm>

namespace DzmPath {
namespace {

// Index of the full stop that starts the file name's extension, or -1.
qsizetype ExtensionDot(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return dot > sep ? dot : -1;
}

}  // namespace

QString MarkingPathFor(const QString &path)
{
    static const QString kExt = QStringLiteral(".DZM");
    if (path.size() < 4)
        return path + kExt;
    if (path.right(4).compare(kExt, Qt::CaseInsensitive) == 0)
        return path;
    if (path.at(path.size() - 4) == QLatin1Char('.'))
        return path.left(path.size() - 4) + kExt;
    return path + kExt;
}

QString SaveTargetFor(const QString &path)
{
    const qsizetype dot = ExtensionDot(path);
    return (dot < 0 ? path : path.left(dot)) + QStringLiteral(".DZM");
}

std::optional<ScanPair> ScanPairOf(const QString &path)
{
    const qsizetype dot = ExtensionDot(path);
    if (dot < 0)
        return std::nullopt;
    const QString ext = path.mid(dot);
    const QString base = path.left(dot);
    if (ext.compare(QLatin1String(".DZT"), Qt::CaseInsensitive) == 0)
        return ScanPair{path, base + QStringLiteral(".DZM")};
    if (ext.compare(QLatin1String(".DZM"), Qt::CaseInsensitive) == 0)
        return ScanPair{base + QStringLiteral(".DZT"), path};
    return std::nullopt;
}

}  // namespace DzmPath
