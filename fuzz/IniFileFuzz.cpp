// INI files as another program or a person left them: the input is the
// file. The profile's store and the system's INI store read it, list and
// read every section and key, change a key, save, and read the file again.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/SqlIniFile.h"
#include "fuzz/FuzzInput.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzFolder("ini");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string native = FuzzFolder("ini") + "/store.ini";
  {
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const CString path = Paths::FromNative(native);
  {
    std::shared_ptr<IniDocument> document = IniDocument::Open(path);
    for (const CString& section : document->GetSectionNames())
      for (const CString& key : document->GetSectionKeys(section)) {
        document->GetString(section, key);
        document->GetInt(section, key, 0);
      }
    document->WriteString("Fuzz", "Key", "valeur");
  }
  {
    CSqlIniFile ini(path);
    CStringArray sections;
    ini.GetSectionNames(sections);
    for (int s = 0; s < sections.GetSize(); ++s) {
      CStringArray keys;
      ini.GetSectionKeys(sections[s], keys);
      for (int k = 0; k < keys.GetSize(); ++k) {
        ini.GetValue(sections[s], keys[k]);
        CStringArray list;
        ini.GetValueList(sections[s], keys[k], list);
      }
    }
    ini.SetValue("Fuzz", "Autre", "x|y");
    ini.Save();
    ini.Load();
  }
  std::remove(native.c_str());
  return 0;
}
