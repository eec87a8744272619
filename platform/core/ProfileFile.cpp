#include "platform/core/ProfileFile.h"

#include "platform/core/AnsiCodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <climits>

namespace ProfileFile {
namespace {

struct Lines {
    QStringList lines;
    QString newline = QStringLiteral("\r\n");
};

bool Load(const QString &path, Lines &out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const std::string utf8 = AnsiCodePage::ToUtf8(std::string_view(bytes.constData(), bytes.size()));
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        out.newline = QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.lines = text.split(QLatin1Char('\n'));
    if (!out.lines.isEmpty() && out.lines.last().isEmpty())
        out.lines.removeLast();  // the file's final line end
    return true;
}

// The section name of a "[name]" line, or a null string.
QString SectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const int close = t.indexOf(QLatin1Char(']'));
    return close > 0 ? t.mid(1, close - 1).trimmed() : QString();
}

bool KeyMatches(const QString &line, const QString &key, QString *value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

// Index of the section's header line, or -1.
int FindSection(const QStringList &lines, const QString &section)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = SectionOf(lines[i]);
        if (!name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One past the last line of the section that starts at header.
int SectionEnd(const QStringList &lines, int header)
{
    int end = header + 1;
    while (end < lines.size() && SectionOf(lines[end]).isNull())
        ++end;
    return end;
}

}  // namespace

QString ReadString(const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    Lines file;
    if (!Load(path, file))
        return defaultValue.left(kMaxValueChars);
    const int header = FindSection(file.lines, section);
    if (header < 0)
        return defaultValue.left(kMaxValueChars);
    const int end = SectionEnd(file.lines, header);
    QString value;
    for (int i = header + 1; i < end; ++i)
        if (KeyMatches(file.lines[i], key, &value))
            return value.left(kMaxValueChars);
    return defaultValue.left(kMaxValueChars);
}

bool WriteString(const QString &path, const QString &section, const QString &key, const QString &value)
{
    Lines file;
    Load(path, file);  // a missing file starts empty
    QString clean = value;
    clean.remove(QLatin1Char('\r'));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + clean;

    const int header = FindSection(file.lines, section);
    if (header < 0) {
        file.lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else {
        const int end = SectionEnd(file.lines, header);
        int at = -1;
        for (int i = header + 1; i < end && at < 0; ++i)
            if (KeyMatches(file.lines[i], key, nullptr))
                at = i;
        if (at >= 0) {
            file.lines[at] = entry;
        } else {
            int insert = end;  // after the section's last non-blank line
            while (insert > header + 1 && file.lines[insert - 1].trimmed().isEmpty())
                --insert;
            file.lines.insert(insert, entry);
        }
    }

    const QString text = file.lines.join(file.newline) + file.newline;
    const QByteArray utf8 = text.toUtf8();
    const std::string ansi = AnsiCodePage::FromUtf8(std::string_view(utf8.constData(), utf8.size()));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(ansi.data(), static_cast<qint64>(ansi.size()));
    return out.commit();
}

int ParseInt(const QString &text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    long long v = 0;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        if (v < static_cast<long long>(INT_MAX) + 1)
            v = v * 10 + (text[i].unicode() - '0');
        ++i;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace ProfileFile
