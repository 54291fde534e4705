/*
 * Looks up the installed ODBC drivers by name, FreeTDS first.
 */
#include "dbaccess/DbAdaptDBX.h"
#include "platform/dbx/OdbcDriver.h"

String TPSQLConnection::ProbeNativeClient() {
  return SqlServerOdbcDriver([](const String& driver) { return dbx::OdbcDriverInstalled(driver); });
}
