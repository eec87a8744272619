// The help document Quarvex.pdf that the build writes beside the program:
// it opens in poppler's tools, carries the guide's Korean headings as text in
// an embedded Korean font, and is the file the about box's help button opens.
#include "dialogs/Fmabout.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/XlsTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString BinDir()
{
    QString bin = qEnvironmentVariable("QUARVEX_BIN_DIR");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return QDir::cleanPath(bin);
}

QString HelpPdf() { return QDir(BinDir()).filePath(QStringLiteral("Quarvex.pdf")); }

// The "#" and "##" headings of the guide's source text.
QStringList SourceHeadings()
{
    QFile source(qEnvironmentVariable("QUARVEX_SOURCE_DIR") + QStringLiteral("/docs/help/Quarvex.md"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QStringList headings;
    for (const QString &line : QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^#{1,2} (.+)$")).match(line.trimmed());
        if (m.hasMatch())
            headings << m.captured(1);
    }
    return headings;
}

}  // namespace

TEST(HelpDocument, BuiltBesideTheProgramReadableWithItsKoreanHeadings)
{
    const QString pdf = HelpPdf();
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString() << " is written by the build";

    QString info;
    ASSERT_EQ(xlstest::RunProgram(QStringLiteral("pdfinfo"), {pdf}, 60000, &info), 0)
        << "pdfinfo (poppler-utils) cannot read it: " << info.toStdString();
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_GE(pages.captured(1).toInt(), 2) << "the whole guide, not a stub";
    EXPECT_TRUE(info.contains(QStringLiteral("Quarvex 사용 안내"))) << info.toStdString();

    QString text;
    ASSERT_EQ(xlstest::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                                QStringLiteral("-")},
                                  60000, &text),
              0)
        << text.toStdString();
    const QString simplified = text.simplified();  // line breaks as blanks
    // The topics the guide must cover, and every heading its source has.
    QStringList headings = {QStringLiteral("Quarvex 사용 안내"), QStringLiteral("파일 열기"), QStringLiteral("마킹"),
                            QStringLiteral("저장"),              QStringLiteral("보기 조정"), QStringLiteral("대화상자"),
                            QStringLiteral("그림과 보고서"),     QStringLiteral("여러 파일 작업"),
                            QStringLiteral("설정 파일")};
    const QStringList fromSource = SourceHeadings();
    EXPECT_GE(fromSource.size(), headings.size()) << "the guide's source text docs/help/Quarvex.md";
    headings += fromSource;
    for (const QString &heading : headings)
        EXPECT_TRUE(simplified.contains(heading)) << heading.toStdString();
    // Every glyph maps back to its character: no replacement characters, and
    // spaces copy as spaces, not as control characters.
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    const QRegularExpression control(QStringLiteral("[\\x{0}-\\x{8}\\x{B}\\x{E}-\\x{1F}]"));
    EXPECT_FALSE(text.contains(control)) << "control characters in the text";

    // The Korean glyphs come from the embedded NanumBarunGothic font.
    QString fonts;
    ASSERT_EQ(xlstest::RunProgram(QStringLiteral("pdffonts"), {pdf}, 60000, &fonts), 0) << fonts.toStdString();
    bool embedded = false;
    for (const QString &line : fonts.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("NanumBarunGothic")))
            embedded = embedded || line.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+")));
    EXPECT_TRUE(embedded) << fonts.toStdString();
}

// The help button hands the built document to the desktop; when the desktop
// has no viewer for it, the operator is told where the document is.
TEST(HelpDocument, AboutBoxHelpButtonOpensTheBuiltDocument)
{
    for (const bool desktopOpensIt : {true, false}) {
        SCOPED_TRACE(desktopOpensIt ? "desktop opens it" : "no viewer");
        MainWindowFixture f;
        f.form->ProgramDir = QDir::toNativeSeparators(BinDir());
        f.dialogs.openDocumentFails = !desktopOpensIt;
        f.dialogs.modal.push_back([](QDialog &dialog) {
            auto *about = dynamic_cast<TFAbout *>(&dialog);
            EXPECT_NE(about, nullptr);
            if (about)
                about->AdvGlowButton26->click();
            return static_cast<int>(QDialog::Rejected);
        });
        f.form->AdvGlowButton14->click();
        ASSERT_EQ(f.dialogs.openedDocuments.size(), 1u);
        const QString opened = f.dialogs.openedDocuments[0];
        EXPECT_EQ(QFileInfo(opened).canonicalFilePath(), QFileInfo(HelpPdf()).canonicalFilePath());
        EXPECT_TRUE(QFileInfo(opened).isFile()) << opened.toStdString();
        QStringList messages;
        for (const auto &shown : f.dialogs.shown)
            if (shown.kind != QStringLiteral("modal"))
                messages << shown.text;
        if (desktopOpensIt)
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_EQ(messages, QStringList{QStringLiteral("도움말 파일을 열 수 없습니다.\n\n위치:\n") + opened});
    }
}
