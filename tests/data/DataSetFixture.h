// A small in-memory table for the dataset tests: Nr (integer), Name (text of 20), Amount (float).
#pragma once

#include <memory>
#include <vector>

#include "platform/data/ClientDataSet.h"

namespace testdata {

struct Row {
  rtl::Variant Nr, Name, Amount;
};

inline std::unique_ptr<data::TClientDataSet> MakeTable(const std::vector<Row>& rows) {
  auto ds = std::make_unique<data::TClientDataSet>();
  ds->FieldDefs().Add(u"Nr", data::ftInteger);
  ds->FieldDefs().Add(u"Name", data::ftString, 20);
  ds->FieldDefs().Add(u"Amount", data::ftFloat);
  ds->CreateDataSet();
  for (const Row& r : rows) {
    ds->Append();
    ds->FieldByName(u"Nr").SetValue(r.Nr);
    ds->FieldByName(u"Name").SetValue(r.Name);
    ds->FieldByName(u"Amount").SetValue(r.Amount);
    ds->Post();
  }
  ds->MergeChangeLog();
  ds->First();
  return ds;
}

// The values of one field over every record, from the first (the cursor ends after the last).
inline std::vector<rtl::Variant> Column(data::TDataSet& ds, const String& field) {
  std::vector<rtl::Variant> out;
  for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(field).Value());
  return out;
}

}  // namespace testdata
