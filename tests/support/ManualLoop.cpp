#include "tests/support/ManualLoop.h"
