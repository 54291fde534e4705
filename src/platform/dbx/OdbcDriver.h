// The ODBC driver: unixODBC on posix (FreeTDS' SQL Server driver in production), odbc32 on
// Windows. Every result is fetched whole; server errors keep the driver's and the server's text
// and the native error code.
//
// Connection parameters (names without regard to case):
//   Driver                       the ODBC driver's name ("FreeTDS", "SQL Server Native Client 11.0",
//   "SQLite3") DSN                          a data source instead of Driver HostName, Database, User_Name,
//   Password   become SERVER, DATABASE, UID and PWD ODBC.<Key>                   any other key of the driver
//   (ODBC.Port, ODBC.TDS_Version, ...)
// Other parameters are not the driver's and are left out. A value holding any of {};=()[],?*!@
// (or blanks at an end) is written in braces with "}" doubled, so that a ";" or "=" in a value
// (a password, say) cannot add or change a key; other values are written as they are.
#pragma once

#include "platform/dbx/Connection.h"

namespace dbx {

TDriver& OdbcDriver();

// Whether the driver manager lists an ODBC driver of that name (false when ODBC is missing).
bool OdbcDriverInstalled(const String& name);

// The unit's stop: frees the driver manager's environment (made again on the next use).
void OdbcFinalization();

// The connection string for the parameters. Raises EDBXError for a key that is not a plain name.
String OdbcConnectionString(const TConnectParams& params);

}  // namespace dbx
