/*
 * Reads and rewrites the shared string table. Parse walks the SST payload and its CONTINUE
 * payloads through ContinueReader, keeping each string's text with its formatting runs and
 * phonetic data as raw bytes, and indexes strings that have neither in plain_ so that Intern can
 * reuse them. Write splits the table again into records no longer than kMaxRecordData and notes
 * where each string starts. WriteExtSst turns those starts, with the stream offset where the first
 * SST record will stand, into the EXTSST index, so it must follow Write and take the records Write
 * returned.
 */
#include "platform/xls/SharedStrings.h"

#include <algorithm>

namespace xls {

namespace {

// Reads bytes across record boundaries. Character data starts each new
// record with a flags byte that gives the width of the characters after it.
class ContinueReader {
public:
    // Holds a reference to the list of payloads, which must outlive the reader; the position is a
    // part index plus an offset in that part.
    explicit ContinueReader(const std::vector<const Bytes *> &parts) : parts_(parts) {}

    // Copies n bytes, or skips them when out is null, moving on through later parts as each runs
    // out; fails if the parts end first. No flags byte is expected at a part boundary here, unlike
    // Chars.
    bool Raw(size_t n, Bytes *out)
    {
        while (n > 0) {
            if (!SkipEmpty())
                return false;
            const Bytes &p = *parts_[part_];
            const size_t take = std::min(n, p.size() - pos_);
            if (out)
                out->insert(out->end(), p.begin() + pos_, p.begin() + pos_ + take);
            pos_ += take;
            n -= take;
        }
        return true;
    }
    bool U8(uint8_t *v)
    {
        Bytes b;
        if (!Raw(1, &b))
            return false;
        *v = b[0];
        return true;
    }
    bool U16(uint16_t *v)
    {
        Bytes b;
        if (!Raw(2, &b))
            return false;
        *v = Get16(b.data());
        return true;
    }
    bool U32(uint32_t *v)
    {
        Bytes b;
        if (!Raw(4, &b))
            return false;
        *v = Get32(b.data());
        return true;
    }
    // The width can change at each record boundary, so one string may be read partly as 8-bit and
    // partly as 16-bit characters.
    bool Chars(size_t count, bool wide, QString *out)
    {
        while (count > 0) {
            if (part_ >= parts_.size())
                return false;
            if (pos_ >= parts_[part_]->size()) {
                // Characters go on in the next record, after a new flags byte.
                if (++part_ >= parts_.size())
                    return false;
                pos_ = 0;
                uint8_t flags = 0;
                if (!U8(&flags))
                    return false;
                wide = flags & 1;
            }
            const Bytes &p = *parts_[part_];
            const size_t width = wide ? 2 : 1;
            const size_t fit = std::min(count, (p.size() - pos_) / width);
            // A part with one byte left for a 16-bit character gives fit 0; that counts as damage
            // rather than being joined across records.
            if (fit == 0)
                return false;  // a character split across records
            for (size_t i = 0; i < fit; ++i, pos_ += width)
                out->append(QChar(wide ? Get16(p.data() + pos_) : p[pos_]));
            count -= fit;
        }
        return true;
    }
    bool AtEnd()
    {
        return !SkipEmpty();
    }
    // Counts whole parts from the current one, ignoring bytes already read there, so it can only
    // overstate what is left.
    size_t RemainingUpperBound() const
    {
        size_t n = 0;
        for (size_t i = part_; i < parts_.size(); ++i)
            n += parts_[i]->size();
        return n;
    }

private:
    bool SkipEmpty()
    {
        while (part_ < parts_.size() && pos_ >= parts_[part_]->size()) {
            ++part_;
            pos_ = 0;
        }
        return part_ < parts_.size();
    }

    const std::vector<const Bytes *> &parts_;
    size_t part_ = 0;
    size_t pos_ = 0;
};

bool IsWide(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

// Builds records of at most kMaxRecordData bytes: the first is the SST, the
// rest CONTINUE records.
class RecordWriter {
public:
    explicit RecordWriter(std::vector<Record> *records) : records_(records)
    {
        records_->push_back(Record{sid::kSst, {}, -1});
    }
    size_t Room() const { return kMaxRecordData - Current().size(); }
    void NewRecord() { records_->push_back(Record{sid::kContinue, {}, -1}); }
    Bytes &Current() { return records_->back().data; }
    const Bytes &Current() const { return records_->back().data; }
    size_t RecordIndex() const { return records_->size() - 1; }

private:
    std::vector<Record> *records_;
};

}  // namespace

bool SharedStrings::Parse(const std::vector<const Bytes *> &payloads, QString *error)
{
    ContinueReader in(payloads);
    uint32_t total = 0, unique = 0;
    if (!in.U32(&total) || !in.U32(&unique)) {
        *error = QStringLiteral("Shared string table is truncated");
        return false;
    }
    references = total;
    entries_.clear();
    plain_.clear();
    // Each string needs at least 3 bytes: no allocation beyond what is there.
    entries_.reserve(std::min<size_t>(unique, in.RemainingUpperBound() / 3));
    for (uint32_t i = 0; i < unique; ++i) {
        uint16_t count = 0;
        uint8_t flags = 0;
        uint16_t runCount = 0;
        uint32_t phoneticSize = 0;
        Entry e;
        bool ok = in.U16(&count) && in.U8(&flags);
        if (ok && (flags & 0x08))
            ok = in.U16(&runCount);
        if (ok && (flags & 0x04))
            ok = in.U32(&phoneticSize);
        // A phonetic size larger than what remains fails here, before Raw tries to read it.
        ok = ok && phoneticSize <= in.RemainingUpperBound();
        ok = ok && in.Chars(count, flags & 1, &e.text);
        // Runs are 4 bytes each and, like the phonetic data, are kept as raw bytes for Write to
        // copy back.
        ok = ok && in.Raw(size_t(runCount) * 4, &e.runs) && in.Raw(phoneticSize, &e.phonetic);
        if (!ok) {
            *error = QStringLiteral("Shared string table is damaged");
            return false;
        }
        // Only strings without runs or phonetic data can be reused by Intern, and a duplicate
        // keeps the first index.
        if (e.runs.empty() && e.phonetic.empty() && !plain_.contains(e.text))
            plain_.insert(e.text, i);
        entries_.push_back(std::move(e));
    }
    return true;
}

// Reuses the first plain entry with equal text, otherwise appends a plain one; references is left
// unchanged either way.
uint32_t SharedStrings::Intern(const QString &text)
{
    if (auto it = plain_.constFind(text); it != plain_.constEnd())
        return *it;
    entries_.push_back(Entry{text, {}, {}});
    const auto index = static_cast<uint32_t>(entries_.size() - 1);
    plain_.insert(text, index);
    return index;
}

std::vector<Record> SharedStrings::Write(std::vector<Start> *starts) const
{
    std::vector<Record> records;
    RecordWriter w(&records);
    Append32(w.Current(), references);
    Append32(w.Current(), size());
    starts->clear();
    for (const Entry &e : entries_) {
        // One width for the whole string: 16-bit when any character is above 0xFF.
        const bool wide = IsWide(e.text);
        const size_t width = wide ? 2 : 1;
        Bytes head;
        Append16(head, static_cast<uint16_t>(e.text.size()));
        head.push_back(static_cast<uint8_t>((wide ? 1 : 0) | (e.runs.empty() ? 0 : 0x08) |
                                            (e.phonetic.empty() ? 0 : 0x04)));
        if (!e.runs.empty())
            Append16(head, static_cast<uint16_t>(e.runs.size() / 4));
        if (!e.phonetic.empty())
            Append32(head, static_cast<uint32_t>(e.phonetic.size()));
        // The header and the first character stay together in one record.
        if (w.Room() < head.size() + width)
            w.NewRecord();
        // The start is taken before the header is appended, so it points at the string's header
        // within that record's data.
        starts->push_back(Start{w.RecordIndex(), w.Current().size()});
        AppendBytes(w.Current(), head);
        for (qsizetype i = 0; i < e.text.size(); ++i) {
            // A new CONTINUE record begins with a flags byte repeating the width, which
            // ContinueReader::Chars reads at each boundary.
            if (w.Room() < width) {
                w.NewRecord();
                w.Current().push_back(wide ? 1 : 0);
            }
            const uint16_t c = e.text.at(i).unicode();
            if (wide)
                Append16(w.Current(), c);
            else
                w.Current().push_back(static_cast<uint8_t>(c));
        }
        // Runs move 4 bytes at a time and never split across records; phonetic bytes below may
        // split anywhere.
        for (size_t i = 0; i + 4 <= e.runs.size(); i += 4) {
            if (w.Room() < 4)
                w.NewRecord();
            w.Current().insert(w.Current().end(), e.runs.begin() + i, e.runs.begin() + i + 4);
        }
        for (uint8_t b : e.phonetic) {
            if (w.Room() < 1)
                w.NewRecord();
            w.Current().push_back(b);
        }
    }
    return records;
}

Record SharedStrings::WriteExtSst(const std::vector<Record> &sstRecords, const std::vector<Start> &starts,
                                  size_t sstOffset) const
{
    // Strings per bucket: at least 8, and no more than 128 buckets.
    const size_t perBucket = std::max<size_t>(8, (starts.size() + 127) / 128);
    // Stream offset of each record: sstOffset for the SST record, then each earlier record's
    // 4-byte header plus data.
    std::vector<size_t> recordOffsets;
    size_t at = sstOffset;
    for (const Record &r : sstRecords) {
        recordOffsets.push_back(at);
        at += 4 + r.data.size();
    }
    Record ext{sid::kExtSst, {}, -1};
    Append16(ext.data, static_cast<uint16_t>(perBucket));
    // One entry per bucket, for its first string: the string's absolute stream position, its
    // position counted from the start of its record including the 4-byte header, and a zero field.
    // With 2000 strings perBucket is 16, giving 125 entries; with 100 strings it is 8, giving 13.
    for (size_t i = 0; i < starts.size(); i += perBucket) {
        const Start &s = starts[i];
        Append32(ext.data, static_cast<uint32_t>(recordOffsets[s.record] + 4 + s.offset));
        Append16(ext.data, static_cast<uint16_t>(4 + s.offset));
        Append16(ext.data, 0);
    }
    return ext;
}

}  // namespace xls
