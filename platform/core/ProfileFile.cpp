#include "platform/core/ProfileFile.h"

#include "platform/core/AnsiCodePage.h"

#include <QFile>
#include <QSaveFile>

#include <climits>
#include <vector>

namespace ProfileFile {
namespace {

// One line of the file as it stands: its bytes, the line end that followed
// them ("\r\n", "\n", or nothing for a last line without one) and its text
// decoded from CP949 for matching section and key names. Lines are written
// back from their bytes, so a line of another program keeps its encoding and
// line end even where its bytes are no CP949 text.
struct Line {
    QByteArray bytes;
    QByteArray end;
    QString text;
};

// The program's own lines: CP949 with CR LF line ends.
const QByteArray kOwnLineEnd = QByteArrayLiteral("\r\n");

QString Decode(const QByteArray &bytes)
{
    const std::string utf8 = AnsiCodePage::ToUtf8(std::string_view(bytes.constData(), bytes.size()));
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Line OwnLine(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string ansi = AnsiCodePage::FromUtf8(std::string_view(utf8.constData(), utf8.size()));
    return Line{QByteArray(ansi.data(), static_cast<qsizetype>(ansi.size())), kOwnLineEnd, text};
}

bool Load(const QString &path, std::vector<Line> &out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', at);
        Line line;
        if (lf < 0) {
            line.bytes = bytes.mid(at);
            at = bytes.size();
        } else {
            const bool crlf = lf > at && bytes[lf - 1] == '\r';
            line.bytes = bytes.mid(at, lf - at - (crlf ? 1 : 0));
            line.end = crlf ? kOwnLineEnd : QByteArrayLiteral("\n");
            at = lf + 1;
        }
        line.text = Decode(line.bytes);
        out.push_back(std::move(line));
    }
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
int FindSection(const std::vector<Line> &lines, const QString &section)
{
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const QString name = SectionOf(lines[i].text);
        if (!name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One past the last line of the section that starts at header.
int SectionEnd(const std::vector<Line> &lines, int header)
{
    int end = header + 1;
    while (end < static_cast<int>(lines.size()) && SectionOf(lines[end].text).isNull())
        ++end;
    return end;
}

}  // namespace

QString ReadString(const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    std::vector<Line> lines;
    if (!Load(path, lines))
        return defaultValue.left(kMaxValueChars);
    const int header = FindSection(lines, section);
    if (header < 0)
        return defaultValue.left(kMaxValueChars);
    const int end = SectionEnd(lines, header);
    QString value;
    for (int i = header + 1; i < end; ++i)
        if (KeyMatches(lines[i].text, key, &value))
            return value.left(kMaxValueChars);
    return defaultValue.left(kMaxValueChars);
}

bool WriteString(const QString &path, const QString &section, const QString &key, const QString &value)
{
    std::vector<Line> lines;
    Load(path, lines);  // a missing file starts empty
    QString clean = value;
    clean.remove(QLatin1Char('\r'));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const Line entry = OwnLine(key + QLatin1Char('=') + clean);

    // A new line never runs on from a last line that has no line end.
    auto insert = [&lines](int at, const Line &line) {
        if (at > 0 && lines[at - 1].end.isEmpty())
            lines[at - 1].end = kOwnLineEnd;
        lines.insert(lines.begin() + at, line);
    };
    const int header = FindSection(lines, section);
    if (header < 0) {
        insert(static_cast<int>(lines.size()), OwnLine(QLatin1Char('[') + section + QLatin1Char(']')));
        insert(static_cast<int>(lines.size()), entry);
    } else {
        const int end = SectionEnd(lines, header);
        int at = -1;
        for (int i = header + 1; i < end && at < 0; ++i)
            if (KeyMatches(lines[i].text, key, nullptr))
                at = i;
        if (at >= 0) {
            lines[at] = entry;
        } else {
            int after = end;  // after the section's last non-blank line
            while (after > header + 1 && lines[after - 1].text.trimmed().isEmpty())
                --after;
            insert(after, entry);
        }
    }

    QByteArray bytes;
    for (const Line &line : lines)
        bytes += line.bytes + line.end;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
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
