// The shared library's own translation unit: the subsystems' static
// libraries are linked whole into it, and only their exported C functions
// are visible to the host.
