/*
 * Checks that SqlEscapeQuotes doubles the single quote inside a text.
 */
#include "sql/SqlValues.h"

#include "tests/support/TestSupport.h"

TEST(SqlEscapeQuotes, DoublesQuotes) { EXPECT_EQ(SqlEscapeQuotes("l'Alpe"), "l''Alpe"); }
