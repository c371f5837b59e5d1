#pragma once

#include "t/low/Below.h"
