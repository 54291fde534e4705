// The ODBC driver on Windows: odbc32's headers need <windows.h> first.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// (after windows.h)
#include <sql.h>
#include <sqlext.h>
#undef DeleteFile
#undef CreateDirectory
#undef MessageBox
#undef GetCurrentDirectory

#ifndef QUORVEL_HAVE_ODBC
#define QUORVEL_HAVE_ODBC 1
#endif
#include "platform/dbx/OdbcDriverImpl.inc"
