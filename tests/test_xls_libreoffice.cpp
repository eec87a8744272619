// Pictures and LibreOffice-saved templates, checked by independent readers:
// LibreOffice Calc (headless) converts the workbooks, xlrd reads the cells.
// LibreOffice runs twice in all: once to save our template as its own .xls,
// once to convert the filled workbooks (that template, our own template and a
// workbook saved by Excel) to .xlsx, whose drawing XML gives each picture's
// anchor cells and whose media files give the picture bytes.

#include "platform/xls/Workbook.h"
#include "platform/xls/Worksheet.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XlsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <gtest/gtest.h>

using namespace xlstest;

namespace {

constexpr int kSofficeTimeoutMs = 240000;

struct Anchor {
    int col;
    int row;
    int toCol;  // the cell of the bottom-right corner
    int toRow;
    double heightPx;
    int picture;  // index of the JPEG whose bytes the media file starts with, -1 none
};

QString WriteJpeg(const TestDir &dir, const QString &name, int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.drawLine(0, 0, width - 1, height - 1);
    painter.end();
    const QString path = dir.Path(name);
    EXPECT_TRUE(image.save(path, "JPEG", 90)) << "the Qt JPEG plugin is missing";
    return path;
}

bool Soffice(const TestDir &dir, const QStringList &args, QString *log)
{
    const QString profile = QUrl::fromLocalFile(dir.Path(QStringLiteral("lo-profile"))).toString();
    QStringList all = {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                       QStringLiteral("--norestore")};
    all += args;
    return RunProgram(QStringLiteral("soffice"), all, kSofficeTimeoutMs, log) == 0;
}

// The picture anchors of the first sheet of an .xlsx file.
std::vector<Anchor> XlsxAnchors(const QString &xlsx, const QStringList &jpegs)
{
    static const char script[] = R"(
import sys, json, zipfile, posixpath, xml.etree.ElementTree as ET
X = '{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}'
A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
P = '{http://schemas.openxmlformats.org/package/2006/relationships}'
z = zipfile.ZipFile(sys.argv[1])
jpegs = [open(p, 'rb').read() for p in sys.argv[2:]]
out = []
for name in sorted(n for n in z.namelist() if n.startswith('xl/drawings/drawing') and n.endswith('.xml')):
    rels_name = posixpath.join(posixpath.dirname(name), '_rels', posixpath.basename(name) + '.rels')
    rels = {r.get('Id'): posixpath.normpath(posixpath.join(posixpath.dirname(name), r.get('Target')))
            for r in ET.fromstring(z.read(rels_name)).iter(P + 'Relationship')}
    for anchor in ET.fromstring(z.read(name)):
        frm = anchor.find(X + 'from')
        to = anchor.find(X + 'to')
        blip = anchor.find('.//' + A + 'blip')
        ext = anchor.find('.//' + A + 'ext')
        if frm is None or to is None or blip is None or ext is None:
            continue
        media = z.read(rels[blip.get(R + 'embed')])
        match = [i for i, j in enumerate(jpegs) if media.startswith(j)]
        out.append([int(frm.find(X + 'col').text), int(frm.find(X + 'row').text),
                    int(to.find(X + 'col').text), int(to.find(X + 'row').text),
                    int(ext.get('cx')) / 9525.0, int(ext.get('cy')) / 9525.0, match[0] if match else -1])
print(json.dumps(out))
)";
    QString output;
    QStringList args = {QStringLiteral("-c"), QString::fromUtf8(script), xlsx};
    args += jpegs;
    const int code = RunProgram(QStringLiteral("/usr/bin/python3"), args, 60000, &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    std::vector<Anchor> anchors;
    for (const QJsonValue &v : QJsonDocument::fromJson(output.toUtf8()).array()) {
        const QJsonArray a = v.toArray();
        anchors.push_back(Anchor{a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt(), a[5].toDouble(), a[6].toInt()});
    }
    std::sort(anchors.begin(), anchors.end(),
              [](const Anchor &x, const Anchor &y) { return std::tie(x.row, x.col) < std::tie(y.row, y.col); });
    return anchors;
}

void ExpectAnchors(const std::vector<Anchor> &actual, const std::vector<Anchor> &expected, const char *what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].col, expected[i].col) << what << " picture " << i;
        EXPECT_EQ(actual[i].row, expected[i].row) << what << " picture " << i;
        EXPECT_EQ(actual[i].toCol, expected[i].toCol) << what << " picture " << i;
        EXPECT_EQ(actual[i].toRow, expected[i].toRow) << what << " picture " << i;
        EXPECT_EQ(actual[i].picture, expected[i].picture) << what << " picture " << i;
        // Row heights in pixels agree between programs. Column widths are
        // counted in characters, and LibreOffice draws a character of the
        // default font wider than Excel's 7 pixels, so only the cells the
        // picture spans are compared across (see the expected bottom-right
        // cells: 64-pixel default columns, 17-pixel rows, as Excel draws them).
        EXPECT_NEAR(actual[i].heightPx, expected[i].heightPx, expected[i].heightPx * 0.1) << what << " picture " << i;
    }
}

TEST(XlsLibreOffice, PicturesAndLibreOfficeSavedTemplate)
{
    TestDir dir;
    const QString templatePath = TemplatePath();
    ASSERT_TRUE(QFile::copy(templatePath, dir.Path(QStringLiteral("template.xls")))) << templatePath.toStdString();
    const QString wide = WriteJpeg(dir, QStringLiteral("wide.jpg"), 200, 100, Qt::darkCyan);
    const QString tall = WriteJpeg(dir, QStringLiteral("tall.jpg"), 120, 300, Qt::darkRed);

    // LibreOffice saves our template as its own .xls.
    QString log;
    ASSERT_TRUE(Soffice(dir, {QStringLiteral("--convert-to"), QStringLiteral("xls:MS Excel 97"), QStringLiteral("--outdir"),
                              dir.Path(QStringLiteral("lo")), dir.Path(QStringLiteral("template.xls"))},
                        &log))
        << "LibreOffice (installed by tools/setup.sh) failed: " << log.toStdString();
    const QString loTemplate = dir.Path(QStringLiteral("lo/template.xls"));
    const auto before = ReadWithXlrd(loTemplate);
    ASSERT_TRUE(before);

    // Fill LibreOffice's template as a report does: values beside the labels,
    // a table below, the picture at F1.
    const QString filled = dir.Path(QStringLiteral("filled.xls"));
    {
        xls::Workbook book;
        ASSERT_TRUE(book.load(loTemplate)) << book.errorMessage().toStdString();
        xls::Worksheet *sheet = book.getSheet(0);
        ASSERT_NE(sheet, nullptr);
        for (int row = 0; row < 12; ++row)
            ASSERT_TRUE(sheet->writeStr(row, 1, QStringLiteral("값 %1").arg(row)));
        for (int col = 0; col < 4; ++col)
            ASSERT_TRUE(sheet->writeStr(13, col, QStringLiteral("평균 %1").arg(col)));
        const int id = book.addPicture(wide);
        ASSERT_GE(id, 0) << book.errorMessage().toStdString();
        ASSERT_TRUE(sheet->setPicture(0, 5, id)) << book.errorMessage().toStdString();
        ASSERT_TRUE(book.save(filled)) << book.errorMessage().toStdString();
    }
    // Our own template: three pictures on one sheet, one of them used twice.
    const QString own = dir.Path(QStringLiteral("own.xls"));
    {
        xls::Workbook book;
        ASSERT_TRUE(book.load(dir.Path(QStringLiteral("template.xls")))) << book.errorMessage().toStdString();
        xls::Worksheet *sheet = book.getSheet(0);
        const int wideId = book.addPicture(wide);
        const int tallId = book.addPicture(tall);
        ASSERT_TRUE(sheet->setPicture(2, 2, wideId)) << book.errorMessage().toStdString();
        ASSERT_TRUE(sheet->setPicture(20, 1, tallId)) << book.errorMessage().toStdString();
        ASSERT_TRUE(sheet->setPicture(30, 4, wideId)) << book.errorMessage().toStdString();
        ASSERT_TRUE(sheet->writeStr(2, 2, QStringLiteral("그림 아래"))) << book.errorMessage().toStdString();
        ASSERT_TRUE(book.save(own)) << book.errorMessage().toStdString();
    }

    // A workbook saved by Excel (shipped with python3-xlrd), picture on its first sheet.
    const QString excel = dir.Path(QStringLiteral("excel.xls"));
    {
        xls::Workbook book;
        ASSERT_TRUE(book.load(QStringLiteral("/usr/share/doc/python3-xlrd/examples/namesdemo.xls")))
            << book.errorMessage().toStdString();
        ASSERT_TRUE(book.getSheet(0)->setPicture(1, 1, book.addPicture(wide))) << book.errorMessage().toStdString();
        ASSERT_TRUE(book.save(excel)) << book.errorMessage().toStdString();
    }

    // The cells of the filled LibreOffice template, and its formatting kept.
    const auto after = ReadWithXlrd(filled);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->sheetNames, before->sheetNames);
    EXPECT_EQ(after->columnWidths, before->columnWidths);
    for (int row = 0; row < 12; ++row) {
        const auto label = after->Cell(0, row, 0);
        ASSERT_TRUE(label) << row;
        EXPECT_EQ(label->value, before->Cell(0, row, 0)->value);
        EXPECT_EQ(label->xf, before->Cell(0, row, 0)->xf);
        EXPECT_EQ(after->fonts.at(after->xfFont.at(label->xf)), before->fonts.at(before->xfFont.at(label->xf)));
        EXPECT_EQ(after->Cell(0, row, 1)->value, QStringLiteral("값 %1").arg(row));
    }
    EXPECT_EQ(after->Cell(0, 13, 3)->value, QStringLiteral("평균 3"));

    // LibreOffice converts both workbooks to .xlsx in one run.
    ASSERT_TRUE(Soffice(dir, {QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"),
                              dir.Path(QStringLiteral("xlsx")), filled, own, excel},
                        &log))
        << "LibreOffice failed: " << log.toStdString();
    ExpectAnchors(XlsxAnchors(dir.Path(QStringLiteral("xlsx/filled.xlsx")), {wide, tall}), {{5, 0, 8, 5, 100, 0}},
                  "filled LibreOffice template");
    ExpectAnchors(XlsxAnchors(dir.Path(QStringLiteral("xlsx/own.xlsx")), {wide, tall}),
                  {{2, 2, 5, 7, 100, 0}, {1, 20, 1, 37, 300, 1}, {4, 30, 7, 35, 100, 0}}, "own template");
    ExpectAnchors(XlsxAnchors(dir.Path(QStringLiteral("xlsx/excel.xlsx")), {wide, tall}), {{1, 1, 4, 6, 100, 0}},
                  "Excel workbook");
}

TEST(XlsPictures, RefusesFilesThatAreNotJpegAndUnknownIds)
{
    TestDir dir;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString png = dir.Path(QStringLiteral("p.png"));
    ASSERT_TRUE(image.save(png, "PNG"));
    xls::Workbook book;
    for (const QString &path : {png, dir.Path(QStringLiteral("missing.jpg")),
                                dir.Write(QStringLiteral("cut.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10})}) {
        EXPECT_EQ(book.addPicture(path), -1) << path.toStdString();
        EXPECT_FALSE(book.errorMessage().isEmpty());
    }
    EXPECT_FALSE(book.getSheet(0)->setPicture(0, 0, 0));
    EXPECT_FALSE(book.getSheet(0)->setPicture(0, 0, -1));
}

}  // namespace
