#pragma once

#include "platform/xls/BiffBytes.h"

#include <QHash>
#include <QString>

#include <optional>

namespace xls {

// The workbook's shared string table (SST record and its CONTINUE records).
// Strings keep their formatting runs and phonetic blocks byte for byte, so
// texts the program does not touch are written back unchanged.
class SharedStrings {
public:
    struct Entry {
        QString text;
        Bytes runs;       // 4 bytes per formatting run
        Bytes phonetic;   // the phonetic block, as stored
    };

    // Parses the payloads of an SST record and its CONTINUE records.
    // Returns false (and sets *error) when the table is damaged.
    bool Parse(const std::vector<const Bytes *> &payloads, QString *error);

    // Index of a plain string with this text; appended when missing.
    uint32_t Intern(const QString &text);
    uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }
    const Entry &at(uint32_t index) const { return entries_[index]; }

    // Number of LABELSST cells referring to the table (the SST's cstTotal).
    uint32_t references = 0;

    // Writes the SST record and its CONTINUE records. For each string the
    // index of the record it starts in and its offset in that record's
    // payload go to *starts (for the EXTSST record).
    struct Start {
        size_t record;
        size_t offset;
    };
    std::vector<Record> Write(std::vector<Start> *starts) const;

    // The EXTSST record for the records Write made, the first of which
    // begins at absolute stream offset sstOffset.
    Record WriteExtSst(const std::vector<Record> &sstRecords, const std::vector<Start> &starts,
                       size_t sstOffset) const;

private:
    std::vector<Entry> entries_;
    QHash<QString, uint32_t> plain_;  // index of each plain string (no runs, no phonetics)
};

}  // namespace xls
