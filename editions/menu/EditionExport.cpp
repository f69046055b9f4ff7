// The file button of the edition menu: the selected edition written as a
// text, HTML or Excel file under the program folder's Tmp\ instead of the
// preview. The menu only sets its report environment and runs the
// ordinary dispatch; the list generator's output engines write the file.
#include "editions/menu/EditionMenu.h"
#include "frame/SharedHelpers.h"
#include "platform/window/Menu.h"

namespace {

struct ExportChoice {
  UINT command;
  int kind;
  char separator;  // 0: unchanged
  int sections;    // 0 every section, 1 the rows, 2 the rows, their labels and the header
  const char* extension;
};

constexpr ExportChoice kChoices[] = {
    {100, LYT_OUTPUT_TEXT, '\t', 1, ".txt"}, {101, LYT_OUTPUT_TEXT, '\t', 2, ".txt"},
    {102, LYT_OUTPUT_TEXT, '\t', 0, ".txt"}, {103, LYT_OUTPUT_TEXT, ';', 1, ".txt"},
    {104, LYT_OUTPUT_TEXT, ';', 2, ".txt"},  {105, LYT_OUTPUT_TEXT, ';', 0, ".txt"},
    {200, LYT_OUTPUT_HTML, 0, 1, ".html"},   {201, LYT_OUTPUT_HTML, 0, 2, ".html"},
    {202, LYT_OUTPUT_HTML, 0, 0, ".html"},   {301, LYT_OUTPUT_XLS, 0, 0, ".xls"},
};

}  // namespace

void CEditionMenu::ExportSelected() {
  CMenu ascii, html, menu;
  ascii.CreatePopupMenu();
  ascii.AppendMenu(MF_STRING, 100, "Données brutes uniquement (Séparateur Tabulation)"_w);
  ascii.AppendMenu(MF_STRING, 101, "Titre et données brutes (Séparateur Tabulation)"_w);
  ascii.AppendMenu(MF_STRING, 102, "Toutes les données (Séparateur Tabulation)"_w);
  ascii.AppendMenu(MF_SEPARATOR);
  ascii.AppendMenu(MF_STRING, 103, "Données brutes uniquement (Séparateur Point-Virgule)"_w);
  ascii.AppendMenu(MF_STRING, 104, "Titre et données brutes (Séparateur Point-Virgule)"_w);
  ascii.AppendMenu(MF_STRING, 105, "Toutes les données (Séparateur Point-Virgule)"_w);
  html.CreatePopupMenu();
  html.AppendMenu(MF_STRING, 200, "Données brutes uniquement"_w);
  html.AppendMenu(MF_STRING, 201, "Titre et données brutes"_w);
  html.AppendMenu(MF_STRING, 202, "Toutes les données"_w);
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(ascii.Detach()), "Fichier ASCII");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(html.Detach()), "Fichier HTML");
  menu.AppendMenu(MF_STRING, 301, "Fichier Excel");
  const UINT command = m_btnFile.TrackMenu(&menu);
  if (command == 0) return;
  m_reportEnv.m_bandFilter.RemoveAll();
  const int row = GetSelectedRow();
  if (row < 0) return;
  const CString code = GetEntry(row).key;
  for (const ExportChoice& c : kChoices) {
    if (c.command != command) continue;
    m_reportEnv.m_outputKind = static_cast<BYTE>(c.kind);
    if (c.separator) m_reportEnv.m_separator = c.separator;
    if (c.sections >= 1) m_reportEnv.m_bandFilter.Add(code);
    if (c.sections == 2) {
      m_reportEnv.m_bandFilter.Add(code + "::LABEL");
      m_reportEnv.m_bandFilter.Add("Header");
    }
    // The installation may come without its Tmp\ folder: made (in the data
    // folder, over the program folder) before the file is written there.
    EnsureDirectory(GetAppFolder() + "Tmp");
    m_reportEnv.m_outputFile = GetAppFolder() + "Tmp\\" + code + c.extension;
    PrintSelected(false);
    return;
  }
}
