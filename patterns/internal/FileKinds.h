// FileKinds.h - the words a message uses for a path that names something other than a regular file.
#pragma once

#include <sys/types.h>

/// "it is a folder, not a file", "it is a named pipe, not a file" and so on, by the kind in `mode`.
const char* NotAFileReason(mode_t mode);
