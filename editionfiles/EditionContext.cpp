/*
 * Resolves an edition's page settings through layered INI stores and turns them into a page setup
 * and logo boxes. Without a prefix, reads and writes use the plain section of the context file.
 * With one, the readers let prefixed sections override it, and the writers keep only what differs
 * from the inherited value, so prefix, parent and own file have to be set before any call that
 * depends on them. GetLogo fills the logo table and GetLogoGeometry computes boxes on its rows, so
 * the geometry has to be run again after each refill.
 */
#include "editionfiles/EditionContext.h"

#include <cstdlib>

#include "editionfiles/EditionFileName.h"
#include "editionfiles/EditionType.h"
#include "frame/SharedHelpers.h"
#include "print/LytReport.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlText.h"

CString GetDefaultContextFileName() { return GetAppFolder() + "Edition\\CxtDefault.INI"; }

EditionContext::EditionContext() = default;
EditionContext::~EditionContext() = default;

bool EditionContext::Load(const char* fileName) { return m_store.Open(fileName); }

const CSqlIniFile& EditionContext::OwnStore() const { return m_ownFile ? *m_ownFile : m_store; }

// A parent that is also the own file is read once only, as the own store, at the last and
// strongest step.
bool EditionContext::ReadsParent() const { return m_parent && m_parent != m_ownFile; }

// A place overrides the one before as soon as HasKey finds the key there; the value itself is not
// examined, unlike in GetInt.
CString EditionContext::GetText(const char* section, const char* key, const char* defaultValue) const {
  CString v = m_store.HasKey(section, key) ? m_store.GetValue(section, key) : CString(defaultValue);
  if (m_prefix.IsEmpty()) return v;
  const CString prefixed = m_prefix + section;
  if (ReadsParent() && m_parent->HasKey(prefixed, key)) v = m_parent->GetValue(prefixed, key);
  if (OwnStore().HasKey(prefixed, key)) v = OwnStore().GetValue(prefixed, key);
  return v;
}

int EditionContext::GetInt(const char* section, const char* key, int defaultValue) const {
  // Each place counts only with a value: an empty one is the default's.
  int v = m_store.GetInt(section, key, defaultValue);
  if (m_prefix.IsEmpty()) return v;
  const CString prefixed = m_prefix + section;
  // Each result is the default of the next lookup: with a default of 100, 80 in the plain section,
  // nothing in the parent and 60 in the own store, the value goes 80, 80, 60.
  if (ReadsParent()) v = m_parent->GetInt(prefixed, key, v);
  return OwnStore().GetInt(prefixed, key, v);
}

void EditionContext::SetText(const char* section, const char* key, const char* value, const char* defaultValue) {
  if (m_prefix.IsEmpty()) {
    m_store.SetValue(section, key, value);
    return;
  }
  const CString prefixed = m_prefix + section;
  // The value the edition would take without a key of its own: the plain
  // section's, or the definition's when it has one.
  CString inherited = m_store.HasKey(section, key) ? m_store.GetValue(section, key) : CString(defaultValue);
  // With an own file as parent ReadsParent is false, so the key about to be replaced is not
  // mistaken for an inherited value.
  if (ReadsParent() && m_parent->HasKey(prefixed, key)) inherited = m_parent->GetValue(prefixed, key);
  CSqlIniFile& own = m_ownFile ? *m_ownFile : m_store;
  // A value equal to the inherited one is kept as the absence of a key, so later changes to the
  // plain section or the definition still reach the edition. Null compares as empty text.
  if (inherited == CString(value ? value : "")) {
    if (own.HasKey(prefixed, key)) own.DeleteKey(prefixed, key);
  } else {
    own.SetValue(prefixed, key, value);
  }
}

void EditionContext::SetInt(const char* section, const char* key, int value, int defaultValue) {
  if (m_prefix.IsEmpty()) {
    m_store.SetInt(section, key, value);
    return;
  }
  const CString prefixed = m_prefix + section;
  int inherited = m_store.GetInt(section, key, defaultValue);
  if (ReadsParent()) inherited = m_parent->GetInt(prefixed, key, inherited);
  CSqlIniFile& own = m_ownFile ? *m_ownFile : m_store;
  // With 80 in the plain section, setting 80 removes the prefixed key, while setting 100 writes it
  // even if 100 is the default.
  if (inherited == value) {
    if (own.HasKey(prefixed, key)) own.DeleteKey(prefixed, key);
  } else {
    own.SetInt(prefixed, key, value);
  }
}

void EditionContext::GetPageSetup(CLytReportEnv& env) const {
  env.m_pageLeft = GetLeftFirst();
  env.m_pageRight = GetRightFirst();
  env.m_pageTop = GetTopFirst();
  env.m_pageBottom = GetBottomFirst();
  env.m_outputLeft = GetLeft();
  env.m_outputRight = GetRight();
  env.m_outputTop = GetTop();
  env.m_outputBottom = GetBottom();
  env.m_paper = GetFormat();
  env.m_orientation = GetPaperOrientation();
}

namespace {

// The order is that of the fields between the bars of a logo value; GetLogo fills them by index,
// so its limit of 7 has to follow this list.
const char* const kLogoTexts[] = {"Ref", "X", "Y", "Width", "Height", "Anchor", "Context"};
const char* const kLogoLongs[] = {"x", "y", "x2", "y2"};

}  // namespace

void EditionContext::GetLogo(const char* section) {
  if (m_logos.GetNbColumns() == 0) {
    for (const char* name : kLogoTexts) m_logos.AddColumn(new CSqlField(new CSqlString, name));
    for (const char* name : kLogoLongs) m_logos.AddColumn(new CSqlField(new CSqlLong, name));
  } else {
    m_logos.RemoveAllRows();
  }
  CStringArray keys;
  m_store.GetSectionKeys(section, keys);
  for (int k = 0; k < keys.GetSize(); ++k) {
    CString upper = keys[k];
    upper.MakeUpper();
    if (upper.Find("LOGO") != 0) continue;
    CStringArray values;
    SplitString(m_store.GetValue(section, keys[k]), values, '|', false);
    if (values.GetSize() == 0) continue;
    CSqlRecord& record = m_logos.GetRecord();
    // The record is reused for every logo; without this a value with fewer fields would keep the
    // trailing ones of the logo before.
    record.SetNullAll();
    for (int i = 0; i < values.GetSize() && i < 7; ++i) {
      CString value = values[i];
      if (i == 0) value = ResolveEditionFileName(value);
      record.SetString(kLogoTexts[i], value);
    }
    m_logos.AddRow();
  }
}

namespace {

// The far edge from a size: a percentage of the page when "%" follows the
// first character, else a length; LYT_AUTO when no size is given.
int FarEdge(int from, CString size, int page) {
  if (size.Find('%') > 0) {
    size.Replace("%", "");
    // From 100 on a page of 2000, "20%" gives 100 + 2000 * 20 / 100 = 500; a plain "300" gives
    // 400.
    return from + page * atoi(size) / 100;
  }
  const int value = atoi(size);
  return value > 0 ? from + value : LYT_AUTO;
}

// An automatic far edge gives equal margins on both sides. Otherwise the box moves by half the
// free space and its old start stays as an offset from the centre: 100 to 500 on a page of 2000
// moves by 800, to 900 to 1300.
void Centre(int& a, int& a2, int page) {
  if (a2 == LYT_AUTO) {
    a2 = page - a;
  } else {
    const int d = (page + a - a2) / 2;
    a += d;
    a2 += d;
  }
}

// Mirrors the box, so its start becomes the distance from the far side: 100 to 500 on a page of
// 2000 becomes 1500 to 1900. With an automatic far edge the start stays and the box ends at 1900.
void ToFarSide(int& a, int& a2, int page) {
  const int oldA = a;
  if (a2 != LYT_AUTO) a = page - a2;
  a2 = page - oldA;
}

}  // namespace

// Starts from the text columns each time and writes only the long ones, so it can be repeated for
// another page size.
void EditionContext::GetLogoGeometry(int pageWidth, int pageHeight) {
  for (int r = 0; r < m_logos.GetNbRows(); ++r) {
    int x = atoi(m_logos.GetString("X", r));
    int y = atoi(m_logos.GetString("Y", r));
    int x2 = FarEdge(x, m_logos.GetString("Width", r), pageWidth);
    int y2 = FarEdge(y, m_logos.GetString("Height", r), pageHeight);
    // Horizontal: 0 unchanged, 1 centre, 2 right; vertical the same.
    int h = 0, v = 0;
    // The numbers go round the page from the near corner, which is the default: 2 to 4 along the
    // top and down the right side, 5 to 8 back along the bottom and up the left, 9 in the middle.
    switch (atoi(m_logos.GetString("Anchor", r))) {
      case 2: h = 1; break;
      case 3: h = 2; break;
      case 4: h = 2; v = 1; break;
      case 5: h = 2; v = 2; break;
      case 6: h = 1; v = 2; break;
      case 7: v = 2; break;
      case 8: v = 1; break;
      case 9: h = 1; v = 1; break;
      default: break;
    }
    if (h == 1) Centre(x, x2, pageWidth);
    if (h == 2) ToFarSide(x, x2, pageWidth);
    if (v == 1) Centre(y, y2, pageHeight);
    if (v == 2) ToFarSide(y, y2, pageHeight);
    m_logos.SetLong("x", r, x);
    m_logos.SetLong("y", r, y);
    m_logos.SetLong("x2", r, x2);
    m_logos.SetLong("y2", r, y2);
  }
}

CString EditionContext::ChooseFileName(const CSqlIniFile& definition, CBase* base) {
  const CString edition = GetAppFolder() + "Edition\\";
  const CString name = definition.GetValue("CONTEXT", "FILENAME", "");
  if (name == "_AUTO_") {
    // An empty edition type leaves this branch without a result, and the choice goes on with the
    // personal file's test below.
    const CString type = GetEditionType(base, false);
    if (!type.IsEmpty()) {
      CSqlIniFile main(edition + type + ".INI");
      const CString value = main.GetValue("CONTEXT", "FILENAME", "");
      // An empty name would be the file ".INI", which never exists.
      return value.IsEmpty() ? GetDefaultContextFileName() : edition + value + ".INI";
    }
  } else if (!name.IsEmpty()) {
    return edition + name + ".INI";
  }
  CString upper = definition.GetFileName();
  upper.MakeUpper();
  const int perso = upper.Find(".PERSO.");
  if (perso > 0) {
    CString mainFile = definition.GetFileName();
    // The 7 is the length of ".PERSO.": "List.Perso.INI" becomes "List.INI", whose context name
    // the personal edition then takes.
    mainFile = mainFile.Left(perso) + "." + mainFile.Mid(perso + 7);
    CSqlIniFile main(mainFile);
    const CString value = main.GetValue("CONTEXT", "FILENAME", "");
    if (!value.IsEmpty()) return edition + value + ".INI";
  }
  return GetDefaultContextFileName();
}
