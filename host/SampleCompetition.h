// A small, realistic competition that the main job creates in a SQLite file:
// an alpine event with two races of two runs and forty competitors.
#pragma once

#include <string>

struct sqlite3;

namespace host {

// Creates (or re-creates) the sample competition in the database file.
// Returns an empty text on success, else the reason in UTF-8.
std::string CreateSampleCompetition(sqlite3* db);

}  // namespace host
