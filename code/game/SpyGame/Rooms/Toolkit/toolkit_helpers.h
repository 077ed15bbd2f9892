// Small helpers that several files of the room toolkit share.
#pragma once

#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_log.h"

namespace toolkit_helpers {

// Logs a cut saved record of the named toolkit piece; false, for the loader to return.
inline bool refused(const char* what, const aByteReader& in)
{
    a_log("%s: the saved record is cut (%s), nothing loaded", what, in.error());
    return false;
}

} // namespace toolkit_helpers
