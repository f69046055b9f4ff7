#include "platform/Paths.h"

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace Paths {
namespace {

namespace fs = std::filesystem;

std::string WithSlash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// Lexically normal absolute form, relative paths taken from the current folder.
std::string Absolute(const std::string& native) {
  if (native.empty()) return native;
  fs::path p(native);
  if (p.is_relative()) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (!ec) p = cwd / p;
  }
  std::string s = p.lexically_normal().string();
  // "a/b/" stays a folder; lexically_normal keeps one trailing slash.
  return s;
}

struct Folders {
  std::mutex mutex;
  std::string program;  // empty: not computed yet
  std::string data;     // empty: from the environment
};

Folders& TheFolders() {
  static Folders f;
  return f;
}

// The address lies in one of the main program's loaded segments.
bool InMainProgram(const void* address) {
  struct Search {
    uintptr_t address;
    bool found = false;
  } search{reinterpret_cast<uintptr_t>(address)};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const auto& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD) continue;
          uintptr_t start = info->dlpi_addr + ph.p_vaddr;
          if (s->address >= start && s->address < start + ph.p_memsz) s->found = true;
        }
        return 1;  // the first object listed is the main program
      },
      &search);
  return search.found;
}

std::string FindModulePath() {
  // The loader names the main program as it was started ("./prog"), which
  // a later change of the current folder would send elsewhere.
  if (InMainProgram(reinterpret_cast<void*>(&FindModulePath))) {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) return std::string(buffer, static_cast<size_t>(n));
  }
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FindModulePath), &info) && info.dli_fname && *info.dli_fname) {
    char* real = realpath(info.dli_fname, nullptr);
    if (real) {
      std::string s(real);
      free(real);
      return s;
    }
    return Absolute(info.dli_fname);
  }
  return std::string();
}

// Found once, when the module is loaded: a relative name read later would
// depend on the current folder of the moment.
const std::string& ModulePath() {
  static const std::string path = FindModulePath();
  return path;
}
[[maybe_unused]] const bool kModulePathFoundAtLoad = !ModulePath().empty();

std::string DefaultDataFolder() {
  if (const char* d = std::getenv("NIVALO_DATA_DIR"); d && *d) return WithSlash(Absolute(d));
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return WithSlash(Absolute(x)) + "nivalo/";
  if (const char* h = std::getenv("HOME"); h && *h) return WithSlash(Absolute(h)) + ".local/share/nivalo/";
  return WithSlash(fs::temp_directory_path().string()) + "nivalo/";
}

bool IsDir(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0;
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
  return CString(cp1252::FromUtf8(a)).CompareNoCase(cp1252::FromUtf8(b).c_str()) == 0;
}

// The entry of `folder` named `name`, exactly or else regardless of case;
// empty when there is none. Of several case variants the smallest wins.
std::string FindEntry(const std::string& folder, const std::string& name) {
  std::string exact = WithSlash(folder) + name;
  if (Exists(exact)) return name;
  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return std::string();
  std::string best;
  while (dirent* e = readdir(dir)) {
    std::string n(e->d_name);
    if (n == "." || n == "..") continue;
    if (SameNameNoCase(n, name) && (best.empty() || n < best)) best = n;
  }
  closedir(dir);
  return best;
}

std::vector<std::string> Components(const std::string& rel) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < rel.size()) {
    size_t j = rel.find('/', i);
    if (j == std::string::npos) j = rel.size();
    if (j > i) parts.push_back(rel.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

// `base` (an existing folder, with its slash) followed by `rel`, each name
// looked up regardless of case; names past the first missing one are kept.
std::string ResolveUnder(const std::string& base, const std::string& rel) {
  std::string cur = base;
  bool found = true;
  std::vector<std::string> parts = Components(rel);
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string name = parts[i];
    if (found) {
      std::string e = FindEntry(cur, name);
      if (e.empty()) found = false;
      else name = e;
    }
    cur += name;
    if (i + 1 < parts.size()) cur += '/';
  }
  if (!rel.empty() && rel.back() == '/' && cur.back() != '/') cur += '/';
  return cur;
}

std::string ResolveCase(const std::string& abs) {
  if (abs.empty() || abs[0] != '/') return abs;
  return ResolveUnder("/", abs.substr(1));
}

// The part of `abs` below `folder` (with its slash), compared regardless
// of case; false when `abs` is not inside it.
bool Below(const std::string& abs, const std::string& folder, std::string& rest) {
  std::string f = folder;
  if (abs.size() + 1 == f.size() && f.compare(0, abs.size(), abs) == 0) {
    rest.clear();
    return true;
  }
  if (abs.size() < f.size()) return false;
  std::string head = abs.substr(0, f.size());
  if (head != f && CString(cp1252::FromUtf8(head)).CompareNoCase(cp1252::FromUtf8(f).c_str()) != 0)
    return false;
  rest = abs.substr(f.size());
  return true;
}

struct Overlay {
  bool active = false;
  std::string program, data, rest;
};

Overlay Place(const std::string& abs) {
  Overlay o;
  o.program = ProgramFolder();
  o.data = DataFolder();
  if (o.program == o.data) return o;
  std::string ignored;
  if (Below(abs, o.data, ignored)) return o;
  o.active = Below(abs, o.program, o.rest);
  return o;
}

bool MakeFolders(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return IsDir(folder);
}

bool CopyPlain(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

}  // namespace

std::string ProgramFolder() {
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> lock(f.mutex);
  if (f.program.empty()) {
    std::string module = ModulePath();
    f.program = module.empty() ? WithSlash(Absolute(".")) : WithSlash(fs::path(module).parent_path().string());
  }
  return f.program;
}

std::string DataFolder() {
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> lock(f.mutex);
  return f.data.empty() ? DefaultDataFolder() : f.data;
}

std::string DocumentsFolder() {
  if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d && IsDir(d)) return WithSlash(Absolute(d));
  const char* h = std::getenv("HOME");
  if (!h || !*h) return WithSlash(fs::temp_directory_path().string());
  const std::string home = WithSlash(Absolute(h));
  return IsDir(home + "Documents") ? home + "Documents/" : home;
}

void SetProgramFolder(const CString& folder) {
  std::string n = folder.IsEmpty() ? std::string() : WithSlash(Absolute(ToNative(folder)));
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.program = n;
}

void SetDataFolder(const CString& folder) {
  std::string n = folder.IsEmpty() ? std::string() : WithSlash(Absolute(ToNative(folder)));
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.data = n;
}

CString AppFolder() { return FromNative(ProgramFolder()); }

CString ModuleName() {
  std::string module = ModulePath();
  if (module.empty()) return "nivalo_dll";
  std::string stem = fs::path(module).stem().string();
  // A shared library is "libname.so" on Linux where Windows has "name.dll".
  if (stem.rfind("lib", 0) == 0 && fs::path(module).extension() == ".so") stem = stem.substr(3);
  return CString(cp1252::FromUtf8(stem));
}

std::string ToNative(const CString& path) {
  std::string in = path.str();
  size_t start = 0;
  if (in.size() >= 2 && in[1] == ':' && ((in[0] >= 'A' && in[0] <= 'Z') || (in[0] >= 'a' && in[0] <= 'z')))
    start = 2;
  std::string out;
  out.reserve(in.size());
  for (size_t i = start; i < in.size(); ++i) {
    char c = in[i] == '\\' ? '/' : in[i];
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return cp1252::ToUtf8(out);
}

CString FromNative(const std::string& path) {
  std::string s = cp1252::FromUtf8(path);
  std::replace(s.begin(), s.end(), '/', '\\');
  return CString(std::move(s));
}

std::string ForReading(const CString& path) {
  std::string abs = Absolute(ToNative(path));
  Overlay o = Place(abs);
  if (!o.active) return ResolveCase(abs);
  std::string d = Exists(o.data) ? ResolveUnder(o.data, o.rest) : o.data + o.rest;
  if (Exists(d)) return d;
  std::string p = ResolveUnder(o.program, o.rest);
  if (Exists(p)) return p;
  return d;
}

std::string ForWriting(const CString& path, bool keepContents) {
  std::string abs = Absolute(ToNative(path));
  Overlay o = Place(abs);
  if (!o.active) return ResolveCase(abs);
  // Walk the data folder alongside the program folder, making each folder
  // of the program folder that the data folder still lacks.
  MakeFolders(o.data);
  std::vector<std::string> parts = Components(o.rest);
  std::string d = o.data, p = o.program;
  bool inProgram = true, inData = true;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    std::string name = parts[i];
    std::string de = inData ? FindEntry(d, name) : std::string();
    std::string pe = inProgram ? FindEntry(p, name) : std::string();
    inProgram = !pe.empty() && IsDir(p + pe);
    if (!de.empty()) {
      name = de;
    } else {
      inData = false;
      if (inProgram) {
        name = pe;
        inData = ::mkdir((d + name).c_str(), 0777) == 0 || IsDir(d + name);
      }
    }
    d += name + "/";
    if (inProgram) p += pe + "/";
  }
  if (parts.empty()) return d;
  std::string last = parts.back();
  std::string de = inData ? FindEntry(d, last) : std::string();
  std::string target = d + (de.empty() ? last : de);
  if (de.empty() && inProgram) {
    // Replacing a program file: the copy keeps the program file's name.
    std::string pe = FindEntry(p, last);
    if (!pe.empty() && !IsDir(p + pe)) {
      target = d + pe;
      if (keepContents) CopyPlain(p + pe, target);
    }
  }
  if (!o.rest.empty() && o.rest.back() == '/') target += '/';
  return target;
}

std::vector<std::string> ForListing(const CString& folder) {
  std::vector<std::string> out;
  std::string abs = Absolute(ToNative(folder));
  Overlay o = Place(abs);
  if (!o.active) {
    std::string r = ResolveCase(abs);
    if (IsDir(r)) out.push_back(WithSlash(r));
    return out;
  }
  if (IsDir(o.data)) {
    std::string d = ResolveUnder(o.data, o.rest);
    if (IsDir(d)) out.push_back(WithSlash(d));
  }
  std::string p = ResolveUnder(o.program, o.rest);
  if (IsDir(p)) out.push_back(WithSlash(p));
  return out;
}

}  // namespace Paths
