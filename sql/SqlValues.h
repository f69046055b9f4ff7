// Everything of the values, fields and records in one include.
#pragma once

#include "sql/SqlChrono.h"
#include "sql/SqlData.h"
#include "sql/SqlDate.h"
#include "sql/SqlField.h"
#include "sql/SqlNumeric.h"
#include "sql/SqlRecord.h"
#include "sql/SqlText.h"
