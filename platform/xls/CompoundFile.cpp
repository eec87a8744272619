/*
 * Reads and writes the compound-file container around a workbook stream. Reading goes through
 * Reader in a fixed order: ReadHeader sets the sector size and counts, ReadFat gathers the FAT
 * through the header slots and the DIFAT chain, ReadDirectory loads every directory entry,
 * FindBook picks the stream among the root's children, and Run takes its bytes from regular
 * sectors or the mini stream by size. Each step stops at the first bad value and leaves its
 * message through Fail. Writing plans a fixed sector layout with PlanLayout, then fills header,
 * DIFAT, stream, FAT and one directory sector in a zeroed buffer.
 */
#include "platform/xls/CompoundFile.h"

#include <algorithm>

namespace xls::CompoundFile {

namespace {

// Marker values that stand in FAT entries and link fields in place of sector numbers; sectorCount_
// is capped below all of them, so a marker never passes a sector-range check.
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
// FAT sector numbers held in the header itself, from offset 0x4C; any further FAT sectors are
// listed in DIFAT sectors.
constexpr int kHeaderDifatSlots = 109;
// Streams of this size or larger live in regular sectors, smaller ones in the mini stream; Run and
// WriteWorkbookFile both depend on this boundary.
constexpr uint32_t kMiniStreamCutoff = 4096;
constexpr uint32_t kMiniSectorSize = 64;
// A 512-byte sector therefore holds 4 entries and a 4096-byte sector 32.
constexpr size_t kDirEntrySize = 128;
const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// left, right and child are indices into dir_, kNoStream meaning none; start is a sector number in
// the FAT, or in the mini FAT for a stream under the cutoff.
struct DirEntry {
    QString name;
    uint8_t type = 0;  // 0 unused, 1 storage, 2 stream, 5 root
    uint32_t left = kNoStream;
    uint32_t right = kNoStream;
    uint32_t child = kNoStream;
    uint32_t start = kEndOfChain;
    uint32_t size = 0;
};

class Reader {
public:
    // The Reader keeps a reference to file and writes through error on any failure, so both must
    // outlive it and error must not be null.
    Reader(const Bytes &file, QString *error) : file_(file), error_(error) {}
    std::optional<Bytes> Run();

private:
    // Returns false so that checks can read return Fail(...); FindBook calls it only for the
    // message and returns null itself.
    bool Fail(const QString &text)
    {
        *error_ = text;
        return false;
    }
    bool ReadHeader();
    bool ReadFat();
    bool Chain(const std::vector<uint32_t> &table, uint32_t start, std::vector<uint32_t> *out);
    bool ReadChainBytes(uint32_t start, uint64_t size, Bytes *out);
    bool ReadDirectory();
    const DirEntry *FindBook();
    bool ReadMiniStream(const DirEntry &entry, Bytes *out);
    // Sector 0 starts one sector size into the file, after the header block; with 4096-byte
    // sectors the bytes between the 512-byte header and 4096 are skipped. Callers check n against
    // sectorCount_ first.
    const uint8_t *Sector(uint32_t n) const
    {
        return file_.data() + (static_cast<size_t>(n) + 1) * sectorSize_;
    }

    const Bytes &file_;
    QString *error_;
    size_t sectorSize_ = 512;
    // Whole sectors after the header block; every sector number taken from the file is checked
    // against this before Sector is used.
    uint32_t sectorCount_ = 0;
    uint32_t fatSectors_ = 0;
    uint32_t firstDir_ = 0;
    uint32_t firstMiniFat_ = 0;
    uint32_t miniFatSectors_ = 0;
    uint32_t firstDifat_ = 0;
    uint32_t difatSectors_ = 0;
    std::vector<uint32_t> fat_;
    std::vector<DirEntry> dir_;
};

bool Reader::ReadHeader()
{
    if (file_.size() < 512 || !std::equal(kSignature, kSignature + 8, file_.begin()))
        return Fail(QStringLiteral("Not a compound file (no OLE2 signature)"));
    const uint8_t *h = file_.data();
    const uint16_t major = Get16(h + 0x1A);          // 0x1A: major version
    const uint16_t shift = Get16(h + 0x1E);          // 0x1E: sector shift
    if (Get16(h + 0x1C) != 0xFFFE)                   // 0x1C: byte order mark
        return Fail(QStringLiteral("Compound file has a bad byte order mark"));
    // Only version 3 with 512-byte sectors and version 4 with 4096-byte sectors are accepted.
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)))
        return Fail(QStringLiteral("Unsupported compound file version"));
    if (Get16(h + 0x20) != 6)                        // 0x20: mini sector shift
        return Fail(QStringLiteral("Unsupported compound file mini sector size"));
    sectorSize_ = size_t(1) << shift;
    fatSectors_ = Get32(h + 0x2C);                   // 0x2C: number of FAT sectors
    firstDir_ = Get32(h + 0x30);                     // 0x30: first directory sector
    if (Get32(h + 0x38) != kMiniStreamCutoff)        // 0x38: mini stream cutoff
        return Fail(QStringLiteral("Unsupported compound file mini stream cutoff"));
    firstMiniFat_ = Get32(h + 0x3C);                 // 0x3C: first mini FAT sector
    miniFatSectors_ = Get32(h + 0x40);               // 0x40: number of mini FAT sectors
    firstDifat_ = Get32(h + 0x44);                   // 0x44: first DIFAT sector
    difatSectors_ = Get32(h + 0x48);                 // 0x48: number of DIFAT sectors
    // The header block and at least one sector must be present, so sectorCount_ is at least 1; a
    // 1536-byte version 3 file gives 1536 / 512 - 1 = 2 sectors.
    if (file_.size() < sectorSize_ * 2)
        return Fail(QStringLiteral("Compound file is truncated"));
    // A partial last sector is tolerated but never addressed.
    sectorCount_ = static_cast<uint32_t>(std::min<size_t>((file_.size() / sectorSize_) - 1, 0xFFFFFFF0u));
    // These bounds also limit the loops in ReadFat, since neither list can need more entries than
    // there are sectors.
    if (fatSectors_ == 0 || fatSectors_ > sectorCount_ || difatSectors_ > sectorCount_)
        return Fail(QStringLiteral("Compound file has a bad FAT sector count"));
    return true;
}

bool Reader::ReadFat()
{
    // Gather the FAT sector numbers: 109 slots in the header, then DIFAT sectors.
    std::vector<uint32_t> fatList;
    // Slots are read only up to fatSectors_, so unused header slots are never taken as sector
    // numbers.
    for (int i = 0; i < kHeaderDifatSlots && fatList.size() < fatSectors_; ++i)
        fatList.push_back(Get32(file_.data() + 0x4C + 4 * i));
    // The last entry of each DIFAT sector links to the next one, leaving 127 FAT numbers per
    // 512-byte sector.
    const size_t perDifat = sectorSize_ / 4 - 1;
    std::vector<bool> seen(sectorCount_, false);
    uint32_t difat = firstDifat_;
    // Runs only while FAT numbers are still missing; a chain that ends early, goes past
    // difatSectors_, leaves the file or revisits a sector fails instead of looping.
    for (uint32_t n = 0; fatList.size() < fatSectors_; ++n) {
        if (n >= difatSectors_ || difat >= sectorCount_ || seen[difat])
            return Fail(QStringLiteral("Compound file has a damaged DIFAT chain"));
        seen[difat] = true;
        const uint8_t *s = Sector(difat);
        for (size_t i = 0; i < perDifat && fatList.size() < fatSectors_; ++i)
            fatList.push_back(Get32(s + 4 * i));
        difat = Get32(s + 4 * perDifat);
    }
    // The FAT is its sectors' entries concatenated in list order, so entry k describes sector k;
    // each 512-byte FAT sector covers 128 sectors.
    fat_.reserve(fatList.size() * (sectorSize_ / 4));
    for (uint32_t sector : fatList) {
        if (sector >= sectorCount_)
            return Fail(QStringLiteral("Compound file has a FAT sector outside the file"));
        const uint8_t *s = Sector(sector);
        for (size_t i = 0; i < sectorSize_ / 4; ++i)
            fat_.push_back(Get32(s + 4 * i));
    }
    return true;
}

// Follows a sector chain through a table (FAT or mini FAT). Every link must
// stay inside the table; a link visited twice is a cycle.
bool Reader::Chain(const std::vector<uint32_t> &table, uint32_t start, std::vector<uint32_t> *out)
{
    // A start of kEndOfChain gives an empty chain and succeeds.
    out->clear();
    std::vector<bool> seen(table.size(), false);
    for (uint32_t s = start; s != kEndOfChain;) {
        // The table may be longer than the file has sectors, so a link inside it can still name a
        // sector past the end; callers that read sectors check sectorCount_ as well.
        if (s >= table.size() || seen[s])
            return Fail(QStringLiteral("Compound file has a damaged sector chain"));
        seen[s] = true;
        out->push_back(s);
        s = table[s];
    }
    return true;
}

bool Reader::ReadChainBytes(uint32_t start, uint64_t size, Bytes *out)
{
    std::vector<uint32_t> chain;
    if (!Chain(fat_, start, &chain))
        return false;
    // The chain must cover the declared size, and extra sectors are left unread; 5000 bytes with
    // 512-byte sectors needs at least 10 sectors, the last giving 5000 - 9 * 512 = 392 bytes.
    if (static_cast<uint64_t>(chain.size()) * sectorSize_ < size)
        return Fail(QStringLiteral("Compound file stream is shorter than its declared size"));
    out->clear();
    out->reserve(static_cast<size_t>(size));
    for (uint32_t s : chain) {
        if (s >= sectorCount_)
            return Fail(QStringLiteral("Compound file sector lies outside the file"));
        const size_t take = std::min<uint64_t>(sectorSize_, size - out->size());
        out->insert(out->end(), Sector(s), Sector(s) + take);
        if (out->size() == size)
            break;
    }
    return true;
}

bool Reader::ReadDirectory()
{
    std::vector<uint32_t> chain;
    if (!Chain(fat_, firstDir_, &chain))
        return false;
    for (uint32_t s : chain) {
        if (s >= sectorCount_)
            return Fail(QStringLiteral("Compound file directory lies outside the file"));
        // Entries are read from every directory sector, unused ones included, so an entry's index
        // in dir_ matches the numbers stored in left, right and child.
        for (size_t off = 0; off + kDirEntrySize <= sectorSize_; off += kDirEntrySize) {
            const uint8_t *e = Sector(s) + off;
            DirEntry entry;
            // The length counts bytes including a terminating null and is capped at 64; the loop
            // stops before the last unit, so "Workbook", stored with length 18, yields 8
            // characters.
            const uint16_t nameBytes = std::min<uint16_t>(Get16(e + 0x40), 64);  // 0x40: name length
            for (int i = 0; i + 2 < nameBytes; i += 2)                             // 0x00: name, UTF-16
                entry.name.append(QChar(Get16(e + i)));
            entry.type = e[0x42];                    // 0x42: object type
            entry.left = Get32(e + 0x44);            // 0x44: left sibling
            entry.right = Get32(e + 0x48);           // 0x48: right sibling
            entry.child = Get32(e + 0x4C);           // 0x4C: child
            entry.start = Get32(e + 0x74);           // 0x74: start sector
            entry.size = Get32(e + 0x78);            // 0x78: size (high half ignored)
            dir_.push_back(entry);
        }
    }
    // Entry 0 must be the root: its child starts the tree FindBook walks and its start and size
    // locate the mini stream.
    if (dir_.empty() || dir_[0].type != 5)
        return Fail(QStringLiteral("Compound file has no root entry"));
    return true;
}

// The workbook stream's entry among the root's children (a sibling tree;
// names compare without case). Sub-storages are refused.
const DirEntry *Reader::FindBook()
{
    const DirEntry *book = nullptr;
    std::vector<bool> seen(dir_.size(), false);
    // A stack over left and right links only; child links of the entries found are not followed,
    // so only the root's direct children are examined.
    std::vector<uint32_t> pending{dir_[0].child};
    while (!pending.empty()) {
        const uint32_t i = pending.back();
        pending.pop_back();
        if (i == kNoStream)
            continue;
        // The seen flags turn a cycle or a shared entry into an error instead of an endless walk.
        if (i >= dir_.size() || seen[i]) {
            Fail(QStringLiteral("Compound file has a damaged directory tree"));
            return nullptr;
        }
        seen[i] = true;
        const DirEntry &e = dir_[i];
        if (e.type == 1) {
            Fail(QStringLiteral("Workbook holds macros or embedded objects, which cannot be kept"));
            return nullptr;
        }
        const bool named = e.name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0 ||
                           e.name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0;
        // When both names occur, the longer name wins, so "Workbook" is preferred over "Book";
        // between equal names the first found stays.
        if (e.type == 2 && named && (!book || book->name.size() < e.name.size()))
            book = &e;
        pending.push_back(e.left);
        pending.push_back(e.right);
    }
    if (!book)
        Fail(QStringLiteral("Compound file holds no workbook stream"));
    return book;
}

// A small stream: 64-byte sectors inside the root entry's data, chained by the mini FAT.
bool Reader::ReadMiniStream(const DirEntry &entry, Bytes *out)
{
    Bytes miniStream, miniFatBytes;
    // The mini stream is the root entry's data in regular sectors, and the mini FAT is
    // miniFatSectors_ whole sectors from firstMiniFat_; both are read before any mini sector is
    // located.
    if (!ReadChainBytes(dir_[0].start, dir_[0].size, &miniStream) ||
        !ReadChainBytes(firstMiniFat_, static_cast<uint64_t>(miniFatSectors_) * sectorSize_, &miniFatBytes))
        return false;
    // Each 4 bytes is one link; a trailing partial entry is dropped.
    std::vector<uint32_t> miniFat(miniFatBytes.size() / 4);
    for (size_t i = 0; i < miniFat.size(); ++i)
        miniFat[i] = Get32(miniFatBytes.data() + 4 * i);
    std::vector<uint32_t> chain;
    if (!Chain(miniFat, entry.start, &chain))
        return false;
    if (static_cast<uint64_t>(chain.size()) * kMiniSectorSize < entry.size)
        return Fail(QStringLiteral("Compound file stream is shorter than its declared size"));
    out->clear();
    for (uint32_t s : chain) {
        // Mini sector s starts at s * 64 within the mini stream, so s = 3 starts at byte 192; the
        // range check catches a mini FAT that points past the root's data.
        const size_t from = static_cast<size_t>(s) * kMiniSectorSize;
        const size_t take = std::min<size_t>(kMiniSectorSize, entry.size - out->size());
        if (from + take > miniStream.size())
            return Fail(QStringLiteral("Compound file mini sector lies outside the mini stream"));
        out->insert(out->end(), miniStream.begin() + from, miniStream.begin() + from + take);
        if (out->size() == entry.size)
            break;
    }
    return true;
}

std::optional<Bytes> Reader::Run()
{
    if (!ReadHeader() || !ReadFat() || !ReadDirectory())
        return std::nullopt;
    const DirEntry *book = FindBook();
    Bytes stream;
    if (!book)
        return std::nullopt;
    // 4096 bytes or more come from regular sectors through the FAT, anything smaller from the mini
    // stream.
    const bool ok = book->size >= kMiniStreamCutoff ? ReadChainBytes(book->start, book->size, &stream)
                                                    : ReadMiniStream(*book, &stream);
    if (!ok)
        return std::nullopt;
    return stream;
}

// Fills a zeroed 128-byte slot; both siblings are set to none, so each entry hangs only from a
// child link. The length counts the terminating null the zeroed buffer supplies, so "Root Entry"
// stores 22; an empty name stores 0.
void WriteDirEntry(uint8_t *e, const QString &name, uint8_t type, uint32_t child, uint32_t start, uint32_t size)
{
    for (int i = 0; i < name.size(); ++i)
        Put16(e + 2 * i, name.at(i).unicode());
    Put16(e + 0x40, static_cast<uint16_t>(name.isEmpty() ? 0 : (name.size() + 1) * 2));
    e[0x42] = type;
    e[0x43] = 1;  // black
    Put32(e + 0x44, kNoStream);
    Put32(e + 0x48, kNoStream);
    Put32(e + 0x4C, child);
    Put32(e + 0x74, start);
    Put32(e + 0x78, size);
}

// Sector layout of a written file: the stream, one directory sector, the
// FAT sectors, then DIFAT sectors when more than 109 FAT sectors are needed.
struct Layout {
    // Sectors are numbered from 0 after the header block, in the order the accessors give.
    uint32_t streamSectors = 0;
    uint32_t fatCount = 1;
    uint32_t difatCount = 0;
    uint32_t DirSector() const { return streamSectors; }
    uint32_t FirstFat() const { return streamSectors + 1; }
    uint32_t FirstDifat() const { return FirstFat() + fatCount; }
    uint32_t Total() const { return FirstDifat() + difatCount; }
};

Layout PlanLayout(size_t streamBytes)
{
    // A 512-byte FAT sector holds 128 four-byte entries.
    constexpr uint32_t kPerFat = 128;
    Layout l;
    l.streamSectors = static_cast<uint32_t>((streamBytes + 511) / 512);
    // FAT and DIFAT sectors are counted in the FAT too: iterate until stable.
    for (;;) {
        // A 4096-byte stream takes 8 sectors; 8 + 1 directory + 1 FAT = 10 needs one FAT sector,
        // so the first pass is stable. With 200 stream sectors the total 202 needs 2 FAT sectors,
        // and the new total 203 still needs 2, so the second pass stops.
        const uint32_t needFat = (l.Total() + kPerFat - 1) / kPerFat;
        // FAT sectors beyond the 109 header slots are listed 127 per DIFAT sector, rounded up.
        const uint32_t needDifat = needFat > kHeaderDifatSlots ? (needFat - kHeaderDifatSlots + 126) / 127 : 0;
        if (needFat == l.fatCount && needDifat == l.difatCount)
            return l;
        l.fatCount = needFat;
        l.difatCount = needDifat;
    }
}

void WriteHeader(uint8_t *h, const Layout &l)
{
    std::copy(kSignature, kSignature + 8, h);
    Put16(h + 0x18, 0x003E);  // minor version
    Put16(h + 0x1A, 3);       // major version
    Put16(h + 0x1C, 0xFFFE);  // byte order
    Put16(h + 0x1E, 9);       // sector shift
    Put16(h + 0x20, 6);       // mini sector shift
    Put32(h + 0x2C, l.fatCount);
    Put32(h + 0x30, l.DirSector());
    Put32(h + 0x38, kMiniStreamCutoff);
    Put32(h + 0x3C, kEndOfChain);  // no mini FAT
    Put32(h + 0x44, l.difatCount ? l.FirstDifat() : kEndOfChain);
    Put32(h + 0x48, l.difatCount);
    // FAT sectors are contiguous from FirstFat, so slot i names FirstFat() + i; slots past
    // fatCount are marked free.
    for (uint32_t i = 0; i < kHeaderDifatSlots; ++i)
        Put32(h + 0x4C + 4 * i, i < l.fatCount ? l.FirstFat() + i : kFreeSect);
}

}  // namespace

std::optional<Bytes> ReadWorkbookStream(const Bytes &file, QString *error)
{
    return Reader(file, error).Run();
}

Bytes WriteWorkbookFile(const Bytes &stream)
{
    constexpr size_t kSector = 512;
    Bytes data = stream;
    // Keeping the stream at or above the cutoff makes the reader take it from regular sectors, so
    // no mini stream or mini FAT is written.
    if (data.size() < kMiniStreamCutoff)
        data.resize(kMiniStreamCutoff, 0);
    const Layout l = PlanLayout(data.size());
    // One extra block holds the header; sector n starts at (n + 1) * 512, as in Reader::Sector.
    Bytes out((static_cast<size_t>(l.Total()) + 1) * kSector, 0);
    auto sector = [&](uint32_t n) { return out.data() + (static_cast<size_t>(n) + 1) * kSector; };
    WriteHeader(out.data(), l);
    for (uint32_t d = 0; d < l.difatCount; ++d) {
        uint8_t *s = sector(l.FirstDifat() + d);
        // DIFAT sector d lists FAT sectors from 109 + d * 127 on, and slot 127 links to the next
        // DIFAT sector or ends the chain.
        for (uint32_t i = 0; i < 127; ++i) {
            const uint32_t fatIndex = kHeaderDifatSlots + d * 127 + i;
            Put32(s + 4 * i, fatIndex < l.fatCount ? l.FirstFat() + fatIndex : kFreeSect);
        }
        Put32(s + 4 * 127, d + 1 < l.difatCount ? l.FirstDifat() + d + 1 : kEndOfChain);
    }
    // The stream fills sectors from 0 on; the zeroed buffer pads its last partial sector.
    std::copy(data.begin(), data.end(), sector(0));

    std::vector<uint32_t> fat(static_cast<size_t>(l.fatCount) * (kSector / 4), kFreeSect);
    // Stream sectors chain in order 0, 1, 2 and so on, the last ending the chain.
    for (uint32_t i = 0; i < l.streamSectors; ++i)
        fat[i] = i + 1 < l.streamSectors ? i + 1 : kEndOfChain;
    fat[l.DirSector()] = kEndOfChain;
    for (uint32_t i = 0; i < l.fatCount; ++i)
        fat[l.FirstFat() + i] = kFatSect;
    for (uint32_t i = 0; i < l.difatCount; ++i)
        fat[l.FirstDifat() + i] = kDifSect;
    // The FAT sectors are contiguous, so the whole table, exactly fatCount * 128 entries, is
    // written in one run from the first FAT sector.
    for (size_t i = 0; i < fat.size(); ++i)
        Put32(sector(l.FirstFat()) + 4 * i, fat[i]);

    uint8_t *dir = sector(l.DirSector());
    // The root's child 1 is the Workbook entry in the next slot; a start of end-of-chain and size
    // 0 mean no mini stream.
    WriteDirEntry(dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    // Root CLSID of an Excel workbook {00020820-0000-0000-C000-000000000046}.
    const uint8_t clsid[16] = {0x20, 0x08, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    std::copy(clsid, clsid + 16, dir + 0x50);
    // The stream starts at sector 0 and its size is the padded size.
    WriteDirEntry(dir + kDirEntrySize, QStringLiteral("Workbook"), 2, kNoStream, 0,
                  static_cast<uint32_t>(data.size()));
    // Slots 2 and 3 fill the rest of the 512-byte directory sector as unused entries.
    for (int i = 2; i < 4; ++i)
        WriteDirEntry(dir + i * kDirEntrySize, QString(), 0, kNoStream, 0, 0);
    return out;
}

}  // namespace xls::CompoundFile
