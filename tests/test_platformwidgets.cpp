// The platform stand-ins the window relies on: grid sorting, row removal and
// groups, the layered image's scaling and layers, the paint box buffer, the
// colour selector and the dialog seam.
#include "platform/ColorSelector.h"
#include "platform/LayeredImage.h"
#include "platform/PaintBox32.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StringGrid.h"
#include "platform/WinColor.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Makes a grid that the caller owns, with row 0 above one row per text. Column 1 holds the text
// and column 2 the row's first number, so the test can see where each row went after sorting.
StringGrid *Grid(std::initializer_list<const char *> column1)
{
    auto *g = new StringGrid(3, static_cast<int>(column1.size()) + 1, 1, 1, nullptr);
    int r = 1;
    for (const char *text : column1) {
        g->SetCell(1, r, QString::fromUtf8(text));
        g->SetCell(2, r, QString::number(r));  // original row, to see the order
        ++r;
    }
    return g;
}

// Reads rows 1 onward, leaving out row 0.
QStringList Column(const StringGrid &g, int col)
{
    QStringList out;
    for (int r = 1; r < g.RowCount(); ++r)
        out << g.Cell(col, r);
    return out;
}

}  // namespace

// Numbers compare by value, so 9.5 comes before 10 and 100 after it, and blank cells go last in
// both directions. Descending keeps the blanks in their first order, rows 2 then 5.
TEST(StringGridSort, NumbersAsNumbersBlanksLast)
{
    std::unique_ptr<StringGrid> g(Grid({"10", "", "9.5", "-2", "", "100"}));
    g->SortByColumn(1, true);
    EXPECT_EQ(Column(*g, 1), (QStringList{"-2", "9.5", "10", "100", "", ""}));
    EXPECT_EQ(Column(*g, 2), (QStringList{"4", "3", "1", "6", "2", "5"}));
    g->SortByColumn(1, false);
    EXPECT_EQ(Column(*g, 1), (QStringList{"100", "10", "9.5", "-2", "", ""}));
    EXPECT_EQ(Column(*g, 2).mid(4), (QStringList{"2", "5"}));
}

// "1" and "1.0" are equal as numbers, so after "0" they keep their order, rows 1 then 2.
TEST(StringGridSort, EqualKeysKeepTheirOrder)
{
    std::unique_ptr<StringGrid> g(Grid({"1", "1.0", "0"}));
    g->SortByColumn(1, true);
    EXPECT_EQ(Column(*g, 2), (QStringList{"3", "1", "2"}));
}

// Row 2 is selected first and row 4 is added once several rows may be selected. RemoveRows(2, 2)
// drops rows 2 and 3, "b" and "c", leaving row 0, "a" and "d".
TEST(StringGridRows, RemovalAndSelectionOfWholeRows)
{
    std::unique_ptr<StringGrid> g(Grid({"a", "b", "c", "d"}));
    g->selectRow(2);
    g->setSelectionMode(QAbstractItemView::MultiSelection);
    g->selectRow(4);
    EXPECT_EQ(g->SelectedRows(), (std::vector<int>{2, 4}));
    g->RemoveRows(2, 2);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(Column(*g, 1), (QStringList{"a", "d"}));
}

// Row 0 is 30 high and the five others 21 each. Contracting the node at 3, which spans three rows,
// hides the two after it: 30 + 3 * 21.
TEST(StringGridGroups, ShownHeightsAndEvents)
{
    StringGrid g(2, 6, 0, 0, nullptr);
    g.SetRowHeight(0, 30);
    g.AddNode(0, 3);
    g.AddNode(3, 3);
    int contracted = -1, expanded = -1;
    QObject::connect(&g, &StringGrid::ContractedNode, [&](int row) { contracted = row; });
    QObject::connect(&g, &StringGrid::ExpandedNode, [&](int row) { expanded = row; });
    EXPECT_EQ(g.ShownRowHeights(), 30 + 5 * 21);
    g.ContractNode(3);
    EXPECT_EQ(contracted, 3);
    EXPECT_EQ(g.ShownRowHeights(), 30 + 3 * 21);
    g.ContractNode(3);  // already contracted: no event
    contracted = -1;
    g.ContractNode(3);
    EXPECT_EQ(contracted, -1);
    g.ExpandAll();
    EXPECT_EQ(g.ShownRowHeights(), 30 + 5 * 21);
    g.ContractNode(0);
    g.ExpandNode(0);
    EXPECT_EQ(expanded, 0);
}

// In normal mode the 2×1 bitmap is drawn at its own size in the 4×2 control and the rest is white.
// Stretch scales each source pixel to 2×2.
TEST(LayeredImage, NormalAndStretchedNearestNeighbour)
{
    LayeredImage image(nullptr);
    image.resize(4, 2);
    image.Bitmap.SetSize(2, 1);
    image.Bitmap.SetPixel(0, 0, 0xFFFF0000);
    image.Bitmap.SetPixel(1, 0, 0xFF0000FF);
    Bitmap32 out;
    image.Compose(out);
    EXPECT_EQ(out.Pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(out.Pixel(2, 0), 0xFFFFFFFFu);  // beyond the bitmap: white
    EXPECT_EQ(out.Pixel(0, 1), 0xFFFFFFFFu);
    image.Scale = LayeredImage::ScaleMode::Stretch;
    image.Compose(out);
    const QRgb expected[2][4] = {{0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF},
                                 {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out.Pixel(x, y), expected[y][x]) << x << "," << y;
}

// The layer's Paint runs over the bitmap. FillRect(0, 0, 2, 1) colours (1,0) but not (2,0), so its
// right and bottom edges are exclusive; after ClearLayers only the black bitmap remains.
TEST(LayeredImage, LayerPaintsOverTheBitmap)
{
    LayeredImage image(nullptr);
    image.resize(5, 5);
    image.Bitmap.SetSize(5, 5);
    image.Bitmap.Clear(0xFF000000);
    PositionedLayer *layer = image.AddLayer();
    QObject::connect(layer, &PositionedLayer::Paint, [](Bitmap32 &buffer) {
        buffer.LineFS(0, 2, 4, 2, 0xFF00FF00);
        buffer.FillRect(0, 0, 2, 1, 0xFFFF0000);
    });
    Bitmap32 out;
    image.Compose(out);
    EXPECT_EQ(out.Pixel(4, 2), 0xFF00FF00u);
    EXPECT_EQ(out.Pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(out.Pixel(2, 0), 0xFF000000u);
    EXPECT_EQ(image.LayerCount(), 1);
    image.ClearLayers();
    image.Compose(out);
    EXPECT_EQ(out.Pixel(4, 2), 0xFF000000u);
}

// RenderBuffer sizes the buffer to the 7×3 control, leaves it white and emits PaintBuffer once, so
// the pixel set in the handler is kept.
TEST(PaintBox32, BufferFollowsTheControlAndRaisesPaintBuffer)
{
    PaintBox32 box(nullptr);
    box.resize(7, 3);
    int painted = 0;
    QObject::connect(&box, &PaintBox32::PaintBuffer, [&] {
        ++painted;
        box.Buffer.SetPixel(6, 2, 0xFF123456);
    });
    box.RenderBuffer();
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(box.Buffer.Width(), 7);
    EXPECT_EQ(box.Buffer.Pixel(6, 2), 0xFF123456u);
    EXPECT_EQ(box.Buffer.Pixel(0, 0), 0xFFFFFFFFu);
}

// Clicking swatch 5 selects that palette entry and closes the drop-down once; processEvents lets
// queued events run before the checks.
TEST(ColorSelector, PickingASwatchSelectsItsColourAndReportsTheClose)
{
    ColorSelector selector(WinColor::kAqua, nullptr);
    int closed = 0;
    QObject::connect(&selector, &ColorSelector::DropDownClose, [&] { ++closed; });
    const QList<QToolButton *> swatches = selector.DropDown()->findChildren<QToolButton *>();
    ASSERT_EQ(swatches.size(), static_cast<qsizetype>(ColorSelector::Palette().size()));
    selector.DropDown()->popup(QPoint(0, 0));
    swatches[5]->click();
    QApplication::processEvents();
    EXPECT_EQ(selector.SelectedColor(), ColorSelector::Palette()[5]);
    EXPECT_EQ(selector.FaceColor(), WinColor::kAqua);  // the face is the caller's to set
    EXPECT_EQ(closed, 1);
}

// Each description|patterns pair becomes description (patterns), pairs are joined with ";;", and
// semicolons between patterns become spaces.
TEST(DialogSeam, FiltersInQtForm)
{
    EXPECT_EQ(Dialogs::QtFilter(QStringLiteral("계측 DZT 파일|*.DZT|마킹 DZM 파일|*.DZM")),
              QStringLiteral("계측 DZT 파일 (*.DZT);;마킹 DZM 파일 (*.DZM)"));
    EXPECT_EQ(Dialogs::QtFilter(QStringLiteral("그림|*.jpg;*.jpeg")), QStringLiteral("그림 (*.jpg *.jpeg)"));
}

// The scripted seam becomes the current dialogs object on construction. Queued answers are used in
// order; once a queue is empty, yes/no gives false and save gives an empty path, and each such
// miss is counted. Here there are two misses.
TEST(DialogSeam, ScriptAnswersInOrderAndCountsMissingAnswers)
{
    ScriptedDialogs dialogs;
    EXPECT_EQ(&Dialogs::Current(), &dialogs);
    dialogs.yesNo = {true};
    dialogs.openFiles = {{QStringLiteral("/a.dzt"), QStringLiteral("/b.dzt")}};
    EXPECT_TRUE(Dialogs::Current().AskYesNo(QStringLiteral("새창에서 열까요?"), QStringLiteral("CHOICE")));
    EXPECT_FALSE(Dialogs::Current().AskYesNo(QStringLiteral("again"), QStringLiteral("CHOICE")));
    EXPECT_EQ(Dialogs::Current().OpenFiles({}).size(), 2);
    EXPECT_TRUE(Dialogs::Current().SaveFile({}).isEmpty());
    EXPECT_EQ(dialogs.unanswered, 2);
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("CHOICE"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("새창에서 열까요?"));
}
