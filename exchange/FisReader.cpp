// The FIS XML results reader: a FIS results document becomes a new event.

#include "exchange/Echange.h"

bool CImportation::ImportFisresults(XmlElement* root) { return false; }
