// The settings file: defaults, reading rules, key-by-key writing and the
// round trip through the window's controls.
#include "app/ConfigFile.h"
#include "platform/WinColor.h"
#include "platform/core/ProfileFile.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives an empty string when the file cannot be opened, so a missing file reads as empty text.
QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Truncates any earlier content. On failure the ASSERT ends only this helper, so the calling test
// keeps running.
void WriteText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Each test gets a fresh window and its own temporary directory, and SetUp points ConfigPath there
// before any test body reads or writes settings.
class ConfigFile : public testing::Test {
protected:
    void SetUp() override { f.form->ConfigPath = dir.Path(QStringLiteral("QVX.cfg")); }
    TF1 &w() { return *f.form; }
    MainWindowFixture f;
    TestDir dir;
};

}  // namespace

TEST_F(ConfigFile, MissingFileGivesTheDefaults)
{
    // Non-default values are set first, so each expected default proves that GetConfig wrote it
    // rather than left it alone.
    w().PaintScope->Tag = 9;
    w().lblJpgName->Tag = 0;
    GetConfig(w());
    EXPECT_EQ(w().PaintScope->Tag, 0);
    EXPECT_EQ(w().PanelData->Docks()->DockOf(w().PanelScope), DockLayout::Dock::Left);
    EXPECT_EQ(w().PaintTopRuler->Tag, 0);
    EXPECT_EQ(w().PaintTopRuler->Hint(), QStringLiteral("10"));
    EXPECT_EQ(w().PaintLeftRuler->Tag, 0);
    EXPECT_EQ(w().PaintLeftRuler->Hint(), QStringLiteral("0"));
    EXPECT_EQ(w().csMarkCol->SelectedColor(), WinColor::kAqua);
    EXPECT_EQ(w().csMarkCol->FaceColor(), WinColor::kAqua);
    EXPECT_EQ(w().csNumCol->SelectedColor(), WinColor::kLime);
    EXPECT_EQ(w().LabelMakerSize->Tag, 0);
    const QFont font = w().LabelMarkNum->font();
    EXPECT_EQ(font.family(), QStringLiteral("굴림"));
    EXPECT_EQ(font.pointSize(), 11);
    EXPECT_FALSE(font.bold() || font.italic() || font.underline() || font.strikeOut());
    EXPECT_EQ(w().lblJpgName->Tag, 1);
    EXPECT_FALSE(QFile::exists(w().ConfigPath));  // reading never creates the file
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// One reading rule: a single line placed in a section, the accessor that reads back the control it
// sets, and the value expected.
struct ReadCase {
    const char *name;
    const char *section;
    const char *line;
    std::function<QVariant(TF1 &)> read;
    QVariant expected;
};

class ConfigReading : public testing::TestWithParam<ReadCase> {};

TEST_P(ConfigReading, ReadsTheValueAsTheRulesSay)
{
    const ReadCase &c = GetParam();
    MainWindowFixture f;
    TestDir dir;
    f.form->ConfigPath = dir.Path(QStringLiteral("QVX.cfg"));
    // The file holds just the section header and that one line, both ending in CR LF, so every
    // other key is absent and takes its default.
    WriteText(f.form->ConfigPath, QStringLiteral("[%1]\r\n%2\r\n").arg(QLatin1String(c.section), QString::fromUtf8(c.line)));
    GetConfig(*f.form);
    EXPECT_EQ(c.read(*f.form), c.expected);
}

namespace {
// Reports only whether the scope panel is docked right: SCOPE_POS 2 and -1 both give right, and 0
// gives left.
QVariant ScopeRight(TF1 &w)
{
    return w.PanelData->Docks()->DockOf(w.PanelScope) == DockLayout::Dock::Right;
}
QVariant MarkerSize(TF1 &w) { return w.LabelMakerSize->Tag; }
QVariant MarkColor(TF1 &w) { return static_cast<uint>(w.csMarkCol->SelectedColor()); }
QVariant TopGap(TF1 &w) { return w.PaintTopRuler->Hint(); }
}  // namespace

// As these cases show, integers skip leading blanks and a plus sign and take digits up to the
// first other character, so 3px gives 3. Letters alone give 0, and an empty COLOR gives black.
// Section and key names match without regard to case, and GAP text is taken as written.
INSTANTIATE_TEST_SUITE_P(
    ConfigFile, ConfigReading,
    testing::Values(ReadCase{"ScopeTwoIsRight", "SCOPE", "SCOPE_POS=2", ScopeRight, true},
                    ReadCase{"ScopeMinusOneIsRight", "SCOPE", "SCOPE_POS=-1", ScopeRight, true},
                    ReadCase{"ScopeZeroIsLeft", "SCOPE", "SCOPE_POS=0", ScopeRight, false},
                    ReadCase{"LettersReadAsZero", "MARKER", "SIZE=abc", MarkerSize, 0},
                    ReadCase{"DigitsBeforeLetters", "MARKER", "SIZE=3px", MarkerSize, 3},
                    ReadCase{"NegativeKept", "MARKER", "SIZE=-2", MarkerSize, -2},
                    ReadCase{"BlanksAndPlus", "MARKER", "size=  +4", MarkerSize, 4},
                    ReadCase{"EmptyColourIsBlack", "MARKER", "COLOR=", MarkColor, 0u},
                    ReadCase{"ColourNumber", "marker", "Color=255", MarkColor, 255u},
                    ReadCase{"GapTextUnchanged", "TOPRULER", "GAP=abc", TopGap, QStringLiteral("abc")},
                    ReadCase{"EmptyGap", "TOPRULER", "GAP=", TopGap, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// Every control is set away from its default, so the second window, reading the same file, can
// only match by having read it.
TEST_F(ConfigFile, RoundTripRestoresEveryControl)
{
    w().PaintScope->Tag = 1;
    w().PaintTopRuler->Tag = 1;
    w().PaintTopRuler->SetHint(QStringLiteral("2.5"));
    w().PaintLeftRuler->Tag = 1;
    w().PaintLeftRuler->SetHint(QString());
    w().csMarkCol->SetSelectedColor(0x123456);
    w().csNumCol->SetSelectedColor(0xFF0000);
    w().LabelMakerSize->Tag = 4;
    QFont font(QStringLiteral("돋움"));
    font.setPointSize(14);
    font.setBold(true);
    font.setStrikeOut(true);
    w().LabelMarkNum->setFont(font);
    w().lblJpgName->Tag = 0;
    SetConfig(w());

    const QString text = ReadAll(w().ConfigPath);
    // An empty hint is written as an empty GAP value, and sections come in a fixed order with CR
    // LF line ends.
    EXPECT_TRUE(text.contains(QStringLiteral("[LEFTRULER]\r\nTAG=1\r\nGAP=\r\n")));
    EXPECT_LT(text.indexOf(QStringLiteral("[SCOPE]")), text.indexOf(QStringLiteral("[TOPRULER]")));
    EXPECT_LT(text.indexOf(QStringLiteral("[MARKER]")), text.indexOf(QStringLiteral("[JPG]")));

    MainWindowFixture restarted;
    TF1 &r = *restarted.form;
    r.ConfigPath = w().ConfigPath;
    GetConfig(r);
    EXPECT_EQ(r.PaintScope->Tag, 1);
    EXPECT_EQ(r.PanelData->Docks()->DockOf(r.PanelScope), DockLayout::Dock::Right);
    // Shown and laid out so the panel's docked side appears in real coordinates, where its width
    // of 218 is also checked.
    r.show();
    QApplication::processEvents();
    EXPECT_GT(r.PanelScope->x(), r.PanelDataImg->x());  // the scope stands right of the image
    EXPECT_EQ(r.PanelScope->width(), 218);
    r.hide();
    EXPECT_EQ(r.PaintTopRuler->Tag, 1);
    EXPECT_EQ(r.PaintTopRuler->Hint(), QStringLiteral("2.5"));
    EXPECT_EQ(r.PaintLeftRuler->Tag, 1);
    EXPECT_EQ(r.PaintLeftRuler->Hint(), QString());
    EXPECT_EQ(r.csMarkCol->SelectedColor(), 0x123456u);
    EXPECT_EQ(r.csNumCol->SelectedColor(), 0xFF0000u);
    EXPECT_EQ(r.LabelMakerSize->Tag, 4);
    const QFont back = r.LabelMarkNum->font();
    EXPECT_EQ(back.family(), QStringLiteral("돋움"));
    EXPECT_EQ(back.pointSize(), 14);
    EXPECT_TRUE(back.bold());
    EXPECT_FALSE(back.italic());
    EXPECT_FALSE(back.underline());
    EXPECT_TRUE(back.strikeOut());
    EXPECT_EQ(r.lblJpgName->Tag, 0);
}

// A comment line, an unknown key and an unknown section all stay. The lower-case size key is
// overwritten in place with SIZE=0 from the fresh window, and the count proves no second SIZE line
// was appended.
TEST_F(ConfigFile, WritingKeepsForeignLinesAndReplacesKeysInPlace)
{
    WriteText(w().ConfigPath, QStringLiteral("; note\r\n[MARKER]\r\nsize=5\r\nOWN=keep\r\n[OTHER]\r\nX=1\r\n"));
    SetConfig(w());
    const QString text = ReadAll(w().ConfigPath);
    EXPECT_TRUE(text.startsWith(QStringLiteral("; note\r\n[MARKER]\r\nSIZE=0\r\nOWN=keep\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[OTHER]\r\nX=1\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("\nSIZE=")), 1);
}

// Another program's lines in QVX.cfg (UTF-8 Korean, Latin-1, bytes that are
// no text at all, LF line ends, no final line end) survive the fifteen writes
// of the settings byte for byte; the settings read back as written.
TEST_F(ConfigFile, SettingsWriteKeepsOtherProgramsLinesByteForByte)
{
    const QByteArray utf8Korean = QStringLiteral("다른 프로그램").toUtf8();
    // Latin-1 é, bytes that are no UTF-8 text and a blank line, all with LF line ends.
    const QByteArray head = "; " + utf8Korean + "\n[OTHER]\nname=caf\xE9\nraw=\x80\xFF\xC8\x01\n\n";
    const QByteArray inMarker = "note=" + utf8Korean + "\n";
    // Has no final line end; the write is expected to end it with CR LF before the first new
    // section.
    const QByteArray tail = "[LAST]\nend=\xFE\xFE";
    {
        QFile file(w().ConfigPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head + "[MARKER]\nSIZE=9\n" + inMarker + tail);
    }
    w().LabelMakerSize->Tag = 4;
    // A Korean hint checks that the program's own values are written as text that reads back
    // unchanged.
    w().PaintTopRuler->SetHint(QStringLiteral("단계"));
    SetConfig(w());

    QFile file(w().ConfigPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    // SIZE is replaced where it stands, the section's new keys follow its last line.
    EXPECT_TRUE(after.startsWith(head + "[MARKER]\nSIZE=4\r\n" + inMarker + "COLOR=")) << after.toStdString();
    EXPECT_TRUE(after.contains("\n" + tail + "\r\n[")) << "new sections follow the last line";
    EXPECT_FALSE(after.contains(QByteArray("\xEF\xBF\xBD"))) << "no replacement characters";
    // No character may turn into a question mark through a lossy conversion.
    EXPECT_FALSE(after.contains('?'));
    // Every line the program wrote ends with CR LF.
    for (const char *key : {"SCOPE_POS=", "GAP=", "COLOR=", "FNAME=", "StrikeOut=", "JpgFileNameOn="}) {
        // Each key is found at the start of a line, and the byte before the next LF must be CR.
        const qsizetype at = after.indexOf(QByteArray("\n") + key);
        ASSERT_GE(at, 0) << key;
        const qsizetype lf = after.indexOf('\n', at + 1);
        ASSERT_GT(lf, at) << key;
        EXPECT_EQ(after[lf - 1], '\r') << key;
    }

    // Cleared first, so the values seen after GetConfig can only have come from the file.
    w().LabelMakerSize->Tag = 0;
    w().PaintTopRuler->SetHint(QString());
    GetConfig(w());
    EXPECT_EQ(w().LabelMakerSize->Tag, 4);
    EXPECT_EQ(w().PaintTopRuler->Hint(), QStringLiteral("단계"));
}

// Writing keeps all 300 characters, and reading caps the value at 255.
TEST_F(ConfigFile, LongGapIsWrittenWholeAndReadBackCutTo255)
{
    const QString gap = QString(300, QLatin1Char('7'));
    w().PaintTopRuler->SetHint(gap);
    SetConfig(w());
    EXPECT_TRUE(ReadAll(w().ConfigPath).contains(QStringLiteral("GAP=") + gap + QStringLiteral("\r\n")));
    GetConfig(w());
    EXPECT_EQ(w().PaintTopRuler->Hint(), gap.left(255));
}

TEST(ProfileFileLimit, ValueOf255IsKeptAndLongerIsCut)
{
    TestDir dir;
    const QString path = dir.Path(QStringLiteral("p.ini"));
    const QString korean = QString(300, QChar(0xAC00));  // two bytes each in the file
    // Lengths on each side of 255 show that the cap counts characters, not the file's bytes.
    for (int length : {254, 255, 256, 300}) {
        ProfileFile::WriteString(path, QStringLiteral("S"), QStringLiteral("K"), korean.left(length));
        EXPECT_EQ(ProfileFile::ReadString(path, QStringLiteral("S"), QStringLiteral("K"), QString()),
                  korean.left(std::min(length, 255)))
            << length;
    }
    // A default longer than 255 characters is cut to the same 255.
    EXPECT_EQ(ProfileFile::ReadString(path, QStringLiteral("S"), QStringLiteral("none"), QString(260, QLatin1Char('d'))),
              QString(255, QLatin1Char('d')));
}
