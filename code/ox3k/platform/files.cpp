#include "ox3k/platform/files.h"
