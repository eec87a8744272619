/*
 * Copies the window's persistent settings between its controls and the settings file at
 * form.ConfigPath, one section and key at a time through ProfileFile. The reading side fills
 * control tags, ruler hints, the two colour selectors and the hidden number label's font. The
 * writing side reads the same controls back, and every key it writes has a matching read with a
 * default. GetConfig and SetConfig each wrap one side, so a std::exception stops that side and
 * shows a message instead of leaving the caller.
 */
#include "app/ConfigFile.h"

#include "app/Fm1.h"
#include "platform/Dialogs.h"
#include "platform/core/ProfileFile.h"

#include <exception>

namespace {

QString Read(const TF1 &form, const char *section, const char *key, const QString &defaultValue)
{
    return ProfileFile::ReadString(form.ConfigPath, QLatin1String(section), QLatin1String(key), defaultValue);
}

// The default is given as text, so it goes through the same parse as a stored value.
int ReadInt(const TF1 &form, const char *section, const char *key, const char *defaultValue)
{
    return ProfileFile::ParseInt(Read(form, section, key, QLatin1String(defaultValue)));
}

void Write(const TF1 &form, const char *section, const char *key, const QString &value)
{
    ProfileFile::WriteString(form.ConfigPath, QLatin1String(section), QLatin1String(key), value);
}

void WriteInt(const TF1 &form, const char *section, const char *key, long long value)
{
    Write(form, section, key, QString::number(value));
}

// Colours are stored as the signed 32-bit number of their 0x00BBGGRR form.
void ApplyColor(ColorSelector &selector, int value)
{
    // The cast keeps the bits, so a negative stored number gives the same colour value as the
    // unsigned one WriteConfig wrote; the selected and face colours are set alike.
    selector.SetSelectedColor(static_cast<uint32_t>(value));
    selector.SetFaceColor(static_cast<uint32_t>(value));
}

// Writes flags as "1" or "0", matching ReadConfig, which turns only 1 into true.
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

void ReadConfig(TF1 &form)
{
    form.PaintScope->Tag = ReadInt(form, "SCOPE", "SCOPE_POS", "0");
    // Any nonzero SCOPE_POS docks the scope panel on the right; 0 or a missing key keeps it on the
    // left.
    form.PanelData->Docks()->SetDock(form.PanelScope,
                                     form.PaintScope->Tag != 0 ? DockLayout::Dock::Right : DockLayout::Dock::Left);
    form.PaintTopRuler->Tag = ReadInt(form, "TOPRULER", "TAG", "0");
    form.PaintTopRuler->SetHint(Read(form, "TOPRULER", "GAP", QStringLiteral("10")));
    form.PaintLeftRuler->Tag = ReadInt(form, "LEFTRULER", "TAG", "0");
    form.PaintLeftRuler->SetHint(Read(form, "LEFTRULER", "GAP", QStringLiteral("0")));
    ApplyColor(*form.csMarkCol, ReadInt(form, "MARKER", "COLOR", "16776960"));
    form.LabelMakerSize->Tag = ReadInt(form, "MARKER", "SIZE", "0");
    ApplyColor(*form.csNumCol, ReadInt(form, "MARKER", "NUMCOLOR", "65280"));
    QFont font = form.LabelMarkNum->font();
    font.setFamily(Read(form, "MARKER", "FNAME", QStringLiteral("굴림")));
    // A size of 0 or less (an empty value) keeps the font's size: Qt has no
    // font of no size.
    if (const int points = ReadInt(form, "MARKER", "FSIZE", "11"); points > 0)
        font.setPointSize(points);
    // Only the value 1 turns a style on; 2 or -1 leave it off.
    font.setBold(ReadInt(form, "MARKER", "FBold", "0") == 1);
    font.setItalic(ReadInt(form, "MARKER", "FItalic", "0") == 1);
    font.setUnderline(ReadInt(form, "MARKER", "FUnderline", "0") == 1);
    font.setStrikeOut(ReadInt(form, "MARKER", "StrikeOut", "0") == 1);
    form.LabelMarkNum->setFont(font);
    form.lblJpgName->Tag = ReadInt(form, "JPG", "JpgFileNameOn", "1");
}

void WriteConfig(TF1 &form)
{
    WriteInt(form, "SCOPE", "SCOPE_POS", form.PaintScope->Tag);
    WriteInt(form, "TOPRULER", "TAG", form.PaintTopRuler->Tag);
    Write(form, "TOPRULER", "GAP", form.PaintTopRuler->Hint());
    WriteInt(form, "LEFTRULER", "TAG", form.PaintLeftRuler->Tag);
    Write(form, "LEFTRULER", "GAP", form.PaintLeftRuler->Hint());
    WriteInt(form, "MARKER", "COLOR", static_cast<int32_t>(form.csMarkCol->SelectedColor()));
    WriteInt(form, "MARKER", "SIZE", form.LabelMakerSize->Tag);
    WriteInt(form, "MARKER", "NUMCOLOR", static_cast<int32_t>(form.csNumCol->SelectedColor()));
    const QFont font = form.LabelMarkNum->font();
    Write(form, "MARKER", "FNAME", font.family());
    // A font given in pixels has no point size of its own: 96 pixels per inch.
    const int points = font.pointSize() > 0 ? font.pointSize() : font.pixelSize() * 72 / 96;
    // For a 13-pixel font: 13 * 72 / 96 = 9.75, written as 9 because the division is integral.
    WriteInt(form, "MARKER", "FSIZE", points);
    Write(form, "MARKER", "FBold", Flag(font.bold()));
    Write(form, "MARKER", "FItalic", Flag(font.italic()));
    Write(form, "MARKER", "FUnderline", Flag(font.underline()));
    Write(form, "MARKER", "StrikeOut", Flag(font.strikeOut()));
    WriteInt(form, "JPG", "JpgFileNameOn", form.lblJpgName->Tag);
}

}  // namespace

void GetConfig(TF1 &form)
{
    try {
        // Keys read before a throw stay applied to their controls; the rest keep what they held.
        ReadConfig(form);
    } catch (const std::exception &) {
        Dialogs::Current().ShowMessage(QStringLiteral("ERROR GETCONFIG - Quarvex"));
    }
}

void SetConfig(TF1 &form)
{
    try {
        WriteConfig(form);
    } catch (const std::exception &) {
        Dialogs::Current().ShowMessage(QStringLiteral("ERROR SETCONFIG - Quarvex"));
    }
}
