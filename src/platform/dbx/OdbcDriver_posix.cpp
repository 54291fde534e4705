// The ODBC driver on posix: unixODBC's headers, then the shared implementation.
#ifdef QUORVEL_HAVE_ODBC
#include <sql.h>
#include <sqlext.h>
#endif

#include "platform/dbx/OdbcDriverImpl.inc"
