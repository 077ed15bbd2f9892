#include "ox3k/platform/crash.h"
