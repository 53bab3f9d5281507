/* The public header must stay valid C. */
#include "netlib/include/netlib.h"

int netlib_c_header_check(void);

int netlib_c_header_check(void) {
    NetLibLogType type = NetLibLogType_State;
    NetLibLogLevel level = NetLibLogLevel_Fatal;
    return (int)(type * 10 + level) + NETLIB_RESULT_ABORT * 100;
}
