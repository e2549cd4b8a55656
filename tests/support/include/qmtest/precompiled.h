// The headers nearly every test file reads, compiled once per build and given
// to each test program's files ahead of their own includes (qm_test). Parsing
// GoogleTest, GoogleMock and the Windows headers was about a third of each
// test file's compile time. Only system and GoogleTest headers belong here:
// a project header in this list would hide a missing include in a test file.
#ifndef QMTEST_PRECOMPILED_H
#define QMTEST_PRECOMPILED_H

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#endif
