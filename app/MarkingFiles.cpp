/*
 * Connects the main window to the marking-file formats. A save gathers control values, the
 * zone-gain table, marker columns 4 and 5 and header column 2 into one DzmContent for the binary
 * writer. A load empties the marker table and reads the file into LoadedDzm. It then shows any
 * message the reader returned, and fills the table only when the reader returns its success code.
 */
#include "app/MarkingFiles.h"

#include "app/Fm1.h"
#include "scan/DzmBinaryFile.h"
#include "scan/DzmTextFile.h"

namespace {

const QString kWarningCaption = QStringLiteral("WARNNING");

DzmContent GatherContent(const TF1 &form)
{
    DzmContent content;
    content.flipped = form.btnLRConv->Tag;
    content.dielectricText = form.btnURATE->Hint();
    content.gainText = form.btnGain->Caption();
    content.colorScheme = form.PaintScopeTop->Tag;
    content.distUnit = form.lblDistUnit->Tag;
    content.depthUnit = form.lblDepthUnit->Tag;
    if (MainZoneGain)
        content.zoneGain = *MainZoneGain;
    const StringGrid &grid = *form.Grid1;
    // Row 0 is the caption row, so rows start at 1. Header texts stop at DzmState::kHeaderTexts
    // however many rows GridH has.
    for (int r = 1; r < grid.RowCount(); ++r)
        content.markerRows.push_back({grid.Cell(4, r), grid.Cell(5, r)});
    const StringGrid &header = *form.GridH;
    for (int r = 1; r < header.RowCount() && r <= DzmState::kHeaderTexts; ++r)
        content.headerTexts.push_back(header.Cell(2, r));
    content.scan = MainScan;
    return content;
}

// Every cell of every marker row becomes empty; the captions stay.
void EmptyMarkerRows(StringGrid &grid)
{
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.SetCell(c, r, QString());
}

void PutMarkers(TF1 &form, const DzmMarkerList &markers)
{
    if (!markers.listed)
        return;
    StringGrid &grid = *form.Grid1;
    // One row per marker after the caption row, plus one more: 3 markers give 5 rows, filled in
    // rows 1 to 3.
    grid.SetRowCount(static_cast<int>(markers.cells.size()) + 2);
    for (size_t i = 0; i < markers.cells.size(); ++i) {
        grid.SetCell(4, static_cast<int>(i) + 1, markers.cells[i].distance);
        grid.SetCell(5, static_cast<int>(i) + 1, markers.cells[i].depth);
    }
    grid.Tag = 1;
}

using Reader = int (*)(const QString &, DzmState &, DzmMarkerList &, QString *);

int LoadWith(Reader read, int readCode, TF1 &form, const QString &path)
{
    // Emptied before the read, so a failed read leaves the table blank.
    EmptyMarkerRows(*form.Grid1);
    DzmMarkerList markers;
    QString message;
    const int result = read(path, LoadedDzm, markers, &message);
    // The message is shown whatever the result.
    if (!message.isEmpty())
        Dialogs::Current().MessageOk(message, kWarningCaption);
    if (result == readCode)
        PutMarkers(form, markers);
    return result;
}

}  // namespace

int SaveDzm(TF1 &form, const QString &path)
{
    return DzmBinaryFile::WriteDzmBinary(path, GatherContent(form));
}

int LoadDzmBinary(TF1 &form, const QString &path)
{
    return LoadWith(&DzmBinaryFile::ReadDzmBinary, DzmBinaryFile::kRead, form, path);
}

int LoadDzmText(TF1 &form, const QString &path)
{
    return LoadWith(&DzmTextFile::ReadDzmText, DzmTextFile::kRead, form, path);
}
