/*
 * Derives marking-file names from scan names or chosen names, and decides whether two names denote
 * one scan. ExtensionDot counts only a full stop after the last separator of either kind, while
 * MarkingPathFor looks only at the fourth character from the end. SameScan cleans both names to
 * absolute form before comparing them.
 */
#include "scan/DzmPath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace DzmPath {
namespace {

// Index of the full stop that starts the file name's extension, or -1.
qsizetype ExtensionDot(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // For "a.b/c" the dot at 1 lies before the separator at 3, so the result is -1 and a folder's
    // dot is never taken for an extension.
    return dot > sep ? dot : -1;
}

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseSensitive;
#endif

bool IsPairExtension(const QString &ext)
{
    return ext.compare(QLatin1String(".DZT"), Qt::CaseInsensitive) == 0 ||
           ext.compare(QLatin1String(".DZM"), Qt::CaseInsensitive) == 0;
}

// The absolute, clean form of a name, in "/" separators.
QString CleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

}  // namespace

QString MarkingPathFor(const QString &path)
{
    static const QString kExt = QStringLiteral(".DZM");
    // Too short to hold a full stop and three letters: "a.b" becomes "a.b.DZM".
    if (path.size() < 4)
        return path + kExt;
    if (path.right(4).compare(kExt, Qt::CaseInsensitive) == 0)
        return path;
    // Only a dot fourth from the end counts: "b.markers" gives "b.markers.DZM" here, unlike
    // SaveTargetFor.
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

QString AbsoluteName(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::toNativeSeparators(CleanAbsolute(path));
}

bool SameScan(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString x = CleanAbsolute(a);
    const QString y = CleanAbsolute(b);
    const qsizetype xDot = ExtensionDot(x);
    const qsizetype yDot = ExtensionDot(y);
    // Bases are compared only when both extensions are .DZT or .DZM, so "x/a.dzt" and "x/a.DZM"
    // match; "a.dzt" and "a.txt" need the whole names to be equal.
    if (xDot >= 0 && yDot >= 0 && IsPairExtension(x.mid(xDot)) && IsPairExtension(y.mid(yDot)))
        return x.left(xDot).compare(y.left(yDot), kNameCase) == 0;
    return x.compare(y, kNameCase) == 0;
}

}  // namespace DzmPath
