#include "ox3k/platform/system_info.h"
