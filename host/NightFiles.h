// A night's postings and invoices as CSV files: a header row naming record fields, then one row
// per posting or invoice. night.csv holds the fields that every record of the night shares.
#pragma once

#include <map>
#include <string>
#include <list>
#include <vector>

struct CsvTable {
  std::vector<std::string> Header;
  std::vector<std::vector<std::string>> Rows;
};

// Reads a CSV file (UTF-8; "" quoting). Throws std::runtime_error when it cannot be read.
CsvTable ReadCsv(const std::string& path);

enum class RecordKind { BookKeeping, Invoice };

// Stores one CSV value into the record field of that name; throws std::runtime_error for an unknown
// field or a value that does not convert. Column2WideText keeps its text in wideStore.
void SetRecordField(RecordKind kind, unsigned char* record, const std::string& field, const std::string& value,
                    std::list<std::u16string>& wideStore);
