#pragma once
// Telling a database that cannot take rows at the moment from a fault of what is being stored. The
// programs that store outside documents keep a document where it is when its database is at fault,
// and file it as rejected only for a fault of its own.
#include <QString>

namespace common {

// SQLite's result codes (extended ones too) for a database that cannot take rows now, whatever the
// rows: another connection's lock, no memory, read-only, an I/O failure, a corrupt file, a full disk,
// a file that cannot be opened, a locking protocol failure, not a database.
bool DatabaseCodeAtFault(int code);
// The same for an error of a Qt connection: its native code where that is a number, otherwise whether
// the connection itself failed (a database that is not open, a driver that is missing).
bool DatabaseErrorAtFault(const QString& nativeCode, bool connectionError);

} // namespace common
