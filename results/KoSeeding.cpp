/*
 * Turns a rider count into the slots of a knock-out: a fixed list of formats gives the rounds and
 * the top seed of each heat, and a formula fills the other lanes. The resulting list runs heat by
 * heat and holds the seed of each slot. Later rounds of a 30-rider field follow two route tables
 * instead of halving. The member at the end picks the variant from the race and reports a refused
 * count.
 */
#include "results/KoSeeding.h"

#include <cstring>

#include "frame/Base.h"
#include "platform/CString.h"
#include "platform/DataFormat.h"
#include "platform/UserInterface.h"
#include "results/SqlTableChrono.h"

namespace {

// Serpentine alternates mirrored and forward bands of seeds; Memo mirrors each band after the
// first. With 8 riders, heat 1 is 1, 4, 5, 8 in the first and 1, 4, 6, 8 in the second.
enum class Pattern { Serpentine, Memo };

// The tops must be a permutation of 1 to the number of heats; a repeated number would seed some
// riders twice and leave others out.
struct SeedingFormat {
  int riders;
  int rounds;
  // The top seeds of heats 1, 2, 3 ... for the plain and the MEMO variant.
  std::vector<int> plainTops;
  Pattern plainPattern;
  std::vector<int> memoTops;
  Pattern memoPattern;
};

const std::vector<SeedingFormat>& Formats() {
  static const std::vector<SeedingFormat> formats = {
      {4, 1, {1}, Pattern::Serpentine, {1}, Pattern::Serpentine},
      {6, 1, {1}, Pattern::Serpentine, {1}, Pattern::Serpentine},
      {8, 2, {1, 2}, Pattern::Serpentine, {1, 2}, Pattern::Memo},
      {12, 2, {1, 2}, Pattern::Serpentine, {1, 2}, Pattern::Serpentine},
      {16, 3, {1, 4, 3, 2}, Pattern::Serpentine, {1, 4, 3, 2}, Pattern::Memo},
      {24, 3, {1, 4, 3, 2}, Pattern::Serpentine, {1, 4, 3, 2}, Pattern::Memo},
      {30, 3, {1, 4, 5, 2, 3}, Pattern::Serpentine, {1, 4, 5, 2, 3}, Pattern::Serpentine},
      {32, 4, {1, 8, 5, 4, 3, 6, 7, 2}, Pattern::Serpentine, {1, 8, 3, 4, 6, 5, 7, 2},
       Pattern::Memo},
      // The 48-rider table is MEMO in both variants.
      {48, 4, {1, 8, 6, 4, 3, 5, 7, 2}, Pattern::Memo, {1, 8, 6, 4, 3, 5, 7, 2}, Pattern::Memo},
      {64,
       5,
       {1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2},
       Pattern::Serpentine,
       {1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2},
       Pattern::Serpentine},
      {128,
       6,
       {1, 32, 16, 17, 9, 24, 8, 25, 5, 28, 12, 21, 13, 20, 4, 29,
        30, 3, 19, 14, 22, 11, 27, 6, 26, 7, 23, 10, 18, 15, 31, 2},
       Pattern::Serpentine,
       {1, 32, 16, 17, 9, 24, 8, 25, 5, 28, 12, 21, 13, 20, 4, 29,
        30, 3, 19, 14, 22, 11, 27, 6, 26, 7, 23, 10, 18, 15, 31, 2},
       Pattern::Serpentine},
  };
  return formats;
}

const SeedingFormat* FindFormat(int riders) {
  for (const SeedingFormat& f : Formats())
    if (f.riders == riders) return &f;
  return nullptr;
}

}  // namespace

int GetKoRoundCount(int riders) {
  const SeedingFormat* format = FindFormat(riders);
  return format ? format->rounds : -1;
}

// Also called with halved fields: 24, 12 and 6 keep heats of six, 16, 8 and 4 heats of four.
int GetKoHeatSize(int riders) { return riders % 6 == 0 ? 6 : 4; }

std::vector<int> BuildKoSeedingTable(int riders, bool memo) {
  const SeedingFormat* format = FindFormat(riders);
  if (!format) return {};
  const std::vector<int>& tops = memo ? format->memoTops : format->plainTops;
  const Pattern pattern = memo ? format->memoPattern : format->plainPattern;
  const int k = GetKoHeatSize(riders);
  const int heats = riders / k;
  std::vector<int> table;
  table.reserve(riders);
  for (int t : tops) {
    // Lane b, counted from 0, takes one seed from the band b * heats + 1 to (b + 1) * heats. With
    // 8 riders and top seed 2 the serpentine gives 2, then 4 + 1 - 2 = 3, 4 + 2 = 6 and 8 + 1 - 2
    // = 7.
    for (int b = 0; b < k; ++b) {
      if (b == 0)
        table.push_back(t);
      else if (pattern == Pattern::Serpentine && b % 2 == 0)
        table.push_back(b * heats + t);
      else
        table.push_back((b + 1) * heats + 1 - t);
    }
  }
  return table;
}

// Keeps the first half of each heat's slots: 1, 4, 5, 8, 2, 3, 6, 7 becomes 1, 4, 2, 3. riders
// must be the field of this round, since it sets the heat size.
std::vector<int> AdvanceKoSlots(int riders, const std::vector<int>& slots) {
  const int k = GetKoHeatSize(riders);
  std::vector<int> next;
  next.reserve(slots.size() / 2);
  for (size_t j = 0; j < slots.size(); ++j)
    if (static_cast<int>(j % k) < k / 2) next.push_back(slots[j]);
  return next;
}

namespace {

// The mark of a third that goes on: the Dsq1 text, blanks aside.
int ThirdMark(const char* text) {
  CString mark(text ? text : "");
  mark.Trim();
  if (mark == "2") return 2;
  if (mark == "1") return 1;
  return 0;
}

}  // namespace

// Ten winners and seconds plus two marked thirds fill two heats of six. route is written only when
// the result is true.
bool RouteKo30Round2(int topSeed, int place, const char* dsqMark, KoRoute& route) {
  // heat, lane, position of the winner and of the second, by top seed.
  static const int kRoutes[5][2][3] = {
      {{1, 1, 1}, {1, 5, 5}},   // top seed 1
      {{2, 1, 7}, {2, 5, 11}},  // 2
      {{2, 2, 8}, {2, 4, 10}},  // 3
      {{1, 2, 2}, {1, 4, 4}},   // 4
      {{1, 3, 3}, {2, 3, 9}},   // 5
  };
  if (place == 1 || place == 2) {
    if (topSeed < 1 || topSeed > 5) return false;
    const int* r = kRoutes[topSeed - 1][place - 1];
    route = {r[0], r[1], r[2]};
    return true;
  }
  if (place == 3) {
    switch (ThirdMark(dsqMark)) {
      case 2:
        route = {1, 6, 6};
        return true;
      case 1:
        route = {2, 6, 12};
        return true;
      default:
        return false;
    }
  }
  return false;
}

// Places 1 to 3 reach the final and 4 to 6 the small final: fourth in heat 2 gets heat -1, lane 2,
// rank 8.
bool RouteKo30Round3(int heat, int place, KoRoute& route) {
  // final (1) or small final (-1), lane, rank; by round-2 heat and place.
  static const int kRoutes[2][6][3] = {
      {{1, 1, 1}, {1, 4, 4}, {1, 6, 6}, {-1, 1, 7}, {-1, 4, 10}, {-1, 5, 11}},
      {{1, 2, 2}, {1, 3, 3}, {1, 5, 5}, {-1, 2, 8}, {-1, 3, 9}, {-1, 6, 12}},
  };
  if (heat < 1 || heat > 2 || place < 1 || place > 6) return false;
  const int* r = kRoutes[heat - 1][place - 1];
  route = {r[0], r[1], r[2]};
  return true;
}

// Returns the zero-based seed at an entry of a bracket; an unsupported size or entry also gives 0,
// the same as the top seed.
int GetKoSeedPosition(int entry, int size) {
  if (size != 2 && size != 4 && size != 8 && size != 16 && size != 32) return 0;
  if (entry < 0 || entry >= size) return 0;
  std::vector<int> order = {1, 2};
  // Each pass doubles the bracket, pairing x with 2m + 1 - x and reversing every other pair: 1, 2
  // becomes 1, 4, 3, 2, so entry 2 of 4 returns 2.
  for (int m = 2; m < size; m *= 2) {
    std::vector<int> next;
    next.reserve(order.size() * 2);
    for (size_t i = 0; i < order.size(); ++i) {
      const int x = order[i];
      const int y = 2 * m + 1 - x;
      if (i % 2 == 0) {
        next.push_back(x);
        next.push_back(y);
      } else {
        next.push_back(y);
        next.push_back(x);
      }
    }
    order.swap(next);
  }
  return order[entry] - 1;
}

// Without a base the plain variant is used. An unsupported count shows the message and returns an
// empty table, which callers must test before indexing.
std::vector<int> CSqlTableChrono::GetKoSeedingTable(int riders) {
  const bool memo = m_base && m_base->GetEpreuveText("Info") == "MEMO";
  std::vector<int> table = BuildKoSeedingTable(riders, memo);
  if (table.empty())
    AfxMessageBox(FormatInt("Le Nombre de coureurs de %-d est incompatible !!! (128, 64, 48, 32, 30, "
                            "24, 16, 12, 8 , 6, 4 sont autorisés ...)"_w,
                            riders),
                  MB_OK);
  return table;
}
