// The screen resolution of the layout objects and the canvas: one value for
// the process, 96 pixels per inch until a front end sets another.
#pragma once

int GetScreenPpi();
void SetScreenPpi(int ppi);
