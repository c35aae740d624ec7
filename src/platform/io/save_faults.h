#pragma once
// Points where the crash and fault tests reach into the data folder's writes. The game's
// own binary defines neither function, so both are null there and cost one comparison;
// the test build links definitions (tests/support/save_faults.cpp) that kill the process
// at a chosen step of its saves, or make the flush of the folder fail.
#if defined(__GNUC__)
#define TOUCHLINE_TEST_POINT __attribute__((weak, visibility("hidden")))
#else
#define TOUCHLINE_TEST_POINT
#endif

// Called before each write and rename of a save.
extern "C" void touchline_save_step() TOUCHLINE_TEST_POINT;
// An errno value the next flush of a folder should fail with, or 0.
extern "C" int touchline_folder_flush_fault() TOUCHLINE_TEST_POINT;
