// The drawing calls of the program, by their platform names. Windows gets the real GDI; elsewhere our own
// software implementation with the same operations and the same effect on pixels.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/win/test_build.h"
#else
#include "platform/soft/softgdi.h"
#endif
