// Windows of the host for a person at a desktop (--dialog, --editor).
#pragma once

class CReportPreviewDialog;

namespace host {

// Each opens the desktop ($DISPLAY), shows its window until the person
// closes it and answers the exit code (1: no desktop).
int ShowSampleDialog();
int ShowSampleEditor();
// The editor's window on the sample page, in "Mode Image" with snap and
// grid, each object's property dialog installed; kept in the open-preview
// list. Null when the window cannot be made.
CReportPreviewDialog* OpenSampleEditor();

}  // namespace host
