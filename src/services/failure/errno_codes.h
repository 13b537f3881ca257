// The one table that turns the operating system's errno into the codes of the
// pending error code (services/failure/io_error.h).
#ifndef SWLEDIT_SERVICES_FAILURE_ERRNO_CODES_H_
#define SWLEDIT_SERVICES_FAILURE_ERRNO_CODES_H_

#include <cstdint>

// The code for `error_number`; any errno outside the table is a general
// failure (162).
uint16_t IoCodeOfErrno(int error_number);

// Stores the code for `error_number` as the pending failure and returns
// false, so that a failed step can end with
// `return StoreErrnoAndReturnFalse(errno);`.
bool StoreErrnoAndReturnFalse(int error_number);

#endif  // SWLEDIT_SERVICES_FAILURE_ERRNO_CODES_H_
