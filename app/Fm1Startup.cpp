// Start-up of the main window: creation, first show, closing, the command
// line and the scroll synchronisation of rulers and scope with the image.
#include "app/Fm1.h"

#include "app/ConfigFile.h"
#include "platform/AppErrors.h"
#include "view/HeaderGrid.h"
#include "view/MarkerTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScrollBar>

void TF1::FormCreate(QObject *)
{
    // Qt paints every widget through a back buffer: no double buffering to
    // switch on. The image's scroll bars drive the rulers and the scope.
    connect(ScrollBox1->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { ScrollSyncWndProc(Qt::Horizontal, value); });
    connect(ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { ScrollSyncWndProc(Qt::Vertical, value); });
    scrollPosH_ = ScrollBox1->horizontalScrollBar()->value();
    scrollPosV_ = ScrollBox1->verticalScrollBar()->value();

    ProgramDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    ConfigPath = ProgramDir + QDir::separator() + QStringLiteral("QVX.cfg");

    delete MainScan;
    delete MainZoneGain;
    delete MainColorMap;
    LoadedDzm.scan.reset();
    MainScan = new DztData;
    MainZoneGain = new ZoneGainTable;
    MainColorMap = new ColorMap;
    MainColorMap->Append({0, 0, 0, -1.0f});
    MainColorMap->Append({255, 255, 255, 1.0f});
    MainColorMap->mode = ColorMap::kModeStepwise;

    Image321->move(0, 0);
    PaintTopRuler->setGeometry(0, 0, PaintTopRuler->width(), ScrollBox2->height());
    PaintLeftRuler->Buffer.Font = Panel9->font();
    PaintTopRuler->Buffer.Font = Panel9->font();
    Grid1->HideColumn(4);
    Grid1->HideColumn(5);

    GetConfig(*this);
    SetupHeaderGrid(*this);
    UpdateUnitCaptions(*this);
    for (PaintBox32 *box : {PaintTopRuler, PaintLeftRuler, PaintScopeTop, PaintScope})
        box->Refresh();

    ComboBox1->lower();
    ComboBox1->hide();
    AdvGlowButton2->raise();
    AdvGlowButton2->show();

    ScanLoaded = 0;
    MarkingModified = false;
    StartTop = -1;
    StartLeft = -1;
    ReadCommandLine();
}

// The "A" command line of a handed-over file: "A", path, top, left.
void TF1::ReadCommandLine()
{
    if (arguments_.size() == 4 && arguments_[0] == QLatin1String("A")) {
        StartTop = StrToInt(arguments_[2]);
        StartLeft = StrToInt(arguments_[3]);
        if (QFileInfo::exists(arguments_[1])) {
            LabelFN->SetHint(arguments_[1]);  // made absolute by the open
            LabelFN->Tag = 4;
        } else {
            TerminateRequested = true;
        }
        return;
    }
    AdvSmoothSplashScreen1->Show();
}

void TF1::FormShow(QObject *)
{
    if (!FirstShowPending)
        return;
    PaintLeftRuler->move(0, 0);
    PaintScope->move(PaintScope->x(), 0);
    const int l = PaintScope->x();
    const int w = PaintScope->width();
    btnToLeft->move(l, 0);
    btnToRight->move(l + w - btnToRight->width(), 0);
    btnTooLeft->move(l, 0);
    btnTooRight->move(l + w - btnTooRight->width(), 0);
    Edit1->move(l + w / 2 - Edit1->width() / 2, 0);
    Edit2->move(l + w / 2 - Edit2->width() / 2, 0);
    FirstShowPending = false;
}

void TF1::FormClose(QObject *) {}

void TF1::FormCloseQuery(QObject *, bool &CanClose)
{
    // When the operator asked to keep the markings but they were not saved
    // (the save failed or its dialog was cancelled) the window stays with
    // them, so they can be saved elsewhere.
    if (SaveMarkingsOnRequest() && MarkingModified) {
        CanClose = false;
        return;
    }
    delete MainScan;
    MainScan = nullptr;
    LoadedDzm.scan.reset();
    delete MainZoneGain;
    MainZoneGain = nullptr;
    delete MainColorMap;
    MainColorMap = nullptr;
    // Nothing is loaded any more: a handler that still runs (a queued
    // close-up, say) finds no scan and does nothing.
    ScanLoaded = 0;
    CanClose = true;
}

void TF1::ScrollSyncWndProc(Qt::Orientation orientation, int newPosition)
{
    int &old = orientation == Qt::Vertical ? scrollPosV_ : scrollPosH_;
    const int d = old - newPosition;
    old = newPosition;
    if (d == 0)
        return;
    if (orientation == Qt::Vertical) {
        ScrollBox3->ScrollBy(0, d);
        ScrollBox4->ScrollBy(0, d);
    } else {
        ScrollBox2->ScrollBy(d, 0);
    }
}

namespace {

// The window opens dropped files where they are: a drop is taken as a copy,
// the only action the window accepts. The action the window names while the
// drag passes over it is what a source across the window system is told at
// the drop, so it is set here and not only in the drop; a source that
// honours a move would otherwise remove the operator's file. A source that
// offers no copy (only a move) is refused, so that it learns nothing was
// taken and keeps its file: the window holds a scan in memory only, and
// would save its marking file beside a scan that is gone. True when the drop
// is taken.
bool TakeAsCopy(QDropEvent *event)
{
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

void TF1::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        TakeAsCopy(event);
}

void TF1::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        TakeAsCopy(event);
    else
        event->ignore();
}

void TF1::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << QDir::toNativeSeparators(url.toLocalFile());
    if (files.isEmpty() || !TakeAsCopy(event))
        return;  // left ignored: the source learns that nothing was taken
    HandleDroppedFiles(files);
}
