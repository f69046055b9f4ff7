#include "sql/SqlChrono.h"

IMPLEMENT_DYNAMIC(CSqlChrono, CSqlLong)
IMPLEMENT_DYNAMIC(CSqlChronoInv, CSqlChrono)
IMPLEMENT_DYNAMIC(CSqlChronoOk0, CSqlChrono)
IMPLEMENT_DYNAMIC(CSqlChronoEcart, CSqlChrono)

int GetChronoPrecision(const char*) { return 1; }
CString FormatChronoTime(int32_t, const char*) { return CString(); }
CString FormatChronoEn(int32_t, const char*) { return CString(); }
CString ChronoStatusWord(int32_t) { return CString(); }
int ChronoStatusRank(int32_t) { return 100; }
void ParseChronoEntry(const char*, CSqlChrono&) {}
void ParseChronoEntrySeconds(const char*, CSqlChrono&) {}

CSqlChrono::CSqlChrono(int32_t value) { Set(value); }
void CSqlChrono::SetNull(bool flag) { CSqlLong::SetNull(flag); if (flag) m_value = 0; }
CString& CSqlChrono::Format(CString& out, const char*) const { return out; }
CString& CSqlChrono::FormatSql(CString& out) const { return out; }
CString& CSqlChrono::GetTypeName(CString& out) const { return out = "chrono"; }
int32_t CSqlChrono::GetLong() const { return IsNull() ? 0 : m_value; }
void CSqlChrono::Set(int32_t value, const char*) { m_value = value; m_null = value == 0; }
void CSqlChrono::Set(const char*, const char*) {}
CSqlData* CSqlChrono::New() const { return new CSqlChrono(*this); }
int CSqlChrono::Compare(const CSqlData&) const { return 0; }
CSqlData* CSqlChronoInv::New() const { return new CSqlChronoInv(*this); }
int CSqlChronoInv::Compare(const CSqlData&) const { return 0; }
CSqlChronoOk0::CSqlChronoOk0(int32_t value) { Set(value); }
void CSqlChronoOk0::Set(int32_t value, const char*) { m_value = value; m_null = 0; }
CSqlData* CSqlChronoOk0::New() const { return new CSqlChronoOk0(*this); }
int CSqlChronoOk0::Compare(const CSqlData&) const { return 0; }
CString& CSqlChronoEcart::Format(CString& out, const char*) const { return out; }
CSqlData* CSqlChronoEcart::New() const { return new CSqlChronoEcart(*this); }
