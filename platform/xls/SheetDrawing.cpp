#include "platform/xls/SheetDrawing.h"

#include <QCryptographicHash>

#include <algorithm>
#include <optional>

namespace xls {

namespace {

// Drawing record types.
constexpr uint16_t kDggContainer = 0xF000;
constexpr uint16_t kBStoreContainer = 0xF001;
constexpr uint16_t kDgContainer = 0xF002;
constexpr uint16_t kSpgrContainer = 0xF003;
constexpr uint16_t kSpContainer = 0xF004;
constexpr uint16_t kFdgg = 0xF006;
constexpr uint16_t kFbse = 0xF007;
constexpr uint16_t kFdg = 0xF008;
constexpr uint16_t kFspgr = 0xF009;
constexpr uint16_t kFsp = 0xF00A;
constexpr uint16_t kFopt = 0xF00B;
constexpr uint16_t kClientAnchor = 0xF010;
constexpr uint16_t kClientData = 0xF011;
constexpr uint16_t kBlipJpeg = 0xF01D;
constexpr uint32_t kShapesPerCluster = 1024;

void Header(Bytes &out, uint16_t version, uint16_t instance, uint16_t type, uint32_t length)
{
    Append16(out, static_cast<uint16_t>((version & 0xF) | (instance << 4)));
    Append16(out, type);
    Append32(out, length);
}

struct Cluster {
    uint32_t dgid;
    uint32_t used;
};

// The book-wide drawing group, taken apart far enough to add pictures,
// drawings and shape id clusters; other children are kept as bytes.
struct DrawingGroup {
    uint32_t spidMax = 0, shapesSaved = 0, drawingsSaved = 0;
    std::vector<Cluster> clusters;
    std::vector<Bytes> blips;       // whole FBSE records
    bool hasBStore = false;
    std::vector<Bytes> otherChildren;  // after the FDGG and the picture store

    bool Parse(const Bytes &d, QString *error);
    Bytes Write() const;
};

bool DrawingGroup::Parse(const Bytes &d, QString *error)
{
    *error = QStringLiteral("Damaged drawing group");
    if (d.size() < 8 || Get16(d.data() + 2) != kDggContainer)
        return false;
    const size_t end = std::min<size_t>(d.size(), 8 + size_t(Get32(d.data() + 4)));
    bool sawFdgg = false;
    for (size_t p = 8; p + 8 <= end;) {
        const uint16_t type = Get16(d.data() + p + 2);
        const size_t len = Get32(d.data() + p + 4);
        if (len > end - p - 8)
            return false;
        const uint8_t *body = d.data() + p + 8;
        if (type == kFdgg) {
            if (len < 16)
                return false;
            spidMax = Get32(body);             // 0: largest shape id + 1
            const uint32_t cidcl = Get32(body + 4);  // 4: clusters + 1
            shapesSaved = Get32(body + 8);     // 8: shapes saved
            drawingsSaved = Get32(body + 12);  // 12: drawings saved
            const size_t count = std::min<size_t>(cidcl ? cidcl - 1 : 0, (len - 16) / 8);
            for (size_t i = 0; i < count; ++i)
                clusters.push_back(Cluster{Get32(body + 16 + 8 * i), Get32(body + 20 + 8 * i)});
            sawFdgg = true;
        } else if (type == kBStoreContainer) {
            hasBStore = true;
            for (size_t q = 0; q + 8 <= len;) {
                const size_t entry = 8 + size_t(Get32(body + q + 4));
                if (entry > len - q)
                    return false;
                blips.emplace_back(body + q, body + q + entry);
                q += entry;
            }
        } else {
            otherChildren.emplace_back(d.data() + p, body + len);
        }
        p += 8 + len;
    }
    if (!sawFdgg)
        return false;
    error->clear();
    return true;
}

Bytes DrawingGroup::Write() const
{
    Bytes fdgg;
    Header(fdgg, 0, 0, kFdgg, static_cast<uint32_t>(16 + 8 * clusters.size()));
    Append32(fdgg, spidMax);
    Append32(fdgg, static_cast<uint32_t>(clusters.size() + 1));
    Append32(fdgg, shapesSaved);
    Append32(fdgg, drawingsSaved);
    for (const Cluster &c : clusters) {
        Append32(fdgg, c.dgid);
        Append32(fdgg, c.used);
    }
    Bytes store;
    size_t storeLength = 0;
    for (const Bytes &b : blips)
        storeLength += b.size();
    Header(store, 0xF, static_cast<uint16_t>(blips.size()), kBStoreContainer, static_cast<uint32_t>(storeLength));
    for (const Bytes &b : blips)
        AppendBytes(store, b);
    size_t total = fdgg.size() + store.size();
    for (const Bytes &b : otherChildren)
        total += b.size();
    Bytes out;
    Header(out, 0xF, 0, kDggContainer, static_cast<uint32_t>(total));
    AppendBytes(out, fdgg);
    AppendBytes(out, store);
    for (const Bytes &b : otherChildren)
        AppendBytes(out, b);
    return out;
}

// The picture store entry (FBSE) with the JPEG embedded in it.
Bytes PictureEntry(const Bytes &jpeg)
{
    QCryptographicHash md4(QCryptographicHash::Md4);
    md4.addData(QByteArrayView(reinterpret_cast<const char *>(jpeg.data()), static_cast<qsizetype>(jpeg.size())));
    const QByteArray uid = md4.result();
    Bytes blip;
    Header(blip, 0, 0x46A, kBlipJpeg, static_cast<uint32_t>(17 + jpeg.size()));
    blip.insert(blip.end(), uid.begin(), uid.end());
    blip.push_back(0xFF);  // tag
    AppendBytes(blip, jpeg);
    Bytes e;
    Header(e, 2, 5, kFbse, static_cast<uint32_t>(36 + blip.size()));
    e.push_back(5);  // btWin32: JPEG
    e.push_back(5);  // btMacOS: JPEG
    e.insert(e.end(), uid.begin(), uid.end());
    Append16(e, 0x00FF);  // tag
    Append32(e, static_cast<uint32_t>(blip.size()));
    Append32(e, 1);  // reference count
    Append32(e, 0);  // delay stream offset
    Append32(e, 0);  // usage, name length, two unused bytes
    AppendBytes(e, blip);
    return e;
}

Bytes PictureShape(uint32_t shapeId, uint32_t bstoreIndex, const ClientAnchor &a)
{
    Bytes body;
    Header(body, 2, 75, kFsp, 8);  // picture frame
    Append32(body, shapeId);
    Append32(body, 0x0A00);  // has an anchor, has a shape type
    Header(body, 3, 3, kFopt, 18);
    Append16(body, 0x4104);  // picture: an entry of the picture store
    Append32(body, bstoreIndex);
    Append16(body, 0x01BF);  // fill: no hit test
    Append32(body, 0x00010000);
    Append16(body, 0x03BF);  // group: printable
    Append32(body, 0x00080000);
    Header(body, 0, 0, kClientAnchor, 18);
    // Flags 0: the picture moves and sizes with the cells under it (bit 0
    // would keep it from moving, bit 1 from sizing).
    Append16(body, 0x0000);
    for (uint16_t v : {a.col1, a.dx1, a.row1, a.dy1, a.col2, a.dx2, a.row2, a.dy2})
        Append16(body, v);
    Header(body, 0, 0, kClientData, 0);
    Bytes out;
    Header(out, 0xF, 0, kSpContainer, static_cast<uint32_t>(body.size()));
    AppendBytes(out, body);
    return out;
}

Record PictureObj(uint16_t objectId)
{
    Record r{sid::kObj, {}, -1};
    Append16(r.data, 0x0015);  // FtCmo
    Append16(r.data, 0x0012);
    Append16(r.data, 8);       // picture
    Append16(r.data, objectId);
    Append16(r.data, 0x6011);  // locked, printable, auto fill, auto line
    r.data.resize(r.data.size() + 12, 0);
    Append16(r.data, 0x0007);  // FtCf: clipboard format unspecified
    Append16(r.data, 2);
    Append16(r.data, 0xFFFF);
    Append16(r.data, 0x0008);  // FtPioGrbit: automatic size
    Append16(r.data, 2);
    Append16(r.data, 0x0001);
    Append32(r.data, 0);       // FtEnd
    return r;
}

// Top-level positions of a sheet's records (embedded chart substreams skipped).
std::vector<size_t> TopLevel(const std::vector<Record> &records)
{
    std::vector<size_t> top;
    int depth = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (depth == 0)
            top.push_back(i);
        if (records[i].sid == sid::kBof)
            ++depth;
        else if (records[i].sid == sid::kEof && depth > 0)
            --depth;
    }
    return top;
}

// Reads the drawing group from the globals; range gives the records it used.
bool LoadGroup(const std::vector<Record> &globals, DrawingGroup *group, size_t *from, size_t *to, QString *error)
{
    auto first = std::find_if(globals.begin(), globals.end(),
                              [](const Record &r) { return r.sid == sid::kMsoDrawingGroup; });
    if (first == globals.end()) {
        *from = *to = 0;
        group->spidMax = kShapesPerCluster;  // no shapes yet
        return true;
    }
    Bytes data;
    auto it = first;
    for (; it != globals.end() && (it->sid == sid::kMsoDrawingGroup || it->sid == sid::kContinue); ++it)
        AppendBytes(data, it->data);
    *from = static_cast<size_t>(first - globals.begin());
    *to = static_cast<size_t>(it - globals.begin());
    return group->Parse(data, error);
}

void StoreGroup(std::vector<Record> &globals, const DrawingGroup &group, size_t from, size_t to, size_t sstAt)
{
    const Bytes data = group.Write();
    std::vector<Record> records;
    const size_t parts = (data.size() + kMaxRecordData - 1) / kMaxRecordData;
    for (size_t at = 0; at < data.size(); at += kMaxRecordData) {
        // As long-used writers do: MSODRAWINGGROUP, then CONTINUE records;
        // with more than two parts the second is an MSODRAWINGGROUP as well.
        const bool group = records.empty() || (records.size() == 1 && parts > 2);
        const uint16_t s = group ? sid::kMsoDrawingGroup : sid::kContinue;
        const size_t n = std::min(kMaxRecordData, data.size() - at);
        records.push_back(Record{s, Bytes(data.begin() + at, data.begin() + at + n), -1});
    }
    if (from == to) {
        globals.insert(globals.begin() + sstAt, records.begin(), records.end());
        return;
    }
    globals.erase(globals.begin() + from, globals.begin() + to);
    globals.insert(globals.begin() + from, records.begin(), records.end());
}

// A shape id for drawing dgid: the next in its last cluster, or the first
// of a new cluster.
uint32_t NextShapeId(DrawingGroup &group, uint32_t dgid, uint32_t lastId)
{
    const uint32_t cluster = lastId / kShapesPerCluster;  // clusters are numbered from 1
    if (cluster >= 1 && cluster <= group.clusters.size() && group.clusters[cluster - 1].dgid == dgid &&
        (lastId + 1) % kShapesPerCluster != 0) {
        Cluster &c = group.clusters[cluster - 1];
        c.used = std::max(c.used, (lastId + 1) % kShapesPerCluster + 1);
        return lastId + 1;
    }
    group.clusters.push_back(Cluster{dgid, 1});
    return static_cast<uint32_t>(group.clusters.size()) * kShapesPerCluster;
}

// Adds the picture to the store on first use, else counts one more use.
void StorePicture(DrawingGroup &group, Picture &picture)
{
    if (picture.bstoreIndex == 0 || picture.bstoreIndex > group.blips.size()) {
        group.blips.push_back(PictureEntry(picture.jpeg));
        picture.bstoreIndex = static_cast<uint32_t>(group.blips.size());
        return;
    }
    Bytes &entry = group.blips[picture.bstoreIndex - 1];
    if (entry.size() >= 36)
        Put32(entry.data() + 32, Get32(entry.data() + 32) + 1);  // 8 + 24: reference count
}

}  // namespace

namespace {

// What a sheet's records say about its drawing.
struct SheetObjects {
    std::vector<size_t> drawings;  // MSODRAWING records
    uint16_t lastObjectId = 0;     // largest OBJ id in use
    size_t insertAt = 0;           // where new drawing records go: before NOTE, WINDOW2 and the like
};

SheetObjects ScanSheet(const std::vector<Record> &records)
{
    SheetObjects found;
    found.insertAt = records.size();
    for (size_t i : TopLevel(records)) {
        const Record &r = records[i];
        if (r.sid == sid::kMsoDrawing)
            found.drawings.push_back(i);
        if (r.sid == sid::kObj && r.data.size() >= 8 && Get16(r.data.data()) == 0x0015)  // 0: FtCmo
            found.lastObjectId = std::max(found.lastObjectId, Get16(r.data.data() + 6));  // 6: object id
        const bool after = r.sid == sid::kNote || r.sid == sid::kSxView || r.sid == sid::kDcon ||
                           r.sid == sid::kWindow2 || r.sid == sid::kHfPicture || r.sid == sid::kEof;
        if (after && found.insertAt == records.size())
            found.insertAt = i;
    }
    return found;
}

// A new drawing for a sheet without one: the patriarch group and the picture.
Record NewDrawing(DrawingGroup &group, Picture &picture, const ClientAnchor &anchor)
{
    uint32_t dgid = 1;
    for (const Cluster &c : group.clusters)
        dgid = std::max(dgid, c.dgid + 1);
    const uint32_t patriarch = NextShapeId(group, dgid, 0);
    const uint32_t shapeId = NextShapeId(group, dgid, patriarch);
    StorePicture(group, picture);
    const Bytes shape = PictureShape(shapeId, picture.bstoreIndex, anchor);
    Bytes patriarchShape;
    Header(patriarchShape, 0xF, 0, kSpContainer, 40);
    Header(patriarchShape, 1, 0, kFspgr, 16);
    patriarchShape.resize(patriarchShape.size() + 16, 0);
    Header(patriarchShape, 2, 0, kFsp, 8);
    Append32(patriarchShape, patriarch);
    Append32(patriarchShape, 0x0005);  // group, patriarch
    const auto spgrLength = static_cast<uint32_t>(patriarchShape.size() + shape.size());
    Record r{sid::kMsoDrawing, {}, -1};
    Header(r.data, 0xF, 0, kDgContainer, 16 + 8 + spgrLength);
    Header(r.data, 0, static_cast<uint16_t>(dgid), kFdg, 8);
    Append32(r.data, 2);  // shapes, the patriarch included
    Append32(r.data, shapeId);
    Header(r.data, 0xF, 0, kSpgrContainer, spgrLength);
    AppendBytes(r.data, patriarchShape);
    AppendBytes(r.data, shape);
    group.shapesSaved += 2;
    group.drawingsSaved += 1;
    group.spidMax = std::max(group.spidMax, shapeId + 1);
    return r;
}

// Adds the picture to a sheet's existing drawing. Its container, FDG and
// group header must sit in the first MSODRAWING (first), and the group must
// run to the end of the drawing (total bytes over all MSODRAWING records).
// Returns the new shape's MSODRAWING record, or nothing for other layouts.
std::optional<Record> ExtendDrawing(DrawingGroup &group, Bytes &first, size_t total, Picture &picture,
                                    const ClientAnchor &anchor)
{
    if (first.size() < 8 || Get16(first.data() + 2) != kDgContainer || 8 + size_t(Get32(first.data() + 4)) != total)
        return std::nullopt;
    size_t fdg = 0, spgr = 0;
    for (size_t p = 8; p + 8 <= first.size() && !spgr;) {
        const uint16_t type = Get16(first.data() + p + 2);
        if (type == kFdg)
            fdg = p;
        else if (type == kSpgrContainer)
            spgr = p;
        p += 8 + size_t(Get32(first.data() + p + 4));
    }
    if (!fdg || !spgr || fdg + 16 > first.size() || spgr + 8 + size_t(Get32(first.data() + spgr + 4)) != total)
        return std::nullopt;
    const uint32_t dgid = Get16(first.data() + fdg) >> 4;  // the FDG's instance is the drawing id
    const uint32_t shapeId = NextShapeId(group, dgid, Get32(first.data() + fdg + 12));
    StorePicture(group, picture);
    const Bytes shape = PictureShape(shapeId, picture.bstoreIndex, anchor);
    const auto grow = static_cast<uint32_t>(shape.size());
    Put32(first.data() + 4, Get32(first.data() + 4) + grow);                // drawing container length
    Put32(first.data() + spgr + 4, Get32(first.data() + spgr + 4) + grow);  // group container length
    Put32(first.data() + fdg + 8, Get32(first.data() + fdg + 8) + 1);       // FDG: shapes
    Put32(first.data() + fdg + 12, shapeId);                                // FDG: last shape id
    group.shapesSaved += 1;
    group.spidMax = std::max(group.spidMax, shapeId + 1);
    return Record{sid::kMsoDrawing, shape, -1};
}

}  // namespace

bool InsertPicture(std::vector<Record> &globals, size_t sstAt, std::vector<Record> &sheetAfter,
                   Picture &picture, const ClientAnchor &anchor, QString *error)
{
    DrawingGroup group;
    size_t from = 0, to = 0;
    if (!LoadGroup(globals, &group, &from, &to, error))
        return false;
    const SheetObjects objects = ScanSheet(sheetAfter);
    if (objects.lastObjectId == 0xFFFF) {
        *error = QStringLiteral("Too many drawing objects on the sheet");
        return false;
    }
    std::optional<Record> drawing;
    if (objects.drawings.empty()) {
        drawing = NewDrawing(group, picture, anchor);
    } else {
        size_t total = 0;
        for (size_t i : objects.drawings)
            total += sheetAfter[i].data.size();
        drawing = ExtendDrawing(group, sheetAfter[objects.drawings.front()].data, total, picture, anchor);
        if (!drawing) {
            *error = QStringLiteral("Unsupported drawing layout on the sheet");
            return false;
        }
    }
    const Record obj = PictureObj(static_cast<uint16_t>(objects.lastObjectId + 1));
    sheetAfter.insert(sheetAfter.begin() + objects.insertAt, {*drawing, obj});
    StoreGroup(globals, group, from, to, sstAt);
    return true;
}

}  // namespace xls
