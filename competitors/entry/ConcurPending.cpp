// The list commands whose services are not built yet say so.
#include "competitors/entry/Concur.h"
#include "platform/UserInterface.h"

namespace {
void NotAvailable() { ShowMessageBox("Fonction non disponible dans cette installation !", "Information Concurrent"); }
}  // namespace

void CConcur::SyncParticipantsToClubSite() { NotAvailable(); }
