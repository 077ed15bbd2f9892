#include "ox3k/platform/instance_lock.h"
