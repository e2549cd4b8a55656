// The system headers nearly every file of the editor's libraries reads,
// compiled once per build and given to each file ahead of its own includes
// (qm_precompiled_headers): parsing them was about half of a library file's
// compile time. Only system headers belong here: a project header in this
// list would hide a missing include.
#ifndef QM_PRECOMPILED_H
#define QM_PRECOMPILED_H

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#endif
