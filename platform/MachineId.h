// The identifier of this machine, where the system uses the serial number of
// the program's drive: read from /etc/machine-id (or, failing that,
// /var/lib/dbus/machine-id), stable across runs and reboots. Tests fix it.
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace MachineId {

// The identifier text (32 hexadecimal digits), empty when the machine has none.
CString Text();
// A 32-bit serial drawn from the identifier: its first eight hexadecimal
// digits; 0 when there is no identifier.
uint32_t Serial();
// Fixes the identifier text; an empty text goes back to the machine's.
void Set(const CString& text);

}  // namespace MachineId
