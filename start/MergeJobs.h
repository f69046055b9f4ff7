// The merges ("Fusion") of another event of the base (the source) into the
// current one (the target): header, forerunners, entries, their results,
// run and intermediate times by kind, qualification results and run times
// matched by bib. A merge is one transaction of the current engine: a
// failure part way leaves both events as they were and is said in French.
//
// The operations below run inside the caller's transaction and answer false
// at the first refused statement; RunMerge opens it.
#pragma once

#include <vector>

#include "platform/CString.h"

class CBase;
class CWnd;

// What the duplication dialog asked for a merge (choices 6 to 11).
struct MergeRequest {
  int choice = 6;
  CString course;  // the source event's number as typed
  int sourceRun = 1, destinationRun = 1;
  int sourceInter = 0, destinationInter = 0;
  int sourceKind = 2;       // 0 total, 1 best run, 2 run, 3 intermediate
  int destinationKind = 0;  // 0 run, 1 intermediate
  bool updateCategories = true, updatePoints = true;
};

// The merge into the target event: the source's race 1 must exist (a
// message otherwise); 1 once it went through, -1 when refused, cancelled or
// undone.
int RunMerge(CBase* base, CWnd* parent, int target, const MergeRequest& request);

// The entries the user keeps of the source (CFiltrage over them), as the
// In lists of their codes, a few hundred each, every one beginning with
// 'null', and no list when no condition was given (every entry); false
// when the dialog is cancelled or its filter does not parse (said, nothing
// copied).
bool ChooseConcurrents(CBase* base, CWnd* parent, int source, std::vector<CString>& lists);

bool ImportEntete(CBase* base, int source, int target);
bool ImportOuvreurs(CBase* base, int target, int source);
bool ImportResultatsQualif(CBase* base, int target, int source);
bool ImportConcurrents(CBase* base, int source, int target, const std::vector<CString>& lists, bool updateCategories,
                       bool updatePoints);
bool CopyResultatsManche(CBase* base, int target, int destinationRun, int source, int sourceRun);
bool CopyTableResultats(CBase* base, int target, const char* table, int source);
bool CopyMancheToInter(CBase* base, int sourceRun, int source, int target, int destinationRun, int destinationInter);
bool CopyInterToManche(CBase* base, int sourceRun, int source, int target, int sourceInter, int destinationRun);
bool CopyInterToInter(CBase* base, int sourceRun, int source, int target, int sourceInter, int destinationRun,
                      int destinationInter);
bool CopyTempsTotalToManche(CBase* base, int source, int target, int destinationRun);
bool CopyMeilleurTempsToManche(CBase* base, int source, int target, int destinationRun);
bool ImportTempsMancheParDossard(CBase* base, int sourceRun, int source, int target, int destinationRun);
