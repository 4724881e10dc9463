#include "common/DatabaseFault.h"

namespace common {

bool DatabaseCodeAtFault(int code) {
    switch (code & 0xFF) {
    case 5:  // busy
    case 6:  // locked
    case 7:  // no memory
    case 8:  // read-only
    case 10: // I/O error
    case 11: // corrupt
    case 13: // full
    case 14: // cannot open
    case 15: // locking protocol
    case 26: // not a database
        return true;
    default:
        return false;
    }
}

bool DatabaseErrorAtFault(const QString& nativeCode, bool connectionError) {
    bool isNumber = false;
    const int code = nativeCode.toInt(&isNumber);
    return isNumber ? DatabaseCodeAtFault(code) : connectionError;
}

} // namespace common
