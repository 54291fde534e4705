// The plug-in's 18 exports as the host calls them: stdcall (on 32-bit Windows), undecorated names,
// fixed ordinals, each argument one stack slot. The Boolean result is in the low byte of the result
// register; GetDecSep returns a 16-bit character.
#pragma once

#include <cstdint>

#if defined(_WIN32) && defined(__i386__)
#define OSTREL_CALL __attribute__((stdcall))
#else
#define OSTREL_CALL
#endif

#if defined(_WIN32)
#define OSTREL_EXPORT extern "C"
#else
#define OSTREL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// A holder is the address of the host's cell that holds the record's address.
using RecordHolder = void**;
using UnusedSlot = intptr_t;

OSTREL_EXPORT bool OSTREL_CALL SetBookKeepingVars(RecordHolder holder, UnusedSlot unused);
OSTREL_EXPORT bool OSTREL_CALL OpenBookKeepingFile(void* record);
OSTREL_EXPORT bool OSTREL_CALL WriteBookKeepingHeader(UnusedSlot unused);
OSTREL_EXPORT bool OSTREL_CALL WriteBookKeepingLine(void* record);
OSTREL_EXPORT bool OSTREL_CALL WriteBookKeepingFooter(RecordHolder holder);
OSTREL_EXPORT bool OSTREL_CALL CloseBookKeepingFile(void* record);
OSTREL_EXPORT char16_t OSTREL_CALL GetDecSep(uintptr_t character);
OSTREL_EXPORT bool OSTREL_CALL SetInvoiceVars(RecordHolder holder, UnusedSlot unused);
OSTREL_EXPORT bool OSTREL_CALL OpenInvoiceFile(void* record);
OSTREL_EXPORT bool OSTREL_CALL WriteInvoiceHeader(UnusedSlot unused);
OSTREL_EXPORT bool OSTREL_CALL WriteInvoiceLine(void* record);
OSTREL_EXPORT bool OSTREL_CALL WriteInvoiceFooter(UnusedSlot unused);
OSTREL_EXPORT bool OSTREL_CALL CloseInvoiceFile(void* record);
OSTREL_EXPORT bool OSTREL_CALL OpenCustomerFile(UnusedSlot unused);
OSTREL_EXPORT bool OSTREL_CALL WriteCustomerHeader(UnusedSlot unused);
OSTREL_EXPORT bool OSTREL_CALL WriteCustomerLine(UnusedSlot unused);
OSTREL_EXPORT bool OSTREL_CALL WriteCustomerFooter(UnusedSlot unused);
OSTREL_EXPORT bool OSTREL_CALL CloseCustomerFile(UnusedSlot unused);

// The same signatures as the host holds them, found by name in the loaded library.
namespace ostrel_abi {
using HolderCall = bool(OSTREL_CALL*)(RecordHolder, UnusedSlot);
using HolderOnlyCall = bool(OSTREL_CALL*)(RecordHolder);
using RecordCall = bool(OSTREL_CALL*)(void*);
using SlotCall = bool(OSTREL_CALL*)(UnusedSlot);
using DecSepCall = char16_t(OSTREL_CALL*)(uintptr_t);

struct ExportName {
  const char* Name;
  int Ordinal;
};
constexpr ExportName Exports[18] = {
    {"SetBookKeepingVars", 19}, {"OpenBookKeepingFile", 18}, {"WriteBookKeepingHeader", 17},
    {"WriteBookKeepingLine", 16}, {"WriteBookKeepingFooter", 15}, {"CloseBookKeepingFile", 14},
    {"GetDecSep", 13},          {"SetInvoiceVars", 12},      {"OpenInvoiceFile", 11},
    {"WriteInvoiceHeader", 10}, {"WriteInvoiceLine", 9},     {"WriteInvoiceFooter", 8},
    {"CloseInvoiceFile", 7},    {"OpenCustomerFile", 6},     {"WriteCustomerHeader", 5},
    {"WriteCustomerLine", 4},   {"WriteCustomerFooter", 3},  {"CloseCustomerFile", 2},
};
}  // namespace ostrel_abi
