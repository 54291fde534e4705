/*
 * Holds the constant name and text tables that map each position of an enumeration to its display
 * or storage text, and one process-wide highlight colour for plans. The tables are read by index,
 * so each table's order must follow its enumeration exactly. The colour begins as
 * DefaultPlanHighlightColor. TUnitController::Initialization may switch it to a system colour on
 * displays with few colours, and Finalization puts the default back.
 */
#include "classlib/SystemKL.h"

#include "classlib/Win32CL.h"

// One counter name per identity type, in the order of the enumerators named beside each entry. The
// size is kIdentityTypeCount, so an extra entry fails to compile, while a missing one leaves an
// empty view at the end and shifts no earlier names. An entry added here must sit at its
// enumerator's position.
const std::u16string_view IdentityCounterNames[kIdentityTypeCount] = {
    u"ALLOTMENTIDENTITY",               // idtAllotment
    u"BILLIDENTITY",                    // idtBill
    u"CANCELLATIONIDENTITY",            // idtCancellation
    u"CONFERENCEROOMSIDENTITY",         // idtHall
    u"CONFERENCEROOMTABLESIDENTITY",    // idtHallTable
    u"CONFERENCEROOMTYPESIDENTITY",     // idtHallType
    u"CUSTOMERIDENTITY",                // idtCustomer
    u"FOLIOIDENTITY",                   // idtFolio
    u"GLOBALTRANSACTIONIDENTITY",       // idtGlobalTransaction
    u"INVOICEIDENTITY",                 // idtInvoice
    u"PACKETIDENTITY",                  // idtPacket
    u"PACKETITEMIDENTITY",              // idtPacketItem
    u"PERSONELIDENTITY",                // idtStaff
    u"PRODUCTSIDENTITY",                // idtProduct
    u"PRODUCTWARELINKIDENTITY",         // idtProductWareLink
    u"RESERVATIONADDRESSIDENTITY",      // idtAddress
    u"RESERVATIONIDENTITY",             // idtReservation
    u"RESERVATIONROOMLINEIDENTITY",     // idtRoomline
    u"ROOMSIDENTITY",                   // idtRoom
    u"SMSIMPORTIDENTITY",               // idtSMSImport
    u"YIELDIDENTITY",                   // idtYield
    u"SIDEHOUSEIDENTITY",               // idtSideHouse
    u"GIFTCERTIFICATEIDENTITY",         // idtGiftCertificate
    u"CASHBOXREPORTPRINTIDENTITY",      // idtCashBoxReportPrint
    u"Interface.CreditCard.SeqNo",      // idtCreditCard
    u"COURSECERTIFICATEIDENTITY",       // idtCourseCertificate
    u"CAMPAIGNCODEIDENTITY",            // idtCampaignCode
    u"PROJECTCODEIDENTITY",             // idtProjectCode
    u"TEXTMESSAGEIDENTITY",             // idtTextMessage
    u"OTAREQUESTORIDENTITY",            // idtOTARequestor
    u"NOTESIDENTITY",                   // idtNotes
    u"OTALOGIDENTITY",                  // idtOTALog
    u"OTAALIASIDENTITY",                // idtOTAAlias
    u"HALLSTATUSTYPEIDENTITY",          // idtHallStatusType
    u"WAREGROUPIDENTITY",               // idtWareGroup
    u"CASHBOXREPORTPRINTCOPYIDENTITY",  // idtCashBoxReportPrintCopy
    u"CASHBOXXREPORTPRINTIDENTITY",     // idtCashBoxXReportPrint
};

// Indexed by program part up to kProgramPartCount. The texts mix spaced and unspaced forms ("Hotel
// Setup", "NightAudit"), so any lookup by name must use them exactly as written.
const std::u16string_view ProgramPartNames[kProgramPartCount] = {
    u"Marketing",  u"Reception",  u"Cashier", u"Import",    u"Hotel Setup",    u"Management",
    u"All",        u"Component",  u"Reports", u"Interface", u"Selector",       u"WebUpdate",
    u"NightAudit", u"SQLMonitor", u"Unknown", u"PDA",       u"QuorvelNALoader"};

// Pairs with RecordKindShortNames by position: index 0 gives "Invoice" and "Inv", and index 4
// gives "Transaction" and "Tr". A kind added to one table needs its partner at the same index in
// the other.
const std::u16string_view RecordKindNames[5] = {u"Invoice", u"Reservation", u"Arrival", u"Departure",
                                                u"Transaction"};
const std::u16string_view RecordKindShortNames[5] = {u"Inv", u"Res", u"Arr", u"Dep", u"Tr"};
// Pairs with PostingKindShortNames by position in the same way, so index 1 gives "Invoice" and
// "Inv".
const std::u16string_view PostingKindNames[4] = {u"Payment", u"Invoice", u"Reservation", u"Folio"};
const std::u16string_view PostingKindShortNames[4] = {u"P", u"Inv", u"Res", u"F"};

// The explicit size of 24 must match the count of entries. Entries are read by position, so equal
// texts at two positions still stand for different actions.
const std::u16string_view AutomationActionNames[24] = {u"Post Stay",
                                                       u"Post Provision",
                                                       u"Open Reservation",
                                                       u"New Reservation",
                                                       u"Refresh Tableplan",
                                                       u"Open Folio",
                                                       u"Open Rooms/Price report",
                                                       u"Open Rooms report",
                                                       u"Open Labels report",
                                                       u"Open NameTags report",
                                                       u"Open registration card report",
                                                       u"Open Firm/day report",
                                                       u"Open Folio",
                                                       u"Open Arrival report",
                                                       u"Open Inhouse report",
                                                       u"Open Departure report",
                                                       u"Open Group report",
                                                       u"Open Booking status report",
                                                       u"Open Occupancy report",
                                                       u"Open Wareplan report",
                                                       u"Open Hall report",
                                                       u"Open Cleaning room report",
                                                       u"Open Products report",
                                                       u"Open Course report"};

// The size of 11 is fixed, and reading is by position only, so the order must track the action
// enumeration.
const std::u16string_view ReservationActionTexts[11] = {u"checking in",
                                                        u"checking out",
                                                        u"changing it",
                                                        u"changing the status",
                                                        u"undoing check in",
                                                        u"allocating room to it",
                                                        u"deallocating room from it",
                                                        u"creating it",
                                                        u"changing it's folio",
                                                        u"copying it",
                                                        u"Cancelling it"};

const std::u16string_view AttachmentAreaNames[7] = {u"Reservations", u"Folios",    u"FollowUps",  u"Products",
                                                    u"Allotments",   u"Customers", u"Attachments"};
const std::u16string_view NoYesTexts[2] = {u"No", u"Yes"};
const std::u16string_view AskAlwaysNeverTexts[3] = {u"Ask", u"Always", u"Never"};
const std::u16string_view LinkKindNames[3] = {u"None", u"Internal", u"External"};
// Nine output kinds with "None" at position 0, the same position "None" holds in LinkKindNames.
const std::u16string_view DocumentOutputNames[9] = {u"None",      u"Confirmation", u"File",
                                                    u"Fax",       u"Email",        u"Printed",
                                                    u"File-link", u"Signature",    u"Mail Body"};
// One extension per install package file attribute, read by position. Two positions share ".exe",
// so an extension alone cannot tell which attribute a file has.
const std::u16string_view InstallFileExtensions[kInstallPackageFileAttrCount] = {
    u".exe", u".plg", u".exe", u".zip", u".dll", u".config", u".bat"};

// Because the variable is constinit, it holds the default from static initialization, before any
// dynamic initializer or Initialization runs. Code that reads it early therefore never sees an
// uninitialised colour.
constinit ui::TColor PlanHighlightColor = DefaultPlanHighlightColor;

namespace SystemKL {

void TUnitController::Initialization() {
  // With a colour depth of 8 or less (for example 8), plans use the system button-highlight
  // colour. At 24 or 32 the default colour is kept.
  PlanHighlightColor = TWin32CL::GetColorDepth() <= 8 ? ui::clBtnHighlight : DefaultPlanHighlightColor;
}

void TUnitController::Finalization() {
  // Restores the static start value, so any read after finalization, or a later Initialization,
  // starts from the same state as at program start.
  PlanHighlightColor = DefaultPlanHighlightColor;
}

}  // namespace SystemKL
