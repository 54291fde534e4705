// The system's own exception, and the enumerations and records that several subsystems share.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Set.h"
#include "platform/rtl/StrFormat.h"

// The message is "<class>.<method>: <text>".
class EQuorvelException : public rtl::Exception {
 public:
  // Create: the class name, the method name and the text, each taken as it is.
  EQuorvelException(const String& AClassName, const String& ProcName, const String& Msg);
  // CreateFmt: AClassName + "." + ProcName + ": " + Msg is the format applied to Args (so a "%" in
  // the names is read as a format character); a format that does not fit Args raises EConvertError.
  EQuorvelException(const String& AClassName, const String& ProcName, const String& Msg,
                    std::initializer_list<rtl::TVarRec> Args);
};

// A connection found broken where a transaction depended on it, or a refused reconnect.
class EBrokenConnectionException : public EQuorvelException {
 public:
  using EQuorvelException::EQuorvelException;
};

enum TSortOrder : uint8_t { sortNone, sortAscending, sortDescending };

enum TCentralOfficeType : uint8_t {
  cotNone,
  cotChainQuery,
  cotChainDirect,
  cotCentralNoLink,
  cotCentralDirect,
  cotInternetCentral,
  cotInternetDirect,
  cotMPMS  // a multi-property installation
};

enum TAccessLevel : uint8_t { alReadOnly, alReadWrite, alNoAccess };

enum TProgramPart : uint8_t {
  ppMarketing,
  ppReception,
  ppCashier,
  ppImport,
  ppHotelSetup,
  ppManagement,
  ppAll,
  ppComponent,
  ppReports,
  ppInterface,
  ppSelector,
  ppWebUpdate,
  ppNightAudit,
  ppSQLMonitor,
  ppUnknown,
  ppPDA,
  ppNightAuditStub
};
constexpr int kProgramPartCount = ppNightAuditStub + 1;

enum TCompareOption : uint8_t { coCaseInsensitive, coRemoveInvalidChars, coByChar };
using TCompareOptionSet = rtl::Set<TCompareOption, coByChar + 1>;

// The state of one cell of a room or hall plan.
enum TDot : uint8_t {
  dotFree,
  dotDeparture,
  dotTentative,
  dotWaitinglist,
  dotProvisional,
  dotDayroom,
  dotConfirmed,
  dotGuaranteed,
  dotInhouse,
  dotOutOfOrder,
  dotMarking,
  dotLinkedHall,
  dotOutOfHouse,
  dotMarkingOOO,
  dotOutForService,
  dotNotSalable
};

// The number series' counters.
enum TIdentityType : uint8_t {
  idtAllotment,
  idtBill,
  idtCancellation,
  idtHall,
  idtHallTable,
  idtHallType,
  idtCustomer,
  idtFolio,
  idtGlobalTransaction,
  idtInvoice,
  idtPacket,
  idtPacketItem,
  idtStaff,
  idtProduct,
  idtProductWareLink,
  idtAddress,
  idtReservation,
  idtRoomline,
  idtRoom,
  idtSMSImport,
  idtYield,
  idtSideHouse,
  idtGiftCertificate,
  idtCashBoxReportPrint,
  idtCreditCard,
  idtCourseCertificate,
  idtCampaignCode,
  idtProjectCode,
  idtTextMessage,
  idtOTARequestor,
  idtNotes,
  idtOTALog,
  idtOTAAlias,
  idtHallStatusType,
  idtWareGroup,
  idtCashBoxReportPrintCopy,
  idtCashBoxXReportPrint
};
constexpr int kIdentityTypeCount = idtCashBoxXReportPrint + 1;
using TIdentityTypeSet = rtl::Set<TIdentityType, kIdentityTypeCount>;

enum TFileUpdateMethod : uint8_t { fumSkip, fumReplace, fumAddReplace };

enum TInstallPackageFileAttr : uint8_t {
  ipfaExe,
  ipfaPlg,
  ipfaService,
  ipfaZip,
  ipfaDll,
  ipfaConfig,
  ipfaBat
};
constexpr int kInstallPackageFileAttrCount = ipfaBat + 1;

// One column of a grid or list.
struct TColumnProperty {
  String Field;
  String FieldName;
  String Caption;
  int32_t Width = 0;
  TSortOrder SortOrder = sortNone;
  bool LockedWidth = false;
  bool LookUp = false;
  String LookUpForreignKey;
};

// The outcome of a bulk delete.
struct TDeleteInfo {
  int32_t Deleted = 0;
  int32_t TotalRowsAffected = 0;
  rtl::TDateTime TimeSpent = 0;
};

// The version information of a file: major, minor, release, build.
struct TVersionNumber {
  uint16_t V1 = 0;
  uint16_t V2 = 0;
  uint16_t V3 = 0;
  uint16_t V4 = 0;
  String Comments;
  String SubVersionRevision;
};

// One file of an installation package.
struct TInstallPackageFileRecord {
  String Dir;
  String Name;
  TInstallPackageFileAttr Attr = ipfaExe;
  TFileUpdateMethod Method = fumSkip;
};
