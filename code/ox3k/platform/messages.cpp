#include "ox3k/platform/messages.h"
