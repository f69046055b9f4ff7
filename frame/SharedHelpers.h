// Small helpers used all over the system: the program folder and paths
// relative to it, files, fonts, the workstation's identity, rounding of
// points and times, texts and numbers, and the date of the last update of
// the licence list kept in the profile.
//
// Paths are the system's Windows-form paths (platform/Paths.h maps them).
// Number formatting with a format that is data lives in platform/DataFormat.h
// (FormatInt, FormatDouble); the repair of UTF-8 read as 8-bit text in
// platform/Utf8Text.h.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/draw/Gdi.h"

class CComboBox;
class CSqlDate;
class CSqlRecord;
class CSqlTable;

// ---- folders, paths and files

// The folder of the library's own file with its trailing backslash.
CString GetAppFolder();
// Sets the program folder (the host, or a test); empty restores the default.
void SetAppFolder(const CString& folder);
// Profile "PC"/"FOLDER_EDITION_PERSO" with a trailing backslash, else the
// program folder's "Edition\Perso\".
CString GetEditionPersoFolder();
// ".\" + the rest of a path inside the program folder; other paths unchanged.
CString MakeAppRelativePath(const CString& path);
// A path beginning with ".\" made absolute on the program folder.
CString ResolveAppRelativePath(const CString& path);
bool SetCurrentDirToAppFolder();
// The drive ("C:") and folder parts, the folder ending with its separator.
CString GetDriveAndDir(const CString& path);
// The file name, with its extension when asked.
CString GetFileTitle(const CString& path, bool withExtension);
// The extension with its dot; empty when there is none.
CString GetFileExtension(const CString& path);
// True when the folder exists or was made (one level).
bool EnsureDirectory(const CString& path);
// Every line of a text file, each followed by "\n"; false when it cannot be opened.
bool LoadTextFile(const CString& path, CString& text);
// The files (not folders) matching a pattern ("Etat\*.lyt"), in the order
// Files::List gives them: a new table of texts Path and Name, owned by the
// caller.
CSqlTable* ListFiles(const CString& pattern);
// The text after "--" of the first line that begins with it, trimmed.
CString ReadFileHeaderComment(const CString& path);
// The machine-wide data folder: on Linux the system's data folder (see
// platform/Paths.h), made when missing; empty when it cannot be made.
CString GetCommonAppDataFolder();
// Profile "PC"/"NAVIGATOR", default "IEXPLORE.EXE".
CString GetBrowserName();

// ---- fonts

// "height|width|escapement|orientation|weight|italic|underline|strike-out|
// charset|out precision|clip precision|quality|pitch and family|face".
CString FormatLogFont(const LOGFONT& font);
// The font of a FormatLogFont text; false, the font unchanged, for another text.
bool ParseLogFont(const char* text, LOGFONT& font);
// The first font of the fixed font table (platform/Fonts.h) whose value name
// ("Arial Bold (TrueType)") begins with the face name, regardless of case:
// the Linux path of its file and the value name.
bool FindFontFile(const char* faceName, CString& fileName, CString& valueName);

// ---- identity of the workstation (the machine identifier on Linux)

// "%ld %x" of the drive type (3, a fixed disk) and the serial.
CString GetVolumeIdText();
// The serial read as a signed 32-bit number, made positive.
int32_t GetVolumeIdNumber();

// ---- numbers and texts

// Half away from zero at the second decimal, a 5 in the third decimal lost
// to binary representation counting as a 5 (1.235 gives 1.24), a 4 held
// just below its decimal value staying a 4 (8.004 gives 8.00).
double RoundTo2Decimals(double x);
double FloorTo2Decimals(double x);
// Half away from zero, from the first three decimals (2.4995 gives 2).
double RoundToInt(double x);
void FitTextWidth(CString& text, int width, char fill, bool cut, bool padRight);
bool IsAllDigits(const char* text);
// A two-digit birth year: 20yy unless that is after the current year, else 19yy.
int ExpandYear(int year);
CString MinNumericText(const CString& a, const CString& b);
// The text of the larger value; an empty one gives the other.
CString MaxNumericText(const CString& a, const CString& b);
// The text of a record's column, empty when the record has no such column.
CString RecordText(const CSqlRecord& record, const char* column);
CString FormatUnsigned(uint32_t n);
bool IsEmailAddress(const char* text);
// A key for comparing people's names: no blanks or punctuation, no accents, upper case.
CString SimplifyNameKey(const char* text);

// The options of a command-line text ("-softname ABC -silence"): a new
// table of texts Key and Value, one row per option, owned by the caller; a
// text in front of the first option is a row with an empty key.
CSqlTable* ParseOptionsText(const CString& text);

// ---- date of the last update of the licence list (profile "SYNCHRO"/"DMAJLICENCE")

bool GetDateMajLicences(CSqlDate& date);
bool SaveDateMajLicences(const CSqlDate& date);
// Saves the later of two dates (b on a tie); a null date gives way to the other.
bool KeepLaterDate(const CSqlDate& a, const CSqlDate& b);

// ---- controls

// The distinct values of a column, ascending, as the combo box's entries;
// the entry that begins with the combo's previous edit text is selected
// again. False when the table, the combo or the column is missing.
bool FillComboFromColumn(CSqlTable* table, int column, CComboBox* combo);
