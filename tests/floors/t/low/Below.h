#pragma once

#include "t/high/Above.h"
