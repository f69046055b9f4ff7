// Numbers of the database's counter drawn in blocks.
#pragma once

#include <vector>

class CBase;

// count numbers never given before in this database, in increasing order,
// drawn with a few statements whatever the count (CBase::NewCompteur draws
// one with two). Fewer than count (maybe none) when the database refuses.
std::vector<int> NewCompteurs(CBase& base, int count);
