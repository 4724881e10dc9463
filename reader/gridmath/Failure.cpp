/*
 * Raises every failed check of Failure.h as a MathError carrying its code.
 */
#include "reader/gridmath/Failure.h"

namespace reader::gridmath {

void Fail(int code, const char* why) {
    throw MathError{code, why};
}

} // namespace reader::gridmath
