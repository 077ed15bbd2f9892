#include "ox3k/platform/desktop.h"
