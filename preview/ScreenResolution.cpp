/*
 * Keeps the screen resolution; zero or less restores the default.
 */
#include "preview/ScreenResolution.h"

#include "platform/draw/DC.h"

namespace {
int g_ppi = kScreenPixelsPerInch;
}

int GetScreenPpi() { return g_ppi; }
void SetScreenPpi(int ppi) { g_ppi = ppi > 0 ? ppi : kScreenPixelsPerInch; }
