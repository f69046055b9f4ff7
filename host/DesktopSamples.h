// Windows of the host for a person at a desktop (--dialog, --editor).
#pragma once

namespace host {

// Each opens the desktop ($DISPLAY), shows its window until the person
// closes it and answers the exit code (1: no desktop).
int ShowSampleDialog();
int ShowSampleEditor();

}  // namespace host
