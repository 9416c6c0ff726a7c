#include <gtest/gtest.h>

#include "world/man_extras.h"
