#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class ColorMap;
class DztData;
class ZoneGainTable;

// What a radargram render reads, gathered from the window.
struct RenderInput {
    const DztData *scan = nullptr;
    const ZoneGainTable *zoneGain = nullptr;  // may be null: no zone gains
    const ColorMap *colorMap = nullptr;       // null: nothing is rendered
    int maxThreads = 0;                       // 0: as many as the machine has (up to 16)
};

// Renders one pixel per visible trace (x) and visible sample (y): the row's
// gain (the zone gain at depth y * depthEnd / H when the table holds points,
// else the scan's global gain) applied to the sample, narrowed to float and
// coloured through the map (white where the map yields no colour). The image
// becomes an opaque Format_RGB32 of VisibleTraceCount x VisibleSampleCount.
// Returns false and leaves the image as it was when there is no scan or map,
// fewer than two visible traces or samples, or no bitmap of that size can be
// made. Splits the work over several
// threads (RunParts: bands that get no thread are drawn on the calling
// thread); the result does not depend on how.
bool RenderRadargram(const RenderInput &input, QImage &image);

// Marker cross half size in screen pixels for the size index of the marker
// settings (0..5); any other index gives the default of 6.
int MarkerSizes(int sizeIndex);

// Image control sizing after a render.
struct ImageSizingInput {
    QSize bitmap;                   // the rendered W x H
    QSize previous;                 // the control's size before the render
    bool originalSize = false;      // the original-size view is chosen
    int scrollClientHeight = 0;     // client height of the image's scroll box
    QString hint;                   // the image's first-render mark ("DrawDzt" after an open)
};

struct ImageSizing {
    QSize control;                  // the control's new on-screen size
    bool stretch = false;           // bitmap stretched to the control (nearest neighbour)
    bool verticalScrollBar = false; // the scroll box's vertical bar is shown
    bool clearHint = false;         // the first-render mark is to be emptied
};

// Original-size view: the control is the bitmap's size, unstretched, with the
// vertical scroll bar. Fitted view: stretched, no vertical scroll bar; the
// first fitted render after an open (hint set) takes one screen pixel per
// trace at the scroll box's height and clears the hint, every later one keeps
// the previous size.
ImageSizing ComputeImageSizing(const ImageSizingInput &input);
