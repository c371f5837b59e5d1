#pragma once

#include "low/Below.h"
