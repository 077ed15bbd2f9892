#include "ox3k/platform/folders.h"
