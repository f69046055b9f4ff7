// Transfer files as the federation or another program wrote them: the input
// is the file. The sections are walked; when the walk succeeds, what it read
// is written again and must read back into the same sections and records.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "transfer/TransferFile.h"

namespace {

struct Record {
  size_t opening;  // which section opening it stands in
  long section;
  long sub;
  std::vector<std::string> values;  // the fields after the sub-section
  bool operator==(const Record& o) const { return opening == o.opening && section == o.section && sub == o.sub && values == o.values; }
};

bool Walk(const std::string& path, std::vector<Record>& records, std::vector<long>& opened) {
  CTransferReader reader;
  if (!reader.Open(path.c_str())) std::abort();
  CTransferSections sections;
  const bool ok = sections.Read(reader, path.c_str(), [&](const TransferRecord& r) {
    if (r.line < 1 || r.line > reader.GetLineNumber()) std::abort();
    Record record{sections.GetSectionsOpened().size() - 1, r.section, r.sub, {}};
    for (size_t i = 1; i < r.fields.size(); ++i) record.values.emplace_back(r.fields[i]);
    records.push_back(record);
    return true;
  });
  if (!ok && sections.GetError().IsEmpty()) std::abort();  // no handler stops here
  opened = sections.GetSectionsOpened();
  return ok;
}

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/nivalo-transfer-fuzz-" + std::to_string(getpid()) + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = TempPath(".in"), output = TempPath(".out");
  static const bool cleanup = [] {
    std::atexit([] {
      std::remove(input.c_str());
      std::remove(output.c_str());
    });
    return true;
  }();
  (void)cleanup;
  // Texts are C strings throughout: the file as the system reads it stops at a NUL.
  const CString text = InputText(data, size);
  FILE* f = std::fopen(input.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(text.GetString(), 1, static_cast<size_t>(text.GetLength()), f);
  std::fclose(f);

  std::vector<Record> first;
  std::vector<long> firstOpened;
  if (!Walk(input, first, firstOpened)) return 0;

  CTransferWriter writer;
  if (!writer.Open(output.c_str())) return 0;
  size_t next = 0;
  std::vector<CString> values;
  for (size_t opening = 0; opening < firstOpened.size(); ++opening) {
    writer.OpenSection(firstOpened[opening]);
    for (; next < first.size() && first[next].opening == opening; ++next) {
      values.assign(first[next].values.begin(), first[next].values.end());
      writer.Record(first[next].sub, values);
    }
    writer.CloseSection(firstOpened[opening]);
  }
  if (!writer.Close()) std::abort();

  std::vector<Record> second;
  std::vector<long> secondOpened;
  if (!Walk(output, second, secondOpened)) std::abort();
  if (second != first || secondOpened != firstOpened) std::abort();
  return 0;
}
