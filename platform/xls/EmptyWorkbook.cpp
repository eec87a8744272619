#include "platform/xls/EmptyWorkbook.h"

namespace xls {

namespace {

void Add(Bytes &out, uint16_t s, const Bytes &data)
{
    Append16(out, s);
    Append16(out, static_cast<uint16_t>(data.size()));
    AppendBytes(out, data);
}

Bytes Bof(uint16_t type)
{
    Bytes d;
    Append16(d, 0x0600);  // BIFF8
    Append16(d, type);
    Append16(d, 0x0DBB);  // build
    Append16(d, 0x07CC);  // year
    Append32(d, 0);       // file history flags
    Append32(d, 0x00000006);  // lowest version that can read all records
    return d;
}

Bytes Font()
{
    Bytes d;
    Append16(d, 200);     // height, twips
    Append16(d, 0);       // attributes
    Append16(d, 0x7FFF);  // automatic colour
    Append16(d, 400);     // normal weight
    Append16(d, 0);       // escapement
    d.push_back(0);       // underline
    d.push_back(0);       // family
    d.push_back(0);       // character set
    d.push_back(0);
    const char name[] = "Arial";
    d.push_back(static_cast<uint8_t>(sizeof(name) - 1));
    d.push_back(0);  // 8-bit characters
    d.insert(d.end(), name, name + sizeof(name) - 1);
    return d;
}

Bytes Xf(bool style)
{
    Bytes d;
    Append16(d, 0);  // font
    Append16(d, 0);  // number format: General
    Append16(d, style ? 0xFFF5 : 0x0001);  // locked; style XF without parent, or cell XF of style 0
    d.push_back(0x20);  // bottom aligned
    d.push_back(0);
    d.push_back(0);
    d.push_back(style ? 0xF4 : 0x00);  // which attributes a style leaves to cells
    Append32(d, 0);      // borders
    Append32(d, 0);      // border colours
    Append16(d, 0x20C0); // pattern colours: automatic
    return d;
}

}  // namespace

Bytes EmptyWorkbookStream(const std::vector<uint16_t> &columnWidths)
{
    Bytes out;
    Add(out, sid::kBof, Bof(0x0005));
    Add(out, sid::kCodePage, {0xB0, 0x04});  // 1200: UTF-16
    Bytes window;
    for (uint16_t v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        Append16(window, static_cast<uint16_t>(v));
    Add(out, sid::kWindow1, window);
    for (int i = 0; i < 5; ++i)  // font indices 0-3 and 5 (4 does not exist)
        Add(out, sid::kFont, Font());
    for (int i = 0; i < 16; ++i)
        Add(out, sid::kXf, Xf(i < 15));
    Add(out, sid::kStyle, {0x00, 0x80, 0x00, 0xFF});  // built-in "Normal" on XF 0
    Bytes sheet;
    Append32(sheet, 0);  // sheet offset, set below
    sheet.push_back(0);  // visible
    sheet.push_back(0);  // worksheet
    const char name[] = "Sheet1";
    sheet.push_back(static_cast<uint8_t>(sizeof(name) - 1));
    sheet.push_back(0);
    sheet.insert(sheet.end(), name, name + sizeof(name) - 1);
    const size_t sheetOffsetField = out.size() + 4;
    Add(out, sid::kBoundSheet, sheet);
    Add(out, sid::kSst, {0, 0, 0, 0, 0, 0, 0, 0});
    Add(out, sid::kExtSst, {8, 0});
    Add(out, sid::kEof, {});

    Put32(out.data() + sheetOffsetField, static_cast<uint32_t>(out.size()));
    Add(out, sid::kBof, Bof(0x0010));
    Add(out, sid::kDefaultRowHeight, {0x00, 0x00, 0xFF, 0x00});  // 255 twips
    Add(out, sid::kWsBool, {0xC1, 0x04});
    Add(out, sid::kDefColWidth, {8, 0});
    for (size_t col = 0; col < columnWidths.size(); ++col) {
        if (columnWidths[col] == 0)
            continue;
        Bytes info;
        Append16(info, static_cast<uint16_t>(col));
        Append16(info, static_cast<uint16_t>(col));
        Append16(info, columnWidths[col]);
        Append16(info, 15);  // XF
        Append16(info, 0x0002);  // custom width
        Append16(info, 0);
        Add(out, sid::kColInfo, info);
    }
    Add(out, sid::kDimensions, Bytes(14, 0));
    Bytes window2;
    for (uint16_t v : {0x06B6, 0, 0, 64, 0, 0, 0, 0, 0})  // grid lines, headers, selected; colour 64
        Append16(window2, static_cast<uint16_t>(v));
    Add(out, sid::kWindow2, window2);
    Add(out, sid::kEof, {});
    return out;
}

}  // namespace xls
