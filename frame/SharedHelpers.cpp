/*
 * Holds helpers that turn paths, fonts, numbers, names, dates and option texts from one form into
 * another. No setting is cached here: folders come from Paths, settings from the profile and the
 * current year from the clock at each call. Splitting a path rests on two private functions that
 * find its last separator and its drive prefix. Functions that return a CSqlTable fill it row by
 * row through the table's own record and leave it to the caller to delete.
 */
#include "frame/SharedHelpers.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>

#include "platform/Clock.h"
#include "platform/DataFormat.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/MachineId.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/window/Controls.h"
#include "sql/SqlDate.h"
#include "sql/SqlTable.h"
#include "sql/SqlText.h"

namespace {

// Both separators are accepted, even mixed in one path; -1 when there is none, which makes the "+
// 1" of the callers start at 0.
int LastSeparator(const CString& path) {
  int a = path.ReverseFind('\\'), b = path.ReverseFind('/');
  return a > b ? a : b;
}

int DriveLength(const CString& path) {
  char c = path[0];
  return path[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? 2 : 0;
}

// The drive counts as a boundary of its own: "C:a.txt" has no separator (start 0), but its drive
// is 2 long, so the name is "a.txt".
CString FileNamePart(const CString& path) {
  int start = std::max(LastSeparator(path) + 1, DriveLength(path));
  return path.Mid(start);
}

// Beyond this magnitude a double has no hundredths (nor thousandths) left.
constexpr double kNoFraction = 1e15;

}  // namespace

// ---------------------------------------------------------------- folders

CString GetAppFolder() { return Paths::AppFolder(); }

void SetAppFolder(const CString& folder) { Paths::SetProgramFolder(folder); }

CString GetEditionPersoFolder() {
  CString folder = GetProfileString("PC", "FOLDER_EDITION_PERSO", "");
  if (folder.IsEmpty()) return GetAppFolder() + "Edition\\Perso\\";
  if (folder[folder.GetLength() - 1] != '\\') folder += '\\';
  return folder;
}

// Case is ignored in the comparison, but the rest keeps its own: with the folder "C:\App\",
// "c:\app\Etat\a.lyt" gives ".\Etat\a.lyt". The program folder itself has nothing after it and
// comes back unchanged.
CString MakeAppRelativePath(const CString& path) {
  CString app = GetAppFolder();
  if (app.GetLength() >= path.GetLength()) return path;
  CString head = path.Left(app.GetLength()), lowerApp = app;
  head.MakeLower();
  lowerApp.MakeLower();
  if (head != lowerApp) return path;
  return ".\\" + path.Mid(app.GetLength());
}

CString ResolveAppRelativePath(const CString& path) {
  if (path.Left(2) != ".\\") return path;
  return GetAppFolder() + path.Mid(1);
}

bool SetCurrentDirToAppFolder() { return ::chdir(Paths::ProgramFolder().c_str()) == 0; }

CString GetDriveAndDir(const CString& path) {
  int drive = DriveLength(path);
  int sep = LastSeparator(path);
  return sep >= drive ? path.Left(sep + 1) : path.Left(drive);
}

CString GetFileTitle(const CString& path, bool withExtension) {
  CString name = FileNamePart(path);
  if (withExtension) return name;
  int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : name;
}

CString GetFileExtension(const CString& path) {
  CString name = FileNamePart(path);
  int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Mid(dot) : CString();
}

bool EnsureDirectory(const CString& path) {
  if (Files::FolderExists(path)) return true;
  return Files::CreateFolder(path);
}

bool LoadTextFile(const CString& path, CString& text) {
  text.Empty();
  CStdioFile f;
  if (!f.Open(path, CFile::modeRead | CFile::typeText)) return false;
  CString line;
  while (f.ReadString(line)) {
    text += line;
    text += '\n';
  }
  return true;
}

CString ReadFileHeaderComment(const CString& path) {
  CStdioFile f;
  if (!f.Open(path, CFile::modeRead | CFile::typeText)) return CString();
  CString line;
  while (f.ReadString(line)) {
    line.Trim();
    if (line.Left(2) == "--") return line.Mid(2).Trim();
  }
  return CString();
}

CString GetCommonAppDataFolder() {
  CString folder = Paths::FromNative(Paths::DataFolder());
  if (!Files::CreateFolders(folder)) return CString();
  folder.TrimRight('\\');
  return folder;
}

CString GetBrowserName() { return GetProfileString("PC", "NAVIGATOR", "IEXPLORE.EXE"); }

// ---------------------------------------------------------------- fonts

CString FormatLogFont(const LOGFONT& f) {
  CString s;
  s.Format("%d|%d|%d|%d|%d|%u|%u|%u|%u|%u|%u|%u|%u|%s", f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation,
           f.lfWeight, unsigned(f.lfItalic), unsigned(f.lfUnderline), unsigned(f.lfStrikeOut), unsigned(f.lfCharSet),
           unsigned(f.lfOutPrecision), unsigned(f.lfClipPrecision), unsigned(f.lfQuality),
           unsigned(f.lfPitchAndFamily), f.lfFaceName);
  return s;
}

bool ParseLogFont(const char* text, LOGFONT& font) {
  if (!text) return false;
  int n[13] = {};
  int used = 0;
  // %n is not counted in the result of sscanf and is reached only after the last "|", so a text
  // with 13 numbers but no bar behind them is recognised by used staying 0.
  if (std::sscanf(text, "%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%n", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6],
                  &n[7], &n[8], &n[9], &n[10], &n[11], &n[12], &used) != 13 || used == 0)
    return false;
  const char* face = text + used;
  // The face name is the whole rest of the text; it must leave room for the terminator in
  // lfFaceName, or the strcpy below would run past the array.
  if (!*face || std::strlen(face) >= sizeof(font.lfFaceName)) return false;
  LOGFONT f = font;
  f.lfHeight = n[0];
  f.lfWidth = n[1];
  f.lfEscapement = n[2];
  f.lfOrientation = n[3];
  f.lfWeight = n[4];
  f.lfItalic = static_cast<BYTE>(n[5]);
  f.lfUnderline = static_cast<BYTE>(n[6]);
  f.lfStrikeOut = static_cast<BYTE>(n[7]);
  f.lfCharSet = static_cast<BYTE>(n[8]);
  f.lfOutPrecision = static_cast<BYTE>(n[9]);
  f.lfClipPrecision = static_cast<BYTE>(n[10]);
  f.lfQuality = static_cast<BYTE>(n[11]);
  f.lfPitchAndFamily = static_cast<BYTE>(n[12]);
  std::strcpy(f.lfFaceName, face);
  font = f;
  return true;
}

bool FindFontFile(const char* faceName, CString& fileName, CString& valueName) {
  CString face(faceName ? faceName : "");
  for (const Fonts::RegisteredFont& font : Fonts::RegisteredFonts()) {
    // The registered name is cut to the length of the face, so "arial" matches "Arial Bold
    // (TrueType)", and the order of the table decides between several. An empty face matches the
    // first entry.
    if (font.valueName.Left(face.GetLength()).CompareNoCase(face) != 0) continue;
    fileName = CString(cp1252::FromUtf8(font.file));
    valueName = font.valueName;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- identity

CString GetVolumeIdText() {
  CString s;
  s.Format("%d %x", 3, MachineId::Serial());
  return s;
}

int32_t GetVolumeIdNumber() {
  int32_t serial = static_cast<int32_t>(MachineId::Serial());
  // The one value whose opposite does not fit keeps the largest positive one.
  if (serial == INT32_MIN) return INT32_MAX;
  return serial < 0 ? -serial : serial;
}

// ---------------------------------------------------------------- numbers and texts

double RoundTo2Decimals(double x) {
  if (!std::isfinite(x)) return x;
  double ax = std::fabs(x);
  if (ax >= kNoFraction) return x;
  // In billionths, in plain double arithmetic, to the nearest: a value whose
  // binary form lies just below its decimal one (8.004 is 8.00399999...)
  // keeps its own thousandths digit, and a thousandths digit 4 followed by
  // 999999 is a 5 lost to binary representation: it rounds up.
  int64_t a, b;
  // Worked through: 1.235 gives 1235000000, a = 1235, digit 5, b = 1245, and b / 10 = 124 makes
  // 1.24. 8.004 gives a = 8004 with nothing after it, so b / 10 = 800 makes 8.00.
  const double billionths = std::round(ax * 1e9);
  if (billionths < 9e18) {
    const int64_t n = static_cast<int64_t>(billionths);
    a = n / 1000000;
    const int digit = static_cast<int>(a % 10);
    b = digit > 4 || (digit == 4 && n % 1000000 == 999999) ? a + 10 : a;
  } else {
    // No digit below the thousandths is held at this size.
    a = static_cast<int64_t>(ax * 1000.0);
    b = a % 10 > 4 ? a + 10 : a;
  }
  double r = static_cast<double>(b / 10) / 100.0;
  // A small negative value such as -0.001 gives plain 0, not a negative zero that would print with
  // a sign.
  if (r == 0.0) return 0.0;
  return x < 0 ? -r : r;
}

// Rounds down, not towards zero: -1.231 gives -1.24.
double FloorTo2Decimals(double x) { return std::floor(x * 100.0) / 100.0; }

double RoundToInt(double x) {
  if (!std::isfinite(x)) return x;
  double ax = std::fabs(x);
  if (ax >= kNoFraction) return std::round(x);
  // The digits past the third decimal are cut, then the three left are compared with 499: 2.4996
  // gives 2499 and so 2, 2.5 gives 2500 and so 3.
  int64_t m = static_cast<int64_t>(ax * 1000.0);
  double r = static_cast<double>(m / 1000 + (m % 1000 > 499 ? 1 : 0));
  if (r == 0.0) return 0.0;
  return x < 0 ? -r : r;
}

// A text longer than the width stays whole unless cut is set. With width 5, "42" padded on the
// left with '0' gives "00042".
void FitTextWidth(CString& text, int width, char fill, bool cut, bool padRight) {
  int len = text.GetLength();
  if (len > width) {
    if (cut) text = text.Left(width);
    return;
  }
  CString padding(fill, width - len);
  text = padRight ? text + padding : padding + text;
}

bool IsAllDigits(const char* text) {
  if (!text || !*text) return false;
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

int ExpandYear(int year) {
  // Full years are kept; shorter numbers count by their last two digits.
  if (year < 0 || year >= 1000) return year;
  // The answer depends on the current year: in 2024, 24 gives 2024 and 25 gives 1925. A
  // three-digit number such as 123 is read as 23.
  int yy = year % 100;
  return 2000 + yy <= Clock::Now().year ? 2000 + yy : 1900 + yy;
}

// The values are compared as numbers, so "9" is less than "10", and the chosen text is returned as
// written. On a tie this gives b, while MaxNumericText gives a.
CString MinNumericText(const CString& a, const CString& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? a : b;
  if (b.IsEmpty()) return a;
  return std::atof(a) < std::atof(b) ? a : b;
}

CString MaxNumericText(const CString& a, const CString& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return std::atof(a) < std::atof(b) ? b : a;
}

CString RecordText(const CSqlRecord& record, const char* column) {
  int i = record.Find(column);
  return i < 0 ? CString() : record.GetField(i)->GetText();
}

CString FormatUnsigned(uint32_t n) { return FormatUInt("%-lu", n); }

bool IsEmailAddress(const char* text) {
  CString s(text ? text : "");
  int at = s.Find('@');
  int dot = s.ReverseFind('.');
  return at > 0 && at < dot && dot < s.GetLength() - 1;
}

// Different spellings of a name meet in the same key: "D'Été-Noël" and "DETE NOEL" both give
// "DETENOEL". The text is compared with the letter table one char at a time.
CString SimplifyNameKey(const char* text) {
  static const CString removed = " -_,.:'\"&=°"_w;
  static const struct {
    const char* from;
    char to;
  } letters[] = {
      {"àâäÄÂ"_w, 'A'}, {"çÇ"_w, 'C'}, {"éèêëÊËÉÈ"_w, 'E'}, {"ïîÎÏ"_w, 'I'}, {"ôöÔÖ"_w, 'O'}, {"ùüûÜÛ"_w, 'U'},
  };
  CString key;
  for (const char* p = text ? text : ""; *p; ++p) {
    char c = *p;
    if (removed.Find(c) >= 0) continue;
    for (const auto& l : letters)
      if (CString(l.from).Find(c) >= 0) c = l.to;
    key += c;
  }
  return key.MakeUpper();
}

// ---------------------------------------------------------------- licence-list date

bool GetDateMajLicences(CSqlDate& date) {
  CString text = GetProfileString("SYNCHRO", "DMAJLICENCE", "");
  if (text.IsEmpty()) {
    date.SetNull();
    return false;
  }
  date.Set(text);
  return true;
}

bool SaveDateMajLicences(const CSqlDate& date) {
  if (date.IsNull()) return false;
  CString text;
  date.Format(text, "%4Y/%2M/%2D");
  return WriteProfileString("SYNCHRO", "DMAJLICENCE", text);
}

// Only the two arguments are compared; the stored date is replaced without being read. With both
// null, the first test passes the null b on and nothing is written.
bool KeepLaterDate(const CSqlDate& a, const CSqlDate& b) {
  if (a.IsNull()) return SaveDateMajLicences(b);
  if (b.IsNull()) return SaveDateMajLicences(a);
  return SaveDateMajLicences(a.GetDayNumber() <= b.GetDayNumber() ? b : a);
}

CSqlTable* ListFiles(const CString& pattern) {
  auto* table = new CSqlTable;
  table->AddColumn(new CSqlField(new CSqlString, "Path"));
  table->AddColumn(new CSqlField(new CSqlString, "Name"));
  CSqlRecord& record = table->GetRecord();
  for (const Files::FolderEntry& entry : Files::List(pattern)) {
    if (entry.isFolder) continue;
    record.SetString("Path", entry.path);
    record.SetString("Name", entry.name);
    table->AddRow();
  }
  return table;
}

namespace {

void SetLastOptionValue(CSqlTable& table, const CString& value) {
  if (table.GetNbRows() == 0) {
    table.GetRecord().SetString("Key", "");
    table.GetRecord().SetString("Value", value);
    table.AddRow();
  } else {
    table.SetString("Value", table.GetNbRows() - 1, value);
  }
}

void AddOption(CSqlTable& table, const CString& key) {
  table.GetRecord().SetString("Key", key);
  table.GetRecord().SetString("Value", "");
  table.AddRow();
}

}  // namespace

// Traced on "-softname ABC -silence": the name up to the blank makes the row "softname", the text
// up to the next " -" becomes its value "ABC", and the last name, with no blank after it, makes
// "silence" with an empty value. A dash inside a word starts no option.
CSqlTable* ParseOptionsText(const CString& text) {
  auto* table = new CSqlTable;
  table->AddColumn(new CSqlField(new CSqlString, "Key"));
  table->AddColumn(new CSqlField(new CSqlString, "Value"));
  if (text.IsEmpty()) return table;
  // The added blank lets an option at the very start be found by the same search for " -".
  CString work = CString(" ") + text;
  while (!work.IsEmpty()) {
    int p = work.Find(" -");
    if (p < 0) {
      SetLastOptionValue(*table, CString(work).Trim());
      break;
    }
    if (p > 0) {
      SetLastOptionValue(*table, work.Left(p).Trim());
      work = work.Mid(p);
    }
    if (work.GetLength() < 3) break;
    work = work.Mid(2);
    int blank = work.Find(' ');
    if (blank < 0) {
      AddOption(*table, CString(work).Trim());
      break;
    }
    AddOption(*table, work.Left(blank));
    // The blank is kept at the front, so an option that follows directly is found at position 0
    // and the one before it keeps its empty value.
    work = work.Mid(blank);
  }
  return table;
}

bool FillComboFromColumn(CSqlTable* table, int column, CComboBox* combo) {
  if (!table || !combo) return false;
  std::unique_ptr<CSqlTable> values(table->SelectDistinct(column));
  if (!values) return false;
  CString previous;
  // Read before ResetContent, which clears the edit text along with the entries.
  combo->GetWindowText(previous);
  combo->ResetContent();
  for (int r = 0; r < values->GetNbRows(); ++r) combo->AddString(values->GetStringAt(0, r));
  combo->SelectString(-1, previous);
  return true;
}
