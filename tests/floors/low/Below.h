#pragma once

#include "high/Above.h"
