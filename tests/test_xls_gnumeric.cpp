// How placed pictures follow their cells, read by an independent program:
// Gnumeric's ssconvert converts the workbooks to .xlsx and writes each
// picture's client anchor as a drawing anchor (a two-cell anchor moves and
// sizes with the cells, a one-cell anchor only moves, an absolute one does
// neither). LibreOffice reads both of the first two alike, so it cannot
// tell them apart.

#include "platform/xls/Workbook.h"
#include "platform/xls/Worksheet.h"
#include "tests/support/ReportFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XlsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <tuple>

using namespace xlstest;

namespace {

struct Placement {
    int col;
    int row;
    std::string kind;  // "twoCell": moves and sizes with the cells; "oneCell"; "absolute"
    bool operator==(const Placement &o) const { return std::tie(col, row, kind) == std::tie(o.col, o.row, o.kind); }
};

void PrintTo(const Placement &p, std::ostream *out) { *out << p.kind << " at col " << p.col << " row " << p.row; }

// The picture anchors of an .xls workbook's first drawing, as Gnumeric
// converts them to .xlsx; the conversion must succeed without a warning.
std::vector<Placement> GnumericPlacements(const TestDir &dir, const QString &xls)
{
    const QString xlsx = dir.Path(QFileInfo(xls).completeBaseName() + QStringLiteral("-gnumeric.xlsx"));
    QString log;
    const int code = RunProgram(QStringLiteral("ssconvert"), {xls, xlsx}, 120000, &log);
    EXPECT_EQ(code, 0) << "ssconvert (gnumeric, installed by tools/setup.sh): " << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("arning"))) << log.toStdString();
    static const char script[] = R"(
import sys, json, zipfile, xml.etree.ElementTree as ET
X = '{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}'
z = zipfile.ZipFile(sys.argv[1])
out = []
for name in sorted(n for n in z.namelist() if n.startswith('xl/drawings/drawing') and n.endswith('.xml')):
    for anchor in ET.fromstring(z.read(name)):
        tag = anchor.tag[len(X):]
        if tag == 'twoCellAnchor':
            kind = anchor.get('editAs', 'twoCell')
        elif tag == 'oneCellAnchor':
            kind = 'oneCell'
        else:
            kind = 'absolute'
        frm = anchor.find(X + 'from')
        col = int(frm.find(X + 'col').text) if frm is not None else -1
        row = int(frm.find(X + 'row').text) if frm is not None else -1
        out.append([col, row, kind])
print(json.dumps(out))
)";
    QString output;
    EXPECT_EQ(RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), xlsx},
                         60000, &output),
              0)
        << output.toStdString();
    std::vector<Placement> placements;
    for (const QJsonValue &v : QJsonDocument::fromJson(output.toUtf8()).array()) {
        const QJsonArray a = v.toArray();
        placements.push_back({a[0].toInt(), a[1].toInt(), a[2].toString().toStdString()});
    }
    std::sort(placements.begin(), placements.end(),
              [](const Placement &x, const Placement &y) { return std::tie(x.row, x.col) < std::tie(y.row, y.col); });
    return placements;
}

QString WriteJpeg(const TestDir &dir, const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.Path(name);
    EXPECT_TRUE(image.save(path, "JPEG", 90)) << "the Qt JPEG plugin is missing";
    return path;
}

}  // namespace

// Pictures placed in our template (several on one sheet) and in a workbook
// saved by Excel (shipped with python3-xlrd, a drawing group of its own).
TEST(XlsPicturePlacement, PicturesMoveAndSizeWithTheirCells)
{
    TestDir dir;
    const QString wide = WriteJpeg(dir, QStringLiteral("wide.jpg"), 200, 100);
    const QString tall = WriteJpeg(dir, QStringLiteral("tall.jpg"), 120, 300);
    const struct {
        QString source;
        QString target;
        std::vector<std::tuple<int, int, QString>> pictures;  // row, col, JPEG
    } books[] = {
        {TemplatePath(), dir.Path(QStringLiteral("own.xls")), {{2, 2, wide}, {20, 1, tall}, {30, 4, wide}}},
        {QStringLiteral("/usr/share/doc/python3-xlrd/examples/namesdemo.xls"), dir.Path(QStringLiteral("excel.xls")),
         {{1, 1, wide}}},
    };
    for (const auto &b : books) {
        xls::Workbook book;
        ASSERT_TRUE(book.load(b.source)) << book.errorMessage().toStdString();
        std::vector<Placement> expected;
        for (const auto &[row, col, jpeg] : b.pictures) {
            ASSERT_TRUE(book.getSheet(0)->setPicture(row, col, book.addPicture(jpeg))) << book.errorMessage().toStdString();
            expected.push_back({col, row, "twoCell"});
        }
        ASSERT_TRUE(book.save(b.target)) << book.errorMessage().toStdString();
        EXPECT_EQ(GnumericPlacements(dir, b.target), expected) << b.target.toStdString();
    }
}

// The window's Excel report: its picture stands at F1 and moves and sizes
// with the cells, so widening a column under it stretches the picture.
class ExcelReportPlacement : public ReportFixture {};

TEST_F(ExcelReportPlacement, ReportPictureMovesAndSizesWithTheCells)
{
    QDir(dir.Path(QString())).mkdir(QStringLiteral("prog"));
    w().ProgramDir = dir.Path(QStringLiteral("prog"));
    ASSERT_TRUE(QFile::copy(TemplatePath(), dir.Path(QStringLiteral("prog/f000.dll"))));
    Open();
    AddMarker(1, 1.0, 0.3);
    const QString target = dir.Path(QStringLiteral("report.xls"));
    f.dialogs.saveFiles.push_back(target);
    w().XLS1Click(w().XLS1);
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(GnumericPlacements(dir, target), (std::vector<Placement>{{5, 0, "twoCell"}}));
}
