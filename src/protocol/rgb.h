#pragma once
#include "util/rgb.h"
