// Builds the help document: reads the user guide (Markdown, UTF-8) and writes
// it as a PDF in the Korean font NanumBarunGothic (fonts-nanum), whose glyphs
// the PDF embeds. (NanumGothic shares its space glyph with control
// characters, so a PDF reader would copy every space as U+0001.)
// Runs without a display (QT_QPA_PLATFORM=offscreen).
//
//   make_help_pdf GUIDE.md OUT.pdf

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr const char *kFontFamily = "NanumBarunGothic";
constexpr int kBodyPoints = 10;
constexpr int kResolutionDpi = 300;

int Fail(const QString &text)
{
    std::fprintf(stderr, "make_help_pdf: %s\n", qPrintable(text));
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return Fail(QStringLiteral("usage: make_help_pdf GUIDE.md OUT.pdf"));

    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1").arg(args[1]));
    const QString markdown = QString::fromUtf8(source.readAll());

    // Without the Korean font the PDF would hold empty boxes for every
    // Korean character, so the build stops instead.
    const QString family = QString::fromLatin1(kFontFamily);
    if (!QFontDatabase::families().contains(family))
        return Fail(QStringLiteral("the font %1 is missing (Debian package fonts-nanum)").arg(family));

    QTextDocument document;
    QFont font(family, kBodyPoints);
    font.setStyleStrategy(QFont::NoFontMerging);  // every glyph from that font
    document.setDefaultFont(font);
    document.setMarkdown(markdown);

    QPdfWriter writer(args[2]);
    writer.setResolution(kResolutionDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(QStringLiteral("Quarvex 사용 안내"));
    writer.setCreator(QStringLiteral("Quarvex"));
    document.print(&writer);  // pages with 2 cm margins and page numbers

    QFile written(args[2]);
    if (!written.exists() || written.size() == 0)
        return Fail(QStringLiteral("cannot write %1").arg(args[2]));
    return 0;
}
