// Finds the :name parameters of a statement. A colon starts a parameter when a letter, digit or
// "_" follows it, outside quoted text ('...'), quoted names ("..."), bracketed names ([...]) and
// comments (-- to the end of the line, /* ... */ nested as the server nests them). "::" is no
// parameter. A name may occur more than once; every occurrence is one placeholder.
#pragma once

#include <vector>

#include "platform/rtl/Text.h"

namespace dbx {

struct TParsedSql {
  String Sql;                 // the statement with every parameter replaced by "?"
  std::vector<String> Names;  // the parameter of each "?", in order (repeats included)
};

TParsedSql ParseSqlParams(const String& sql);

// The distinct parameter names in order of first occurrence (ASCII case ignored).
std::vector<String> DistinctParamNames(const TParsedSql& parsed);

}  // namespace dbx
